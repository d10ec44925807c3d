// A layer filled with one colour (dim backgrounds behind popups, fades). Its colour and opacity are
// the fill's own and do not cascade to its children (turn cascading on to fade them along); its size
// defaults to the visible area.
#pragma once

#include "engine/scene/layer.h"

namespace stage {

class ColorLayer : public Layer {
public:
    // Filled with `colour` (its alpha becomes the node's opacity) over the visible area.
    static ColorLayer* create(Color4B colour);
    // Filled with `colour` over `width` x `height`.
    static ColorLayer* create(Color4B colour, float width, float height);
    bool init() override;
    bool initWithColor(Color4B colour, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Blend used to draw the fill (alpha by default).
    void setBlendAdditive(bool additive) { additive_ = additive; }

private:
    bool additive_ = false;
};

}  // namespace stage
