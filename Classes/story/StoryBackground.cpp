/*
 * Builds a layer on the page with the background picture in it and moves the two separately.
 * Scrolls and the one-time pan run on the pictures, while the starting zoom and the timed changes
 * run on the layer, so stopping the layer's actions leaves a scroll going. build() has to come
 * first, as it creates the layer and records the visible size and the pending pan. Timed changes
 * that return also set the flag behind touchesAllowed().
 */
#include "Classes/story/StoryBackground.h"

#include "Classes/story/StoryLoops.h"
#include "Classes/story/StoryPageFile.h"
#include "Classes/story/StoryPageInfo.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

using namespace stage;
using StoryLoops::forever;
using StoryLoops::jumpBy;

namespace {

constexpr float kZoomHopHeight = 10;

}  // namespace

// Modes 1 and 2: two copies side by side; `dir` is -1 to the left, +1 to the right.
void StoryBackground::scrollSideways(Node* a, Node* b, float dir, const StoryPageFile& file) {
    float w = a->getContentSize().width, W = visible_.width, H = visible_.height;
    // Half of what the picture is wider than the screen. With w = 1000 and W = 800 it is 100, so
    // the first picture starts at x = -100, centred, and for dir = -1 the copy starts at 900,
    // right at its edge.
    float overhang = (w - W) / 2, s = float(file.backSpeed);
    a->setAnchorPoint({0, 0.5f});
    b->setAnchorPoint({0, 0.5f});
    a->setPosition(-overhang, H / 2);
    b->setPosition(dir < 0 ? w - overhang : -w - overhang, H / 2);
    // In that example x goes from -100 to -1100, jumps to 900 and comes back to -100, so each
    // round ends where it began and the loop does not drift.
    a->runAction(forever({MoveBy::create(s, {dir * w, 0}), jumpBy({-dir * 2 * w, 0}), MoveBy::create(s, {dir * w, 0})}));
    // The copy's loop time is whole seconds, as the page files have always been timed.
    float twice = float(2 * int64_t(file.backSpeed));
    // The copy starts one width away, so it travels two widths before its jump: 900 to -1100, then
    // back to 900. It reaches -100 as the first picture jumps to 900, which keeps the screen
    // covered.
    b->runAction(forever({MoveBy::create(twice, {dir * 2 * w, 0}), jumpBy({-dir * 2 * w, 0})}));
    layer_->addChild(a, 0, kPictureTag);
    layer_->addChild(b, 0);
}

// Modes 3 and up: the picture anchored at its bottom left over a copy of itself.
void StoryBackground::placeFromBottomLeft(Node* a, Node* b, const StoryPageFile& file) {
    const int mode = file.backVar;
    float w = a->getContentSize().width, h = a->getContentSize().height;
    float W = visible_.width, H = visible_.height, t = file.backTime;
    a->setAnchorPoint({0, 0});
    b->setAnchorPoint({0, 0});
    b->setPosition(0, 0);
    layer_->addChild(b, 0);
    a->setPosition(0, 0);
    switch (mode) {
        case 3:
            a->setPosition(-(w - W), 0);
            pan_ = Pan::Left;
            break;
        case 4:
        case 5: {
            // The sideways scheme turned upright. For mode 4 the copy starts at y = h and both
            // move down; for mode 5 it starts at -h and both move up.
            float dir = mode == 4 ? -1 : 1;
            b->setPosition(0, -dir * h);
            a->runAction(forever({MoveBy::create(t, {0, dir * h}), jumpBy({0, -dir * 2 * h}), MoveBy::create(t, {0, dir * h})}));
            b->runAction(forever({MoveBy::create(2 * t, {0, dir * 2 * h}), jumpBy({0, -dir * 2 * h})}));
            break;
        }
        case 6:
            pan_ = Pan::DownToBottom;
            break;
        case 7:
            // The picture's top edge meets the top of the screen. With h = 1200 and H = 800 it
            // starts at y = -400, and panOnce() later moves it by +400 to y = 0.
            a->setPosition(0, -(h - H));
            pan_ = Pan::DownFromTop;
            break;
        default:
            break;
    }
    // Added after the copy at the same depth, so the tagged picture is drawn over it.
    layer_->addChild(a, 0, kPictureTag);
}

bool StoryBackground::build(Node& page, const StoryPageInfo& info, const StoryPageFile& file) {
    visible_ = info.visibleSize;
    panSeconds_ = file.backTime;
    layer_ = Node::create();
    layer_->setContentSize(visible_);
    // Scaling works around the anchor, so the zooms keep the middle of the screen in place. The
    // anchor is a fraction of the content size, which is why the layer needs one.
    layer_->setAnchorPoint({0.5f, 0.5f});
    layer_->setPosition(visible_.width / 2, visible_.height / 2);
    page.addChild(layer_, kZ);
    // The hops have no net offset, so the layer ends the zoom at its starting position.
    if (file.backZoom)
        layer_->runAction(Spawn::create({ScaleTo::create(file.backZoomTime, *file.backZoom),
                                         JumpBy::create(file.backZoomTime, {0, 0}, kZoomHopHeight, file.backZoomJump)}));

    const std::string path = info.storyFile(file.back);
    Sprite* a = Sprite::create(path);
    if (!a) {
        logLine("story page %d: background %s is missing; the page stops building", info.number, path.c_str());
        return false;
    }
    const int mode = file.backVar;
    if (mode <= 0) {
        a->setPosition(visible_.width / 2, visible_.height / 2);
        layer_->addChild(a, 0, kPictureTag);
        return true;
    }
    // The sideways copy is cut from the same texture and rectangle as the first picture, so both
    // have the width the scroll distances rely on.
    Sprite* b = mode <= 2 ? Sprite::createWithTexture(a->getTexture(), a->getTextureRect()) : Sprite::create(path);
    if (!b) return false;
    if (mode <= 2) scrollSideways(a, b, mode == 1 ? -1 : 1, file);
    else placeFromBottomLeft(a, b, file);
    return true;
}

Node* StoryBackground::picture() const { return layer_ ? layer_->getChildByTag(kPictureTag) : nullptr; }

Size StoryBackground::pictureSize() const {
    Node* p = picture();
    return p ? p->getContentSize() : visible_;
}

void StoryBackground::panOnce() {
    if (pan_ == Pan::None) return;
    if (Node* p = picture()) {
        Vec2 by = pan_ == Pan::Left ? Vec2{-(p->getContentSize().width - visible_.width), 0} : Vec2{0, -p->getPositionY()};
        p->runAction(MoveBy::create(panSeconds_, by));
    }
    // Cleared even when there was no picture to move, so later calls do nothing.
    pan_ = Pan::None;
}

void StoryBackground::runTimedChange(const StoryTimedChange& change, bool zoom) {
    if (!layer_) return;
    // Also drops the final callback of a change still under way, so both branches below must set
    // changing_ themselves.
    layer_->stopAllActions();
    auto there = [&](float seconds) -> FiniteTimeAction* {
        return zoom ? static_cast<FiniteTimeAction*>(ScaleTo::create(seconds, change.x, change.y))
                    : MoveBy::create(seconds, {change.x, change.y});
    };
    if (!change.returnDelay) {
        // A change that was holding touches and is cut short by this one lets them go.
        changing_ = false;
        layer_->runAction(Sequence::create({Delay::create(change.delay), there(change.duration)}));
        return;
    }
    // Touches are held from here, not from the first movement. A delay of 1 s, 2 s out, a stay of
    // 3 s and 2 s back hold them for 8 s.
    changing_ = true;
    // A pan or hop stopped halfway may have left the layer off centre, and scaling alone would not
    // bring it back.
    if (zoom) layer_->setPosition(visible_.width / 2, visible_.height / 2);
    // A zoom returns to the fixed scale 1, a pan by the opposite of its own offset.
    FiniteTimeAction* back = zoom ? static_cast<FiniteTimeAction*>(ScaleTo::create(change.returnDuration, 1, 1))
                                  : MoveBy::create(change.returnDuration, {-change.x, -change.y});
    layer_->runAction(Sequence::create({Delay::create(change.delay), there(change.duration),
                                        Delay::create(*change.returnDelay), back,
                                        CallBack::create([this] { changing_ = false; })}));
}

void StoryBackground::stop() {
    if (!layer_) return;
    for (Node* child : layer_->getChildren()) child->stopAllActions();
}
