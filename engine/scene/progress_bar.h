// ProgressBar: shows part of a sprite's picture by a percentage 0..100. A bar grows from its midpoint
// along the axes its bar-change rate opens ((1, 0) horizontal, (0, 1) vertical; midpoint (0, y) grows
// from the left, (1, y) from the right, (0.5, y) from the middle both ways). A radial bar sweeps
// clockwise (counter-clockwise when reversed) from twelve o'clock around its midpoint. The sprite is
// only the picture source (a file or a sheet frame, rotated and trimmed frames too); its colour and
// opacity tint the bar along with the bar's own.
#pragma once

#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace stage {

enum class ProgressType { Bar, Radial };

class ProgressBar : public Node {
public:
    // ---- making (autoreleased; null for no sprite / a missing file)
    // A radial bar over `sprite`'s picture at 0 %, anchored at its centre, sized like the sprite.
    static ProgressBar* create(Sprite* sprite);
    static ProgressBar* create(const std::string& filename);
    bool init() override;
    bool init(Sprite* sprite);

    // ---- picture
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // ---- shape
    void setType(ProgressType type);
    ProgressType getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    // Where the bar grows from / the radial sweep turns around, in fractions of the picture (0..1).
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // Per axis, 1 lets the bar grow along it, 0 shows it whole along it (bar type only).
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    // Radial only: sweep counter-clockwise.
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return reverse_; }

    // ---- drawing
    // Triangles drawn now, three corners each, in node space (empty at 0 %).
    std::vector<Vec2> getTriangles() const;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Point {
        Vec2 position;
        Vec2 uv;
    };
    // The picture's point at fractions (s right, t up) of its drawn quad.
    Point pointAt(Vec2 st) const;
    void rebuildShape() const;
    void buildBar() const;
    void buildRadial() const;

    RefPtr<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    bool reverse_ = false;
    // Triangle corners (three per triangle) in node space with their texture coordinates; rebuilt at
    // each draw (a handful of points) so a change of the sprite's frame shows at once.
    mutable std::vector<Point> shape_;
    mutable std::vector<Vertex> vertices_;
    mutable std::vector<uint16_t> indices_;
};

}  // namespace stage
