// NineSlice: a picture stretched to any size without stretching its border. The cap insets mark the
// picture's centre rectangle; the four corners keep their size, the edges stretch along one axis and
// the centre along both. Smaller than its two caps, the caps shrink in proportion and the centre
// vanishes. The picture is a whole file or a sheet frame (rotated and trimmed frames too).
#pragma once

#include <array>
#include <string>

#include "engine/assets/sprite_frame.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace stage {

class NineSlice : public Node {
public:
    // ---- making (autoreleased; null with a log line on a missing file or frame)
    // `capInsets` is the centre rectangle in picture units from the picture's top-left corner;
    // an empty one takes the middle third each way. The size starts as the picture's own.
    static NineSlice* create(const std::string& filename, const Rect& capInsets = {});
    static NineSlice* createWithFrame(SpriteFrame* frame, const Rect& capInsets = {});
    static NineSlice* createWithFrameName(const std::string& name, const Rect& capInsets = {});
    bool init() override;
    bool init(SpriteFrame* frame, const Rect& capInsets);

    // ---- picture
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Size of the picture itself (untrimmed).
    Size getOriginalSize() const;
    void setCapInsets(const Rect& capInsets);
    // The centre rectangle in use (top-left origin), after defaulting and keeping it inside the picture.
    const Rect& getCapInsets() const { return insets_; }

    // ---- size (the content size; the picture is laid out to fill it)
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(Size size) override;

    // ---- drawing
    // The pieces drawn, in node space: up to nine (empty pieces are left out).
    const std::vector<SpriteFrame::Quad>& pieces() const;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void rebuildPieces() const;

    RefPtr<SpriteFrame> frame_;
    Rect insets_;
    mutable bool piecesDirty_ = true;
    mutable std::vector<SpriteFrame::Quad> pieces_;
};

}  // namespace stage
