// Canvas: an RGBA picture (straight alpha, rows top to bottom, y down) with anti-aliased flat shapes,
// text through SDL_ttf, scaling blits and PNG/JPEG reading and writing through SDL_image. Everything
// is deterministic: the same calls give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// "#rrggbb" or "#rrggbbaa"; `fallback` when the text is not a colour.
Rgba parseColour(const std::string& text, Rgba fallback);
// `c` mixed towards white (amount > 0) or black (amount < 0), amount in -1..1.
Rgba shade(Rgba c, float amount);
Rgba withAlpha(Rgba c, uint8_t a);

struct Point {
    float x = 0, y = 0;
};

// A shape as a signed distance (negative inside, in pixels) over a bounding box.
struct Shape {
    std::function<float(float, float)> distance;
    float left = 0, top = 0, right = 0, bottom = 0;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundRect(float x, float y, float w, float h, float radius);
Shape capsule(Point a, Point b, float radius);
Shape polygon(std::vector<Point> points);
Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    Rgba at(int x, int y) const;
    void put(int x, int y, Rgba c);

    // ---- shapes (grow > 0 paints the shape widened by that many pixels)
    void fill(const Shape& shape, Rgba colour, float grow = 0);
    // The shape with a dark outline of `outline` pixels around it.
    void fillOutlined(const Shape& shape, Rgba colour, Rgba outlineColour, float outline);
    void verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // Makes the shape's pixels transparent (a bite out of what is drawn).
    void cut(const Shape& shape);

    // ---- text (centre of the text at cx, cy; px = font pixel size)
    // Draws UTF-8 `text`; shrinks it to fit `maxWidth` when given. Returns the drawn width.
    int text(const std::string& utf8, float cx, float cy, int px, Rgba colour, int maxWidth = 0,
             int outline = 0, Rgba outlineColour = {40, 30, 20, 255});

    // ---- composition
    // Draws `src` scaled by `scale` with its top-left at (x, y), blending over.
    void blit(const Canvas& src, float x, float y, float scale);
    // Box of the pixels with alpha above zero; false when all are transparent.
    bool opaqueBounds(int& x, int& y, int& w, int& h) const;
    Canvas crop(int x, int y, int w, int h) const;
    // The picture turned 90 degrees clockwise / counter-clockwise.
    Canvas rotatedClockwise() const;
    Canvas rotatedCounterClockwise() const;

    // ---- files
    bool savePng(const std::string& path) const;
    bool saveJpg(const std::string& path, int quality = 88) const;
    // Decodes a PNG or JPEG file; false with `error` set on failure.
    static bool load(const std::string& path, Canvas& out, std::string& error);
    static bool loadBytes(const std::vector<uint8_t>& bytes, Canvas& out, std::string& error);

private:
    void blend(int x, int y, Rgba c, float coverage);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Font files the pictures use for their small print; set once before drawing text.
void setFontFiles(const std::string& latin, const std::string& hangul);
// Pixel width of `utf8` at size px.
int textWidth(const std::string& utf8, int px);

}  // namespace content
