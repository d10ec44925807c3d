// Atlas: the line-based text atlas that goes with a skeleton: pages (image files) holding named,
// possibly rotated and whitespace-stripped regions. Reads both the old (`xy/size/orig/offset`) and
// the new (`bounds/offsets`, `pma`) syntax. Parsing needs no engine; page textures are attached
// afterwards by whoever loads the images (see atlas_loader.h), which also settles page sizes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace skel {

enum class TextureFilter { Nearest, Linear, MipMap };

struct AtlasPage {
    std::string name;              // image file, relative to the atlas file's folder
    int width = 0, height = 0;     // declared size; 0 until known (then the image's size)
    std::string format = "RGBA8888";
    TextureFilter minFilter = TextureFilter::Nearest, magFilter = TextureFilter::Nearest;
    bool repeatX = false, repeatY = false;
    bool premultiplied = false;    // `pma: true` (new form only)
    bool pmaDeclared = false;      // the page carried a `pma` key
    stage::RefPtr<stage::Texture> texture;
};

struct AtlasRegion {
    std::string name;
    int page = 0;                   // index into Atlas::pages()
    int x = 0, y = 0;               // top-left in the page, pixels, y down
    int width = 0, height = 0;      // packed size, upright orientation
    bool rotated = false;           // stored 90 degrees counter-clockwise
    int offsetX = 0, offsetY = 0;   // stripped from the left / bottom of the original
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
    float u = 0, v = 0, u2 = 0, v2 = 0;  // footprint in the page, 0..1, v down

    // Page texture coordinate of the upright point (s right, t down, 0..1 over the packed image).
    // Values outside 0..1 reach into the stripped margins.
    void packedPointToUV(float s, float t, float& outU, float& outV) const;
};

class Atlas {
public:
    // Parses atlas text; on malformed input returns null and sets `error` to a one-line reason.
    static std::unique_ptr<Atlas> parse(std::string_view text, std::string* error);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    std::vector<AtlasPage>& pages() { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }

    // First region with this exact name (index -1), or the one with (name, index); null if none.
    const AtlasRegion* findRegion(std::string_view name, int index = -1) const;

    // Sets a page's size when the atlas left it out (the loaded image's size), then recomputes the
    // UVs of its regions. False, with `error`, when a region lies outside the page.
    bool settlePageSize(int page, int imageWidth, int imageHeight, std::string* error);

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace skel
