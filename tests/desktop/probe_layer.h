// A probe screen for the desktop programs' tests: a button-like node with tag 7, a hidden node with
// tag 8, a text, and a touch listener recording every touch it gets, in design units.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/event_dispatcher.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch.h"
#include "engine/runtime/touch_listener.h"
#include "engine/scene/layer.h"

namespace testing_support {

// A node that shows a text, as a label would.
class TextNode : public stage::Node {
public:
    TextNode() = default;
    std::string text;
    std::string getDisplayedText() const override { return text; }
};

// The probe screen: a button-like node with tag 7 in the middle, a hidden one with tag 8, a text, and a
// touch listener that records where it was touched.
class ProbeLayer : public stage::Layer {
public:
    std::vector<stage::Vec2> touches;
    // Every touch event in order: 'b'egan, 'm'oved, 'e'nded, with the frame it arrived on.
    std::string phases;
    std::vector<uint64_t> phaseFrames;
    stage::Vec2 lastMoved, endedAt;

    bool init() override {
        if (!stage::Layer::init()) return false;
        auto* button = stage::Node::create();
        button->setTag(7);
        button->setContentSize({100, 50});
        button->setPosition({400, 300});
        addChild(button);
        auto* hidden = stage::Node::create();
        hidden->setTag(8);
        hidden->setVisible(false);
        addChild(hidden);
        auto* label = stage::makeAutoreleased<TextNode>();
        label->text = "Start";
        label->setContentSize({80, 20});
        label->setPosition({100, 100});
        addChild(label);
        auto* listener = stage::TouchListener::create();
        listener->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
            touches.push_back(touch->getLocation());
            note('b');
            return true;
        };
        listener->onTouchMoved = [this](stage::Touch* touch, stage::Event*) {
            lastMoved = touch->getLocation();
            note('m');
        };
        listener->onTouchEnded = [this](stage::Touch* touch, stage::Event*) {
            endedAt = touch->getLocation();
            note('e');
        };
        stage::Stage::get().eventDispatcher().addListener(listener, this);
        return true;
    }

private:
    void note(char phase) {
        phases += phase;
        phaseFrames.push_back(stage::Stage::get().getFrameCount());
    }
};

}  // namespace testing_support
