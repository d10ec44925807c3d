// ColorLayer: one untextured quad in the layer's displayed colour and opacity.
#include "engine/scene/color_layer.h"

#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"

namespace stage {

ColorLayer* ColorLayer::create(Color4B colour) {
    Size visible = Stage::get().getVisibleSize();
    return create(colour, visible.width, visible.height);
}

ColorLayer* ColorLayer::create(Color4B colour, float width, float height) {
    ColorLayer* layer = new ColorLayer();
    // The layer is deleted by hand on failure because it has not been handed to autorelease yet.
    if (!layer->initWithColor(colour, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A layer made this way starts with alpha 0, so draw returns early until its opacity is raised.
bool ColorLayer::init() {
    Size visible = Stage::get().getVisibleSize();
    return initWithColor({0, 0, 0, 0}, visible.width, visible.height);
}

bool ColorLayer::initWithColor(Color4B colour, float width, float height) {
    if (!Layer::init()) return false;
    // The fill colour is the layer's own, not a tint: pictures put on a dim or black layer keep theirs.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
    setContentSize({width, height});
    setColor({colour.r, colour.g, colour.b});
    setOpacity(colour.a);
    return true;
}

// These need no redraw flag: draw reads the content size afresh on each call.
void ColorLayer::changeWidth(float width) { setContentSize({width, getContentSize().height}); }
void ColorLayer::changeHeight(float height) { setContentSize({getContentSize().width, height}); }
void ColorLayer::changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    Size size = getContentSize();
    Color3B c = getDisplayedColor();
    Color4B colour{c.r, c.g, c.b, alpha};
    Vertex corners[4];
    // Corners run bottom left, bottom right, top left, top right. A 200 x 100 layer gives (0,0),
    // (200,0), (0,100), (200,100) before nodeToWorld places them, so rotation and scale are
    // already in the positions handed over.
    const Vec2 local[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = nodeToWorld.apply(local[i]);
        corners[i].color = colour;
    }
    // The texture is null, so the corners carry position and colour and their texture coordinates
    // are not set.
    renderer.drawQuad(nullptr, additive_ ? BlendMode::Additive : BlendMode::Alpha, corners);
}

}  // namespace stage
