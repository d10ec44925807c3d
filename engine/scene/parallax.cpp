/*
 * Keeps chosen children at a fraction of the group's movement by overwriting their local positions
 * from entries kept beside the ordinary child list. The four-argument addChild records an entry;
 * updateChildPositions prunes and applies them on scheduled updates and again before drawing. A
 * position set by hand on such a child lasts only until the next refresh.
 */
#include "engine/scene/parallax.h"

#include <algorithm>

namespace stage {

Parallax* Parallax::create() { return makeAutoreleased<Parallax>(); }

bool Parallax::init() { return Node::init(); }

void Parallax::addChild(Node* child, int z, Vec2 ratio, Vec2 offset) {
    if (!child) return;
    Node::addChild(child, z);
    if (child->getParent() != this) return;
    entries_.push_back({RefPtr<Node>(child), ratio, offset});
    updateChildPositions();
}

bool Parallax::getChildRatio(const Node* child, Vec2* ratio, Vec2* offset) const {
    for (const Entry& e : entries_) {
        if (e.child.get() != child || child->getParent() != this) continue;
        if (ratio) *ratio = e.ratio;
        if (offset) *offset = e.offset;
        return true;
    }
    return false;
}

void Parallax::updateChildPositions() {
    // Pruning comes first so that a child now under another parent is not repositioned.
    std::erase_if(entries_, [this](const Entry& e) { return e.child->getParent() != this; });
    Vec2 p = getPosition();
    // The child lives in our space, which already moved by p; take back what its ratio does not share.
    for (const Entry& e : entries_) {
        // With group x 100, ratio 0.5 and offset 20, local x is 20 + 100 * -0.5 = -30, which is 70
        // in the parent's space when the group is only translated.
        Vec2 place{e.offset.x + p.x * (e.ratio.x - 1), e.offset.y + p.y * (e.ratio.y - 1)};
        if (e.child->getPosition() != place) e.child->setPosition(place);
    }
}

void Parallax::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Parallax::update(float) { updateChildPositions(); }

void Parallax::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    updateChildPositions();
    Node::visit(renderer, parentToWorld, parentDirty);
}

}  // namespace stage
