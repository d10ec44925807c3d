// The asset services bundled: file access and the texture, sheet, animation and font stores, built over
// a render backend, a picture codec and a font rasteriser (stage_sdl provides real ones). The program or
// test harness makes one and makes it current; nodes that load by name (sprites from files or frame
// names, labels) reach the stores through Assets::current(). The stage exposes the same instance.
#pragma once

#include "engine/assets/animation_store.h"
#include "engine/assets/file_system.h"
#include "engine/assets/font_store.h"
#include "engine/assets/sheet_store.h"
#include "engine/assets/texture_store.h"

namespace stage {

class Assets {
public:
    Assets(RenderBackend* backend, ImageCodec* codec, FontRasterizer* rasterizer);
    // Stops being current if it was.
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The instance nodes load from; null when none is installed.
    static Assets* current();
    void makeCurrent();

    FileSystem& files() { return files_; }
    TextureStore& textures() { return textures_; }
    SheetStore& sheets() { return sheets_; }
    AnimationStore& animations() { return animations_; }
    FontStore& fonts() { return fonts_; }
    RenderBackend* backend() const { return backend_; }

    // Empties the frame, animation and texture stores (games do this when they leave).
    void removeAllCached();
    // Forgets file `name` (a picture, a sheet's property list, a font) changed on disk: its texture or
    // font is read again on next use and the sheets over it are loaded again at once.
    void reloadFile(const std::string& name);

private:
    RenderBackend* backend_;
    FileSystem files_;
    TextureStore textures_;
    SheetStore sheets_;
    AnimationStore animations_;
    FontStore fonts_;
};

}  // namespace stage
