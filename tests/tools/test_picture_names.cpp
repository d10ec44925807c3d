// What the app shows carries no file names: pictures made as the build makes them differ from the
// same pictures made with names printed on them, for every look the screens use.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/content/canvas.h"
#include "tools_fixture.h"

namespace {

namespace fs = std::filesystem;

// Pixels that differ between two pictures of one size (all of them when the sizes differ).
long differingPixels(const content::Canvas& a, const content::Canvas& b) {
    if (a.width() != b.width() || a.height() != b.height()) return long(std::max(a.pixels().size(), b.pixels().size()) / 4);
    long count = 0;
    for (size_t i = 0; i < a.pixels().size(); i += 4)
        if (!std::equal(a.pixels().begin() + long(i), a.pixels().begin() + long(i) + 4, b.pixels().begin() + long(i)))
            ++count;
    return count;
}

TEST(PictureNames, AreLeftOffEveryLookTheScreensShow) {
    toolstest::TempDir dir;
    toolstest::writeFile(dir / "m/looks.json", R"({"theme": "menu", "files": [
      {"path": "scene.jpg", "kind": "picture", "size": [400, 240], "look": "scene"},
      {"path": "landscape.jpg", "kind": "picture", "size": [600, 200], "look": "landscape", "horizon": 0.25},
      {"path": "photo.jpg", "kind": "picture", "size": [360, 210], "look": "photo", "symbol": "car", "title": "Go!",
       "facePlace": [180, 100, 60]},
      {"path": "panel.png", "kind": "picture", "size": [240, 160], "look": "panel"},
      {"path": "button.png", "kind": "picture", "size": [180, 64], "look": "button", "title": "OK"},
      {"path": "icon.png", "kind": "picture", "size": [96, 96], "look": "icon", "symbol": "wifi"},
      {"path": "card.png", "kind": "picture", "size": [120, 160], "look": "card", "symbol": "star"},
      {"path": "object.png", "kind": "picture", "size": [128, 128], "symbol": "fish"},
      {"path": "sheet.plist", "kind": "sheet", "frames": [
        {"name": "thumb.png", "size": [180, 116], "look": "thumbnail", "title": "Car", "symbol": "car"},
        {"name": "kid.png", "size": [120, 180], "look": "character", "symbol": "kid"}]}
    ]})");
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "plain", ""), 0);
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "named", "", "--scenarios '' --stamp-names"), 0);

    int pictures = 0;
    for (const auto& item : fs::directory_iterator(dir / "plain")) {
        std::string name = item.path().filename().string();
        if (item.path().extension() != ".png" && item.path().extension() != ".jpg") continue;
        content::Canvas plain, named;
        std::string error;
        ASSERT_TRUE(content::Canvas::load(item.path().string(), plain, error)) << name << ": " << error;
        ASSERT_TRUE(content::Canvas::load(dir / ("named/" + name), named, error)) << name << ": " << error;
        // A printed name covers at least a few dozen pixels; without it those pixels are the drawing's.
        EXPECT_GT(differingPixels(plain, named), 40) << name << " already carries its name as the build makes it";
        ++pictures;
    }
    EXPECT_EQ(pictures, 9);  // eight pictures and the sheet's texture
}

}  // namespace
