// bench-draw: what the engine costs beside the pixels it draws.
//  (a) 10 000 moving, rotating sprites from one sheet: engine CPU per frame (actions, transforms,
//      traversal, batching) into a backend that only counts, against a plain loop writing the same
//      vertex data;
//  (b) the same scene drawn into the software target through the engine, against one raw
//      SDL_RenderGeometry call with the same quads;
//  (c) draw calls per frame of every showcase scene, and the busiest.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/draw/sprite_field.h"
#include "desktop/showcase/picture_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/render/counting_backend.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"

namespace {

using namespace stage;
using Clock = std::chrono::steady_clock;

constexpr int kSprites = 10000;
constexpr float kDt = 1.0f / 60;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Installs a renderer and assets into the stage for one part of the run.
struct StageSetup {
    StageSetup(Renderer& renderer, Assets& assets) {
        Stage& s = Stage::get();
        s.reset();
        s.setRenderer(&renderer);
        s.setAssets(&assets);
        s.setDrawEveryFrame(true);
    }
    ~StageSetup() {
        Stage& s = Stage::get();
        s.reset();
        ReleasePool::shared().drain();
        s.setDrawEveryFrame(false);
        s.setRenderer(nullptr);
        s.setAssets(nullptr);
    }
};

// Mean milliseconds per call of `frame` over `count` calls after `warmup`.
template <class Frame>
double timePerFrame(int warmup, int count, Frame frame) {
    for (int i = 0; i < warmup; ++i) frame();
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) frame();
    return msSince(start) / count;
}

void engineAgainstFloor() {
    CountingBackend backend;
    Assets assets(&backend, nullptr, nullptr);
    Renderer renderer(&backend);
    StageSetup setup(renderer, assets);
    Stage::get().runWithScene(bench::makeSpriteScene(assets, kSprites));
    double engine = timePerFrame(30, 300, [] { Stage::get().stepFrame(kDt); });
    std::printf("draw calls per frame (10 000 sprites): %d, triangles: %d\n", backend.frame().drawCalls,
                backend.frame().triangles);
    // The same frames without drawing: the difference is traversal, transforms and batching.
    Stage::get().setDrawEveryFrame(false);
    double drawing = engine - timePerFrame(30, 300, [] { Stage::get().stepFrame(kDt); });

    bench::PlainSpriteLoop plain(kSprites);
    double floor = timePerFrame(30, 300, [&] { plain.step(kDt); });
    std::printf("engine cpu per frame: %.3f ms\n", engine);
    std::printf("  of which drawing (traversal, transforms, batching): %.3f ms, actions and the rest: %.3f ms\n",
                drawing, engine - drawing);
    std::printf("plain loop per frame: %.3f ms\n", floor);
    std::printf("engine/floor ratio: %.2f\n", engine / floor);
}

void engineAgainstRawDraw() {
    Graphics::Options options;
    auto graphics = Graphics::create(options);
    if (!graphics) return;
    StageSetup setup(graphics->renderer(), graphics->assets());
    Stage& s = Stage::get();
    s.runWithScene(bench::makeSpriteScene(graphics->assets(), kSprites));
    s.setDrawEveryFrame(false);
    for (int i = 0; i < 10; ++i) s.stepFrame(kDt);
    double engine = timePerFrame(2, 20, [&] { s.drawFrame(); });

    // The raw baseline: its own software renderer, the same sheet, one geometry call per frame.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 614, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* raw = SDL_CreateSoftwareRenderer(surface);
    Image sheet = bench::sheetPicture();
    SDL_Texture* texture = SDL_CreateTexture(raw, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 128, 128);
    SDL_UpdateTexture(texture, nullptr, sheet.rgba.data(), 128 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    bench::PlainSpriteLoop plain(kSprites);
    for (int i = 0; i < 10; ++i) plain.step(kDt);
    std::vector<SDL_Vertex> vertices;
    for (const auto& v : plain.vertices())
        vertices.push_back({{v.position.x * 1.0f, 614 - v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
    double rawMs = timePerFrame(2, 20, [&] {
        SDL_SetRenderDrawColor(raw, 0, 0, 0, 255);
        SDL_RenderClear(raw);
        SDL_RenderGeometry(raw, texture, vertices.data(), int(vertices.size()), plain.indices().data(),
                           int(plain.indices().size()));
        SDL_RenderFlush(raw);
    });
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(raw);
    SDL_FreeSurface(surface);
    std::printf("software target, engine: %.2f ms per frame; raw SDL_RenderGeometry: %.2f ms\n", engine, rawMs);
    std::printf("engine/raw draw ratio: %.3f\n", engine / rawMs);
}

void showcaseDrawCalls() {
    CountingBackend backend;
    SdlImageCodec codec;
    SdlFontRasterizer fonts;
    Assets assets(&backend, &codec, &fonts);
    Renderer renderer(&backend);
    StageSetup setup(renderer, assets);
    showcase::setPictureCodec(&codec);
    std::string busiest;
    int most = -1;
    Stage& s = Stage::get();
    for (const auto& entry : showcase::scenes()) {
        s.reset();
        Scene* scene = entry.build ? entry.build() : nullptr;
        if (!scene) continue;
        s.runWithScene(scene);
        int frames = std::max(1, int(entry.captureSeconds / kDt + 0.5f));
        for (int i = 0; i < frames; ++i) s.stepFrame(kDt);
        int calls = backend.frame().drawCalls;
        std::printf("  %-24s %3d draw calls\n", entry.name.c_str(), calls);
        if (calls > most) most = calls, busiest = entry.name;
    }
    showcase::setPictureCodec(nullptr);
    std::printf("draw calls: %d (showcase scene %s)\n", most, busiest.c_str());
}

}  // namespace

// With an argument a, b or c only that part runs (for profiling one of them).
int main(int argc, char** argv) {
    setLogToStderr(false);
    std::string only = argc > 1 ? argv[1] : "";
    std::printf("bench-draw: %d sprites, one sheet\n", kSprites);
    if (only.empty() || only == "a") engineAgainstFloor();
    if (only.empty() || only == "b") engineAgainstRawDraw();
    if (only.empty() || only == "c") showcaseDrawCalls();
    return 0;
}
