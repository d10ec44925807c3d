#include "Classes/story/StoryInteraction.h"

#include <algorithm>

#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/story/StoryActors.h"
#include "Classes/story/StoryCharacterProps.h"
#include "Classes/story/StoryScene.h"
#include "Classes/shell/PlaySettings.h"
#include "engine/actions/actions.h"
#include "engine/runtime/event_dispatcher.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch.h"
#include "engine/runtime/touch_listener.h"
#include "engine/scene/sprite.h"
#include "skeleton/skeleton_node.h"

using namespace stage;
using skel::SkeletonNode;

namespace {

bool autoPlaying() { return PlaySettings::autoPlay(); }

// The character's or drag object's sound: the story folder's stem + ".mp3", the jump sound for "".
void playObjectSound(StoryScene& page, const std::string& stem) {
    AppSound::playEffect(stem.empty() ? StoryInteraction::kJumpSound : page.storyFile(stem + ".mp3"));
}

// True when `p` (page space) lies in `node`'s bounding box (its parent's space).
bool under(const Node* node, Vec2 p) {
    const Node* parent = node->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(p) : p;
    return node->getBoundingBox().containsPoint(local);
}

SkeletonNode* characterAt(StoryScene& page, int index) {
    return index >= 0 && index < int(page.characters.size()) ? page.characters[size_t(index)].get() : nullptr;
}

void forgetCharacter(StoryScene& page, SkeletonNode* character) {
    auto& list = page.characters;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == character; }), list.end());
}

// Reaction R, and the list entry the codes that remove it.
bool reactAndForget(StoryScene& page, SkeletonNode* character, const std::string& animation, int code) {
    bool removed = StoryActors::react(page, character, animation, code);
    if (removed) forgetCharacter(page, character);
    return removed;
}

// A timed change of the background layer; with a way back, touches wait until it is done.
void runBackgroundChange(StoryScene& page, const StoryTimedChange& change, bool zoom) {
    Node* layer = page.backgroundLayer;
    layer->stopAllActions();
    auto there = [&](float seconds) -> FiniteTimeAction* {
        return zoom ? static_cast<FiniteTimeAction*>(ScaleTo::create(seconds, change.x, change.y))
                    : MoveBy::create(seconds, {change.x, change.y});
    };
    if (!change.returnDelay) {
        layer->runAction(Sequence::create({Delay::create(change.delay), there(change.duration)}));
        return;
    }
    page.touchesEnabled = false;
    if (zoom) layer->setPosition(page.visibleSize.width / 2, page.visibleSize.height / 2);
    FiniteTimeAction* back = zoom ? static_cast<FiniteTimeAction*>(ScaleTo::create(change.returnDuration, 1, 1))
                                  : MoveBy::create(change.returnDuration, {-change.x, -change.y});
    layer->runAction(Sequence::create({Delay::create(change.delay), there(change.duration),
                                       Delay::create(*change.returnDelay), back,
                                       CallBack::create([&page] { page.resumeBackground(); })}));
}

// The background's one-time pan, run by the first character tap of modes 3, 6 and 7.
void panBackgroundOnce(StoryScene& page) {
    if (page.backgroundState == 0) return;
    Node* picture = page.backgroundLayer->getChildByTag(StoryScene::kBackgroundPictureTag);
    if (picture) {
        Vec2 by = page.backgroundState == 1 ? Vec2{-(picture->getContentSize().width - page.visibleSize.width), 0}
                                            : Vec2{0, -picture->getPositionY()};
        picture->runAction(MoveBy::create(page.panDuration, by));
    }
    page.backgroundState = 0;
}

void tapCharacter(StoryScene& page, SkeletonNode* c) {
    StoryCharacterProps* props = StoryCharacterProps::of(c);
    playObjectSound(page, props->effect);
    reactAndForget(page, c, props->second, props->secondVar);
    if (props->secondVar == 3 && props->afterTapRun) {
        const StoryAfterTapRun run = *props->afterTapRun;
        c->runAction(Sequence::create({MoveBy::create(run.time, run.displacement), CallBack::create([&page, c, run] {
                                           StoryInteraction::endRunAnimation(page, c, run.after, run.afterVar, run.targets);
                                       })}));
    }
    panBackgroundOnce(page);
    if (props->zoom) runBackgroundChange(page, *props->zoom, true);
    if (props->move) runBackgroundChange(page, *props->move, false);
}

// A tap with nothing picked: a character, or a touch area on pages that have them. False when
// nothing was hit.
bool tap(StoryScene& page, Vec2 p) {
    if (page.touchAreas.empty()) {
        for (auto it = page.characters.rbegin(); it != page.characters.rend(); ++it) {
            SkeletonNode* c = it->get();
            StoryCharacterProps* props = StoryCharacterProps::of(c);
            if (c->getTag() != StoryScene::kIdle || !props || props->second.empty() || !under(c, p)) continue;
            RefPtr<SkeletonNode> keep(c);
            tapCharacter(page, c);
            return true;
        }
        return false;
    }
    for (auto area = page.touchAreas.begin(); area != page.touchAreas.end(); ++area) {
        if (!area->contains(p)) continue;
        SkeletonNode* c = characterAt(page, area->index);
        if (!c) return true;
        RefPtr<SkeletonNode> keep(c);
        StoryCharacterProps* props = StoryCharacterProps::of(c);
        playObjectSound(page, props ? props->effect : std::string());
        if (reactAndForget(page, c, area->action, area->actionVar)) page.touchAreas.erase(area);
        return true;
    }
    return false;
}

// Day and night: the overlay, and "_2" put on or taken off the reacting characters' names.
void toggleNight(StoryScene& page, const std::vector<int>& reacting) {
    page.darkMode = !page.darkMode;
    if (page.darkOverlay) page.darkOverlay->setOpacity(page.darkMode ? 255 : 0);
    const std::string suffix = StoryInteraction::kNightSuffix;
    auto change = [&](std::string& name) {
        if (page.darkMode) name += suffix;
        else if (name.size() >= suffix.size()) name.erase(name.size() - suffix.size());
    };
    for (int index : reacting) {
        SkeletonNode* c = characterAt(page, index);
        StoryCharacterProps* props = StoryCharacterProps::of(c);
        if (!props) continue;
        c->setToSetupPose();
        change(props->second);
        change(props->first);
        if (!props->effect.empty()) change(props->effect);
        c->setAnimation(0, props->first, true);
    }
}

void hideRemoved(StoryScene& page, StoryDragRecord& record) {
    for (int n : record.removeData) {
        Node* node = nullptr;
        if (n > 0 && n <= int(page.characters.size())) node = page.characters[size_t(n - 1)].get();
        if (n < 0 && -n <= int(page.sprites.size())) node = page.sprites[size_t(-n - 1)].get();
        if (node) node->setVisible(false);
    }
    record.removeData.clear();
}

// The drop zone of `record`: its rectangle, or the box of its target character.
bool dropsOnTarget(StoryScene& page, const StoryDragRecord& record, Vec2 p) {
    if (record.targetRect) return record.targetRect->containsPoint(p);
    SkeletonNode* target = characterAt(page, record.target);
    return target && under(target, p);
}

void putBack(StoryScene& page, const StoryDragRecord& record) {
    page.pickedNode->setPosition(page.pickedOrigin);
    if (record.dragAction)
        if (auto* c = dynamic_cast<SkeletonNode*>(page.pickedNode)) {
            c->setToSetupPose();
            if (StoryCharacterProps* props = StoryCharacterProps::of(c)) c->setAnimation(0, props->first, true);
        }
}

// Releases what is picked; true when the drop played a sound (else the miss sound follows).
bool drop(StoryScene& page, Vec2 p) {
    page.pickedNode->setScale(1);
    if (page.pickedIndex < 0 || page.pickedIndex >= int(page.dragRecords.size())) return false;
    StoryDragRecord& record = page.dragRecords[size_t(page.pickedIndex)];
    if (page.dragTarget != StoryScene::kTapOnly && !dropsOnTarget(page, record, p)) {
        putBack(page, record);
        return false;
    }
    bool sounded = false;
    if (record.special == 1) {
        toggleNight(page, record.charData);
    } else if (record.special == 0) {
        // Each index is looked up as the list stands then: a reaction that removes a character
        // shifts the ones after it.
        for (int index : record.charData) {
            RefPtr<SkeletonNode> c(characterAt(page, index));
            if (!c) continue;
            StoryCharacterProps* props = StoryCharacterProps::of(c.get());
            playObjectSound(page, props ? props->effect : std::string());
            reactAndForget(page, c.get(), record.action, record.actionVar);
            sounded = true;
        }
    }
    hideRemoved(page, record);
    if (record.special == 0 && page.dragTarget >= 0 && page.dragTarget < int(page.dragRecords.size())) {
        page.dragRecords.erase(page.dragRecords.begin() + page.dragTarget);
        page.draggables.erase(page.draggables.begin() + page.dragTarget);
    }
    return sounded;
}

}  // namespace

namespace StoryInteraction {

void registerListeners(StoryScene& page) {
    TouchListener* touches = TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [&page](Touch* t, Event*) { return touchBegan(page, t); };
    touches->onTouchMoved = [&page](Touch* t, Event*) { touchMoved(page, t); };
    touches->onTouchEnded = [&page](Touch* t, Event*) { touchEnded(page, t); };
    touches->onTouchCancelled = [&page](Touch* t, Event*) { touchEnded(page, t); };
    Stage::get().eventDispatcher().addListener(touches, &page);
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [&page](KeyCode key, Event*) { page.onKeyReleased(key); };
    Stage::get().eventDispatcher().addListener(keys, &page);
}

bool touchBegan(StoryScene& page, Touch* touch) {
    if (page.pageTurning || page.leaving) return false;
    Vec2 p = touch->getLocation();
    bool barOpen = page.optionBarOpen;
    if (barOpen && p.y > page.visibleSize.height - kOptionBarHeight) return false;
    if (!barOpen && (!page.touchesEnabled || touch->getId() != 0 || !page.touchStart())) return false;
    // Under the open bar a touch only closes it (when it ends), so nothing is picked up.
    if (!barOpen && !autoPlaying()) pick(page, p);
    page.swipeTimer = 0;
    page.swipeTimerRunning = true;
    page.touchStartPoint = p;
    return true;
}

void touchMoved(StoryScene& page, Touch* touch) {
    Vec2 p = touch->getLocation();
    if (page.dragTarget < 0) {
        float dx = p.x - page.touchStartPoint.x;
        bool fast = std::abs(dx) > kSwipeDistance && page.swipeTimer / std::abs(dx) < kSwipeSecondsPerPoint;
        bool clearOfBar = !page.optionBarOpen || p.y <= page.visibleSize.height - kOptionBarHeight;
        if (fast && clearOfBar) {
            if (dx < 0) page.nextScene(page.pageNumber + 1);
            else if (page.pageNumber >= 2) page.nextScene(page.pageNumber - 1);
        }
    }
    if (autoPlaying()) return;
    dragTo(page, p);
}

void touchEnded(StoryScene& page, Touch* touch) {
    if (page.pageTurning) return;
    if (page.optionBarOpen) {
        page.menuCancelCallback(nullptr);
        return;
    }
    page.swipeTimerRunning = false;
    Vec2 p = touch->getLocation();
    if (!autoPlaying()) release(page, p);
    GameKit::showStarBurst(&page, p, kTouchStarZ);
}

void pick(StoryScene& page, Vec2 p) {
    page.lastTouchPoint = p;
    for (size_t i = 0; i < page.draggables.size(); ++i) {
        Node* node = page.draggables[i].get();
        if (!under(node, p)) continue;
        const StoryDragRecord& record = page.dragRecords[i];
        page.pickedNode = node;
        page.pickedOrigin = node->getPosition();
        node->setScale(1);
        if (record.effect) playObjectSound(page, *record.effect);
        page.pickedIndex = int(i);
        page.dragTarget = record.target == -1 ? StoryScene::kTapOnly : int(i);
        if (record.dragAction)
            if (auto* c = dynamic_cast<SkeletonNode*>(node)) {
                c->setToSetupPose();
                c->setAnimation(0, *record.dragAction, true);
            }
    }
}

void dragTo(StoryScene& page, Vec2 p) {
    if (page.dragTarget >= 0 && page.pickedNode) page.pickedNode->setPosition(page.pickedOrigin + (p - page.lastTouchPoint));
}

void release(StoryScene& page, Vec2 p) {
    bool handled;
    if (page.dragTarget == StoryScene::kNothingPicked || !page.pickedNode) {
        handled = tap(page, p);
    } else {
        RefPtr<Node> keep(page.pickedNode);
        handled = drop(page, p);
    }
    page.pickedNode = nullptr;
    page.dragTarget = StoryScene::kNothingPicked;
    if (!handled && !autoPlaying()) AppSound::playEffect(kMissSound);
}

void endRunAnimation(StoryScene& page, SkeletonNode* runner, const std::string& a, int v,
                     const std::vector<StoryRunTarget>& targets) {
    runner->setToSetupPose();
    if (a.empty()) {
        runner->setTag(StoryScene::kIdle);
        runner->clearTrack(0);
    } else {
        StoryCharacterProps* props = StoryCharacterProps::of(runner);
        const std::string first = props ? props->first : std::string();
        bool listens = v == 0 || v == 2 || v == 6;
        if (v == 2 || v == 6) runner->setTag(StoryScene::kBusy);
        switch (v) {
            case 0: case 1: runner->setAnimation(0, a, false); break;
            case 2: case 5: runner->setAnimation(0, a, false); runner->addAnimation(0, first, true, 0); break;
            case 3: runner->setAnimation(0, a, true); break;
            case 4: runner->setAnimation(0, a, false); runner->addAnimation(0, StoryActors::kThirdAnimation, true, 0); break;
            case 6:
                runner->setAnimation(0, a, false);
                runner->addAnimation(0, StoryActors::kThirdAnimation, false, 0);
                runner->addAnimation(0, first, true, 0);
                break;
            default: break;
        }
        if (listens)
            runner->setCompleteListener([runner](skel::TrackEntry&) {
                if (runner->getTag() == StoryScene::kBusy) runner->setToSetupPose();
                runner->setTag(StoryScene::kIdle);
                runner->setToSetupPose();
            });
    }
    for (const StoryRunTarget& t : targets) {
        SkeletonNode* target = characterAt(page, t.target);
        if (!target) continue;
        RefPtr<SkeletonNode> keep(target);
        if (StoryCharacterProps* props = StoryCharacterProps::of(target)) playObjectSound(page, props->effect);
        reactAndForget(page, target, t.after, t.afterVar);
        if (!t.hasSprite) continue;
        Sprite* gift = Sprite::create(page.storyFile(t.sprite + ".png"));
        if (!gift) continue;
        gift->setPosition(t.spritePosition);
        runner->addChild(gift);
        Vec2 to{gift->getContentSize().width / 2, 0};
        FiniteTimeAction* travel = t.spriteAction != 0
                                       ? static_cast<FiniteTimeAction*>(JumpTo::create(t.spriteActionTime, to, float(t.spriteAction), 1))
                                       : MoveTo::create(t.spriteActionTime, to);
        gift->runAction(travel);
        runner->runAction(Sequence::create({Delay::create(t.spriteActionTime),
                                            MoveBy::create(t.spriteAfterTargetRunTime, t.spriteAfterTargetRun)}));
    }
}

}  // namespace StoryInteraction
