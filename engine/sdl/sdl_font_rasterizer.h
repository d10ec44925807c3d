// Font faces over SDL_ttf: UTF-8 text measured and rasterised line by line (blended, anti-aliased),
// with SDL_ttf's own outline for outlined faces.
#pragma once

#include "engine/assets/font_store.h"

namespace stage {

class SdlFontRasterizer : public FontRasterizer {
public:
    SdlFontRasterizer();
    ~SdlFontRasterizer() override;
    std::unique_ptr<FontFace> open(const std::string& fullPath, int pixelSize, int outlinePixels) override;

private:
    bool ready_ = false;
};

}  // namespace stage
