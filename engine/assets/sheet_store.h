// The sheet store: sprite frames from property-list sheets (layout formats 0-3) and frames added by
// hand, looked up by name. Names are global: a name already stored keeps its first frame. A missing
// or broken sheet gives a log line and adds nothing; frames with bad numbers or outside the picture
// are skipped, each named, unknown keys ignored. A picture of another size than the sheet states is
// used as it is (editors state their canvas), said once in the log. Textures come from the texture store; emptying this store leaves them there.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/sprite_frame.h"
#include "engine/base/ref.h"

namespace stage {

namespace detail {
class PlistValue;
}

class FileSystem;
class TextureStore;

class SheetStore {
public:
    SheetStore(FileSystem* files, TextureStore* textures);

    // ---- loading
    // Adds the frames of `plistFile` over the picture `textureFile` (empty: the sheet's own texture
    // name, else the plist name with ".png"). Returns the number of frames added; 0 with a log line on
    // a missing or broken sheet or picture.
    int addSheet(const std::string& plistFile, const std::string& textureFile = "");
    // Same over a texture already loaded.
    int addSheet(const std::string& plistFile, Texture* texture);
    // Stores one frame under `name` unless the name is taken; true if stored.
    bool addFrame(SpriteFrame* frame, const std::string& name);
    // True once `plistFile` was loaded (and not removed since).
    bool isSheetLoaded(const std::string& plistFile) const;
    // Number of sheets loaded (and not removed since).
    size_t sheetCount() const { return namesBySheet_.size(); }

    // ---- lookup
    // The frame called `name`, or null (with a log line) when there is none.
    SpriteFrame* frame(const std::string& name) const;
    bool hasFrame(const std::string& name) const { return frames_.count(name) != 0; }
    size_t size() const { return frames_.size(); }

    // ---- emptying
    void removeFrame(const std::string& name);
    // Removes the frames `plistFile` brought.
    void removeSheet(const std::string& plistFile);
    // Loads again every sheet whose property list or picture is `file` (names as they were loaded by),
    // for a file changed on disk; the texture store must have forgotten a changed picture first.
    // Returns the number of sheets loaded again.
    int reloadFile(const std::string& file);
    void removeAll();

private:
    int addFrames(const detail::PlistValue& root, const std::string& plistFile, Texture* texture);
    detail::PlistValue readSheet(const std::string& plistFile) const;
    // The key a sheet is stored under: its full path when found, else the name.
    std::string keyOf(const std::string& plistFile) const;
    void removeSheetByKey(const std::string& key);

    FileSystem* files_;
    TextureStore* textures_;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> namesBySheet_;
    // What each sheet was loaded from: its property list and picture as named (no picture: a texture
    // given by the caller), so a changed file can be loaded again.
    struct Source {
        std::string plist, picture;
    };
    std::unordered_map<std::string, Source> sourceBySheet_;
    // Sheets whose stated picture size differs from their picture, already said in the log.
    std::unordered_set<std::string> mismatchLogged_;
};

}  // namespace stage
