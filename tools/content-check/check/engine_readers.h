// The engine's own loaders, set up without a window: a file finder rooted at one assets folder, the
// SDL_image codec, a counting render backend, and the texture and sheet stores over them, plus the
// skeleton loader. Engine log lines are captured so a failure can be reported in one line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/file_system.h"
#include "engine/assets/image.h"
#include "engine/assets/sheet_store.h"
#include "engine/assets/texture_store.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/render/counting_backend.h"
#include "engine/sdl/sdl_image_codec.h"
#include "skeleton/skeleton_data.h"
#include "tools/content/canvas.h"
#include "tools/content/sheet_file.h"

namespace contentcheck {

// One sheet frame as the engine's sheet store holds it.
struct FrameFacts {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    float offsetX = 0, offsetY = 0, sourceW = 0, sourceH = 0;
};

class EngineReaders {
public:
    // `root` is the folder relative names are found in ("" for paths used as given); `overlay`, when
    // given, is searched first.
    explicit EngineReaders(const std::string& root, const std::string& overlay = "");
    ~EngineReaders();

    // Decodes a picture file; false with `error`.
    bool readPicture(const std::string& path, stage::Image& out, std::string& error);
    // Loads a sheet through the sheet store; `frames` lists every frame it holds. A frame the store
    // skips (bad numbers) fails the sheet, with the store's reason.
    bool readSheet(const std::string& plist, const std::string& texture, std::vector<FrameFacts>& frames,
                   std::string& error);
    // Loads `stem`.json with `stem`.atlas and its page pictures; on failure `culprit` (when given)
    // names the file at fault: the JSON, the atlas or a page picture.
    std::shared_ptr<skel::SkeletonData> readSkeleton(const std::string& stem, std::string& error,
                                                     std::string* culprit = nullptr);
    // Seconds of sound the app's mixer decodes from `path`; nullopt when it cannot play it.
    std::optional<double> soundLength(const std::string& path);
    std::string fullPath(const std::string& path) const;

private:
    std::string lastLog();

    stage::FileSystem files_;
    stage::SdlImageCodec codec_;
    stage::CountingBackend backend_;
    stage::VirtualAudio audio_;
    std::unique_ptr<stage::TextureStore> textures_;
    std::unique_ptr<stage::SheetStore> sheets_;
    std::vector<std::string> log_;
};

// The picture of one sheet frame, upright and untrimmed (transparent where it was trimmed).
content::Canvas cutFrame(const content::Canvas& texture, const FrameFacts& f);

}  // namespace contentcheck
