// Runs every node's actions once a frame, in the order they were started. Finished actions are
// stopped and released. Stopping actions (even the one being stepped) or removing a node from inside
// an action's callback is safe. The stage owns one; nodes reach it through Node::runAction & co.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` (retained) on `target`; a paused target keeps it waiting until resumed.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    // Stops the first action with `tag` on `target`.
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    // Stops every action of every target.
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Actions running on all targets.
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by `dt`.
    void update(float dt);

private:
    struct Element;
    class Busy;
    Element* find(const Node* target) const;
    void removeAt(Element& element, size_t index);
    void settle();
    void settle(Element& element);
    void dropRetired();

    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<Element*> elements_;   // start order; retired ones wait here for dropRetired
    std::vector<Element*> unsettled_;  // elements with removed slots, settled when no pass is running
    size_t retired_ = 0;
    int busy_ = 0;                     // passes running (update, removal loops), nested ones included
};

}  // namespace stage
