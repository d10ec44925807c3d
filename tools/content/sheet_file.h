// Property-list sprite sheets as files: writing (layout formats 2 and 3) and reading (formats 0-3),
// plus a small shelf packer that places frames, some of them turned, on one texture.
#pragma once

#include <string>
#include <vector>

#include "tools/content/canvas.h"

namespace content {

struct SheetFrame {
    std::string name;
    // Packed rectangle in texture pixels, top-left origin, upright width and height.
    int x = 0, y = 0, w = 0, h = 0;
    // Packed turned 90 degrees clockwise (it then covers h x w texels).
    bool rotated = false;
    // Centre of the packed pixels relative to the untrimmed centre, y up.
    float offsetX = 0, offsetY = 0;
    int sourceW = 0, sourceH = 0;
};

struct SheetFile {
    int format = 2;
    int textureW = 0, textureH = 0;
    std::string textureFile;
    std::vector<SheetFrame> frames;
};

std::string writeSheetPlist(const SheetFile& sheet);
// `s` with the characters XML gives meaning to written as entities, for property-list texts.
std::string escapeXml(const std::string& s);
// Reads any of the four layouts; false with `error` on a file that is not a sheet.
bool readSheetPlist(const std::string& text, SheetFile& out, std::string& error);

// A rectangle to place; `turned` means it is placed as h wide and w tall.
struct PackBox {
    int w = 0, h = 0;
    bool turned = false;
    int x = 0, y = 0;  // filled by packBoxes
};
// Places the boxes (2 pixels apart) on one page; returns the page size.
void packBoxes(std::vector<PackBox>& boxes, int& pageW, int& pageH);
// Packs `pictures` (already turned where their box says so) onto one page picture; fills `boxes`
// with their places, one box per picture, and returns the page.
Canvas packPictures(const std::vector<Canvas>& pictures, std::vector<PackBox>& boxes);
// The picture file a sheet names: its "textureFileName" beside it, else the plist name with ".png".
std::string textureNamedBy(const std::string& plistPath);

}  // namespace content
