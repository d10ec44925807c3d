/*
 * Keeps a texture frame as ready-made quads in the sprite's own space and writes them, transformed
 * and coloured, to the renderer. Changes of picture, repeat or flip end in rebuildQuads, and
 * colour changes refresh vertexColour_, so draw does no layout work. Quads exist only while frame_
 * is set, which draw relies on when it reads the texture. Lookups by file or frame name go through
 * the current Assets and give null when there is none; the factories pass that on as a null
 * sprite, while the setters that take a name keep the present picture.
 */
#include "engine/scene/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/assets/assets.h"
#include "engine/base/log.h"

namespace stage {

namespace {

TextureStore* textureStore() {
    Assets* assets = Assets::current();
    return assets ? &assets->textures() : nullptr;
}

SpriteFrame* frameNamed(const std::string& name) {
    Assets* assets = Assets::current();
    if (!assets) {
        logLine("sprite: no assets to look up frame %s", name.c_str());
        return nullptr;
    }
    return assets->sheets().frame(name);
}

Texture* textureNamed(const std::string& filename) {
    TextureStore* store = textureStore();
    if (!store) {
        logLine("sprite: no assets to load %s", filename.c_str());
        return nullptr;
    }
    return store->addImage(filename);
}

Rect wholeTexture(const Texture* texture) { return {0, 0, float(texture->width()), float(texture->height())}; }

}  // namespace

// ---- making

namespace {

// Constructs a sprite and runs `init` on it: autoreleased on success, else deleted and null.
template <class Init>
Sprite* made(Init init) {
    // The sprite joins the autorelease pool only after init succeeds. Deleting one already in the
    // pool would leave the pool with a dangling pointer.
    auto* sprite = new Sprite();
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() { return made([](Sprite& s) { return s.init(); }); }

Sprite* Sprite::create(const std::string& filename) {
    return made([&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture* texture = textureNamed(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return texture ? createWithTexture(texture, wholeTexture(texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return made([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    return made([&](Sprite& s) { return s.initWithFrame(frame); });
}

// An unknown name passes null on, which initWithFrame refuses, so the result is null.
Sprite* Sprite::createWithFrameName(const std::string& name) { return createWithFrame(frameNamed(name)); }

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Fills the cached colour once at the start; afterwards it is refreshed only when the
    // displayed colour is reported as changed.
    updateVertexColour();
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture* texture = textureNamed(filename);
    return texture && initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    // The texture is checked before init, so a missing one leaves the sprite untouched.
    if (!texture || !init()) return false;
    setSpriteFrame(SpriteFrame::create(texture, rect, rotated, {}, rect.size));
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithFrameName(const std::string& name) { return initWithFrame(frameNamed(name)); }

// ---- picture

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    // The size must be set before the quads are rebuilt, because flipping mirrors them within it.
    // A null frame leaves a sprite of zero size with nothing to draw.
    setContentSize(frame ? frame->getOriginalSize() : Size());
    rebuildQuads();
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = frameNamed(name)) setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || !frame_) return false;
    // Separate frame objects count as the same picture if texture, rectangle and rotation agree.
    return frame == frame_.get() || (frame->getTexture() == frame_->getTexture() && frame->getRect() == frame_->getRect() &&
                                     frame->isRotated() == frame_->isRotated());
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    setSpriteFrame(SpriteFrame::createWithTexture(texture, wholeTexture(texture)));
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture* texture = textureNamed(filename)) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    Texture* texture = getTexture();
    if (!texture) return;
    // Repeated rectangles keep their frame unchecked: the quads wrap them into the texture.
    frame_ = SpriteFrame::create(texture, rect, rotated && !repeat_, {}, rect.size);
    setContentSize(rect.size);
    rebuildQuads();
}

void Sprite::setTextureRepeat(bool repeat) {
    if (repeat_ == repeat) return;
    repeat_ = repeat;
    rebuildQuads();
}

void Sprite::setFlippedX(bool flipped) {
    if (flipX_ == flipped) return;
    flipX_ = flipped;
    rebuildQuads();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipY_ == flipped) return;
    flipY_ = flipped;
    rebuildQuads();
}

// ---- quads

void Sprite::addRepeatQuads() {
    // Split the rectangle at every multiple of the texture's size, so each piece samples inside it.
    const Texture* texture = frame_->getTexture();
    const float tw = float(texture->width()), th = float(texture->height());
    const Rect& r = frame_->getRect();
    if (tw <= 0 || th <= 0 || r.size.isEmpty()) return;
    // Very large rectangles would make thousands of pieces; beyond this the sprite stays blank.
    const float tilesX = std::ceil(r.size.width / tw) + 1, tilesY = std::ceil(r.size.height / th) + 1;
    if (tilesX * tilesY > 4096) {
        logLine("sprite: repeat rectangle %gx%g too large for a %gx%g texture", r.size.width, r.size.height, tw, th);
        return;
    }
    // The small tolerance stops rounding at the far edge from adding a sliver of a piece.
    for (float y = r.minY(); y < r.maxY() - 1e-4f;) {
        float tileY = std::floor(y / th) * th;
        float yEnd = std::min(r.maxY(), tileY + th);
        for (float x = r.minX(); x < r.maxX() - 1e-4f;) {
            // With a texture 64 wide, a rectangle from 48 to 88 splits into 48..64 with u 0.75..1
            // and 64..88 with u 0..0.375. floor also serves negative starts: x = -10 belongs to
            // the tile at -64, so u begins at 54 / 64.
            float tileX = std::floor(x / tw) * tw;
            float xEnd = std::min(r.maxX(), tileX + tw);
            SpriteFrame::Quad q;
            // Content space has y up; texture rows go down from the rectangle's top.
            float left = x - r.minX(), right = xEnd - r.minX();
            float top = r.size.height - (y - r.minY()), bottom = r.size.height - (yEnd - r.minY());
            q.position[0] = {left, bottom};
            q.position[1] = {right, bottom};
            q.position[2] = {left, top};
            q.position[3] = {right, top};
            float u0 = (x - tileX) / tw, u1 = (xEnd - tileX) / tw;
            float v0 = (y - tileY) / th, v1 = (yEnd - tileY) / th;
            // Corners run bottom-left, bottom-right, top-left, top-right. The bottom pair takes
            // v1, the larger v, because texture rows run downwards.
            q.uv[0] = {u0, v1};
            q.uv[1] = {u1, v1};
            q.uv[2] = {u0, v0};
            q.uv[3] = {u1, v0};
            quads_.push_back(q);
            x = xEnd;
        }
        y = yEnd;
    }
}

void Sprite::rebuildQuads() {
    quads_.clear();
    if (!frame_) return;
    if (repeat_) addRepeatQuads();
    else quads_.push_back(frame_->fullQuad());
    const Size size = getContentSize();
    for (auto& q : quads_) {
        for (auto& p : q.position) {
            // Only positions are mirrored, not texture coordinates, which turns the picture over.
            // Mirroring within the full content size also moves an off-centre part to the other
            // side: one at 10..40 in a width of 100 lands at 60..90.
            if (flipX_) p.x = size.width - p.x;
            if (flipY_) p.y = size.height - p.y;
        }
    }
}

// ---- drawing

void Sprite::updateVertexColour() {
    Color3B c = getDisplayedColor();
    vertexColour_ = {c.r, c.g, c.b, getDisplayedOpacity()};
}

void Sprite::onDisplayedColorChanged() { updateVertexColour(); }

namespace {

// Four floats in one register (GCC and Clang vector extension): a quad's corners are transformed
// two at a time, the hottest loop when thousands of sprites move.
using Floats4 = float __attribute__((vector_size(16)));

// The position takes 8 bytes and u and v 4 each, so one 16-byte store fills them and ends just
// where the colour begins. A change to Vertex has to keep this layout or change writeQuad too.
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, u) == 8 && offsetof(Vertex, v) == 12 &&
                  offsetof(Vertex, color) == 16,
              "writeQuad stores x, y, u, v as one block before the colour");

// Reads two neighbouring Vec2, 16 bytes, so `pair` must have another element after it. memcpy is
// used because a Vec2 array need not have the 16-byte alignment that a direct vector load expects.
Floats4 loadFloats4(const Vec2* pair) {
    Floats4 v;
    std::memcpy(&v, pair, sizeof v);
    return v;
}

// Writes `q`'s corners through `m`, with `colour`. Each corner gets the same operations in the same
// order as m.apply(p), so positions are identical to transforming corner by corner.
void writeQuad(Vertex* out, const SpriteFrame::Quad& q, const AffineTransform& m, Color4B colour) {
    const Floats4 ab = {m.a, m.b, m.a, m.b}, cd = {m.c, m.d, m.c, m.d}, t = {m.tx, m.ty, m.tx, m.ty};
    for (int pair = 0; pair < 4; pair += 2) {
        const Floats4 p = loadFloats4(&q.position[pair]);
        const Floats4 uv = loadFloats4(&q.uv[pair]);
        // p holds x0, y0, x1, y1. Spreading it into x0, x0, x1, x1 and y0, y0, y1, y1 lets one
        // expression compute both coordinates of both corners. With scale 2 and translation (10,
        // 5), corner (3, 4) becomes (16, 13).
        const Floats4 xs = __builtin_shufflevector(p, p, 0, 0, 2, 2);
        const Floats4 ys = __builtin_shufflevector(p, p, 1, 1, 3, 3);
        const Floats4 world = xs * ab + ys * cd + t;
        // Indices 4 to 7 pick from uv, so each result is one corner's world x and y followed by
        // its u and v, in the order Vertex stores them.
        const Floats4 first = __builtin_shufflevector(world, uv, 0, 1, 4, 5);
        const Floats4 second = __builtin_shufflevector(world, uv, 2, 3, 6, 7);
        std::memcpy(static_cast<void*>(&out[pair]), &first, sizeof first);
        out[pair].color = colour;
        std::memcpy(static_cast<void*>(&out[pair + 1]), &second, sizeof second);
        out[pair + 1].color = colour;
    }
}

}  // namespace

void Sprite::draw(Renderer& renderer, const AffineTransform& m) {
    // Full transparency is tested on the cached colour, so an invisible sprite adds no quads.
    if (quads_.empty() || vertexColour_.a == 0) return;
    const Texture* texture = frame_->getTexture();
    // Locals: the vertex writes could otherwise alias these members and force reloads.
    const Color4B colour = vertexColour_;
    const BlendMode blend = blend_;
    const AffineTransform t = m;
    // writeQuad fills four vertices, so each quad needs its own room from appendQuad; a repeated
    // picture appends one per piece.
    for (const auto& q : quads_) writeQuad(renderer.appendQuad(texture, blend), q, t, colour);
}

}  // namespace stage
