// The action manager's bookkeeping as nodes come and go: the order targets run in, what is left
// running after nodes are removed, and nodes destroyed while the manager is releasing actions.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/actions/actions.h"
#include "engine/scene/node.h"

namespace stage {
namespace {

using testing::CoreTest;

class ActionManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene_ = runScene();
    }

    // Makes `node` note `id` once a frame.
    void logEachFrame(Node* node, int id) {
        auto* note = CallBack::create([this, id] { ran_.push_back(id); });
        node->runAction(RepeatForever::create(Sequence::create({note, Delay::create(1.0f / 60)})));
    }

    // The ids noted during the next frame, in the order they ran.
    std::vector<int> nextFrame() {
        ran_.clear();
        step();
        return ran_;
    }

    size_t runningActions() const { return Stage::get().actionManager().getNumberOfRunningActions(); }

    Scene* scene_ = nullptr;
    std::vector<int> ran_;
};

// A node that reports its destruction.
struct Watched : Node {
    bool* freed = nullptr;
    ~Watched() override { *freed = true; }
    static Watched* make(bool* flag) {
        auto* node = new Watched();
        node->freed = flag;
        node->autorelease();
        return node;
    }
};

TEST_F(ActionManagerTest, NodesRemovedOneByOneLeaveTheOthersRunningInStartOrder) {
    std::vector<Node*> nodes;
    for (int id = 0; id < 10; ++id) {
        nodes.push_back(Node::create());
        scene_->addChild(nodes.back());
        logEachFrame(nodes.back(), id);
    }
    EXPECT_EQ(nextFrame(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    for (int id : {1, 3, 5, 7, 9}) nodes[size_t(id)]->removeFromParent();
    EXPECT_EQ(runningActions(), 5u);
    EXPECT_EQ(nextFrame(), (std::vector<int>{0, 2, 4, 6, 8}));

    // A target that stopped everything starts over at the back; so does a new one.
    nodes[2]->stopAllActions();
    EXPECT_EQ(nextFrame(), (std::vector<int>{0, 4, 6, 8}));
    logEachFrame(nodes[2], 2);
    Node* late = Node::create();
    scene_->addChild(late);
    logEachFrame(late, 10);
    EXPECT_EQ(nextFrame(), (std::vector<int>{0, 4, 6, 8, 2, 10}));

    scene_->removeAllChildren();
    EXPECT_EQ(runningActions(), 0u);
    EXPECT_TRUE(nextFrame().empty());
}

TEST_F(ActionManagerTest, StoppingAnActionThatHoldsTheLastReferenceToAnotherNodeFreesItSafely) {
    bool freed = false;
    RefPtr<Node> held = Watched::make(&freed);
    held->runAction(MoveBy::create(1, {10, 0}));  // waits, as its node is not in a scene
    Node* holder = Node::create();
    scene_->addChild(holder);
    holder->runAction(Sequence::create({Delay::create(5), CallBack::create([held] { held->setVisible(false); })}));
    Node* bystander = Node::create();
    scene_->addChild(bystander);
    logEachFrame(bystander, 1);
    held = nullptr;
    step();  // the release pool lets go of the actions' first references

    holder->stopAllActions();
    EXPECT_TRUE(freed);
    EXPECT_EQ(runningActions(), 1u);
    EXPECT_EQ(nextFrame(), (std::vector<int>{1}));
}

TEST_F(ActionManagerTest, AnActionFinishingMidFrameMayFreeANodeWhoseActionsRunLaterInTheFrame) {
    bool freed = false;
    Node* holder = Node::create();
    scene_->addChild(holder);
    RefPtr<Node> held = Watched::make(&freed);
    scene_->addChild(held.get());
    holder->runAction(Sequence::create({Delay::create(0.05f), CallBack::create([held] { held->removeFromParent(); })}));
    logEachFrame(held.get(), 2);
    Node* bystander = Node::create();
    scene_->addChild(bystander);
    logEachFrame(bystander, 3);
    held = nullptr;

    EXPECT_EQ(nextFrame(), (std::vector<int>{2, 3}));
    step(2);
    // The finished sequence, dropped in the frame's pass, held the node's last reference.
    EXPECT_EQ(nextFrame(), (std::vector<int>{3}));
    EXPECT_TRUE(freed);
    EXPECT_EQ(runningActions(), 1u);
    EXPECT_EQ(nextFrame(), (std::vector<int>{3}));
}

// An action far larger than the usual ones, with state of its own to check.
class Heavy : public IntervalAction {
public:
    static Heavy* create(int seed) { return makeAutoreleased<Heavy>(seed); }
    bool init(int seed) {
        for (int i = 0; i < int(std::size(values_)); ++i) values_[size_t(i)] = seed + i;
        return initWithDuration(0.5f);
    }
    void update(float t) override {
        if (target_) target_->setPositionY(float(values_[std::size(values_) - 1]) * t);
    }
    Heavy* clone() const override { return create(values_[0]); }

private:
    int values_[300] = {};
};

TEST_F(ActionManagerTest, ActionsOfEverySizeMadeAndFreedInTurnsKeepTheirOwnState) {
    // Rounds of starting actions of different sizes, stopping some before they end and letting the
    // others finish, so memory freed by one kind is handed to the next ones made.
    for (int round = 0; round < 40; ++round) {
        std::vector<Node*> nodes;
        for (int i = 0; i < 12; ++i) {
            nodes.push_back(Node::create());
            scene_->addChild(nodes.back());
        }
        for (int i = 0; i < 12; i += 4) {
            nodes[size_t(i)]->runAction(MoveBy::create(0.25f, {float(round), 1}));
            nodes[size_t(i) + 1]->runAction(Spawn::create({RotateBy::create(0.25f, 90), ScaleTo::create(0.25f, 2)}));
            nodes[size_t(i) + 2]->runAction(Sequence::create({Delay::create(0.1f), MoveTo::create(0.15f, {5, 6})}));
            nodes[size_t(i) + 3]->runAction(Heavy::create(round));
        }
        step(3);
        for (int i = 0; i < 12; i += 3) nodes[size_t(i)]->stopAllActions();
        step(30);
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ", node " + std::to_string(i));
            const Node* node = nodes[size_t(i)];
            if (i % 3 == 0) continue;  // stopped midway
            switch (i % 4) {
                case 0: EXPECT_EQ(node->getPosition(), Vec2(float(round), 1)); break;
                case 1: EXPECT_FLOAT_EQ(node->getRotation(), 90); EXPECT_FLOAT_EQ(node->getScale(), 2); break;
                case 2: EXPECT_EQ(node->getPosition(), Vec2(5, 6)); break;
                case 3: EXPECT_FLOAT_EQ(node->getPositionY(), float(round + 299)); break;
            }
        }
        EXPECT_EQ(runningActions(), 0u);
        scene_->removeAllChildren();
        ReleasePool::shared().drain();
    }
}

}  // namespace
}  // namespace stage
