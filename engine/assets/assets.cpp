/*
 * Builds the asset stores on one shared file system, passing each the stores it draws on, and
 * publishes one instance through a global pointer that does not own it.
 */
#include "engine/assets/assets.h"

namespace stage {

namespace {
Assets* currentAssets = nullptr;
}

Assets::Assets(RenderBackend* backend, ImageCodec* codec, FontRasterizer* rasterizer)
    : backend_(backend),
      textures_(&files_, codec, backend),
      sheets_(&files_, &textures_),
      animations_(&files_, &sheets_),
      fonts_(&files_, rasterizer) {}

Assets::~Assets() {
    // An instance replaced by a later makeCurrent() must not clear its successor's registration.
    if (currentAssets == this) currentAssets = nullptr;
}

Assets* Assets::current() { return currentAssets; }

void Assets::makeCurrent() { currentAssets = this; }

void Assets::reloadFile(const std::string& name) {
    textures_.forgetFile(name);
    sheets_.reloadFile(name);
    // Faces are cached by name and size; labels keep the faces they were made with.
    std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (extension == ".ttf" || extension == ".otf") fonts_.removeAll();
}

void Assets::removeAllCached() {
    // Users go before what they use: animations hold references to sprite frames. Fonts stay
    // cached.
    animations_.removeAll();
    sheets_.removeAll();
    textures_.removeAllTextures();
}

}  // namespace stage
