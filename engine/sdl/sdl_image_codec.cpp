/*
 * Decodes picture bytes into tightly packed RGBA and writes such pictures as PNG, through
 * SDL_image. Decoding checks the bytes, loads them, converts the layout and copies the rows out.
 * The result is emptied first and filled only after the last failure check, so a failed decode
 * leaves no half-made picture.
 */
#include "engine/sdl/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/assets/picture_header.h"

namespace stage {

SdlImageCodec::SdlImageCodec() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

SdlImageCodec::~SdlImageCodec() { IMG_Quit(); }

bool SdlImageCodec::decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
    out = {};
    // Measured before decoding: a small file may claim gigabytes of pixels.
    if (!isShowablePicture(bytes, &error)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands rw over: SDL_image closes it even when loading fails. It reads the vector's
    // bytes in place, without a copy.
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + size_t(y) * rgba->w * 4, static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlImageCodec::savePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    // The surface borrows the image's pixels, and freeing it leaves them alone. The const_cast
    // only satisfies SDL's signature; saving just reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace stage
