// Parallax: a group whose children each move by their own ratio of the group's position. A child
// added with ratio r and offset o sits, in world terms, at o + r * (group position): ratio 1 moves
// with the group, 0 stays put, 0.5 drifts at half speed (far scenery). Children added with the
// plain Node::addChild are left where they are. Child positions are refreshed every frame while
// the group runs and before each draw, so hit tests and pictures agree.
#pragma once

#include <vector>

#include "engine/scene/node.h"

namespace stage {

class Parallax : public Node {
public:
    static Parallax* create();
    bool init() override;

    // ---- children
    using Node::addChild;
    // Adds `child` at z-order `z`, moving by `ratio` of the group's position, placed at `offset`.
    void addChild(Node* child, int z, Vec2 ratio, Vec2 offset);
    // The ratio and offset `child` was added with; false when it was not added with a ratio.
    bool getChildRatio(const Node* child, Vec2* ratio, Vec2* offset) const;

    // Puts every ratio child where the group's current position says (done each frame anyway).
    void updateChildPositions();

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

private:
    struct Entry {
        // Held so a child removed behind our back is never a dangling pointer; dropped at the next refresh.
        RefPtr<Node> child;
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
};

}  // namespace stage
