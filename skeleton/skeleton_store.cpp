/*
 * Finds, parses and caches skeleton data, reading files and textures through the installed engine
 * assets. A request is first looked up by its key; on a miss the atlas and its page textures are
 * loaded, then the JSON is read against that atlas. Any failure is logged and gives null without
 * touching the cache, so a later request tries again.
 */
#include "skeleton/skeleton_store.h"

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "skeleton/skeleton_json.h"

namespace skel {
namespace {

// Keeps the trailing slash, so "a/b/c.atlas" gives "a/b/" and a page name can be appended
// directly. A path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SkeletonStore& SkeletonStore::shared() {
    static SkeletonStore store;
    return store;
}

std::shared_ptr<Atlas> SkeletonStore::loadAtlas(stage::Assets& assets, const std::string& atlasFile) {
    stage::FileSystem& files = assets.files();
    const std::string fullPath = files.fullPathForFilename(atlasFile);
    if (fullPath.empty()) {
        stage::logLine("skeleton: atlas '%s' not found", atlasFile.c_str());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Atlas> atlas = Atlas::parse(files.getStringFromFile(fullPath), &error);
    if (!atlas) {
        stage::logLine("skeleton: atlas '%s' is broken: %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    // Page pictures sit beside the atlas file.
    const std::string folder = folderOf(fullPath);
    for (size_t i = 0; i < atlas->pages().size(); ++i) {
        AtlasPage& page = atlas->pages()[i];
        stage::Texture* texture = assets.textures().addImage(folder + page.name, page.premultiplied);
        if (!texture) {
            stage::logLine("skeleton: atlas '%s' page '%s' did not load", atlasFile.c_str(), page.name.c_str());
            // One failed page drops the whole atlas, so callers never receive one with only some
            // of its textures.
            return nullptr;
        }
        page.texture = texture;
        // Page sizes are settled against the real picture, which is why the texture must be loaded
        // first.
        if (!atlas->settlePageSize(int(i), texture->width(), texture->height(), &error)) {
            stage::logLine("skeleton: atlas '%s': %s", atlasFile.c_str(), error.c_str());
            return nullptr;
        }
    }
    return atlas;
}

std::shared_ptr<const SkeletonData> SkeletonStore::load(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    stage::Assets* assets = stage::Assets::current();
    if (!assets) {
        stage::logLine("skeleton: cannot load '%s' before the assets are installed", jsonFile.c_str());
        return nullptr;
    }
    // Scale is part of the key because it is baked into the data at load: the same files at 0.5
    // and 1 are separate entries.
    const Key key{assets, jsonFile, atlasFile, scale};
    if (auto it = entries_.find(key); it != entries_.end()) {
        // An entry whose last user is gone fails to lock; loading continues and replaces it below.
        if (auto data = it->second.lock()) return data;
    }
    // The JSON path is checked before the atlas, so a missing skeleton file costs no texture
    // loading.
    const std::string jsonPath = assets->files().fullPathForFilename(jsonFile);
    if (jsonPath.empty()) {
        stage::logLine("skeleton: '%s' not found", jsonFile.c_str());
        return nullptr;
    }
    std::shared_ptr<Atlas> atlas = loadAtlas(*assets, atlasFile);
    if (!atlas) return nullptr;
    std::string error;
    SkeletonJsonOptions options;
    options.scale = scale;
    std::shared_ptr<const SkeletonData> data = SkeletonJson::read(assets->files().getStringFromFile(jsonPath), atlas, options, &error);
    if (!data) {
        stage::logLine("skeleton: '%s' is broken: %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    // Logged once per actual load; requests answered from the cache skip it.
    for (const std::string& feature : data->unplayedFeatures)
        stage::logLine("skeleton: '%s' plays without %s", jsonFile.c_str(), feature.c_str());
    entries_[key] = data;
    return data;
}

}  // namespace skel
