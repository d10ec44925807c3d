#include "Classes/ui/LayerLine.h"

#include <algorithm>

#include "engine/runtime/stage.h"
#include "engine/scene/line.h"

LayerLine* LayerLine::create() { return stage::makeAutoreleased<LayerLine>(); }

bool LayerLine::init() {
    if (!Layer::init()) return false;
    start = {0, 0};
    end = {0, 0};
    lineWidth = 1.0f;
    line_ = stage::Line::create(start, end, lineWidth);
    shownStart_ = start;
    shownEnd_ = end;
    shownWidth_ = -1;  // the first frame converts the width for the window
    addChild(line_);
    return true;
}

float LayerLine::designWidthFor(float pixels) {
    stage::Size frame = stage::Stage::get().getFrameSize();
    stage::Size design = stage::Stage::get().getDesignResolution();
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) return pixels;
    // Exact fit stretches x and y apart, so no one width is right across the line in every direction:
    // the smaller scale keeps the line at least `pixels` wide whichever way it runs.
    float scale = std::min(frame.width / design.width, frame.height / design.height);
    return pixels / scale;
}

void LayerLine::draw(stage::Renderer& renderer, const stage::AffineTransform& nodeToWorld) {
    // The members may have changed since the last frame; the line is drawn after this, as a child.
    if (start != shownStart_ || end != shownEnd_) {
        line_->setSegment(start, end);
        shownStart_ = start;
        shownEnd_ = end;
    }
    if (lineWidth != shownWidth_ || frameSize_ != stage::Stage::get().getFrameSize()) {
        frameSize_ = stage::Stage::get().getFrameSize();
        line_->setWidth(designWidthFor(lineWidth));
        shownWidth_ = lineWidth;
    }
    Layer::draw(renderer, nodeToWorld);
}
