/*
 * Opens one window with vsync off and lets the engine and a raw SDL loop take turns drawing on the
 * same renderer. Each side advances its own sprites by the same fixed time step, and a batch's
 * time is divided by its frames. The median, lowest and highest batch of each side go into the
 * result. The stage outlives the race while the graphics object does not, so the stage is emptied
 * and its pointers cleared before returning.
 */
#include "bench/window/sprite_race.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "bench/draw/sprite_field.h"
#include "engine/base/ref.h"
#include "engine/runtime/stage.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/window_backend.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;
constexpr int kWidth = 1024, kHeight = 614;

// The raw program: its own copy of the sheet on the window's renderer, its own vertices.
class RawSprites {
public:
    // The renderer is borrowed and must outlive this object, whose texture belongs to it. The
    // vertex buffer gets its size here once, and frame() then writes into it by index.
    RawSprites(SDL_Renderer* renderer, int sprites) : renderer_(renderer), plain_(sprites) {
        stage::Image sheet = sheetPicture();
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sheet.width, sheet.height);
        // The last argument is the length of a row in bytes, four to a pixel: a sheet 256 pixels
        // wide has rows of 1024.
        SDL_UpdateTexture(texture_, nullptr, sheet.rgba.data(), sheet.width * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        vertices_.resize(plain_.vertices().size());
    }
    ~RawSprites() { SDL_DestroyTexture(texture_); }

    void frame() {
        plain_.step(kDt);
        const auto& in = plain_.vertices();
        for (size_t i = 0; i < in.size(); ++i) {
            const stage::Vertex& v = in[i];
            // SDL's y runs downwards and the field's upwards, so y = 600 becomes 614 - 600 = 14.
            // The vertex order is kept, so the field's own indices still fit.
            vertices_[i] = {{v.position.x, float(kHeight) - v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()), plain_.indices().data(),
                           int(plain_.indices().size()));
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Renderer* renderer_;
    PlainSpriteLoop plain_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
};

// Milliseconds a frame over `frames` frames; one pixel read at the end waits for the last frame.
double timeBatch(SDL_Renderer* renderer, int frames, const std::function<void()>& frame) {
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) frame();
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    // Read inside the timed span, so that drawing still queued counts towards this batch.
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

// Sorts its own copy, so the caller's batches keep their order. Nine values give the fifth; 1, 2,
// 4 and 8 give 3. There must be at least one value, so raceSprites needs one round or more.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

bool raceSprites(int sprites, int rounds, RaceResult& result) {
    // Frames as fast as they draw: pacing would only measure the display's rate.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    stage::Graphics::Options options;
    options.window = true;
    options.width = kWidth;
    options.height = kHeight;
    options.title = "bench-window";
    // The vsync hint has to be set by now, since SDL reads it when it creates a renderer.
    auto graphics = stage::Graphics::create(options);
    if (!graphics) return false;
    stage::WindowBackend& window = *graphics->window();
    // Looked up from the engine's window, so both sides draw through one renderer.
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(window.windowId()));
    if (!renderer) return false;

    stage::Stage& s = stage::Stage::get();
    s.reset();
    s.setRenderer(&graphics->renderer());
    s.setAssets(&graphics->assets());
    s.setDrawEveryFrame(true);
    s.runWithScene(makeSpriteScene(graphics->assets(), sprites));
    // Declared after graphics, so its texture is destroyed first.
    RawSprites raw(renderer, sprites);
    auto engineFrame = [&] {
        s.stepFrame(kDt);
        window.present();
    };
    auto rawFrame = [&] { raw.frame(); };

    // Batches of about a third of a second on this machine's kind.
    const int frames = std::max(15, 100000 / std::max(sprites, 1000));
    // Half a batch of each side runs uncounted, to get first-use costs out of the way. 1000
    // sprites make batches of 100 frames, so 50 here; 10000 would make 10, raised to 15, so 7
    // here.
    timeBatch(renderer, frames / 2, engineFrame);
    timeBatch(renderer, frames / 2, rawFrame);
    std::vector<double> engine, rawTimes;
    // Taking turns spreads a slow change in the machine's speed over both sides.
    for (int r = 0; r < rounds; ++r) {
        engine.push_back(timeBatch(renderer, frames, engineFrame));
        rawTimes.push_back(timeBatch(renderer, frames, rawFrame));
    }
    result.engineMs = median(engine);
    result.rawMs = median(rawTimes);
    result.engineLow = *std::min_element(engine.begin(), engine.end());
    result.engineHigh = *std::max_element(engine.begin(), engine.end());
    result.rawLow = *std::min_element(rawTimes.begin(), rawTimes.end());
    result.rawHigh = *std::max_element(rawTimes.begin(), rawTimes.end());

    // The scene was built from the assets of graphics, so it is released and the pool drained
    // while graphics still exists.
    s.reset();
    stage::ReleasePool::shared().drain();
    s.setDrawEveryFrame(false);
    s.setRenderer(nullptr);
    s.setAssets(nullptr);
    return true;
}

}  // namespace bench
