// A decoded picture (RGBA, straight alpha) and the codec interface that turns file bytes into one and
// writes PNGs. stage_sdl implements the codec with SDL_image (PNG, JPEG); the engine holds no decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace stage {

struct PixelBuffer;

struct Image {
    int width = 0, height = 0;
    // width * height * 4 bytes, rows top to bottom, straight (not premultiplied) alpha.
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4; }
    // Makes a `width` x `height` picture filled with `colour`.
    static Image filled(int width, int height, Color4B colour);
    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B colour);
    // Turns premultiplied pixels back into straight alpha (some sheets ship premultiplied).
    void unpremultiply();
};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // Decodes PNG or JPEG bytes; false (and `error` set) when they are not a picture.
    virtual bool decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) = 0;
    // Writes `image` as a PNG file at `path`.
    virtual bool savePng(const Image& image, const std::string& path) = 0;
};

// Copies read-back pixels into a picture.
Image imageFromPixels(const PixelBuffer& pixels);

}  // namespace stage
