/*
 * Builds the test hero in three parts that must agree: a skeleton as JSON text, a painted page
 * picture and the loaders that join the JSON to the atlas text. Both loaders parse kHeroAtlas
 * afresh on each call and hand it to SkeletonJson::read, so no state is shared between tests. They
 * differ in how failure is told: one hands the error text back, the other records it against the
 * running test.
 */
#include "skeleton_fixtures.h"

#include <gtest/gtest.h>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_json.h"

namespace skel::testing {

// Tests check exact numbers from this text, so changing a key breaks them: "2" moves the probe
// from 0 to 50 in 0.5 s, which gives x = 20 at 0.2 s. The cape is weighted: each vertex lists a
// bone count, then bone index, x, y and weight per bone, so its first vertex is shared half and
// half by bones 1 and 2. The arm has as many vertex numbers as uvs, which makes it unweighted.
const char* const kHeroJson = R"({
"skeleton": { "hash": "test", "spine": "3.8.99", "x": -50, "y": 0, "width": 200, "height": 200 },
"bones": [
  { "name": "root" },
  { "name": "body", "parent": "root", "x": 100, "y": 50, "rotation": 90 },
  { "name": "arm", "parent": "body", "x": 20, "rotation": -90, "scaleX": 2 },
  { "name": "head", "parent": "body", "x": 40 },
  { "name": "probe", "parent": "root" },
  { "name": "spinner", "parent": "root" }
],
"slots": [
  { "name": "body", "bone": "body", "attachment": "body" },
  { "name": "cape", "bone": "body", "attachment": "cape" },
  { "name": "arm", "bone": "arm", "attachment": "arm" },
  { "name": "head", "bone": "head", "attachment": "head" },
  { "name": "face0_0", "bone": "head", "attachment": "face" },
  { "name": "probe", "bone": "probe" }
],
"skins": [
  { "name": "default", "attachments": {
    "body": { "body": { "width": 40, "height": 60 } },
    "cape": { "cape": { "type": "mesh", "uvs": [ 0, 0, 1, 0, 0, 1 ], "triangles": [ 0, 1, 2 ], "hull": 3,
      "vertices": [ 2, 1, 10, 0, 0.5, 2, 0, 10, 0.5, 1, 1, 0, 0, 1, 1, 2, 10, 0, 1 ] } },
    "arm": { "arm": { "type": "mesh", "path": "armmesh", "uvs": [ 0, 1, 1, 1, 1, 0, 0, 0 ],
      "triangles": [ 0, 1, 2, 2, 3, 0 ], "hull": 4, "vertices": [ -16, -8, 16, -8, 16, 8, -16, 8 ] } },
    "head": { "head": { "width": 30, "height": 30 } },
    "face0_0": { "face": { "width": 20, "height": 20 } }
  } },
  { "name": "red", "attachments": {
    "head": { "head": { "name": "redhead", "width": 30, "height": 30 } }
  } }
],
"events": { "step": { "int": 1 }, "shout": { "string": "hey" } },
"animations": {
  "1": {
    "bones": { "spinner": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } },
    "events": [ { "time": 0.5, "name": "step" } ]
  },
  "2": {
    "bones": { "probe": { "translate": [ { "time": 0, "x": 0 }, { "time": 0.5, "x": 50 } ] } },
    "events": [ { "time": 0, "name": "shout" }, { "time": 0.25, "name": "step", "int": 7 } ]
  },
  "curves": {
    "bones": { "probe": { "translate": [
      { "time": 0, "x": 0, "y": 0 },
      { "time": 1, "x": 100, "curve": "stepped" },
      { "time": 2, "x": 200, "curve": 0.33333334, "c2": 0, "c3": 0.6666667, "c4": 1 },
      { "time": 3, "x": 300 } ] } }
  },
  "spin": { "bones": { "spinner": { "rotate": [ { "time": 0, "angle": 170 }, { "time": 1, "angle": -170 } ] } } },
  "late": { "bones": { "probe": { "translate": [ { "time": 0.5, "x": 10 }, { "time": 1, "x": 20 } ] } } },
  "colors": {
    "slots": {
      "head": { "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "00000000" } ] },
      "face0_0": { "attachment": [ { "time": 0.5, "name": null } ] }
    }
  },
  "deform": { "deform": { "default": { "arm": { "arm": [ { "time": 0 }, { "time": 1, "offset": 2, "vertices": [ 10, 0 ] } ] } } } },
  "order": { "drawOrder": [ { "time": 0, "offsets": [ { "slot": "body", "offset": 3 } ] } ] },
  "empty": {}
}
})";

// Starts fully transparent, so pixels outside the five rectangles have alpha 0. The first three
// share their size with the body, head and face attachments in kHeroJson.
stage::Image heroPage() {
    stage::Image page = stage::Image::filled(128, 128, {0, 0, 0, 0});
    auto fill = [&](int x, int y, int w, int h, stage::Color4B c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) page.setPixel(i, j, c);
    };
    fill(0, 0, 40, 60, kBodyRed);
    fill(40, 0, 30, 30, kHeadGreen);
    fill(70, 0, 20, 20, kFaceBlue);
    fill(0, 64, 64, 64, {240, 220, 40, 255});
    fill(64, 64, 16, 32, {200, 40, 200, 255});
    return page;
}

// A broken atlas also returns null through the same `error`, so a test of rejected JSON should
// look at the message too.
std::shared_ptr<SkeletonData> tryLoad(const std::string& json, std::string* error) {
    std::shared_ptr<Atlas> atlas = Atlas::parse(kHeroAtlas, error);
    if (!atlas) return nullptr;
    return SkeletonJson::read(json, atlas, {}, error);
}

// EXPECT is used because ASSERT needs a function returning void; a failed load is recorded and the
// caller still gets null.
std::shared_ptr<SkeletonData> loadHero(const std::string& json, float scale) {
    std::string error;
    std::shared_ptr<Atlas> atlas = Atlas::parse(kHeroAtlas, &error);
    EXPECT_TRUE(atlas) << error;
    SkeletonJsonOptions options;
    options.scale = scale;
    auto data = SkeletonJson::read(json, atlas, options, &error);
    EXPECT_TRUE(data) << error;
    return data;
}

// The comma after the header is always written, so `sections` must hold at least one member and no
// outer braces, as in "bones": [ ... ]. Both strings go in unescaped.
std::string skeletonWith(const std::string& sections, const std::string& version) {
    return R"({ "skeleton": { "spine": ")" + version + R"(" }, )" + sections + "}";
}

}  // namespace skel::testing
