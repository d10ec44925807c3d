// Picture decoding (PNG, JPEG) and PNG writing with SDL_image.
#pragma once

#include "engine/assets/image.h"

namespace stage {

class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    ~SdlImageCodec() override;
    bool decode(const std::vector<uint8_t>& bytes, Image& out, std::string& error) override;
    bool savePng(const Image& image, const std::string& path) override;
};

}  // namespace stage
