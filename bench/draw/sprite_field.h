// The benchmark's workload: N sprites from one sheet, each drifting back and forth while it spins,
// built as an engine scene, and the same motion written straight into a vertex array (the floor).
#pragma once

#include <vector>

#include "engine/assets/image.h"
#include "engine/render/renderer.h"

namespace stage {
class Assets;
class Scene;
class Texture;
}  // namespace stage

namespace bench {

constexpr int kSpriteSize = 32;

// The shared sheet: 16 frames of 32 x 32 in a 128 x 128 picture; makeSheet uploads it into `assets`.
stage::Image sheetPicture();
stage::Texture* makeSheet(stage::Assets& assets);

// A scene of `count` moving, rotating sprites from the sheet (seeded, so runs repeat).
stage::Scene* makeSpriteScene(stage::Assets& assets, int count);

// The floor: the same motion as plain arrays, writing one textured quad per sprite per frame.
class PlainSpriteLoop {
public:
    explicit PlainSpriteLoop(int count);
    // Advances the motion by `dt` seconds and rewrites every vertex.
    void step(float dt);
    const std::vector<stage::Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    struct Mover {
        float x, y, dx, dy, angle, spin, phase;
        float u0, v0, u1, v1;
    };
    std::vector<Mover> movers_;
    std::vector<stage::Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace bench
