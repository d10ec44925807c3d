// The hero's atlas: one 128 x 128 page "hero.png" (old form, straight alpha) with the regions the
// hero skeleton of the skeleton tests and the skeleton JSON fuzzer's seeds name. The fuzzer loads
// every input against it, the tests their hero.
#pragma once

namespace skel::fixtures {

inline constexpr const char* kHeroAtlas = R"(
hero.png
size: 128,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 40, 60
  orig: 40, 60
  offset: 0, 0
  index: -1
head
  xy: 40, 0
  size: 30, 30
face
  xy: 70, 0
  size: 20, 20
redhead
  xy: 90, 0
  size: 30, 30
cape
  xy: 0, 64
  size: 64, 64
armmesh
  rotate: true
  xy: 64, 64
  size: 32, 16
stripped
  xy: 80, 64
  size: 30, 50
  orig: 34, 54
  offset: 1, 3
)";

}  // namespace skel::fixtures
