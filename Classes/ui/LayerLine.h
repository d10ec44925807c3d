// LayerLine: a plain layer that draws one straight line from `start` to `end` in the layer's own
// coordinates and colour (white unless tinted), `lineWidth` pixels of the window wide whatever the
// window's size. The owner sets the three members directly whenever it likes; the next frame draws
// the line as they stand. Used by the fish game.
#pragma once

#include "engine/scene/layer.h"

namespace stage {
class Line;
}

class LayerLine : public stage::Layer {
public:
    // An autoreleased line layer, or null when it cannot be built.
    static LayerLine* create();
    bool init() override;

    void draw(stage::Renderer& renderer, const stage::AffineTransform& nodeToWorld) override;

    stage::Vec2 start;
    stage::Vec2 end;
    // Width in pixels of the window (a line width, like the phone's, does not grow with the window).
    float lineWidth = 1.0f;

    // The width in design units that draws `pixels` pixels wide in the current window.
    static float designWidthFor(float pixels);

private:
    stage::Line* line_ = nullptr;
    // What the line shows now, to rebuild it only when a member changed.
    stage::Vec2 shownStart_, shownEnd_;
    float shownWidth_ = -1.0f;
    stage::Size frameSize_;  // the window size the width was converted for
};
