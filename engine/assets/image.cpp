/*
 * Pixels are stored as four bytes each, row after row, and pixel and setPixel check their bounds
 * so that callers may step over the edges.
 */
#include "engine/assets/image.h"

#include <algorithm>

#include "engine/render/render_backend.h"

namespace stage {

Image Image::filled(int width, int height, Color4B colour) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    // The cast comes first so that the product is computed in size_t rather than int.
    image.rgba.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = colour.r;
        image.rgba[i + 1] = colour.g;
        image.rgba[i + 2] = colour.b;
        image.rgba[i + 3] = colour.a;
    }
    return image;
}

Color4B Image::pixel(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B colour) {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Image::unpremultiply() {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        // Alpha 0 would divide by zero, and alpha 255 leaves the colour as it is.
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128. A second pass
        // would brighten it again, to 255.
        for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

Image imageFromPixels(const PixelBuffer& pixels) {
    Image image;
    if (pixels.empty()) return image;
    image.width = pixels.width;
    image.height = pixels.height;
    image.rgba = pixels.rgba;
    return image;
}

}  // namespace stage
