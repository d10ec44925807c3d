// SkeletonStore: loads skeleton exports (JSON + atlas + page pictures) through the engine's asset
// services, once per (files, scale), and hands the same shared data to every instance. Entries
// live while an instance uses them; page textures stay alive with their atlas even when the
// texture store is emptied.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "skeleton/skeleton_data.h"

namespace stage {
class Assets;
}

namespace skel {

class SkeletonStore {
public:
    // The store over the current engine assets (stage::Assets::current()).
    static SkeletonStore& shared();

    // The data of `jsonFile` drawn from `atlasFile`, loaded at `scale` on first use; null with a
    // log line when a file is missing or broken, or no assets are installed.
    std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    // Parses `atlasFile` and loads its page pictures (premultiplied pages turned into straight
    // alpha); null with a log line on failure.
    static std::shared_ptr<Atlas> loadAtlas(stage::Assets& assets, const std::string& atlasFile);
    // Forgets every entry (instances keep their data).
    void clear() { entries_.clear(); }

private:
    using Key = std::tuple<const stage::Assets*, std::string, std::string, float>;
    std::map<Key, std::weak_ptr<const SkeletonData>> entries_;
};

}  // namespace skel
