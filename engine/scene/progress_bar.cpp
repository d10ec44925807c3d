/*
 * Turns a percentage into triangles cut from a sprite's picture and hands them to the renderer.
 * The setters only store values, so they may be called in any order; rebuildShape derives shape_
 * from them afresh whenever draw or getTriangles runs. Both builders work in fractions of the
 * picture, and pointAt maps each fraction to a node position and a texture coordinate together.
 * The sprite is not added as a child: it is only read, and its first quad alone supplies the
 * geometry.
 */
#include "engine/scene/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stage {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Clockwise angle from twelve o'clock of `p` seen from `centre`, in [0, 2π); mirrored when `reverse`.
float sweepAngle(Vec2 centre, Vec2 p, bool reverse) {
    // Giving atan2 x before y puts zero straight up and makes the angle grow clockwise: a point
    // directly right gives atan2(1, 0) = π/2. The left half comes out negative and is lifted by
    // 2π, so directly left becomes 3π/2.
    float dx = p.x - centre.x, dy = p.y - centre.y;
    float a = std::atan2(reverse ? -dx : dx, dy);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `centre` (inside the unit square) at sweep angle `angle` leaves the square.
Vec2 rayToEdge(Vec2 centre, float angle, bool reverse) {
    Vec2 d{std::sin(angle) * (reverse ? -1.0f : 1.0f), std::cos(angle)};
    float t = 1e9f;
    // The nearest side ahead ends the ray, hence the minimum. The 1e-6 limits skip sides the ray
    // runs parallel to, which would divide by almost zero. From (0.5, 0.5) at π/2 only the right
    // side counts: t = 0.5, giving (1, 0.5).
    if (d.x > 1e-6f) t = std::min(t, (1 - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return centre + d * t;
}

}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    return makeAutoreleased<ProgressBar>(sprite);
}

// A file that fails to load yields a null sprite, which the other overload turns into null.
ProgressBar* ProgressBar::create(const std::string& filename) { return create(Sprite::create(filename)); }

bool ProgressBar::init() { return Node::init(); }

bool ProgressBar::init(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressBar::setType(ProgressType type) { type_ = type; }

void ProgressBar::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

void ProgressBar::setMidpoint(Vec2 midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
    rate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

void ProgressBar::setReverseDirection(bool reverse) { reverse_ = reverse; }

// ---- shape

ProgressBar::Point ProgressBar::pointAt(Vec2 st) const {
    const SpriteFrame::Quad& q = sprite_->quads().front();
    // The quad is a parallelogram: bottom-left plus s of the bottom edge plus t of the left edge.
    auto mix = [&](Vec2 bl, Vec2 br, Vec2 tl) { return bl + (br - bl) * st.x + (tl - bl) * st.y; };
    return {mix(q.position[0], q.position[1], q.position[2]), mix(q.uv[0], q.uv[1], q.uv[2])};
}

void ProgressBar::rebuildShape() const {
    shape_.clear();
    // Zero must stop here: a bar with rate (0, 0) would otherwise show the whole picture at 0 %.
    // pointAt relies on the sprite and quad checks.
    if (!sprite_ || sprite_->quads().empty() || percent_ <= 0) return;
    if (type_ == ProgressType::Bar) {
        buildBar();
    } else {
        buildRadial();
    }
}

void ProgressBar::buildBar() const {
    float alpha = percent_ / 100;
    // Along an axis with rate 1 the shown span is alpha wide, with rate 0 the whole picture.
    Vec2 half = Vec2{(1 - rate_.x) + alpha * rate_.x, (1 - rate_.y) + alpha * rate_.y} * 0.5f;
    // At 25 % with rate (1, 0) and midpoint (0, 0.5), half is (0.125, 0.5): x spans -0.125..0.125,
    // which fit slides to 0..0.25, while y stays 0..1.
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // A span pushed over an edge slides back inside, so a bar at an edge grows away from it.
    auto fit = [](float& a, float& b) {
        if (a < 0) { b -= a; a = 0; }
        if (b > 1) { a -= b - 1; b = 1; }
        a = std::max(a, 0.0f);
    };
    fit(lo.x, hi.x);
    fit(lo.y, hi.y);
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    Point bl = pointAt(lo), br = pointAt({hi.x, lo.y}), tl = pointAt({lo.x, hi.y}), tr = pointAt(hi);
    shape_.insert(shape_.end(), {bl, br, tl, br, tr, tl});
}

void ProgressBar::buildRadial() const {
    Vec2 m = midpoint_;
    float sweep = percent_ / 100 * kTwoPi;
    // Corners in the order the sweep meets them.
    Vec2 clockwise[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    Vec2 counter[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const Vec2* corners = reverse_ ? counter : clockwise;

    Vec2 fan[7];
    int n = 0;
    // The fan holds at most six points: start, four corners, end. At 25 % around (0.5, 0.5) the
    // sweep of π/2 passes only corner (1, 1), at π/4, so the fan is (0.5, 1), (1, 1), (1, 0.5):
    // two triangles.
    fan[n++] = {m.x, 1};
    for (int i = 0; i < 4; ++i) {
        if (sweepAngle(m, corners[i], reverse_) < sweep) fan[n++] = corners[i];
    }
    // A full turn reuses the start point itself, so the fan closes exactly, free of rounding in
    // sin and cos.
    fan[n++] = percent_ >= 100 ? Vec2{m.x, 1} : rayToEdge(m, sweep, reverse_);

    Point centre = pointAt(m);
    for (int i = 0; i + 1 < n; ++i) shape_.insert(shape_.end(), {centre, pointAt(fan[i]), pointAt(fan[i + 1])});
}

std::vector<Vec2> ProgressBar::getTriangles() const {
    rebuildShape();
    std::vector<Vec2> out;
    out.reserve(shape_.size());
    for (const Point& p : shape_) out.push_back(p.position);
    return out;
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (getDisplayedOpacity() == 0 || !sprite_) return;
    rebuildShape();
    if (shape_.empty()) return;
    Color3B own = getDisplayedColor(), tint = sprite_->getColor();
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t((a * b + 127) / 255); };
    Color4B colour{mul(own.r, tint.r), mul(own.g, tint.g), mul(own.b, tint.b),
                   mul(getDisplayedOpacity(), sprite_->getOpacity())};
    vertices_.resize(shape_.size());
    indices_.resize(shape_.size());
    for (size_t i = 0; i < shape_.size(); ++i) {
        vertices_[i] = {nodeToWorld.apply(shape_[i].position), shape_[i].uv.x, shape_[i].uv.y, colour};
        indices_[i] = uint16_t(i);
    }
    renderer.drawTriangles(sprite_->getTexture(), sprite_->getBlendMode(), vertices_.data(), vertices_.size(),
                           indices_.data(), indices_.size());
}

}  // namespace stage
