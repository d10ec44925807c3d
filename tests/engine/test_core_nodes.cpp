// Nodes: transforms with anchors, rotation, scale, skew and parents; drawing order by z then
// insertion; cascading opacity and colour; the enter / exit lifecycle; what the release pool frees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "tests/support/case_name.h"

namespace stage {
namespace {

using testing::CoreTest;

// ---- transforms

struct TransformCase {
    // Serves as the failure message and, through ByCaseName, as the source of the test's name.
    const char* name;
    // The anchor is a fraction of the size: {0.5, 0.5} on a 20 x 10 node is the local point (10,
    // 5).
    Vec2 position, anchor;
    Size size;
    // Rotation is in degrees and positive is clockwise; skewX is in degrees too.
    float scaleX, scaleY, rotation, skewX;
    // When set, the position places the bottom-left corner instead of the anchor point, but
    // rotation still turns about the anchor.
    bool ignoreAnchor;
    Vec2 local, expectedWorld;
};

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsLocalPointsToTheParent) {
    const TransformCase& c = GetParam();
    RefPtr<Node> node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    node->setSkewX(c.skewX);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    // The node has no parent, so world space here is simply the space its position is given in.
    Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3) << c.name;
    EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3) << c.name;
    // Going back must undo the whole transform. That needs scales other than zero, which holds for
    // each case below.
    Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
}

// Take the point's distance from the anchor, scale it, turn it, then add the position. In the
// scale case (20, 10) lies (10, 5) from the anchor, grows to (20, 15) and lands on (120, 65). In
// the clockwise case (10, 0) turns to (0, -10), giving (100, 40). With the anchor ignored the
// pivot sits at (110, 55), so half a turn takes (0, 0) to (120, 60).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"centre anchor sits on the position", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, 0, false, {10, 5}, {100, 50}},
        TransformCase{"bottom-left anchor", {100, 50}, {0, 0}, {20, 10}, 1, 1, 0, 0, false, {0, 0}, {100, 50}},
        TransformCase{"top-right anchor", {100, 50}, {1, 1}, {20, 10}, 1, 1, 0, 0, false, {0, 0}, {80, 40}},
        TransformCase{"scale grows round the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, 0, false, {20, 10}, {120, 65}},
        TransformCase{"positive rotation turns clockwise", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 90, 0, false, {20, 5}, {100, 40}},
        TransformCase{"rotation about a corner anchor", {0, 0}, {0, 0}, {20, 10}, 1, 1, -90, 0, false, {20, 0}, {0, 20}},
        TransformCase{"rotation with scale", {0, 0}, {0, 0}, {10, 10}, 2, 1, 180, 0, false, {10, 0}, {-20, 0}},
        TransformCase{"skew x leans the top right", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 45, false, {0, 10}, {10, 10}},
        TransformCase{"ignoring the anchor puts content at the position", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, 0, true, {0, 0}, {100, 50}},
        TransformCase{"ignored anchor still pivots rotation", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 180, 0, true, {0, 0}, {120, 60}}),
    testing_support::ByCaseName());

TEST(NodeTransformChain, ParentsComposeAndChangesReachChildren) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(200, 0);
    parent->setScale(2);
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(10, 10);
    // The parent's scale applies to the child's position as well: 200 + 10 * 2 = 220 and 0 + 10 *
    // 2 = 20.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(220, 20));
    parent->setRotation(90);  // clockwise: (10, 10) * 2 turns to (20, -20)
    // The child was already converted once before the parent turned, so a transform remembered
    // from that call would show up here as (220, 20).
    Vec2 p = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(p.x, 220, 1e-3);
    EXPECT_NEAR(p.y, -20, 1e-3);
    // The bounding box is measured in the parent's space, so the parent's own scale and rotation
    // leave it alone.
    Rect box = child->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(10, 10));
}

// ---- drawing order

class DrawOrder : public CoreTest {
protected:
    // The id travels in the red channel, which lets the drawing order be read back from the
    // recorded colours. Ids must fit in 0..255.
    ColorLayer* patch(uint8_t id, Vec2 at = {0, 0}) {
        ColorLayer* layer = ColorLayer::create({id, 0, 0, 255}, 10, 10);
        layer->setPosition(at);
        return layer;
    }
    // Draws one frame and turns the recorded colours back into ids, first drawn first. The tests
    // call record() beforehand so that recorder_ has something to report.
    std::vector<int> drawnIds() {
        Stage::get().drawFrame();
        std::vector<int> ids;
        for (const Color4B& c : recorder_.colourRuns()) ids.push_back(c.r);
        return ids;
    }
};

TEST_F(DrawOrder, ByZThenInsertionWithNegativeZBelowTheParent) {
    record();
    Scene* scene = runScene();
    ColorLayer* parent = patch(255);  // full red, so the children's red ids cascade unchanged
    scene->addChild(parent);
    parent->addChild(patch(4), 1);
    parent->addChild(patch(1), -1);
    parent->addChild(patch(2), 0);
    parent->addChild(patch(3), 0);
    parent->addChild(patch(5), 1);
    // The child at z -1 comes before its parent, then the parent itself, then z 0 and z 1. Within
    // one z the order of adding decides: 2 before 3, and 4 before 5 although 4 was added first of
    // all.
    EXPECT_EQ(drawnIds(), (std::vector<int>{1, 255, 2, 3, 4, 5}));
}

TEST_F(DrawOrder, ChangingZReordersAndInvisibleSubtreesAreSkipped) {
    record();
    Scene* scene = runScene();
    ColorLayer* a = patch(1);
    ColorLayer* b = patch(2);
    ColorLayer* c = patch(3);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    a->setLocalZOrder(5);
    EXPECT_EQ(drawnIds(), (std::vector<int>{2, 3, 1}));
    c->setLocalZOrder(0);  // unchanged z keeps its place
    b->setVisible(false);
    // This child is visible itself, so id 9 would appear if hiding b did not hide its whole
    // subtree.
    b->addChild(patch(9));
    EXPECT_EQ(drawnIds(), (std::vector<int>{3, 1}));
    ColorLayer* clear = patch(7);
    clear->setOpacity(0);
    scene->addChild(clear);
    EXPECT_EQ(drawnIds(), (std::vector<int>{3, 1}));  // fully transparent draws nothing
}

TEST_F(DrawOrder, MovingAParentMovesWhatItsChildrenDraw) {
    record();
    Scene* scene = runScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    ColorLayer* child = patch(1, {5, 5});
    parent->addChild(child);
    Stage::get().drawFrame();
    ASSERT_FALSE(recorder_.triangles.empty());
    // The first recorded vertex is the layer's bottom-left corner in world coordinates, here just
    // the child's own position.
    EXPECT_EQ(recorder_.triangles.front().position, Vec2(5, 5));
    parent->setPosition(100, 200);
    Stage::get().drawFrame();
    // The front vertex now belongs to the new frame, which relies on the recorder starting its
    // list again for a frame. The child was not touched; 100 + 5 and 200 + 5 come from the
    // parent's move.
    EXPECT_EQ(recorder_.triangles.front().position, Vec2(105, 205));
    // Moved while hidden: shown again, it is drawn where its parent now is.
    child->setVisible(false);
    Stage::get().drawFrame();
    parent->setPosition(300, 0);
    // A frame runs between the move and the showing on purpose of this check: if that frame marked
    // the move as dealt with while skipping the hidden child, the child would come back at its old
    // place.
    Stage::get().drawFrame();
    child->setVisible(true);
    Stage::get().drawFrame();
    ASSERT_FALSE(recorder_.triangles.empty());
    EXPECT_EQ(recorder_.triangles.front().position, Vec2(305, 5));
}

// ---- look

TEST_F(DrawOrder, OpacityAndColourCascadeToChildren) {
    record();
    Scene* scene = runScene();
    ColorLayer* parent = ColorLayer::create({255, 255, 255, 128}, 10, 10);
    scene->addChild(parent);
    ColorLayer* child = ColorLayer::create({200, 100, 255, 128}, 10, 10);
    parent->addChild(child);
    // A colour layer's fill is its own: by default nothing on it is tinted or faded.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({128, 255, 255});
    // Colour multiplies channel by channel: red is 200 * 128 / 255, about 100, while green and
    // blue meet 255 in the parent and stay as they were.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{100, 100, 255}));
    Stage::get().drawFrame();
    ASSERT_EQ(recorder_.colourRuns().size(), 2u);
    // Run 0 is the parent, drawn first; run 1 is the child with both the tint and the fade
    // applied.
    EXPECT_EQ(recorder_.colourRuns()[1], (Color4B{100, 100, 255, 64}));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Switching the cascade on has to apply the parent's present opacity. It became 0 while the
    // cascade was off, and nothing sets it again afterwards.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
}

// ---- hierarchy and lifecycle

struct Hooked : Node {
    // Not owned. The destructor writes to it too, so the vector has to outlive the node, and it
    // must be set before the node enters, exits or dies.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override { Node::onEnter(); log->push_back(name + ".enter"); }
    void onExit() override { Node::onExit(); log->push_back(name + ".exit"); }
    // This body runs before Node's own destructor lets go of the children, so a parent logs
    // "freed" ahead of a child that it alone was holding.
    ~Hooked() override { log->push_back(name + ".freed"); }
};

// The node is handed to the release pool, so the caller must add it to a parent or keep it in a
// RefPtr before the frame ends, or it is freed then.
Hooked* hooked(std::vector<std::string>& log, const std::string& name) {
    auto* node = new Hooked();
    node->log = &log;
    node->name = name;
    node->autorelease();
    return node;
}

using NodeLifecycle = CoreTest;

TEST_F(NodeLifecycle, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Hooked* parent = hooked(log, "p");
    // The parent is not in a running scene yet, so adding a child here logs nothing; both enter
    // when the parent is added to the scene.
    parent->addChild(hooked(log, "c"));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter"}));
    ASSERT_EQ(parent->getChildren().size(), 1u);
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    EXPECT_EQ(parent->getChildren()[0]->getScene(), scene);
    log.clear();
    // The frame also makes the release pool drop its hold. Without it the pool would still keep
    // both nodes and removeFromParent would not free them at once.
    step();  // nothing freed while the scene holds them
    parent->removeFromParent();
    // (each hook logs after the base call, which has already reached the children)
    EXPECT_EQ(log, (std::vector<std::string>{"c.exit", "p.exit", "p.freed", "c.freed"}));
}

TEST_F(NodeLifecycle, FindingAndRemovingChildren) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    b->setName("b");
    scene->addChild(a, 0, 11);
    scene->addChild(b, 0, 12);
    EXPECT_EQ(scene->getChildByTag(11), a);
    EXPECT_EQ(scene->getChildByName("b"), b);
    EXPECT_EQ(scene->getChildByTag(99), nullptr);
    // Five seconds long and no frame is stepped, so the action is still running when its node is
    // removed.
    b->runAction(MoveBy::create(5, {1, 1}));
    // Holds the node through the removal, so that it can be examined and added again.
    RefPtr<Node> keep = b;
    scene->removeChildByTag(12);
    EXPECT_EQ(keep->getNumberOfRunningActions(), 0u);  // removal with cleanup stops its actions
    EXPECT_EQ(keep->getParent(), nullptr);
    scene->addChild(keep.get());
    scene->addChild(keep.get());  // a child has one parent: the second add is refused
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_TRUE(logged("already has a parent"));
    scene->addChild(nullptr);
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    a = Node::create();
    a->setUserValue(42);
    EXPECT_EQ(a->getUserValue(), 42);
    // Storing other data replaces the number: the 42 is gone, and reading the value as a number
    // gives 0.
    a->setUserData(std::string("text"));
    EXPECT_EQ(a->getUserValue(), 0);
}

// ---- release pool

using ReleasePoolTest = CoreTest;

TEST_F(ReleasePoolTest, FreesAfterTheFrameWhatNobodyHolds) {
    // Taken before the scene exists, so the final comparison covers the scene as well as the
    // nodes.
    int64_t before = Ref::liveCount();
    std::vector<std::string> log;
    Scene* scene = runScene();
    // The returned pointer is dropped, leaving the release pool as the only holder.
    hooked(log, "loose");
    scene->addChild(hooked(log, "held"));
    RefPtr<Node> kept = hooked(log, "kept");
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"held.enter", "loose.freed"}));
    // The pool gave up its share during the step above, so clearing this last reference frees the
    // node on the spot, with no further frame.
    kept = nullptr;
    EXPECT_EQ(log.back(), "kept.freed");
    Stage::get().end();
    // Comes after end(), which gives up the running scene; draining then frees what is still
    // waiting in the pool, down to the held node.
    ReleasePool::shared().drain();
    EXPECT_EQ(log.back(), "held.freed");
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(ReleasePoolTest, LayersAndScenesCoverTheVisibleArea) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    ColorLayer* colour = ColorLayer::create({1, 2, 3, 4});
    EXPECT_EQ(scene->getContentSize(), Size(1024, 614));
    EXPECT_EQ(layer->getContentSize(), Size(1024, 614));
    EXPECT_EQ(colour->getContentSize(), Size(1024, 614));
    // The fourth component of the colour becomes the layer's opacity and the first three its
    // colour.
    EXPECT_EQ(colour->getOpacity(), 4);
    EXPECT_EQ(colour->getColor(), (Color3B{1, 2, 3}));
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(10, 20));  // content starts at the position
}

}  // namespace
}  // namespace stage
