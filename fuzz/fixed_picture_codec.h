// A picture codec for the fuzz targets that read sheets: every file decodes to the same square
// picture, so the fuzzer spends its time on the sheet, not on pictures.
#pragma once

#include "engine/assets/image.h"

namespace fuzz {

class FixedPictureCodec : public stage::ImageCodec {
public:
    static constexpr int kSide = 64;
    bool decode(const std::vector<uint8_t>&, stage::Image& out, std::string&) override {
        out = stage::Image::filled(kSide, kSide, {255, 255, 255, 255});
        return true;
    }
    bool savePng(const stage::Image&, const std::string&) override { return false; }
};

}  // namespace fuzz
