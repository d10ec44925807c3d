/*
 * Cuts a sprite frame along the edges of its cap insets and scales each part to fill the content
 * size. The factories turn a file or frame name into a sprite frame, and the insets and starting
 * size are then taken from it. Changing the insets or the size just marks the pieces dirty; they
 * are rebuilt when next asked for, as in drawing. They are kept in node space, so moving the node
 * needs no rebuild.
 */
#include "engine/scene/nine_slice.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/base/log.h"

namespace stage {

namespace {

// Edges of the three pieces along one axis: the caps keep `lowCap` and `highCap` while they fit in
// `total`, else both shrink in proportion and the middle vanishes.
std::array<float, 4> splitAxis(float total, float lowCap, float highCap) {
    float caps = lowCap + highCap;
    // Caps of 20 and 40 in a total of 100 give edges 0, 20, 60, 100.
    if (caps <= total) return {0, lowCap, total - highCap, total};
    // In a total of 30 the same caps shrink to 10 and 20, giving 0, 10, 10, 30. The test on caps
    // avoids dividing by zero when total is negative and both caps are zero.
    float low = caps > 0 ? lowCap * total / caps : 0;
    return {0, low, low, total};
}

}  // namespace

NineSlice* NineSlice::create(const std::string& filename, const Rect& capInsets) {
    Assets* assets = Assets::current();
    Texture* texture = assets ? assets->textures().addImage(filename) : nullptr;
    if (!texture) {
        logLine("NineSlice: cannot load picture \"%s\"", filename.c_str());
        return nullptr;
    }
    return createWithFrame(SpriteFrame::createWithTexture(texture, Rect({0, 0}, texture->getContentSize())), capInsets);
}

NineSlice* NineSlice::createWithFrameName(const std::string& name, const Rect& capInsets) {
    Assets* assets = Assets::current();
    SpriteFrame* frame = assets ? assets->sheets().frame(name) : nullptr;
    if (!frame) {
        logLine("NineSlice: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithFrame(frame, capInsets);
}

NineSlice* NineSlice::createWithFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    return makeAutoreleased<NineSlice>(frame, capInsets);
}

bool NineSlice::init() { return Node::init(); }

bool NineSlice::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) return false;
    frame_ = frame;
    setAnchorPoint({0.5f, 0.5f});
    // frame_ must be set by now: the insets are defaulted and clamped against its original size.
    setCapInsets(capInsets);
    setContentSize(getOriginalSize());
    return true;
}

Size NineSlice::getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

void NineSlice::setCapInsets(const Rect& capInsets) {
    Size s = getOriginalSize();
    Rect r = capInsets.size.isEmpty() ? Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3) : capInsets;
    // The far edge is clamped from the near one up, so the width can't go negative: insets from 80
    // to 130 in a picture 100 wide become 80 to 100, with no right cap.
    float x0 = std::clamp(r.minX(), 0.0f, s.width), x1 = std::clamp(r.maxX(), x0, s.width);
    float y0 = std::clamp(r.minY(), 0.0f, s.height), y1 = std::clamp(r.maxY(), y0, s.height);
    insets_ = {x0, y0, x1 - x0, y1 - y0};
    piecesDirty_ = true;
}

void NineSlice::setContentSize(Size size) {
    if (size == getContentSize()) return;
    Node::setContentSize(size);
    piecesDirty_ = true;
}

const std::vector<SpriteFrame::Quad>& NineSlice::pieces() const {
    if (piecesDirty_) rebuildPieces();
    return pieces_;
}

void NineSlice::rebuildPieces() const {
    piecesDirty_ = false;
    pieces_.clear();
    if (!frame_) return;
    Size picture = getOriginalSize(), size = getContentSize();
    // Insets count from the top; content space counts from the bottom.
    float centreBottom = picture.height - insets_.maxY(), centreTop = picture.height - insets_.minY();
    std::array<float, 4> srcX{0, insets_.minX(), insets_.maxX(), picture.width};
    // Row 0 is the bottom strip: in a picture 60 high, insets from 10 to 40 put the centre between
    // 20 and 50.
    std::array<float, 4> srcY{0, centreBottom, centreTop, picture.height};
    std::array<float, 4> dstX = splitAxis(size.width, insets_.minX(), picture.width - insets_.maxX());
    std::array<float, 4> dstY = splitAxis(size.height, centreBottom, picture.height - centreTop);

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            float dw = dstX[col + 1] - dstX[col], dh = dstY[row + 1] - dstY[row];
            // Besides dropping empty pieces, this keeps sw and sh from being zero in the divisions
            // below.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            SpriteFrame::Quad quad;
            if (!frame_->quadFor(Rect(srcX[col], srcY[row], sw, sh), quad)) continue;
            for (Vec2& p : quad.position) {
                // Each corner is scaled from its place in the source cell, so a quad smaller than
                // its cell stays in proportion. With a cell from 30 to 60 stretched to 30 to 270,
                // x 45 becomes 150.
                p = {dstX[col] + (p.x - srcX[col]) * dw / sw, dstY[row] + (p.y - srcY[row]) * dh / sh};
            }
            pieces_.push_back(quad);
        }
    }
}

void NineSlice::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (getDisplayedOpacity() == 0) return;
    Color3B rgb = getDisplayedColor();
    Color4B colour{rgb.r, rgb.g, rgb.b, getDisplayedOpacity()};
    // Without a frame there are no pieces, so frame_ is not used when null.
    for (const SpriteFrame::Quad& quad : pieces()) {
        Vertex* v = renderer.appendQuad(frame_->getTexture(), BlendMode::Alpha);
        for (int k = 0; k < 4; ++k) v[k] = {nodeToWorld.apply(quad.position[k]), quad.uv[k].x, quad.uv[k].y, colour};
    }
}

}  // namespace stage
