// What the status, option and promotion popups share: a dim layer (tag 0) carrying the block menu
// that takes every touch missing the popup's buttons, a panel picture (tag 1) at the centre of the
// screen on that layer, a button menu on the panel, labels in the app's font, the button sound and
// closing from inside a button's own handler. Each popup builds its own panel with these.
#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/layer.h"

namespace stage {
class ColorLayer;
class Label;
class Menu;
class Ref;
}
class ScaleMenuItem;

class PopupLayer : public stage::Layer {
public:
    static constexpr int kTagDimLayer = 0;
    static constexpr int kTagPanel = 1;
    static constexpr const char* kFont = "common/font/marlu.ttf";
    static constexpr const char* kButtonSound = "sound/ui_base_2.mp3";

    // A centred label in the app's font.
    static stage::Label* makeLabel(const std::string& text, float size, stage::Color4B colour);

    // ---- parts, null until built
    stage::ColorLayer* dimLayer = nullptr;
    stage::Node* panel = nullptr;
    stage::Menu* buttonMenu = nullptr;

protected:
    // The dim layer (black, alpha 100, over the visible area) with its eight blocking menus.
    void makeBlockMenu();
    // The panel: a sprite of `picture` centred on the visible area, tag 1, on the dim layer at z 1.
    // When the picture cannot be loaded an empty panel of `fallbackSize` stands in, so the popup's
    // buttons still work.
    stage::Node* makePanel(const std::string& picture, stage::Size fallbackSize);
    // The button menu: at (0, 0) with the panel's size, a child of the panel at `z`.
    void makeButtonMenu(int z);
    // A button from `picture` in the button menu, centred at `position` on the panel.
    ScaleMenuItem* addButton(const std::string& picture, int tag, stage::Vec2 position);
    // The event and promotion popups' panel: the downloaded `picture` (or an empty stand-in of
    // `fallbackSize`) popping in from 0.3 to full size, the close button (tag 100) at its top right
    // and the wide button (tag 10) under its lower edge, labelled `buttonText`. Returns that label.
    stage::Label* makePicturePanel(const std::string& picture, stage::Size fallbackSize, const std::string& buttonText);
    static constexpr int kTagPictureClose = 100;
    static constexpr int kTagPictureButton = 10;

    // Shrinks `label` to `maxWidth` when it is wider.
    static void fitWidth(stage::Label* label, float maxWidth);

    // What every button press does: the button sound while sound is on, then onButton(tag).
    void pressButton(stage::Ref* sender);
    static void playButtonSound();
    // Removes the popup with clean-up; safe from inside one of its own buttons' handlers.
    void closePopup();

    // The handler of every button; the sender's tag says which.
    virtual void onButton(int tag) = 0;
};
