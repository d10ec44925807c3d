// ActionManager: one element per target holding its actions in start order. While stepping,
// removals only null the slot (the action being stepped is held by the loop) and elements of
// targets left without actions are dropped at the end of the update.
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace stage {

struct ActionManager::Element {
    const Node* target = nullptr;
    std::vector<Action*> actions;  // retained; null = removed while stepping
    bool paused = false;
    size_t live = 0;               // non-null entries
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (Element* element : elements_) {
        for (Action* action : element->actions)
            if (action) action->release();
        delete element;
    }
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
    needsSweep_ = true;
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeAt(*element, size_t(it - element->actions.begin()));
    sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
    sweep();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i] && element->actions[i]->getTag() == tag) removeAt(*element, i);
    sweep();
}

void ActionManager::removeAllActions() {
    for (size_t e = 0; e < elements_.size(); ++e)
        for (size_t i = 0; i < elements_[e]->actions.size(); ++i) removeAt(*elements_[e], i);
    sweep();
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
    updating_ = true;
    size_t elementCount = elements_.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = elements_[e];
        if (element->paused || element->live == 0) continue;
        // Hold the target: a callback may remove it from its parent, dropping the last reference.
        Node* target = const_cast<Node*>(element->target);
        target->retain();
        // Actions started during this pass wait for the next frame.
        size_t actionCount = element->actions.size();
        for (size_t i = 0; i < actionCount && !element->paused; ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            action->retain();
            action->step(dt);
            if (element->actions[i] == action && action->isDone()) removeAt(*element, i);
            action->release();
        }
        // If this was the last reference, the node's destructor only marks its actions removed
        // (we are updating), so the element list stays as it is until the sweep.
        target->release();
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (!needsSweep_ || updating_) return;
    needsSweep_ = false;
    for (Element* element : elements_)
        if (element->live != element->actions.size())
            std::erase(element->actions, nullptr);
    std::erase_if(elements_, [this](Element* element) {
        if (element->live != 0) return false;
        byTarget_.erase(element->target);
        delete element;
        return true;
    });
}

}  // namespace stage
