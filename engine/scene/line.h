// Line: a custom-drawn line or polyline of a given width, built as one quad strip (two vertices per
// point, mitred at the joints) in the node's own space and drawn untextured in the node's displayed
// colour and opacity. Width is in the node's units, so it scales with the node.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace stage {

class Line : public Node {
public:
    // An autoreleased line with no points and width 1.
    static Line* create();
    // An autoreleased line from `start` to `end`, `width` units wide.
    static Line* create(Vec2 start, Vec2 end, float width);
    bool init() override;
    bool init(Vec2 start, Vec2 end, float width);

    // ---- shape
    // Makes the line one segment from `start` to `end`.
    void setSegment(Vec2 start, Vec2 end);
    // Makes the line a polyline through `points` (node space); repeated points are skipped. A closed
    // one also joins the last point back to the first, mitred like every other joint.
    void setPoints(std::vector<Vec2> points, bool closed = false);
    const std::vector<Vec2>& getPoints() const { return points_; }
    bool isClosed() const { return closed_; }
    // Full width across the line (default 1); negative values count as 0.
    void setWidth(float width);
    float getWidth() const { return width_; }

    // ---- geometry
    // The strip's vertex positions in node space: left then right side of each drawn point, in order
    // (a closed line repeats its first pair at the end). Empty when fewer than two distinct points or
    // zero width.
    const std::vector<Vec2>& getStripPositions() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void rebuildStrip() const;
    // Offset from `at` to the left edge of a mitred joint between the segments in and out of it.
    static Vec2 jointOffset(Vec2 before, Vec2 at, Vec2 after, float half);

    std::vector<Vec2> points_;
    float width_ = 1;
    bool closed_ = false;
    mutable bool stripDirty_ = true;
    mutable std::vector<Vec2> strip_;
    mutable std::vector<Vertex> vertices_;
    mutable std::vector<uint16_t> indices_;
};

}  // namespace stage
