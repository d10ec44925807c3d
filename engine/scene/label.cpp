/*
 * Turns a string into one textured quad in two stages. relayout measures with the font face,
 * places the lines and sets the content size and margins at once, so size queries are right after
 * a setter. rasterise paints shadow, outline and glyphs into an image and uploads it, but waits
 * until the texture is asked for while textureDirty_ is set. openFont must come before relayout,
 * which measures with its face. Node colour and opacity go into the vertices, so a fade needs no
 * new texture.
 */
#include "engine/scene/label.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/text_layout.h"

namespace stage {

namespace {

// Source-over of one straight-alpha pixel onto another.
void blendPixel(uint8_t* d, Color4B src, unsigned sa) {
    // Colours are weighted by alpha and divided by the resulting alpha, as the image stores them
    // unmultiplied. Red at sa 128 over opaque blue gives outA 255, red 32640 / 255 = 128 and blue
    // 32385 / 255 = 127.
    unsigned da = d[3];
    unsigned outA = sa + da * (255 - sa) / 255;
    if (outA == 0) return;
    const uint8_t s[3] = {src.r, src.g, src.b};
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * sa + d[c] * da * (255 - sa) / 255) / outA);
    d[3] = uint8_t(outA);
}

// Paints `source` onto `canvas` at (x, y): with `tint`, the source's alpha is coverage painted in the
// tint colour; without, the source's own colours are laid over.
void paint(Image& canvas, const Image& source, int x, int y, const Color4B* tint) {
    for (int row = 0; row < source.height; ++row) {
        int cy = y + row;
        // Rows and columns outside the canvas are skipped, so callers may pass negative or
        // overhanging positions.
        if (cy < 0 || cy >= canvas.height) continue;
        for (int col = 0; col < source.width; ++col) {
            int cx = x + col;
            if (cx < 0 || cx >= canvas.width) continue;
            const uint8_t* s = &source.rgba[(size_t(row) * source.width + col) * 4];
            Color4B colour = tint ? *tint : Color4B{s[0], s[1], s[2], 255};
            // Coverage is scaled by the tint's alpha: 128 under a tint of alpha 128 becomes 64.
            // Without a tint the factor is 255 and the source alpha passes unchanged.
            unsigned sa = unsigned(s[3]) * colour.a / 255;
            if (sa) blendPixel(&canvas.rgba[(size_t(cy) * canvas.width + cx) * 4], colour, sa);
        }
    }
}

void paintCoverage(Image& canvas, const Image& coverage, int x, int y, Color4B colour) {
    paint(canvas, coverage, x, y, &colour);
}

// Box blur of the alpha channel, `radius` pixels, horizontal then vertical.
void blurAlpha(Image& image, int radius) {
    if (radius <= 0 || image.empty()) return;
    // The blur works on copies of the alpha plane, so no pass reads values it has already written.
    // The colour bytes stay as they were.
    std::vector<uint8_t> alpha(size_t(image.width) * image.height), tmp(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = image.rgba[i * 4 + 3];
    auto pass = [&](const std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool horizontal) {
        int w = image.width, h = image.height;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                unsigned sum = 0;
                int n = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int sx = horizontal ? x + k : x, sy = horizontal ? y : y + k;
                    // Samples outside the image are left out of the average instead of counting as
                    // zero. With radius 1 the first pixel of a row averages two samples. The
                    // centre sample is inside, so n is at least 1.
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    sum += in[size_t(sy) * w + sx];
                    ++n;
                }
                out[size_t(y) * w + x] = uint8_t(sum / unsigned(n));
            }
        }
    };
    // Two one-dimensional passes approximate a square box, up to rounding, at less cost: radius 3
    // reads at most 14 samples per pixel instead of 49.
    pass(alpha, tmp, true);
    pass(tmp, alpha, false);
    for (size_t i = 0; i < alpha.size(); ++i) image.rgba[i * 4 + 3] = alpha[i];
}

}  // namespace

// ---- making

Label* Label::create(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
    return makeAutoreleased<Label>(FontSpec{fontFile, size, 0}, text, dimensions, hAlign, vAlign);
}

Label* Label::create(const FontSpec& font, const std::string& text, TextHAlignment hAlign, float maxLineWidth) {
    Label* label = makeAutoreleased<Label>(font, text, Size(), hAlign, TextVAlignment::Top);
    // init has already laid the text out unwrapped; this lays it out a second time with the limit.
    if (label && maxLineWidth > 0) label->setMaxLineWidth(maxLineWidth);
    return label;
}

bool Label::init(const FontSpec& font, const std::string& text, Size dimensions, TextHAlignment hAlign,
                 TextVAlignment vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    font_ = font;
    text_ = text;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    if (font.outlineSize > 0) outlineWidth_ = font.outlineSize;
    Color3B c = getDisplayedColor();
    vertexColour_ = {c.r, c.g, c.b, getDisplayedOpacity()};
    openFont();
    relayout();
    return true;
}

// ---- text and look

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFont(const FontSpec& font) {
    font_ = font;
    // A spec with outlineSize 0 keeps an outline set earlier; disableOutline is what removes it.
    if (font.outlineSize > 0) outlineWidth_ = font.outlineSize;
    openFont();
    relayout();
}

void Label::setFontSize(float size) {
    if (size == font_.size) return;
    font_.size = size;
    openFont();
    relayout();
}

void Label::setTextColor(Color4B colour) {
    if (colour == textColour_) return;
    textColour_ = colour;
    // The text colour is baked into the texture but does not affect widths, so a repaint is enough
    // and the layout stays.
    textureDirty_ = true;
}

void Label::enableOutline(Color4B colour, int width) {
    outlineColour_ = colour;
    outlineWidth_ = std::max(0, width);
    openFont();
    relayout();
}

void Label::enableShadow(Color4B colour, Size offset, int blurRadius) {
    shadow_ = true;
    shadowColour_ = colour;
    shadowOffset_ = offset;
    shadowBlur_ = std::max(0, blurRadius);
    // Offset and blur change the texture margins that relayout computes, though the lines keep
    // their places.
    relayout();
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = {std::max(0.0f, width), std::max(0.0f, height)};
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setLineHeight(float height) {
    lineHeight_ = std::max(0.0f, height);
    relayout();
}

float Label::getLineHeight() const {
    if (lineHeight_ > 0) return lineHeight_;
    return face_ ? float(face_->lineSkip()) : 0;
}

// ---- layout

void Label::openFont() {
    // Both faces are dropped first, so a failed open cannot leave the label measuring with the
    // previous font.
    face_.reset();
    outlineFace_.reset();
    Assets* assets = Assets::current();
    if (!assets) {
        logLine("label: no assets to open font %s", font_.file.c_str());
        return;
    }
    // Sizes are rounded to whole pixels: 12.4 opens the face at 12 and 12.6 at 13.
    int pixels = int(std::lround(font_.size));
    face_ = assets->fonts().face(font_.file, pixels);
    if (face_ && outlineWidth_ > 0) outlineFace_ = assets->fonts().face(font_.file, pixels, outlineWidth_);
}

void Label::relayout() {
    textureDirty_ = true;
    lines_.clear();
    if (!face_) {
        setContentSize({});
        return;
    }
    detail::TextLayoutInput input;
    input.text = text_;
    input.wrapWidth = maxLineWidth_;
    input.box = dimensions_;
    input.lineHeight = getLineHeight();
    input.glyphHeight = float(face_->height());
    input.hAlign = int(hAlign_);
    input.vAlign = int(vAlign_);
    auto measure = [this](std::string_view s) { return float(face_->measureWidth(s)); };
    detail::TextLayout layout = detail::layoutText(input, measure);

    // Fitted axes grow by the outline on both sides, the lines sitting inside that margin; a fixed
    // box keeps its size and the outline reaches past it.
    const float o = float(outlineWidth_);
    const float ox = dimensions_.width > 0 ? 0 : o, oy = dimensions_.height > 0 ? 0 : o;
    for (auto& l : layout.lines) lines_.push_back({std::move(l.text), l.x + ox, l.top + oy, l.width});
    // Empty text gets a zero size here, otherwise the outline margin alone would give it an
    // extent.
    Size size = text_.empty() ? Size() : Size(layout.size.width + 2 * ox, layout.size.height + 2 * oy);
    // The part of the outline not counted in the content size becomes texture padding. With
    // outline 2, a fixed width and a fitted height, the height grows by 4, outlinePadX_ is 2 and
    // outlinePadY_ is 0.
    outlinePadX_ = o - ox;
    outlinePadY_ = o - oy;

    padLeft_ = padRight_ = outlinePadX_;
    padTop_ = padBottom_ = outlinePadY_;
    if (shadow_) {
        // Blur widens the four sides, while the offset widens just the sides it points to. Offset
        // (2, -2) with blur 3 adds 3 left, 5 right, 5 at the bottom and 3 at the top.
        float blur = float(shadowBlur_);
        padLeft_ += std::max(0.0f, -shadowOffset_.width) + blur;
        padRight_ += std::max(0.0f, shadowOffset_.width) + blur;
        padBottom_ += std::max(0.0f, -shadowOffset_.height) + blur;
        padTop_ += std::max(0.0f, shadowOffset_.height) + blur;
    }
    setContentSize(size);
}

// ---- drawing

void Label::rasterise() {
    // The flag is cleared before the early returns, so a label that cannot be drawn is not tried
    // again, or logged again, until something changes.
    textureDirty_ = false;
    texture_ = nullptr;
    Size size = getContentSize();
    Assets* assets = Assets::current();
    if (!face_ || !assets || size.isEmpty() || text_.empty()) return;

    const int w = int(std::ceil(size.width)), h = int(std::ceil(size.height));
    const int canvasW = w + int(padLeft_ + padRight_), canvasH = h + int(padTop_ + padBottom_);
    // The limit is on area, not on a side: 8192 x 2048 still passes. The factors are widened
    // before multiplying so the product does not overflow int.
    if (canvasW <= 0 || canvasH <= 0 || size_t(canvasW) * size_t(canvasH) > 4096u * 4096u) {
        logLine("label: text box %dx%d too large to draw", canvasW, canvasH);
        return;
    }
    // The text layer is the content box plus any outline reaching past a fixed box.
    const int padX = int(outlinePadX_), padY = int(outlinePadY_);
    // Outline and glyphs are composed on their own layer so that the shadow can be taken from both
    // together.
    Image text = Image::filled(w + 2 * padX, h + 2 * padY, {0, 0, 0, 0});
    for (const auto& line : lines_) {
        Image glyphs = face_->renderLine(line.text);
        if (glyphs.empty()) continue;
        // Layout measures up from the bottom and image rows run down from the top: in a box 40
        // high, a line with top 40 starts at row 0 and one with top 20 at row 20, before padding.
        int gx = int(std::lround(line.x)) + padX, gy = int(std::lround(size.height - line.top)) + padY;
        if (outlineFace_) {
            Image outline = outlineFace_->renderLine(line.text);
            // Centre the outlined glyphs on the plain ones, whatever margin the font library adds.
            int ox = gx - (outline.width - glyphs.width) / 2, oy = gy - (outline.height - glyphs.height) / 2;
            // The outline goes down before the glyphs so that the fill covers its inner part.
            paintCoverage(text, outline, ox, oy, outlineColour_);
        }
        paintCoverage(text, glyphs, gx, gy, textColour_);
    }

    Image canvas = Image::filled(canvasW, canvasH, {0, 0, 0, 0});
    if (shadow_) {
        // The shadow is the text's silhouette, moved and blurred inside the whole canvas.
        Image shadow = Image::filled(canvasW, canvasH, {0, 0, 0, 0});
        // The shadow starts where the text will be painted and adds the offset, with y negated
        // because rows run downwards. With offset (2, -2), blur 3 and no outline padding, the text
        // lands at (3, 3) and the shadow at (5, 5).
        int sx = int(std::lround(padLeft_ - padX + shadowOffset_.width));
        int sy = int(std::lround(padTop_ - padY - shadowOffset_.height));
        // White is a placeholder: the next painting step reads just the alpha and supplies
        // shadowColour_.
        paintCoverage(shadow, text, sx, sy, {255, 255, 255, 255});
        blurAlpha(shadow, shadowBlur_);
        paintCoverage(canvas, shadow, 0, 0, shadowColour_);
    }
    // The text is laid over the shadow last, untinted, as its colours are already in the layer.
    paint(canvas, text, int(padLeft_) - padX, int(padTop_) - padY, nullptr);
    texture_ = assets->textures().createTexture(canvas, "label");
}

Texture* Label::getTextTexture() {
    if (textureDirty_) rasterise();
    return texture_.get();
}

void Label::onDisplayedColorChanged() {
    Color3B c = getDisplayedColor();
    vertexColour_ = {c.r, c.g, c.b, getDisplayedOpacity()};
}

void Label::draw(Renderer& renderer, const AffineTransform& m) {
    // This test precedes getTextTexture, so a fully transparent label puts off rasterising until
    // it can be seen.
    if (vertexColour_.a == 0) return;
    Texture* texture = getTextTexture();
    if (!texture) return;
    // The texture holds the shadow margin around the content box.
    const float x0 = -padLeft_, y0 = -padBottom_;
    // The quad takes its size from the texture, not the content box, because rasterising rounds
    // up: a box 40.5 wide has a texture 41 wide, which would be squeezed otherwise.
    const float x1 = x0 + float(texture->width()), y1 = y0 + float(texture->height());
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    // v is 1 along the bottom because the first image row is the top of the text.
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Vertex* out = renderer.appendQuad(texture, BlendMode::Alpha);
    for (int i = 0; i < 4; ++i) {
        out[i].position = m.apply(corners[i]);
        out[i].u = uvs[i].x;
        out[i].v = uvs[i].y;
        out[i].color = vertexColour_;
    }
}

}  // namespace stage
