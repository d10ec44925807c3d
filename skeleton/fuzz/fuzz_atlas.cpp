// Fuzz target: the text atlas. Parsed atlases have their pages settled and regions sampled.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skeleton/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    auto atlas = skel::Atlas::parse(text, nullptr);
    if (!atlas) return 0;
    for (size_t i = 0; i < atlas->pages().size(); ++i) {
        if (!atlas->settlePageSize(int(i), 64, 64, nullptr)) return 0;
    }
    for (const skel::AtlasRegion& region : atlas->regions()) {
        float u, v;
        region.packedPointToUV(0.5f, 0.5f, u, v);
        if (atlas->findRegion(region.name, region.index) == nullptr) __builtin_trap();
    }
    return 0;
}
