// Actions on the virtual clock: when they finish, the order composites run their parts in, and
// what happens when callbacks stop or remove things mid-step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/actions/actions.h"
#include "engine/assets/animation_store.h"
#include "engine/render/counting_backend.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/render/texture.h"

namespace stage {
namespace {

using testing::CoreTest;

// Each test starts actions on a node in a running scene, advances the virtual clock by whole
// frames and then compares positions, flags or recorded marks. SetUp gives every test its own
// scene with one child, and step() is the only thing that moves time, at 60 frames a second, so
// 0.25 s is 15 frames. An action already advances in the first step after it is started. Callbacks
// made by mark() write their name and frame into marks_, which turns the order and timing of
// composite actions into a list that can be compared.
class ActionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene_ = runScene();
        node_ = Node::create();
        scene_->addChild(node_);
    }

    // Appends "name@frame" each time it runs.
    CallBack* mark(const std::string& name) {
        return CallBack::create([this, name] { marks_.push_back(name + "@" + std::to_string(frame())); });
    }
    // The stage raises its frame count after the actions of a frame have run, so a callback in the
    // very first step still reads 0. Adding 1 makes that frame 1, and a 0.5 s delay then ends on
    // frame 30.
    int frame() const { return int(Stage::get().getFrameCount()) + 1; }  // the frame being run

    // A texture on a backend that outlives every node of the test.
    RefPtr<Texture> makeTexture(int width, int height) {
        // Four bytes per pixel, all 255.
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
        auto* texture = new Texture(&textures_, textures_.createTexture(width, height, pixels.data()), width, height);
        RefPtr<Texture> held(texture);
        // `held` has its own reference by now, so the one from `new` is dropped and the caller's
        // handle decides how long the texture lives.
        texture->release();
        return held;
    }

    CountingBackend textures_;
    // Neither pointer owns anything. The node stays alive only as a child of the scene, so a test
    // that removes it must not use node_ afterwards.
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
    std::vector<std::string> marks_;
};

TEST_F(ActionTest, MoveToArrivesExactlyAfterItsDuration) {
    node_->runAction(MoveTo::create(1, {60, -30}));
    step(30);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);
    // After 59 of 60 frames the node is near 59 and the action still counts as running. The last
    // frame must land on the target itself, which is why the end is compared with EQ and not NEAR.
    step(29);
    EXPECT_LT(node_->getPositionX(), 60);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node_->getPosition(), Vec2(60, -30));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// Instant parts take no time: "b" runs in the frame that ends the delay (0.5 s, frame 30), and "c"
// and "d" share the frame that ends the move (frame 60). The ten extra frames would show a part
// that ran twice.
TEST_F(ActionTest, SequenceRunsItsPartsInOrderAtTheirTimes) {
    node_->runAction(Sequence::create({mark("a"), Delay::create(0.5f), mark("b"), MoveBy::create(0.5f, {10, 0}),
                                       mark("c"), mark("d")}));
    step(70);
    EXPECT_EQ(marks_, (std::vector<std::string>{"a@1", "b@30", "c@60", "d@60"}));
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
}

// The inner sequence is over at frame 15, but "after" has to wait for the one second move, so it
// is marked at frame 60.
TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    node_->runAction(Sequence::create({Spawn::create({MoveBy::create(1, {30, 0}),
                                                      Sequence::create({Delay::create(0.25f), mark("short")})}),
                                       mark("after")}));
    step(60);
    EXPECT_EQ(marks_, (std::vector<std::string>{"short@15", "after@60"}));
    EXPECT_FLOAT_EQ(node_->getPositionX(), 30);
}

// Each round takes 15 frames, and "done" shares frame 60 with the fourth "r". Stepping for twice
// the needed time would expose a fifth round.
TEST_F(ActionTest, RepeatRunsTheInnerActionTheGivenTimes) {
    node_->runAction(Sequence::create({Repeat::create(Sequence::create({Delay::create(0.25f), mark("r")}), 4),
                                       mark("done")}));
    step(120);
    EXPECT_EQ(marks_, (std::vector<std::string>{"r@15", "r@30", "r@45", "r@60", "done@60"}));
}

// With no duration to wait for, all three rounds fit into frame 1; the second step shows that none
// is left over.
TEST_F(ActionTest, RepeatOfInstantActionsRunsThemAllAtOnce) {
    node_->runAction(Repeat::create(mark("i"), 3));
    step(2);
    EXPECT_EQ(marks_, (std::vector<std::string>{"i@1", "i@1", "i@1"}));
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    // Back and forth by 10 every half second; after 1.5 s it is at the far end again.
    node_->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})})));
    // 90 frames are three half rounds: +10, -10, +10. The 101 that follow make 104 in all, an even
    // number, so the node ends at 0. The looser tolerance there leaves room for rounding summed
    // over thousands of frames.
    step(90);
    EXPECT_NEAR(node_->getPositionX(), 10, 1e-3);
    step(30 * 101);  // a hundred and one more half rounds do not drift: at the near end
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

// One round of `inner` lasts 30 frames, so the second "x" falls in the same frame as the first
// "y", and must come after it. The spawn's instant parts run in list order, before "z".
TEST_F(ActionTest, NestedSequencesAndRepeatsKeepOrder) {
    auto* inner = Sequence::create({mark("x"), Delay::create(0.5f), mark("y")});
    node_->runAction(Sequence::create({Repeat::create(inner, 2), Spawn::create({mark("s1"), mark("s2")}), mark("z")}));
    step(61);
    EXPECT_EQ(marks_, (std::vector<std::string>{"x@1", "y@30", "x@30", "y@60", "s1@60", "s2@60", "z@60"}));
}

TEST_F(ActionTest, SpeedScalesTime) {
    // At factor 2 the one second move is finished after 30 frames and is taken off the node.
    node_->runAction(Speed::create(MoveBy::create(1, {60, 0}), 2));
    step(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 60);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EasedActionsArriveExactlyAndOvershootOnTheWay) {
    node_->runAction(EaseElasticOut::create(ScaleTo::create(1, 1.2f)));
    // The overshoot lies somewhere between the ends, so the largest scale is sampled after every
    // frame.
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        largest = std::max(largest, node_->getScale());
    }
    EXPECT_GT(largest, 1.2f);
    EXPECT_FLOAT_EQ(node_->getScale(), 1.2f);
    Node* other = Node::create();
    scene_->addChild(other);
    other->runAction(EaseExponentialIn::create(MoveTo::create(1, {100, 0})));
    step(30);
    // This curve has the value 0.03025 at half time, which puts the node near 3 of 100.
    EXPECT_LT(other->getPositionX(), 5);  // slow start
    step(30);
    EXPECT_FLOAT_EQ(other->getPositionX(), 100);
}

// Actions on one node have to add up. If each wrote its own start plus its own share, the last one
// would wipe out the others. The sums are 10 + 5 in x and 20 in y, since the jump's two hops of 30
// are back at zero height by the end.
TEST_F(ActionTest, MovesByStackOnOneNode) {
    node_->runAction(MoveBy::create(1, {10, 0}));
    node_->runAction(MoveBy::create(1, {0, 20}));
    node_->runAction(JumpBy::create(1, {5, 0}, 30, 2));
    step(60);
    EXPECT_NEAR(node_->getPositionX(), 15, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 20, 1e-3);
}

TEST_F(ActionTest, StopByTagLeavesTheOthersRunning) {
    Action* tagged = MoveBy::create(1, {100, 0});
    tagged->setTag(7);
    node_->runAction(tagged);
    node_->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node_->getActionByTag(7), tagged);
    step(30);
    // Stopping keeps what was already applied: the move stays at 50 of 100, while the rotation
    // runs on to 90.
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    step(30);
    EXPECT_NEAR(node_->getPositionX(), 50, 1e-3);
    EXPECT_FLOAT_EQ(node_->getRotation(), 90);
    // Several actions may carry the same tag, and stopAllActionsByTag removes all three. The one
    // action still counted is the new move, because the first rotation finished at frame 60.
    for (int i = 0; i < 3; ++i) {
        Action* shake = RotateBy::create(1, 10);
        shake->setTag(3);
        node_->runAction(shake);
    }
    node_->runAction(MoveBy::create(1, {10, 0}));
    node_->stopAllActionsByTag(3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionsPauseWithTheirNode) {
    node_->runAction(MoveBy::create(1, {60, 0}));
    step(15);
    node_->pause();
    // Paused frames do not count towards the duration: 15 before and 45 after the pause make up
    // the full 60.
    step(60);
    EXPECT_NEAR(node_->getPositionX(), 15, 1e-3);
    node_->resume();
    step(45);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 60);
}

TEST_F(ActionTest, ActionsOnANodeOutsideTheSceneWaitUntilItEnters) {
    // The node has no parent yet, so this handle is what keeps it alive across the steps.
    RefPtr<Node> loose = Node::create();  // actions do not keep their node alive
    loose->runAction(MoveBy::create(1, {60, 0}));
    step(30);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    scene_->addChild(loose.get());
    step(60);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 60);
}

TEST_F(ActionTest, CallbackStoppingItsOwnSequenceEndsItSafely) {
    // The callback stops the sequence that is calling it, so the sequence must drop its remaining
    // parts when control returns. 90 frames would be enough for the one second move to show if it
    // had survived.
    node_->runAction(Sequence::create({mark("first"), CallBack::create([this] { node_->stopAllActions(); }),
                                       mark("never"), MoveBy::create(1, {10, 0})}));
    step(90);
    EXPECT_EQ(marks_, (std::vector<std::string>{"first@1"}));
    EXPECT_FLOAT_EQ(node_->getPositionX(), 0);
}

TEST_F(ActionTest, RemoveSelfFreesANodeNobodyElseHolds) {
    bool freed = false;
    struct Watched : Node {
        bool* flag = nullptr;
        ~Watched() override { *flag = true; }
    };
    auto* watched = new Watched();
    // Set before the node is shared, because the destructor writes through the pointer without a
    // null check.
    watched->flag = &freed;
    // Hands the reference from `new` to the pool. Otherwise it would keep the node alive after the
    // scene lets go, and `freed` would stay false.
    watched->autorelease();
    scene_->addChild(watched);
    watched->runAction(Sequence::create({Delay::create(0.1f), RemoveSelf::create(), mark("after")}));
    // The 0.1 s delay ends on frame 6, so the node is still there after 5 frames and gone after 7.
    step(5);
    EXPECT_FALSE(freed);
    step(2);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(marks_.empty());  // removing with cleanup stopped the rest of the sequence
}

TEST_F(ActionTest, VisibilityAndPlacementActions) {
    node_->runAction(Sequence::create({Hide::create(), Delay::create(0.5f), Show::create(), Place::create({3, 4})}));
    step();
    EXPECT_FALSE(node_->isVisible());
    // Show and Place both run on frame 30, as soon as the delay ends; this step stops at frame 31.
    step(30);
    EXPECT_TRUE(node_->isVisible());
    EXPECT_EQ(node_->getPosition(), Vec2(3, 4));

    node_->runAction(Blink::create(1, 5));
    // Five blinks in one second give each 12 frames, and the node is hidden for the first 6 of
    // them.
    step(5);
    EXPECT_FALSE(node_->isVisible());  // first half of the first blink
    step(55);
    EXPECT_TRUE(node_->isVisible());  // restored at the end
}

TEST_F(ActionTest, FadesAndTintsEndOnTheirTargets) {
    node_->setOpacity(200);
    node_->runAction(Sequence::create({FadeOut::create(0.5f), mark("out"), FadeTo::create(0, 100)}));
    node_->runAction(TintTo::create(1, {10, 20, 30}));
    step(15);
    // Halfway from 200 down to 0. The tolerance covers rounding to whole opacity steps.
    EXPECT_NEAR(node_->getOpacity(), 100, 2);
    step(15);
    EXPECT_EQ(node_->getOpacity(), 100);  // faded out, then set at once
    step(30);
    EXPECT_EQ(node_->getColor(), (Color3B{10, 20, 30}));
    // Starting from 10, 20, 30 the plain sums are -10, 320 and 30. They must stop at 0 and 255;
    // wrapped into a byte they would read 246 and 64.
    node_->runAction(TintBy::create(1, -20, 300, 0));
    step(60);
    EXPECT_EQ(node_->getColor(), (Color3B{0, 255, 30}));  // clamped
}

TEST_F(ActionTest, RotateToTakesTheShortWayRound) {
    node_->setRotation(350);
    node_->runAction(RotateTo::create(1, 10));
    step(30);
    // The short way from 350 to 10 is 20 degrees through north, while the long way would be at 180
    // by now. The remainder lets halfway read as either 360 or 0. The end is stricter: it must be
    // 10, not 370.
    EXPECT_NEAR(std::fmod(node_->getRotation() + 360, 360), 0, 1e-2);
    step(30);
    EXPECT_NEAR(node_->getRotation(), 10, 1e-3);
}

TEST_F(ActionTest, JumpPeaksMidwayAndLandsInPlace) {
    node_->setPosition(50, 50);
    node_->runAction(JumpBy::create(1, {0, 0}, 100, 1));
    // One jump of height 100 peaks at half time, so y is 50 + 100 = 150 there.
    step(30);
    EXPECT_NEAR(node_->getPositionY(), 150, 0.5);
    step(30);
    EXPECT_EQ(node_->getPosition(), Vec2(50, 50));
    node_->runAction(JumpTo::create(0.5f, {80, 10}, 20, 3));
    step(30);
    EXPECT_EQ(node_->getPosition(), Vec2(80, 10));
}

TEST_F(ActionTest, CurvesPassThroughTheirPoints) {
    node_->setPosition(100, 100);
    // The points are offsets from the start at (100, 100). Three points make two equal spans, so
    // half time lands on the middle one, (200, 100), and the end on (200, 200).
    node_->runAction(CardinalSplineBy::create(1, {{0, 0}, {100, 0}, {100, 100}}, 0));
    step(30);
    EXPECT_NEAR(node_->getPositionX(), 200, 1e-2);
    EXPECT_NEAR(node_->getPositionY(), 100, 1e-2);
    step(30);
    EXPECT_NEAR(node_->getPositionX(), 200, 1e-2);
    EXPECT_NEAR(node_->getPositionY(), 200, 1e-2);

    // The first two points only pull the curve; the third is where it ends, and that is the one
    // checked.
    node_->runAction(BezierTo::create(1, {{0, 300}, {300, 300}, {10, 20}}));
    step(60);
    EXPECT_NEAR(node_->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 20, 1e-3);
}

TEST_F(ActionTest, ReverseUndoesRelativeActions) {
    auto* there = Sequence::create({MoveBy::create(0.5f, {40, 10}), RotateBy::create(0.5f, 30), ScaleBy::create(0.5f, 2)});
    // reverse() is called before anything has run, so it must work from the given amounts: the
    // scale by 2 is undone by a factor of 1/2. Six parts of 0.5 s take the 180 frames. MoveTo
    // knows only its target, not where it began, so it has no reverse and returns null.
    node_->runAction(Sequence::create({there, there->reverse()}));
    step(180);
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node_->getRotation(), 0, 1e-3);
    EXPECT_NEAR(node_->getScale(), 1, 1e-5);
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
}

TEST_F(ActionTest, OneActionObjectRunsOnOneNodeAtATime) {
    RefPtr<MoveBy> held = MoveBy::create(0.5f, {10, 0});  // kept to run again once finished
    MoveBy* move = held.get();
    Node* other = Node::create();
    scene_->addChild(other);
    node_->runAction(move);
    // The second start is refused with a log line and must not disturb the first run: node_ still
    // gets its 10 and `other` does not move.
    other->runAction(move);
    EXPECT_TRUE(logged("already running"));
    step(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    other->runAction(move);  // finished actions can run again
    step(30);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
}

TEST_F(ActionTest, ClonesRunIndependently) {
    auto* move = MoveBy::create(0.5f, {10, 0});
    Node* other = Node::create();
    scene_->addChild(other);
    node_->runAction(move);
    // `move` is already running here and could not be started on a second node. The clone keeps
    // its own progress and target.
    other->runAction(move->clone());
    step(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
}

TEST_F(ActionTest, AnimateShowsFramesInTimeAndRestoresTheOriginal) {
    RefPtr<Texture> texture = makeTexture(30, 20);
    std::vector<SpriteFrame*> frames;
    // The three frames lie side by side in the top row of the 30 by 20 texture. The original comes
    // from the second row, so it cannot be mistaken for one of them.
    for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::createWithTexture(texture.get(), Rect(float(i) * 10, 0, 10, 10)));
    SpriteFrame* original = SpriteFrame::createWithTexture(texture.get(), Rect(0, 10, 10, 10));
    Sprite* sprite = Sprite::createWithFrame(original);
    ASSERT_NE(sprite, nullptr);
    scene_->addChild(sprite);
    Animation* animation = Animation::create(frames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    step(1);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
    step(6);  // 7 frames = 0.117 s
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);
    step(12);  // 0.317 s: second loop, first frame
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
    // Two loops of three frames at 0.1 s last 0.6 s, or 36 frames. At frame 49 the animation is
    // over and the sprite shows the frame it had before.
    step(30);
    EXPECT_EQ(sprite->getSpriteFrame(), original);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

TEST_F(ActionTest, EndlessAnimationKeepsTimeInsideComposites) {
    RefPtr<Texture> texture = makeTexture(20, 10);
    std::vector<SpriteFrame*> frames = {SpriteFrame::createWithTexture(texture.get(), Rect(0, 0, 10, 10)),
                                        SpriteFrame::createWithTexture(texture.get(), Rect(10, 0, 10, 10))};
    Sprite* sprite = Sprite::createWithFrame(frames[0]);
    scene_->addChild(sprite);
    // With this loop count the total length is about 860 million seconds. Floats of that size lie
    // 64 s apart, so a step of 0.1 s would vanish in any sum at that scale.
    Animation* endless = Animation::create(frames, 0.1f, 0xffffffffu);
    sprite->runAction(Spawn::create({MoveBy::create(0.5f, {10, 0}), Animate::create(endless)}));
    step(60 * 100);  // a hundred seconds in, the frames still change every 0.1 s
    SpriteFrame* shown = sprite->getSpriteFrame();
    // Six frames are one change and twelve are a full round of the two frames, so the picture
    // differs first and then returns. The move ended long ago, and its 10 must still stand.
    step(6);
    EXPECT_NE(sprite->getSpriteFrame(), shown);
    step(6);
    EXPECT_EQ(sprite->getSpriteFrame(), shown);
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 10);
}

}  // namespace
}  // namespace stage
