/*
 * Carries out picking, dragging, dropping and tapping, keeping one gesture's state between the
 * calls. pick() records the node, its origin, the finger's point and the drag target; dragTo() and
 * release() work from these, and release() resets node and target at its end. With something
 * picked a release goes to drop(), otherwise to tap(), which tries touch areas or characters. The
 * drag records and the draggable nodes are parallel lists, so an entry must be added to or erased
 * from both at the same index.
 */
#include "Classes/story/StoryInteraction.h"

#include "Classes/shell/AppSound.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryActors.h"
#include "Classes/story/StoryBackground.h"
#include "Classes/story/StoryCharacterProps.h"
#include "Classes/story/StoryPictures.h"
#include "engine/scene/sprite.h"
#include "skeleton/skeleton_node.h"

using namespace stage;
using skel::SkeletonNode;

namespace {

bool autoPlaying() { return PlaySettings::autoPlay(); }

// True when `p` (page space) lies in `node`'s bounding box (its parent's space).
bool under(const Node* node, Vec2 p) {
    const Node* parent = node->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(p) : p;
    return node->getBoundingBox().containsPoint(local);
}

}  // namespace

StoryInteraction::StoryInteraction(StoryActors& actors, StoryPictures& pictures, StoryBackground& background)
    : actors_(actors), pictures_(pictures), background_(background) {}
StoryInteraction::~StoryInteraction() = default;

void StoryInteraction::addDraggable(Node* node, const StoryDragRecord& record) {
    dragRecords_.push_back(record);
    draggables_.emplace_back(node);
}

void StoryInteraction::addDarkOverlay(Node& page, Size visible) {
    darkOverlay_ = Sprite::create(kDarkOverlayPicture);
    if (!darkOverlay_) return;
    darkOverlay_->setPosition(visible.width / 2, visible.height / 2);
    darkOverlay_->setOpacity(0);
    page.addChild(darkOverlay_, kDarkOverlayZ);
}

void StoryInteraction::clear() {
    dragRecords_.clear();
    draggables_.clear();
    touchAreas_.clear();
}

// ---------------------------------------------------------------- picking and dragging

void StoryInteraction::pick(Vec2 p) {
    lastPoint_ = p;
    // The loop goes on after a hit, so where objects overlap the one added last overwrites the
    // pick.
    for (size_t i = 0; i < draggables_.size(); ++i) {
        Node* node = draggables_[i].get();
        if (!under(node, p)) continue;
        const StoryDragRecord& record = dragRecords_[i];
        picked_ = node;
        pickedOrigin_ = node->getPosition();
        node->setScale(1);
        if (record.effect) actors_.playSound(*record.effect);
        pickedIndex_ = int(i);
        // A record target of -1 makes the object tap-only: dragTo() leaves it in place and drop()
        // skips the target test. Otherwise this holds the object's own index in the lists, not
        // that of its target character.
        dragTarget_ = record.target == -1 ? kTapOnly : int(i);
        if (record.dragAction)
            if (auto* c = dynamic_cast<SkeletonNode*>(node)) {
                c->setToSetupPose();
                c->setAnimation(0, *record.dragAction, true);
            }
    }
}

// The node moves by the finger's offset from the press, so it does not jump to the finger: a node
// at (100, 50) pressed at (110, 60) stands at (120, 50) when the finger reaches (130, 60).
void StoryInteraction::dragTo(Vec2 p) {
    if (dragTarget_ >= 0 && picked_) picked_->setPosition(pickedOrigin_ + (p - lastPoint_));
}

// ---------------------------------------------------------------- releasing

void StoryInteraction::release(Vec2 p) {
    bool handled;
    if (dragTarget_ == kNothingPicked || !picked_) {
        handled = tap(p);
    } else {
        // drop() may erase the node's entry from the draggables, so this reference holds the node
        // until the call returns.
        RefPtr<Node> keep(picked_);
        handled = drop(p);
    }
    picked_ = nullptr;
    dragTarget_ = kNothingPicked;
    if (!handled && !autoPlaying()) AppSound::playEffect(kMissSound);
}

// A tap with nothing picked: a character, or a touch area on pages that have them. False when
// nothing was hit.
bool StoryInteraction::tap(Vec2 p) {
    // While a touch area is left, characters are not tested directly; once tapArea() has used up
    // the last one, taps go to the characters.
    if (!touchAreas_.empty()) return tapArea(p);
    const auto& list = actors_.list();
    // Runs from the back, so of overlapping characters the last in the list answers. The return
    // after the reaction means the iterator is not used again, even if the tap changed the list.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        SkeletonNode* c = it->get();
        StoryCharacterProps* props = StoryCharacterProps::of(c);
        // A character that is not idle or has an empty second name lets the tap through to those
        // before it in the list.
        if (c->getTag() != StoryActors::kIdle || !props || props->second.empty() || !under(c, p)) continue;
        // The properties hang on the node and are read again after the tap, so the node has to
        // outlive it.
        RefPtr<SkeletonNode> keep(c);
        actors_.tap(c);
        background_.panOnce();
        if (props->zoom) background_.runTimedChange(*props->zoom, true);
        if (props->move) background_.runTimedChange(*props->move, false);
        return true;
    }
    return false;
}

bool StoryInteraction::tapArea(Vec2 p) {
    for (auto area = touchAreas_.begin(); area != touchAreas_.end(); ++area) {
        if (!area->contains(p)) continue;
        SkeletonNode* c = actors_.at(area->index);
        // An area whose character is not there still counts as hit: no miss sound follows and
        // later areas are not tried.
        if (!c) return true;
        RefPtr<SkeletonNode> keep(c);
        actors_.playSoundOf(c);
        // An area is used up when react() returns true. Erasing invalidates the iterator, so the
        // loop must end here.
        if (actors_.react(c, area->action, area->actionVar)) touchAreas_.erase(area);
        return true;
    }
    return false;
}

// Day and night: the overlay, and "_2" put on or taken off the reacting characters' names.
void StoryInteraction::toggleNight(const std::vector<int>& reacting) {
    night_ = !night_;
    if (darkOverlay_) darkOverlay_->setOpacity(night_ ? 255 : 0);
    // Night turns "walk" into "walk_2" and day turns it back. The day step cuts the last two
    // characters without comparing them, so it relies on the night step having added them to the
    // same names.
    const std::string suffix = kNightSuffix;
    auto change = [&](std::string& name) {
        if (night_) name += suffix;
        else if (name.size() >= suffix.size()) name.erase(name.size() - suffix.size());
    };
    for (int index : reacting) {
        SkeletonNode* c = actors_.at(index);
        StoryCharacterProps* props = StoryCharacterProps::of(c);
        if (!props) continue;
        c->setToSetupPose();
        change(props->second);
        change(props->first);
        // An empty effect stands for the shared jump sound and must stay empty; with a suffix it
        // would name a sound of its own.
        if (!props->effect.empty()) change(props->effect);
        c->setAnimation(0, props->first, true);
    }
}

void StoryInteraction::hideRemoved(StoryDragRecord& record) {
    // The sign selects the list and the numbers count from 1: 3 hides character 2, -1 hides
    // picture 0, and 0 hides nothing.
    for (int n : record.removeData) {
        Node* node = n > 0 ? actors_.at(n - 1) : n < 0 ? pictures_.at(-n - 1) : nullptr;
        if (node) node->setVisible(false);
    }
    // Emptied so that a record which stays in the list does not hide the same objects again at its
    // next drop.
    record.removeData.clear();
}

// The drop zone of `record`: its rectangle, or the box of its target character.
bool StoryInteraction::dropsOnTarget(const StoryDragRecord& record, Vec2 p) const {
    if (record.targetRect) return record.targetRect->containsPoint(p);
    SkeletonNode* target = actors_.at(record.target);
    return target && under(target, p);
}

void StoryInteraction::putBack(const StoryDragRecord& record) {
    picked_->setPosition(pickedOrigin_);
    // Replaces the looping drag animation that pick() started with the character's first one.
    if (record.dragAction)
        if (auto* c = dynamic_cast<SkeletonNode*>(picked_)) {
            c->setToSetupPose();
            if (StoryCharacterProps* props = StoryCharacterProps::of(c)) c->setAnimation(0, props->first, true);
        }
}

// Releases what is picked; true when the drop played a sound (else the miss sound follows).
bool StoryInteraction::drop(Vec2 p) {
    picked_->setScale(1);
    if (pickedIndex_ < 0 || pickedIndex_ >= int(dragRecords_.size())) return false;
    StoryDragRecord& record = dragRecords_[size_t(pickedIndex_)];
    if (dragTarget_ != kTapOnly && !dropsOnTarget(record, p)) {
        putBack(record);
        return false;
    }
    bool sounded = false;
    // The record's special value decides what its character indices are for: 1 switches day and
    // night for them, 0 makes them react. Another value does neither and goes on to the hiding.
    if (record.special == 1) {
        toggleNight(record.charData);
    } else if (record.special == 0) {
        // Each index is looked up as the list stands then: a reaction that removes a character
        // shifts the ones after it.
        for (int index : record.charData) {
            // With indices 2 and 3, if the reaction removes character 2, index 3 then finds the
            // one that stood at 4.
            RefPtr<SkeletonNode> c(actors_.at(index));
            if (!c) continue;
            actors_.playSoundOf(c.get());
            actors_.react(c.get(), record.action, record.actionVar);
            sounded = true;
        }
    }
    hideRemoved(record);
    // The record is a reference into the list, so it must not be used after this erase. Tap-only
    // and day/night objects keep their entries and can be used again.
    if (record.special == 0 && dragTarget_ >= 0 && dragTarget_ < int(dragRecords_.size())) {
        dragRecords_.erase(dragRecords_.begin() + dragTarget_);
        draggables_.erase(draggables_.begin() + dragTarget_);
    }
    return sounded;
}
