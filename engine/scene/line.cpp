/*
 * Turns a list of points into a band of triangles with a left and a right vertex per point.
 * Setters store their values and set stripDirty_; getStripPositions rebuilds the cached strip when
 * next asked, so several changes before a draw cost one rebuild. The strip stays in the node's own
 * space and draw transforms it each time. Neighbouring points must differ, which setPoints
 * ensures, because the normals divide by their distance.
 */
#include "engine/scene/line.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// A miter longer than this many half-widths is cut short, so sharp turns do not spike.
constexpr float kMiterLimit = 2.0f;
// Points per draw call, so strip indices fit 16 bits; chunks share their boundary point.
constexpr size_t kPointsPerChunk = 16000;

// Gives the unit vector a quarter turn anticlockwise from the direction of travel: (0,0) to (10,0)
// yields (0,1).
Vec2 leftNormal(Vec2 from, Vec2 to) {
    Vec2 d = to - from;
    float len = d.length();
    return {-d.y / len, d.x / len};
}

}  // namespace

Line* Line::create() { return makeAutoreleased<Line>(); }

Line* Line::create(Vec2 start, Vec2 end, float width) { return makeAutoreleased<Line>(start, end, width); }

bool Line::init() { return Node::init(); }

bool Line::init(Vec2 start, Vec2 end, float width) {
    if (!init()) return false;
    setSegment(start, end);
    setWidth(width);
    return true;
}

void Line::setSegment(Vec2 start, Vec2 end) { setPoints({start, end}); }

void Line::setPoints(std::vector<Vec2> points, bool closed) {
    // Just neighbouring repeats are dropped; a path may still return to an earlier point.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // A closed line given with its first point again at the end: the loop joins there anyway.
    if (closed && points.size() > 2 && points.front() == points.back()) points.pop_back();
    points_ = std::move(points);
    // A loop needs three points after the clean-up. A, B, A passed as closed is down to two by now
    // and becomes an open segment.
    closed_ = closed && points_.size() > 2;
    stripDirty_ = true;
}

void Line::setWidth(float width) {
    width = std::max(width, 0.0f);
    if (width == width_) return;
    width_ = width;
    stripDirty_ = true;
}

const std::vector<Vec2>& Line::getStripPositions() const {
    if (stripDirty_) rebuildStrip();
    return strip_;
}

Vec2 Line::jointOffset(Vec2 before, Vec2 at, Vec2 after, float half) {
    Vec2 in = leftNormal(before, at);
    Vec2 out = leftNormal(at, after);
    Vec2 sum = in + out;
    float len = sum.length();
    // A full turn back has no miter direction; fall back to the incoming side.
    Vec2 miter = len < 1e-4f ? in : sum / len;
    // The dot product is the cosine of half the turn, and dividing by it keeps the band's edges
    // parallel. At width 10 a right angle gives 5 / 0.707 = 7.07. The floor of 0.5 caps the offset
    // at 10, which takes effect for turns beyond 120 degrees.
    float cosHalfAngle = std::max(miter.dot(in), 1.0f / kMiterLimit);
    return miter * (half / cosHalfAngle);
}

void Line::rebuildStrip() const {
    stripDirty_ = false;
    strip_.clear();
    // The strip is already cleared and marked current, so too few points or zero width leaves an
    // empty strip, which draw skips.
    if (points_.size() < 2 || width_ <= 0) return;
    float half = width_ / 2;
    size_t n = points_.size();
    strip_.reserve(n * 2 + 2);
    for (size_t i = 0; i < n; ++i) {
        Vec2 offset;
        if (closed_) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0, where
            // the previous point is the last one.
            offset = jointOffset(points_[(i + n - 1) % n], points_[i], points_[(i + 1) % n], half);
        } else if (i == 0) {
            offset = leftNormal(points_[0], points_[1]) * half;
        } else if (i == n - 1) {
            offset = leftNormal(points_[n - 2], points_[n - 1]) * half;
        } else {
            offset = jointOffset(points_[i - 1], points_[i], points_[i + 1], half);
        }
        // Left vertices take even places and right ones odd places; the indices built in draw rely
        // on this.
        strip_.push_back(points_[i] + offset);
        strip_.push_back(points_[i] - offset);
    }
    if (closed_) {
        // Repeating the first pair lets the last segment close the loop without a special case in
        // draw.
        strip_.push_back(strip_[0]);
        strip_.push_back(strip_[1]);
    }
}

void Line::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const std::vector<Vec2>& strip = getStripPositions();
    if (strip.empty() || getDisplayedOpacity() == 0) return;
    Color3B rgb = getDisplayedColor();
    Color4B colour{rgb.r, rgb.g, rgb.b, getDisplayedOpacity()};
    vertices_.resize(strip.size());
    for (size_t i = 0; i < strip.size(); ++i) vertices_[i] = {nodeToWorld.apply(strip[i]), 0, 0, colour};

    size_t points = strip.size() / 2;
    // Stepping by one less than the chunk size makes chunks share a point, so no gap appears.
    // 20000 points give one chunk of 16000 from point 0 and one of 4001 from point 15999.
    for (size_t first = 0; first + 1 < points; first += kPointsPerChunk - 1) {
        size_t count = std::min(kPointsPerChunk, points - first);
        indices_.clear();
        for (size_t i = 0; i + 1 < count; ++i) {
            // Indices count from the chunk's own first vertex, as the vertex pointer below is
            // advanced to match; the highest is 31999.
            auto l0 = static_cast<uint16_t>(2 * i), r0 = static_cast<uint16_t>(2 * i + 1);
            auto l1 = static_cast<uint16_t>(2 * i + 2), r1 = static_cast<uint16_t>(2 * i + 3);
            indices_.insert(indices_.end(), {l0, r0, l1, r0, r1, l1});
        }
        renderer.drawTriangles(nullptr, BlendMode::Alpha, vertices_.data() + 2 * first, 2 * count,
                               indices_.data(), indices_.size());
    }
}

}  // namespace stage
