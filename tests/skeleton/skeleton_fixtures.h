// Small skeleton exports written for the tests: a "hero" with a few bones, regions, one weighted
// and one unweighted mesh, two skins, events and short animations, plus its atlas.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/image.h"
#include "skeleton/fuzz/hero_atlas.h"
#include "skeleton/skeleton_data.h"

namespace skel::testing {

// Atlas of the hero: one 128 x 128 page "hero.png" (old form, straight alpha), shared with the fuzzer.
using fixtures::kHeroAtlas;
// The hero skeleton, 3.8 form.
extern const char* const kHeroJson;
// Flat colours of the hero's page regions, so a pixel tells which attachment is on top.
constexpr stage::Color4B kBodyRed{220, 30, 30, 255};
constexpr stage::Color4B kHeadGreen{30, 200, 60, 255};
constexpr stage::Color4B kFaceBlue{40, 60, 230, 255};
// The hero's page picture "hero.png" (128 x 128) in those colours.
stage::Image heroPage();

// Parses kHeroAtlas (no textures) and `json` (default kHeroJson); fails the test on error.
std::shared_ptr<SkeletonData> loadHero(const std::string& json = kHeroJson, float scale = 1);
// Parses `json` against kHeroAtlas; null and `error` set when it is rejected.
std::shared_ptr<SkeletonData> tryLoad(const std::string& json, std::string* error);

// A minimal valid skeleton with `bones`, `slots`, `skins` and `animations` sections spliced in.
std::string skeletonWith(const std::string& sections, const std::string& version = "3.8.99");

}  // namespace skel::testing
