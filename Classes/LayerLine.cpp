#include "Classes/LayerLine.h"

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
    shownWidth_ = lineWidth;
    addChild(line_);
    return true;
}

void LayerLine::draw(stage::Renderer& renderer, const stage::AffineTransform& nodeToWorld) {
    // The members may have changed since the last frame; the line is drawn after this, as a child.
    if (start != shownStart_ || end != shownEnd_) {
        line_->setSegment(start, end);
        shownStart_ = start;
        shownEnd_ = end;
    }
    if (lineWidth != shownWidth_) {
        line_->setWidth(lineWidth);
        shownWidth_ = lineWidth;
    }
    Layer::draw(renderer, nodeToWorld);
}
