/*
 * Builds the characters of a story page and plays their reactions to taps and to the ends of their
 * runs. buildAll() notes the page's folder, number and width, then build() makes each skeleton and
 * attaches the props that later steps read. A tap goes through react(); a run ends in endRun() or
 * endAfterTapRun(), and the latter can set off other characters by their index in `characters_`.
 * Action callbacks hold a bare `this`, so this object has to outlive the actions it starts.
 */
#include "Classes/story/StoryActors.h"

#include <algorithm>

#include "Classes/shell/AppSound.h"
#include "Classes/shell/FacePictures.h"
#include "Classes/story/StoryBackground.h"
#include "Classes/story/StoryCharacterProps.h"
#include "Classes/story/StoryPageFile.h"
#include "Classes/story/StoryPageInfo.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/sprite.h"
#include "skeleton/skeleton_node.h"

using namespace stage;
using skel::SkeletonNode;

namespace {

constexpr const char* kFaceSlot = "face0_0";

// The face slots "face0_0", "face0_1", ... up to the first one missing. Each slot found installs
// listeners that put face set i on "face0_0"; each installation replaces the one before, so the
// set that stays is the one of the last slot found.
void installFaceListeners(SkeletonNode* character) {
    // Counting stops at the first gap: with "face0_0" and "face0_2" but no "face0_1", only set 0
    // is used. The listeners are held by the character itself, hence the bare pointer; a counted
    // one would keep it alive through its own listeners.
    for (int i = 0; i < StoryActors::kMostFaceSlots; ++i) {
        if (!character->findSlot("face0_" + std::to_string(i))) break;
        auto putFace = [character, i] { FacePictures::putOnSlot(character, i, 0, kFaceSlot); };
        character->setStartListener([putFace](skel::TrackEntry&) { putFace(); });
        character->setEventListener([putFace](skel::TrackEntry&, const skel::Event&) { putFace(); });
    }
}

// "firstVar": -1 loops, 0 or 1 plays once, n > 1 plays n times in a row; below -1 nothing.
void startIdle(SkeletonNode* character, const std::string& first, int firstVar, int pageNumber) {
    // Each play beyond the first is a queued entry, so the cap bounds the queue. With `firstVar`
    // 3, one setAnimation() and two addAnimation() calls follow.
    if (firstVar > StoryActors::kMostIdlePlays) {
        logLine("story page %d: \"firstVar\" %d is more than %d plays; it plays %d times", pageNumber, firstVar,
                StoryActors::kMostIdlePlays, StoryActors::kMostIdlePlays);
        firstVar = StoryActors::kMostIdlePlays;
    }
    if (firstVar == -1) {
        character->setAnimation(0, first, true);
    } else if (firstVar == 0 || firstVar == 1) {
        character->setAnimation(0, first, false);
    } else if (firstVar > 1) {
        character->setAnimation(0, first, false);
        for (int k = 1; k < firstVar; ++k) character->addAnimation(0, first, false, 0);
    }
}

// The listener some codes end with: idle once the animation completes, without the setup pose.
void listenThenIdle(SkeletonNode* character) {
    character->setCompleteListener([character](skel::TrackEntry&) { character->setTag(StoryActors::kIdle); });
}

// The listener of after-tap runners: as for idle characters, then the setup pose in any case.
void listenForIdleThenPose(SkeletonNode* runner) {
    runner->setCompleteListener([runner](skel::TrackEntry&) {
        if (runner->getTag() == StoryActors::kBusy) runner->setToSetupPose();
        runner->setTag(StoryActors::kIdle);
        runner->setToSetupPose();
    });
}

std::string firstOf(const SkeletonNode* character) {
    StoryCharacterProps* props = StoryCharacterProps::of(character);
    return props ? props->first : std::string();
}

}  // namespace

void StoryActors::listenForIdle(SkeletonNode* character) {
    character->setCompleteListener([character](skel::TrackEntry&) {
        if (character->getTag() == kBusy) character->setToSetupPose();
        character->setTag(kIdle);
    });
}

// ---------------------------------------------------------------- building

void StoryActors::startEntryRun(SkeletonNode* character, const StoryEntryRun& run) {
    // The character is shifted by the displacement and later moves back by the same amount, so it
    // ends where the record puts it: from x 300 with displacement -200 it starts at 100 and runs
    // to 300.
    character->setPosition(character->getPosition() + run.displacement);
    std::vector<FiniteTimeAction*> steps{Delay::create(run.delay)};
    if (run.effect)
        steps.push_back(CallBack::create([this, effect = *run.effect] { AppSound::playEffect(storyDir_ + effect); }));
    steps.push_back(MoveBy::create(run.time, -run.displacement));
    steps.push_back(CallBack::create(
        [this, character, after = run.after, code = run.afterVar] { endRun(character, after, code); }));
    character->runAction(Sequence::create(steps));
}

// Returns null, with nothing added to the page or the list, when the skeleton cannot be made. The
// face listeners go in before startIdle(), so that the first animation's start can reach them, and
// the props are attached before wanderStep(), which does nothing without them.
SkeletonNode* StoryActors::build(Node& page, const StoryBackground& background, const StoryCharacterRecord& record) {
    std::string stem = storyDir_ + record.name;
    SkeletonNode* character = SkeletonNode::createWithFiles(stem + ".json", stem + ".atlas", 1);
    if (!character) {
        logLine("story page %d: skeleton %s cannot be made; the character is left out", pageNumber_, stem.c_str());
        return nullptr;
    }
    character->setPosition(record.position);
    if (record.z != 0) page.addChild(character, record.z);
    else background.layer()->addChild(character, kBackgroundZ);
    installFaceListeners(character);
    startIdle(character, record.first, record.firstVar, pageNumber_);
    if (record.entryRun) startEntryRun(character, *record.entryRun);

    StoryCharacterProps::attach(character,
                                StoryCharacterProps::from(record, visibleWidth_, background.pictureSize().width));
    // This delay runs beside an entry run, not before it; both count from the same moment.
    if (record.delay) {
        character->setVisible(false);
        character->runAction(Sequence::create({Delay::create(*record.delay), Show::create()}));
    }
    characters_.emplace_back(character);
    if (record.wander) wanderStep(character);
    // With an entry run, tag and listener are left to endRun(). Codes 1 and 3 get no listener;
    // react() does not set kBusy for them.
    if (!record.entryRun) {
        character->setTag(kIdle);
        if (record.secondVar != 1 && record.secondVar != 3) listenForIdle(character);
    }
    return character;
}

// The folder, page number and width must be set before the first build(), which reads them. New
// characters join those already listed; clear() empties the list.
void StoryActors::buildAll(Node& page, const StoryBackground& background, const StoryPageInfo& info,
                           const std::vector<StoryCharacterRecord>& records, const AddDraggable& addDraggable) {
    storyDir_ = info.storyDir;
    pageNumber_ = info.number;
    visibleWidth_ = info.visibleSize.width;
    for (const StoryCharacterRecord& record : records) {
        SkeletonNode* character = build(page, background, record);
        if (character && record.drag) addDraggable(character, *record.drag);
    }
}

// ---------------------------------------------------------------- the list

SkeletonNode* StoryActors::at(int index) const {
    // An index counts the characters still listed: once forget() takes out index 1, the former 2
    // answers to 1. Outside the list, negative numbers included, the answer is null.
    return index >= 0 && index < int(characters_.size()) ? characters_[size_t(index)].get() : nullptr;
}

// Drops the list's entry only; the node is not taken off the page here.
void StoryActors::forget(SkeletonNode* character) {
    characters_.erase(std::remove_if(characters_.begin(), characters_.end(),
                                     [&](const auto& c) { return c.get() == character; }),
                      characters_.end());
}

// ---------------------------------------------------------------- sounds and reactions

void StoryActors::playSound(const std::string& stem) const {
    AppSound::playEffect(stem.empty() ? kJumpSound : storyDir_ + stem + ".mp3");
}

void StoryActors::playSoundOf(SkeletonNode* character) const {
    StoryCharacterProps* props = StoryCharacterProps::of(character);
    playSound(props ? props->effect : std::string());
}

// Returns whether the character left the list. Codes 0, 2 and 6 mark it kBusy until a complete
// listener sets it idle; 1, 3, 4 and 5 take it off the list, so at() no longer finds it. Codes 2,
// 5 and 6 end in the looping `first` animation. Any other code only restores the setup pose.
bool StoryActors::react(SkeletonNode* c, const std::string& a, int v) {
    RefPtr<SkeletonNode> keep(c);
    c->setToSetupPose();
    const std::string first = firstOf(c);
    bool removes = false;
    switch (v) {
        case 0: c->setAnimation(0, a, false); c->setTag(kBusy); break;
        case 1: c->setAnimation(0, a, false); removes = true; break;
        case 2:
            c->setAnimation(0, a, false);
            c->addAnimation(0, first, true, 0);
            c->setTag(kBusy);
            break;
        case 3: c->setAnimation(0, a, true); removes = true; break;
        case 4:
            c->setAnimation(0, a, false);
            c->addAnimation(0, kThirdAnimation, true, 0);
            removes = true;
            break;
        case 5:
            c->setAnimation(0, a, false);
            c->addAnimation(0, first, true, 0);
            removes = true;
            break;
        case 6:
            c->setAnimation(0, a, false);
            c->addAnimation(0, kThirdAnimation, false, 0);
            c->addAnimation(0, first, true, 0);
            c->setTag(kBusy);
            break;
        default: break;
    }
    if (removes) forget(c);
    return removes;
}

// react() with code 3 gives up the list's reference, yet the run still has to be started on the
// character, hence `keep`. Without props there is neither sound nor reaction.
void StoryActors::tap(SkeletonNode* c) {
    RefPtr<SkeletonNode> keep(c);
    StoryCharacterProps* props = StoryCharacterProps::of(c);
    if (!props) return;
    playSound(props->effect);
    react(c, props->second, props->secondVar);
    if (props->secondVar == 3 && props->afterTapRun) {
        const StoryAfterTapRun run = *props->afterTapRun;
        c->runAction(Sequence::create(
            {MoveBy::create(run.time, run.displacement), CallBack::create([this, c, run] { endAfterTapRun(c, run); })}));
    }
}

// The codes differ from those of react(): none takes the character off the list, 6 sets it idle at
// once, and 7 makes `a` the new `first`, to which later reactions with code 2, 5 or 6 return.
// Codes 1, 3, 4 and 5 leave tag and listener as they were. An empty `a` clears the track and makes
// the character idle.
void StoryActors::endRun(SkeletonNode* character, const std::string& a, int v) {
    character->setToSetupPose();
    StoryCharacterProps* props = StoryCharacterProps::of(character);
    if (a.empty()) {
        character->setTag(kIdle);
        character->clearTrack(0);
        listenForIdle(character);
        return;
    }
    const std::string first = firstOf(character);
    switch (v) {
        case 0:
            character->setAnimation(0, a, false);
            character->setTag(kBusy);
            listenForIdle(character);
            break;
        case 1: character->setAnimation(0, a, false); break;
        case 2:
            character->setAnimation(0, a, false);
            character->addAnimation(0, first, true, 0);
            character->setTag(kBusy);
            listenForIdle(character);
            break;
        case 3: character->setAnimation(0, a, true); break;
        case 4:
            character->setAnimation(0, a, false);
            character->addAnimation(0, kThirdAnimation, true, 0);
            break;
        case 5:
            character->setAnimation(0, a, false);
            character->addAnimation(0, first, true, 0);
            break;
        case 6:
            character->setAnimation(0, a, false);
            character->setTag(kIdle);
            listenThenIdle(character);
            break;
        case 7:
            if (props) props->first = a;
            character->setToSetupPose();
            character->setAnimation(0, a, true);
            character->setTag(kIdle);
            listenThenIdle(character);
            break;
        default: break;
    }
}

// The runner left the list when tap() called react() with code 3, so target indexes count the
// others: if it was at 0, target 0 is the character that used to be at 1.
void StoryActors::endAfterTapRun(SkeletonNode* runner, const StoryAfterTapRun& run) {
    const std::string& a = run.after;
    const int v = run.afterVar;
    runner->setToSetupPose();
    if (a.empty()) {
        runner->setTag(kIdle);
        runner->clearTrack(0);
    } else {
        const std::string first = firstOf(runner);
        if (v == 2 || v == 6) runner->setTag(kBusy);
        switch (v) {
            case 0: case 1: runner->setAnimation(0, a, false); break;
            case 2: case 5: runner->setAnimation(0, a, false); runner->addAnimation(0, first, true, 0); break;
            case 3: runner->setAnimation(0, a, true); break;
            case 4: runner->setAnimation(0, a, false); runner->addAnimation(0, kThirdAnimation, true, 0); break;
            case 6:
                runner->setAnimation(0, a, false);
                runner->addAnimation(0, kThirdAnimation, false, 0);
                runner->addAnimation(0, first, true, 0);
                break;
            default: break;
        }
        if (v == 0 || v == 2 || v == 6) listenForIdleThenPose(runner);
    }
    for (const StoryRunTarget& t : run.targets) {
        SkeletonNode* target = at(t.target);
        if (!target) continue;
        RefPtr<SkeletonNode> keep(target);
        // Without this test playSoundOf() would play the jump sound for a target that has no
        // props.
        if (StoryCharacterProps::of(target)) playSoundOf(target);
        react(target, t.after, t.afterVar);
        if (!t.hasSprite) continue;
        Sprite* gift = Sprite::create(storyDir_ + t.sprite + ".png");
        if (!gift) continue;
        gift->setPosition(t.spritePosition);
        runner->addChild(gift);
        // The gift is a child of the runner, so its start and end are in the runner's coordinates:
        // a picture 80 wide ends at (40, 0).
        Vec2 to{gift->getContentSize().width / 2, 0};
        // `spriteAction` is the height of a single jump, and 0 means a straight move. The cast
        // gives both branches one pointer type.
        FiniteTimeAction* travel = t.spriteAction != 0
                                       ? static_cast<FiniteTimeAction*>(JumpTo::create(t.spriteActionTime, to, float(t.spriteAction), 1))
                                       : MoveTo::create(t.spriteActionTime, to);
        gift->runAction(travel);
        runner->runAction(Sequence::create({Delay::create(t.spriteActionTime),
                                            MoveBy::create(t.spriteAfterTargetRunTime, t.spriteAfterTargetRun)}));
    }
}

// Takes one step and calls itself again when the step is over, for as long as the props hold a
// wander area.
void StoryActors::wanderStep(SkeletonNode* character) {
    StoryCharacterProps* props = StoryCharacterProps::of(character);
    if (!props || !props->wander) return;
    const StoryWanderArea& area = *props->wander;
    int r1 = randomInt(), r2 = randomInt(), r3 = randomInt();
    // For non-negative random numbers dx is 20 to 40 in steps of 5 and dy is -20 to 20 in steps of
    // 4: `r2` 7 gives 2 * 5 + 20 = 30, `r3` 13 gives 2 * 4 - 20 = -12.
    float dx = float(r2 % 5 * 5 + 20);
    if (r1 % 2 == 1) dx = -dx;
    float dy = float(r3 % 11 * 4 - 20);
    Vec2 p = character->getPosition();
    // A step that would cross an edge is turned round on one axis: from x 480 with the right edge
    // at 500, dx 30 becomes -30.
    if (p.x + dx < area.left || p.x + dx > area.right) {
        dx = -dx;
    } else if (p.y + dy > area.top || p.y + dy < area.bottom) {
        dy = float(20 - r3 % 11 * 4);
    }
    // Comes after the turn, so the character faces the way it will really move.
    character->setScaleX(dx < 0 ? 1 : -1);
    character->runAction(Sequence::create({MoveBy::create(kWanderStepSeconds, {dx, dy}),
                                           CallBack::create([this, character] { wanderStep(character); })}));
}

// Lets go of the list's references only; the nodes are not taken out of their parents here.
void StoryActors::clear() { characters_.clear(); }
