// Sprite: a node drawing one picture: a whole texture, a rectangle of one, or a sheet frame (rotated
// and trimmed frames drawn upright; content size = the untrimmed size). Flips, tint and opacity
// (vertex colours), blend mode, and repeat-wrapped rectangles for endless scrolling backgrounds
// (the rectangle may run past the texture's edges; it is split at each seam since the backend
// cannot wrap). Made with a missing file or frame name, create returns null after a log line.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace stage {

class Sprite : public Node {
public:
    // ---- making (autoreleased; null on a missing file or frame)
    // A sprite with no picture (draws nothing; content size zero until given one).
    static Sprite* create();
    // The whole picture of `filename` (through the texture store).
    static Sprite* create(const std::string& filename);
    // The rectangle `rect` (texture pixels, top-left origin) of picture `filename`.
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithFrame(SpriteFrame* frame);
    // The frame called `name` in the sheet store.
    static Sprite* createWithFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    bool initWithFrame(SpriteFrame* frame);
    bool initWithFrameName(const std::string& name);

    // ---- picture
    // Shows `frame` (null shows nothing); content size becomes the frame's untrimmed size.
    void setSpriteFrame(SpriteFrame* frame);
    // Shows the frame called `name`; an unknown name leaves the sprite as it was (log line).
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // True if the sprite shows `frame` (same texture, rectangle and rotation).
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // Shows the whole of `texture`.
    void setTexture(Texture* texture);
    // Shows the whole picture of `filename`; a missing file leaves the sprite as it was.
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    // Shows the rectangle `rect` (texture pixels, top-left origin) of the current texture; content size
    // becomes the rectangle's size. With repeat on, the rectangle may reach past the texture's edges.
    void setTextureRect(const Rect& rect, bool rotated = false);
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }

    // ---- repeat wrap (scrolling backgrounds)
    // With repeat on, texture rectangles wrap around the texture's edges instead of clamping.
    void setTextureRepeat(bool repeat);
    bool isTextureRepeat() const { return repeat_; }

    // ---- look
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // ---- drawing
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Quads drawn for the current picture (content space); more than one when a repeat rectangle
    // crosses a seam.
    const std::vector<SpriteFrame::Quad>& quads() const { return quads_; }

protected:
    void onDisplayedColorChanged() override;

private:
    void rebuildQuads();
    void addRepeatQuads();
    void updateVertexColour();

    RefPtr<SpriteFrame> frame_;
    std::vector<SpriteFrame::Quad> quads_;
    bool flipX_ = false, flipY_ = false, repeat_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    Color4B vertexColour_;
};

}  // namespace stage
