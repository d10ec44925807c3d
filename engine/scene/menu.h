// Menu: a node holding menu items and handling touches for them one by one: a press selects the item
// under the finger (the menu then takes the touch), moving shows which item is under it, lifting it
// activates the item still under it. A disabled menu, or disabled or hidden items, take no touches.
// By default the menu fills the design area with its origin at the centre of the screen.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/menu_item.h"

namespace stage {

class Menu : public Node {
public:
    // ---- making (autoreleased)
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // ---- items (added as children; non-item children are drawn but take no touches)
    void addItem(MenuItem* item, int z = 0, int tag = kNoTag) { addChild(item, z, tag); }
    // Items top to bottom (or left to right) around the menu's origin, `padding` apart.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    // ---- state
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item being pressed, or null.
    MenuItem* getSelectedItem() const { return selectedItem_; }

    // ---- touches (world design units); the menu registers for them while running
    // True when the press landed on an enabled, visible item (the menu then takes the touch).
    bool onTouchBegan(Vec2 worldPoint);
    void onTouchMoved(Vec2 worldPoint);
    void onTouchEnded(Vec2 worldPoint);
    void onTouchCancelled();
    // The topmost enabled, visible item under `worldPoint`, or null.
    MenuItem* itemAt(Vec2 worldPoint) const;

    void onEnter() override;
    void onExit() override;

private:
    // True if this menu and all its ancestors are visible.
    bool isShown() const;

    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
};

}  // namespace stage
