// The app's modal alert dialog: a dimmed screen that takes every touch, a panel with a message and
// one or two buttons, and an optional pop-in. The pressed button (0 = first, 1 = second) is reported
// once, to the callback or else to the delegate, and the dialog removes itself. `create` hands it
// back autoreleased; the caller adds it to its layer.
#pragma once

#include <functional>
#include <string>

#include "Classes/popups/ToastBoxDelegate.h"
#include "engine/scene/layer.h"

namespace stage {
class ImageMenuItem;
class Node;
class Ref;
}

class ToastBox : public stage::Layer {
public:
    using ButtonCallback = std::function<void(ToastBox* toast, int index)>;

    // Reports to `delegate`, set by the caller afterwards. `button2` empty: one button.
    static ToastBox* create(const std::string& message, const std::string& button1, const std::string& button2,
                            bool animate);
    // Reports to `onButton`.
    static ToastBox* create(ButtonCallback onButton, const std::string& message, const std::string& button1,
                            const std::string& button2, bool animate);
    using stage::Layer::init;
    bool init(ButtonCallback onButton, const std::string& message, const std::string& button1,
              const std::string& button2, bool animate);
    ~ToastBox() override;

    // The handler of both buttons.
    void menuButtonCallback(stage::Ref* sender);

    // The panel the message and buttons sit on.
    stage::Node* getPanel() const { return panel_; }

    // The dialog now on screen (the last one built that has not answered nor gone), or null: the
    // game's back key answers it.
    static ToastBox* current();
    // Forgets the current dialog (`toast` only when it is the current one, null: whichever).
    static void forgetCurrent(const stage::Node* toast = nullptr);

    ButtonCallback onButton;
    ToastBoxDelegate* delegate = nullptr;
    bool animate = false;

    // ---- look
    static constexpr const char* kFont = "common/font/marlu.ttf";
    static constexpr const char* kPanelPicture = "image/toast/background.png";
    static constexpr const char* kButtonPicture = "image/toast/button.png";
    static constexpr const char* kButtonSound = "sound/ui_base_2.mp3";
    static constexpr float kWrapWidth = 600;

private:
    void setContents(const std::string& message, const std::string& button1, const std::string& button2);
    stage::ImageMenuItem* makeButton(const std::string& text, int tag, bool pressedGrowsFromCentre);

    stage::Node* panel_ = nullptr;
    bool reported_ = false;
};
