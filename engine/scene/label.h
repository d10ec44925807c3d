// Label: a line or paragraph of UTF-8 text (Korean too) from a TTF font, with text colour, outline,
// shadow, fixed dimensions with horizontal and vertical alignment, wrapping at spaces (and inside words
// that do not fit), and a line height. Lines are laid out here (the font library has no line-height
// setting); the text is rasterised into one texture when first drawn after a change. A missing font
// gives an empty label (no picture, zero size) and a log line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace stage {

class FontFace;

enum class TextHAlignment : uint8_t { Left, Center, Right };
enum class TextVAlignment : uint8_t { Top, Center, Bottom };

// Font file, pixel size and outline width of a label made from a font description.
struct FontSpec {
    std::string file;
    float size = 12;
    int outlineSize = 0;
};

class Label : public Node {
public:
    // One laid-out line: its text and where it sits in the label (content space, origin bottom left:
    // `x` of its left edge, `top` of its line box).
    struct Line {
        std::string text;
        float x = 0, top = 0, width = 0;
    };

    // ---- making (autoreleased; never null: a missing font gives an empty label)
    // `dimensions` zero on an axis means "fit the text" on that axis; a width wraps the text.
    static Label* create(const std::string& text, const std::string& fontFile, float size,
                         Size dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                         TextVAlignment vAlign = TextVAlignment::Top);
    // From a font description; `maxLineWidth` > 0 wraps at that width.
    static Label* create(const FontSpec& font, const std::string& text,
                         TextHAlignment hAlign = TextHAlignment::Left, float maxLineWidth = 0);
    using Node::init;
    bool init(const FontSpec& font, const std::string& text, Size dimensions, TextHAlignment hAlign,
              TextVAlignment vAlign);

    // ---- text
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::string getDisplayedText() const override { return text_; }
    void setFont(const FontSpec& font);
    const FontSpec& getFont() const { return font_; }
    void setFontSize(float size);

    // ---- look
    // Colour of the glyphs (node colour and opacity still multiply over it).
    void setTextColor(Color4B colour);
    Color4B getTextColor() const { return textColour_; }
    // Outline of `width` pixels around the glyphs; width <= 0 removes it.
    void enableOutline(Color4B colour, int width);
    void disableOutline() { enableOutline({}, 0); }
    // A copy of the text in `colour` behind it, moved by `offset` (y up), blurred by `blurRadius` pixels.
    void enableShadow(Color4B colour = {0, 0, 0, 255}, Size offset = {2, -2}, int blurRadius = 0);
    void disableShadow();
    bool hasShadow() const { return shadow_; }
    int getOutlineSize() const { return outlineWidth_; }

    // ---- layout
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    // Wraps at `width` (0: no limit) with the height fitting the text.
    void setMaxLineWidth(float width);
    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Distance between the tops of consecutive lines (0: the font's own line skip).
    void setLineHeight(float height);
    float getLineHeight() const;
    const std::vector<Line>& getLines() const { return lines_; }
    int getStringNumLines() const { return int(lines_.size()); }
    // True if the font opened (false: the label shows nothing).
    bool hasFont() const { return face_ != nullptr; }

    // ---- drawing
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // The rasterised text (content size), made now if out of date; null for an empty label.
    Texture* getTextTexture();

protected:
    void onDisplayedColorChanged() override;

private:
    void openFont();
    void relayout();
    void rasterise();

    std::string text_;
    FontSpec font_;
    std::shared_ptr<FontFace> face_, outlineFace_;
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    float lineHeight_ = 0;
    Color4B textColour_{255, 255, 255, 255};
    Color4B outlineColour_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    bool shadow_ = false;
    Color4B shadowColour_{0, 0, 0, 255};
    Size shadowOffset_;
    int shadowBlur_ = 0;

    std::vector<Line> lines_;
    // Margin of the texture around the content box, in pixels (left, bottom, right, top): the shadow,
    // and the outline where it reaches past a fixed box (outlinePad*).
    float padLeft_ = 0, padBottom_ = 0, padRight_ = 0, padTop_ = 0;
    float outlinePadX_ = 0, outlinePadY_ = 0;
    RefPtr<Texture> texture_;
    bool textureDirty_ = true;
    Color4B vertexColour_;
};

}  // namespace stage
