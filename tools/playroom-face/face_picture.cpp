// Face box arithmetic and the round crop; see face_picture.h.
#include "tools/playroom-face/face_picture.h"

#include <algorithm>
#include <cmath>
#include <regex>

namespace face_tool {

namespace {

// Colour in 0..255 already multiplied by alpha in 0..1. Averaging in this form keeps the hidden
// colour of transparent pixels from bleeding into their neighbours.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
};

// For example, (200, 100, 0) with alpha 51 becomes (40, 20, 0) with a = 0.2.
Premultiplied premultiplied(content::Rgba p) {
    float a = p.a / 255.f;
    return {p.r * a, p.g * a, p.b * a, a};
}

// Bilinear sample at (x, y) in pixel units, pixel centres at +0.5, edges clamped.
Premultiplied sample(const content::Canvas& photo, float x, float y) {
    // Subtracting 0.5 turns pixel centres into whole numbers: x = 10.5 reads pixel 10 alone, x =
    // 11 mixes pixels 10 and 11 equally.
    float fx = std::clamp(x - 0.5f, 0.f, float(photo.width() - 1));
    float fy = std::clamp(y - 0.5f, 0.f, float(photo.height() - 1));
    int x0 = int(fx), y0 = int(fy);
    // In the last column or row the neighbour is the pixel itself, which keeps the read inside the
    // photo.
    int x1 = std::min(x0 + 1, photo.width() - 1), y1 = std::min(y0 + 1, photo.height() - 1);
    float tx = fx - x0, ty = fy - y0;
    Premultiplied out;
    auto add = [&](int px, int py, float weight) {
        Premultiplied p = premultiplied(photo.at(px, py));
        out.r += p.r * weight;
        out.g += p.g * weight;
        out.b += p.b * weight;
        out.a += p.a * weight;
    };
    // The four weights add up to 1, so an even area keeps its value.
    add(x0, y0, (1 - tx) * (1 - ty));
    add(x1, y0, tx * (1 - ty));
    add(x0, y1, (1 - tx) * ty);
    add(x1, y1, tx * ty);
    return out;
}

uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

std::string FaceBox::text() const {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
}

bool parseFaceBox(const std::string& text, FaceBox& box) {
    // Six digits at most keep std::stoi and later sums within int. X and Y may be negative because
    // a rectangle may hang over the photo's edge.
    static const std::regex pattern(R"(\s*(-?\d{1,6})\s*,\s*(-?\d{1,6})\s*,\s*(\d{1,6})\s*,\s*(\d{1,6})\s*)");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return false;
    FaceBox parsed{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4])};
    if (parsed.width <= 0 || parsed.height <= 0) return false;
    // Assigned only after every check, so `box` is unchanged when the result is false.
    box = parsed;
    return true;
}

FaceBox centredSquare(int width, int height) {
    int side = std::min(width, height);
    // A 400 x 300 picture gives 50,0,300,300.
    return {(width - side) / 2, (height - side) / 2, side, side};
}

bool squareWithin(const FaceBox& box, int width, int height, FaceBox& square) {
    bool overlaps = box.x < width && box.y < height && box.x + box.width > 0 && box.y + box.height > 0;
    if (!overlaps || width <= 0 || height <= 0) return false;
    // Capping the side at both dimensions also keeps the upper limits of the clamps below from
    // going negative. For the box 350,100,100,60 in a 400 x 300 picture the side is 100 and the
    // centre 400,130, so x moves from 350 to 300 and y is 80.
    int side = std::min({std::max(box.width, box.height), width, height});
    int centreX = box.x + box.width / 2, centreY = box.y + box.height / 2;
    square.width = square.height = side;
    square.x = std::clamp(centreX - side / 2, 0, width - side);
    square.y = std::clamp(centreY - side / 2, 0, height - side);
    return true;
}

content::Canvas cropRoundFace(const content::Canvas& photo, const FaceBox& box, int size) {
    content::Canvas face(size, size);
    // Photo pixels per output pixel, from the width alone, so `box` must be square. A side of 1000
    // at size 256 gives about 3.9, hence 4 x 4 samples per pixel; a side of 128 gives 0.5 and a
    // single sample.
    const float step = float(box.width) / size;
    // Several bilinear samples per output pixel when shrinking, so a large photo does not alias.
    const int samples = std::max(1, int(std::ceil(step)));
    const float radius = size / 2.f - 1, centre = size / 2.f;
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            // Distance inside the circle, turned into a one-pixel soft rim: at size 256 the radius
            // is 127, so coverage falls from 1 at 126.5 to 0.5 at 127 and 0 at 127.5.
            float edge = radius - std::hypot(col + 0.5f - centre, row + 0.5f - centre);
            float coverage = std::clamp(edge + 0.5f, 0.f, 1.f);
            if (coverage <= 0) continue;
            Premultiplied sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    float x = box.x + (col + (sx + 0.5f) / samples) * step;
                    float y = box.y + (row + (sy + 0.5f) / samples) * step;
                    Premultiplied p = sample(photo, x, y);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            }
            // Wholly transparent samples have no colour to recover, and dividing by their alpha
            // would be a division by zero.
            if (sum.a <= 0) continue;
            float alpha = sum.a / float(samples * samples) * coverage;
            // Dividing by the summed alpha undoes the premultiplication, and the sample count
            // cancels out. Only alpha carries the rim's coverage, so the edge fades without
            // darkening.
            face.put(col, row, {toByte(sum.r / sum.a), toByte(sum.g / sum.a), toByte(sum.b / sum.a), toByte(alpha * 255)});
        }
    }
    return face;
}

}  // namespace face_tool
