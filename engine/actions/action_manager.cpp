// ActionManager: one element per target holding its actions in start order. Removing an action only
// nulls its slot (the action being stepped is held by the loop); once no pass is running, the
// elements that lost actions are compacted, and those left empty are retired: forgotten by target at
// once, dropped from the start-order list when retired ones make up half of it. So stopping one
// node's actions costs in proportion to that node's actions, and tearing down a big scene stays linear.
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/actions/action_pool.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace stage {

struct ActionManager::Element {
    static void* operator new(size_t size) { return detail::allocateAction(size); }
    static void operator delete(void* memory, size_t size) noexcept { detail::freeAction(memory, size); }

    Node* target = nullptr;
    // In the action pool, so a target's bookkeeping lies beside the actions it was started with.
    detail::PoolVector<Action*> actions;  // retained; null = removed, until settled
    size_t live = 0;               // non-null entries
    bool paused = false;
    bool unsettled = false;        // listed in unsettled_
    bool retired = false;          // out of byTarget_, waiting for dropRetired
};

// Marks a pass over the elements; when the outermost one ends, removals made during it settle.
// Releasing an action may run any code (its destructor can destroy nodes that stop their own
// actions), so nothing is compacted or deleted while a pass still holds elements or indices.
class ActionManager::Busy {
public:
    explicit Busy(ActionManager& manager) : manager_(manager) { ++manager_.busy_; }
    ~Busy() {
        if (--manager_.busy_ == 0) manager_.settle();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ActionManager& manager_;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Empty the lists before releasing: an action's destructor may call back into the manager.
    std::vector<Action*> held;
    for (Element* element : elements_) {
        for (Action* action : element->actions)
            if (action) held.push_back(action);
        delete element;
    }
    elements_.clear();
    unsettled_.clear();
    byTarget_.clear();
    for (Action* action : held) action->release();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        // One action object runs on one node at a time; a second run would steal it midway.
        logLine("ActionManager: action already running; run a clone() instead");
        return;
    }
    Element* element = find(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        byTarget_.emplace(target, element);
        elements_.push_back(element);
    } else if (element->live == 0) {
        element->paused = paused;  // an emptied element may be a dead object's at the same address
    }
    action->retain();
    element->actions.push_back(action);
    ++element->live;
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    element.actions[index] = nullptr;
    --element.live;
    if (!element.unsettled) {
        element.unsettled = true;
        unsettled_.push_back(&element);
    }
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    Busy busy(*this);
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeAt(*element, size_t(it - element->actions.begin()));
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    Busy busy(*this);
    for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    Busy busy(*this);
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            break;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    Busy busy(*this);
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i] && element->actions[i]->getTag() == tag) removeAt(*element, i);
}

void ActionManager::removeAllActions() {
    Busy busy(*this);
    for (size_t e = 0; e < elements_.size(); ++e)
        for (size_t i = 0; i < elements_[e]->actions.size(); ++i) removeAt(*elements_[e], i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const Element* element : elements_) count += element->live;
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    Busy busy(*this);
    // Targets and actions started during this pass wait for the next frame.
    const size_t elementCount = elements_.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element& element = *elements_[e];
        if (element.paused || element.live == 0) continue;
        // Hold the target: a callback may remove it from its parent, dropping the last reference.
        // Its destructor then only empties the slots, and the element stays until the pass ends.
        Node* target = element.target;
        target->retain();
        const size_t actionCount = element.actions.size();
        for (size_t i = 0; i < actionCount && !element.paused; ++i) {
            Action* action = element.actions[i];
            if (!action) continue;
            action->retain();
            action->step(dt);
            if (element.actions[i] == action && action->isDone()) removeAt(element, i);
            action->release();
        }
        target->release();
    }
}

void ActionManager::settle() {
    // Settling runs no action code, so the list cannot change under this loop.
    for (Element* element : unsettled_) settle(*element);
    unsettled_.clear();
    if (retired_ > 0 && retired_ * 2 >= elements_.size()) dropRetired();
}

void ActionManager::settle(Element& element) {
    element.unsettled = false;
    if (element.live != element.actions.size()) std::erase(element.actions, nullptr);
    if (element.live != 0 || element.retired) return;
    byTarget_.erase(element.target);
    element.retired = true;
    ++retired_;
}

void ActionManager::dropRetired() {
    std::erase_if(elements_, [](Element* element) {
        if (!element->retired) return false;
        delete element;
        return true;
    });
    retired_ = 0;
}

}  // namespace stage
