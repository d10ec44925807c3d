// The pictures around every game's run, drawn at the full design size: the opening (the start
// button itself, with a title banner) and the ending (no title, for the caption says it; stars in
// the sky). Both hold the child figure with a hole where the game lays the child's face, the game's
// own thing beside it, and a calm ribbon where the app prints its caption, kept clear of the
// figure and of the tap cue the frame pulses over the opening's lower right corner; the ending also
// keeps a shelf along its bottom edge for the row of cards won.
#include <algorithm>
#include <cmath>

#include "tools/content/drawing_kit.h"
#include "tools/content/painter.h"
#include "tools/contentgen/game_photos.h"

namespace contentgen {
namespace {

using content::Canvas;
using content::Rgba;
using namespace content::detail;

float numberOf(const content::Json& fields, const char* key, float fallback) {
    auto it = fields.FindMember(key);
    return it != fields.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

std::string textOf(const content::Json& fields, const char* key) {
    auto it = fields.FindMember(key);
    return it != fields.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

// The child figure standing under the face hole (x, y from the top left, diameter d).
void childWithFaceHole(Canvas& c, const std::string& theme, float x, float y, float d) {
    float size = d * 2.6f;
    Canvas body = content::paint({"character", theme, "", "kid", "", "", "happy", "2"}, int(size * 0.8f), int(size));
    c.blit(body, x - body.width() / 2.f, y - size * 0.26f, 1);
    float o = outlineFor(float(c.height()));
    c.fillOutlined(content::circle(x, y, d / 2), {255, 236, 214, 255}, content::kInk, o);
    c.fill(content::circle(x, y, d / 2 - o * 2), content::withAlpha(kWhite, 90));
}

// A dark ribbon across the picture, centred `fromBottom` pixels above its bottom edge.
void captionRibbon(Canvas& c, const content::Palette& p, float fromBottom) {
    float h = 58, w = c.width() - 110.f, y = c.height() - fromBottom;
    c.fillOutlined(content::roundRect((c.width() - w) / 2, y - h / 2, w, h, h / 2),
                   content::withAlpha(content::shade(p.main, -0.4f), 200), content::withAlpha(kWhite, 200), 2);
}

// A wooden shelf along the bottom `height` pixels, where the cards won stand in a row.
void cardShelf(Canvas& c, float height) {
    float w = float(c.width()), top = c.height() - height;
    Rgba wood{196, 140, 86, 255};
    c.fill(content::roundRect(-10, top, w + 20, height + 10, 0), content::kInk);
    c.verticalGradient(0, int(top) + 4, c.width(), int(height) - 4, content::shade(wood, 0.15f), content::shade(wood, -0.2f));
    c.fill(content::roundRect(-10, top + 4, w + 20, 10, 0), content::shade(wood, 0.3f));
}

void stars(Canvas& c, uint64_t seed) {
    uint64_t state = seed | 1;
    auto next = [&state](float lo, float hi) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * float((state >> 33) % 1000) / 1000.f;
    };
    for (int k = 0; k < 9; ++k)
        content::drawSymbol(c, "star", next(140, c.width() - 140.f), next(60, c.height() * 0.38f), next(26, 46),
                            kBright[size_t(k) % kBright.size()]);
}

}  // namespace

void paintGamePhoto(const content::Json& fields, const std::string& theme, bool ending, Canvas& out) {
    int w = out.width(), h = out.height();
    content::Palette p = content::paletteFor(theme);
    out.blit(content::paint({"scene", theme, "", "", ending ? "ed" : "op", "", "", "", 0.6f}, w, h), 0, 0, 1);
    if (ending) stars(out, content::hashOf(theme));
    float faceX = w / 2.f, faceY = h * 0.35f, faceD = 0;
    auto place = fields.FindMember("facePlace");
    if (place != fields.MemberEnd() && place->value.IsArray() && place->value.Size() == 3) {
        faceX = place->value[0].GetFloat();
        faceY = place->value[1].GetFloat();
        faceD = place->value[2].GetFloat();
    }
    std::string symbol = textOf(fields, "symbol");
    if (!symbol.empty()) {
        // On the opening it keeps left of the start cue in the lower right corner.
        float s = h * (ending ? 0.36f : 0.34f), right = ending ? 0.68f : 0.6f;
        float x = faceX < w / 2.f ? w * right : w * (1 - right);
        content::drawSymbol(out, symbol, x, h * (ending ? 0.47f : 0.52f), s, p.main);
    }
    if (faceD > 0) childWithFaceHole(out, theme, faceX, faceY, faceD);
    std::string title = textOf(fields, "title");
    if (!title.empty()) out.text(title, w / 2.f, h * 0.11f, h / 10, kWhite, w - 80, 3, content::kInk);
    float shelf = numberOf(fields, "shelf", 0);
    if (shelf > 0) cardShelf(out, shelf);
    float captionAt = numberOf(fields, "captionAt", 0);
    if (captionAt > 0) captionRibbon(out, p, captionAt);
}

}  // namespace contentgen
