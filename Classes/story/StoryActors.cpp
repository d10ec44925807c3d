#include "Classes/story/StoryActors.h"

#include "Classes/story/StoryCharacterProps.h"
#include "Classes/story/StoryScene.h"
#include "Classes/shell/FacePictures.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "skeleton/skeleton_node.h"

using namespace stage;
using skel::SkeletonNode;

namespace {

constexpr const char* kFaceSlot = "face0_0";

// The face slots "face0_0", "face0_1", ... up to the first one missing. Each slot found installs
// listeners that put face set i on "face0_0"; each installation replaces the one before, so the
// set that stays is the one of the last slot found.
void installFaceListeners(SkeletonNode* character) {
    for (int i = 0; i < StoryActors::kMostFaceSlots; ++i) {
        if (!character->findSlot("face0_" + std::to_string(i))) break;
        auto putFace = [character, i] { FacePictures::putOnSlot(character, i, 0, kFaceSlot); };
        character->setStartListener([putFace](skel::TrackEntry&) { putFace(); });
        character->setEventListener([putFace](skel::TrackEntry&, const skel::Event&) { putFace(); });
    }
}

// "firstVar": -1 loops, 0 or 1 plays once, n > 1 plays n times in a row; below -1 nothing.
void startIdle(SkeletonNode* character, const std::string& first, int firstVar) {
    if (firstVar == -1) {
        character->setAnimation(0, first, true);
    } else if (firstVar == 0 || firstVar == 1) {
        character->setAnimation(0, first, false);
    } else if (firstVar > 1) {
        character->setAnimation(0, first, false);
        for (int k = 1; k < firstVar; ++k) character->addAnimation(0, first, false, 0);
    }
}

// The entry run: displaced at once, then back to its place after the wait.
void startEntryRun(StoryScene& page, SkeletonNode* character, const StoryEntryRun& run) {
    character->setPosition(character->getPosition() + run.displacement);
    std::vector<FiniteTimeAction*> steps{Delay::create(run.delay)};
    if (run.effect) {
        std::string effect = *run.effect;
        steps.push_back(CallBack::create([&page, effect] { page.playRunSound(effect); }));
    }
    steps.push_back(MoveBy::create(run.time, -run.displacement));
    std::string after = run.after;
    int code = run.afterVar;
    steps.push_back(CallBack::create([&page, character, after, code] { page.endAnimation(character, after, code); }));
    character->runAction(Sequence::create(steps));
}

// The listener some codes end with: idle once the animation completes, without the setup pose.
void listenThenIdle(SkeletonNode* character) {
    character->setCompleteListener([character](skel::TrackEntry&) { character->setTag(StoryScene::kIdle); });
}

}  // namespace

namespace StoryActors {

void listenForIdle(SkeletonNode* character) {
    character->setCompleteListener([character](skel::TrackEntry&) {
        if (character->getTag() == StoryScene::kBusy) character->setToSetupPose();
        character->setTag(StoryScene::kIdle);
    });
}

SkeletonNode* build(StoryScene& page, const StoryCharacterRecord& record) {
    std::string stem = page.storyFile(record.name);
    SkeletonNode* character = SkeletonNode::createWithFiles(stem + ".json", stem + ".atlas", 1);
    if (!character) {
        logLine("story page %d: skeleton %s cannot be made; the character is left out", page.pageNumber, stem.c_str());
        return nullptr;
    }
    character->setPosition(record.position);
    if (record.z != 0) page.addChild(character, record.z);
    else page.backgroundLayer->addChild(character, StoryScene::kBackgroundCharacterZ);
    installFaceListeners(character);
    startIdle(character, record.first, record.firstVar);
    if (record.entryRun) startEntryRun(page, character, *record.entryRun);

    Node* picture = page.backgroundLayer->getChildByTag(StoryScene::kBackgroundPictureTag);
    float backgroundWidth = picture ? picture->getContentSize().width : page.visibleSize.width;
    StoryCharacterProps::attach(character, StoryCharacterProps::from(record, page.visibleSize.width, backgroundWidth));
    if (record.delay) {
        character->setVisible(false);
        character->runAction(Sequence::create({Delay::create(*record.delay), Show::create()}));
    }
    page.characters.emplace_back(character);
    if (record.wander) wanderStep(page, character);
    if (!record.entryRun) {
        character->setTag(StoryScene::kIdle);
        if (record.secondVar != 1 && record.secondVar != 3) listenForIdle(character);
    }
    if (record.drag) {
        page.dragRecords.push_back(*record.drag);
        page.draggables.emplace_back(character);
    }
    return character;
}

void buildAll(StoryScene& page) {
    for (const StoryCharacterRecord& record : page.pageFile.characters) build(page, record);
}

void endRun(StoryScene&, SkeletonNode* character, const std::string& a, int v) {
    character->setToSetupPose();
    StoryCharacterProps* props = StoryCharacterProps::of(character);
    if (a.empty()) {
        character->setTag(StoryScene::kIdle);
        character->clearTrack(0);
        listenForIdle(character);
        return;
    }
    const std::string first = props ? props->first : std::string();
    switch (v) {
        case 0:
            character->setAnimation(0, a, false);
            character->setTag(StoryScene::kBusy);
            listenForIdle(character);
            break;
        case 1: character->setAnimation(0, a, false); break;
        case 2:
            character->setAnimation(0, a, false);
            character->addAnimation(0, first, true, 0);
            character->setTag(StoryScene::kBusy);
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
            character->setTag(StoryScene::kIdle);
            listenThenIdle(character);
            break;
        case 7:
            if (props) props->first = a;
            character->setToSetupPose();
            character->setAnimation(0, a, true);
            character->setTag(StoryScene::kIdle);
            listenThenIdle(character);
            break;
        default: break;
    }
}

void wanderStep(StoryScene& page, SkeletonNode* character) {
    StoryCharacterProps* props = StoryCharacterProps::of(character);
    if (!props || !props->wander) return;
    const StoryWanderArea& area = *props->wander;
    int r1 = randomInt(), r2 = randomInt(), r3 = randomInt();
    float dx = float(r2 % 5 * 5 + 20);
    if (r1 % 2 == 1) dx = -dx;
    float dy = float(r3 % 11 * 4 - 20);
    Vec2 at = character->getPosition();
    if (at.x + dx < area.left || at.x + dx > area.right) {
        dx = -dx;
    } else if (at.y + dy > area.top || at.y + dy < area.bottom) {
        dy = float(20 - r3 % 11 * 4);
    }
    character->setScaleX(dx < 0 ? 1 : -1);
    character->runAction(Sequence::create({MoveBy::create(kWanderStepSeconds, {dx, dy}),
                                           CallBack::create([&page, character] { page.nextMoveAnimation(character); })}));
}

bool react(StoryScene&, SkeletonNode* c, const std::string& a, int v) {
    c->setToSetupPose();
    StoryCharacterProps* props = StoryCharacterProps::of(c);
    const std::string first = props ? props->first : std::string();
    switch (v) {
        case 0: c->setAnimation(0, a, false); c->setTag(StoryScene::kBusy); return false;
        case 1: c->setAnimation(0, a, false); return true;
        case 2:
            c->setAnimation(0, a, false);
            c->addAnimation(0, first, true, 0);
            c->setTag(StoryScene::kBusy);
            return false;
        case 3: c->setAnimation(0, a, true); return true;
        case 4:
            c->setAnimation(0, a, false);
            c->addAnimation(0, kThirdAnimation, true, 0);
            return true;
        case 5:
            c->setAnimation(0, a, false);
            c->addAnimation(0, first, true, 0);
            return true;
        case 6:
            c->setAnimation(0, a, false);
            c->addAnimation(0, kThirdAnimation, false, 0);
            c->addAnimation(0, first, true, 0);
            c->setTag(StoryScene::kBusy);
            return false;
        default: return false;
    }
}

}  // namespace StoryActors
