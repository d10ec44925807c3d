/*
 * Turns touches into presses on child items, one finger at a time. While the menu is on stage, a
 * swallowing listener passes touches to the four handlers. A press that hits an item starts
 * tracking, moves carry the selected look from item to item, and the end activates the item if the
 * finger is still over it. Tracking can go on with no item selected, once the finger has slid off
 * them. Disabling the menu or leaving the stage cancels the press without activating anything.
 */
#include "engine/scene/menu.h"

#include <algorithm>

#include "engine/runtime/stage.h"
#include "engine/runtime/touch_listener.h"

namespace stage {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithItems(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    Size design = Stage::get().getDesignResolution();
    // With the anchor ignored for placing, the position sets where the menu's own (0, 0) goes, so
    // children laid out around zero are centred on the screen.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(design);
    setPosition(design.width / 2, design.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        // z rises in list order, so later items draw on top and win where items overlap; a null
        // entry uses up no z.
        if (item) addChild(item, z++);
    }
    return true;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the extra one the loop adds. Two children 40 high, 5
    // apart, give 85: y starts at 42.5 and they land at 22.5 and -22.5.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // enabled_ is already false here, so no new press can begin while the old one is dropped.
    if (!enabled) onTouchCancelled();
}

bool Menu::isShown() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Topmost first: the last drawn child wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space makes the touch area follow its rotation and scale.
        Vec2 local = item->convertToNodeSpace(worldPoint);
        Size size = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Vec2 worldPoint) {
    // A second finger is refused until the first one ends or is cancelled.
    if (tracking_ || !enabled_ || !isShown()) return false;
    MenuItem* item = itemAt(worldPoint);
    if (!item) return false;
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Vec2 worldPoint) {
    if (!tracking_) return;
    MenuItem* item = itemAt(worldPoint);
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Vec2 worldPoint) {
    if (!tracking_) return;
    // The press is cleared before the callback runs, so a callback that disables or removes the
    // menu finds nothing left to cancel.
    tracking_ = false;
    RefPtr<Menu> keep(this);
    MenuItem* item = itemAt(worldPoint);
    MenuItem* pressed = selectedItem_;
    selectedItem_ = nullptr;
    if (pressed) {
        pressed->unselected();
        if (item == pressed) pressed->activate();
    }
}

void Menu::onTouchCancelled() {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch->getLocation()); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch->getLocation()); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch->getLocation()); };
    listener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Stage::get().eventDispatcher().addListener(listener, this);
}

void Menu::onExit() {
    // onEnter adds a new listener each time, so the old one, whose lambdas hold `this`, has to go
    // here.
    Stage::get().eventDispatcher().removeListenersForNode(this);
    onTouchCancelled();
    Node::onExit();
}

}  // namespace stage
