// The look of placeholder pictures: friendly flat cartoon shapes in one palette, chosen by a "look"
// name (scene, landscape, road, sky, sea, panel, button, icon, card, glyph, character, object,
// thumbnail, title, light, slot, bar, overlay, face, ...) and a theme colour per game. Pictures carry
// no file names (the contact sheet names them); `stamp` prints the name on one, for finding a picture
// in a screenshot while debugging.
#pragma once

#include <cstdint>
#include <string>

#include "tools/content/canvas.h"

namespace content {

struct Look {
    std::string look = "object";  // what to draw
    std::string theme;            // palette of the scene or game
    std::string title;            // big text (button labels, card glyphs, game names)
    std::string symbol;           // drawing on icons, cards and objects (star, home, car, fish, ...)
    std::string name;             // the file or frame name: varies the drawing; printed only with `stamp`
    std::string colour;           // "#rrggbb" overriding the theme colour
    std::string expression;       // faces and characters: rest, happy, surprised, throw, worried
    std::string pose;             // characters: "1", "2", ... (arms and legs differ)
    float horizon = 0.6f;         // scenes: ground line as a fraction of the height from the top
    // Photos: centre height (from the bottom, pixels) of a clear ribbon where the app prints its own
    // text over the picture; 0 = none. A photo with a ribbon prints no title of its own.
    float captionAt = 0;
    int margin = -1;              // transparent border in pixels (-1: the look's own)
    // Photos with a face: where the face circle goes (x, y from the top left, diameter); size 0 = none.
    float faceX = 0, faceY = 0, faceSize = 0;
    float face2X = 0, face2Y = 0, face2Size = 0;
    bool stamp = false;  // print `name` in small print along the bottom
    // Characters: a symbol held in front of the body (an instrument), and music notes around the head.
    std::string holding{};
    bool notes = false;
};

struct Palette {
    Rgba main, second, accent, sky, skyLow, ground, groundDark;
};

Palette paletteFor(const std::string& theme);
// 64-bit FNV-1a hash, used to vary pictures by name deterministically.
uint64_t hashOf(const std::string& text);

Canvas paint(const Look& look, int width, int height);
// Draws a symbol (star, home, cancel, ...) centred at (cx, cy) about `size` pixels wide.
void drawSymbol(Canvas& c, const std::string& symbol, float cx, float cy, float size, Rgba colour);
// A child's cartoon face filling a square canvas of `size` (transparent around it).
Canvas paintFace(int size, const std::string& expression, Rgba skin);

// Whether `look` / `symbol` name a drawing of their own (unknown names fall back to a plain object
// or a lettered circle, which hides a typo in a manifest).
bool isKnownLook(const std::string& look);
bool isKnownSymbol(const std::string& symbol);

extern const Rgba kInk;
extern const Rgba kCream;

}  // namespace content
