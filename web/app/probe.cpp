// What the page's tests may ask the running app, as exported functions: step frames (when the page is
// driven frame by frame), the scene shown, where a text or tagged node is on screen (in design units,
// so the test can touch it like a child would) and the texts a child sees.
#include <cxxabi.h>
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/net/http_client.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "web/app/browser_loop.h"
#include "web/app/probe.h"

namespace {

web::BrowserLoop* g_loop = nullptr;
std::string g_answer;

stage::TestDriver& driver() {
    static stage::TestDriver looking;
    return looking;
}

const char* answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}

// "x y" of `node`'s centre on screen, or empty when none is visible.
const char* placeOf(const stage::Node* node) {
    if (!node || !stage::TestDriver::isVisibleOnScreen(node)) return answer("");
    stage::Vec2 centre = stage::TestDriver::worldCentre(node);
    return answer(std::to_string(centre.x) + " " + std::to_string(centre.y));
}

}  // namespace

namespace web {

void setProbedLoop(BrowserLoop* loop) { g_loop = loop; }

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void playroom_step(int frames) {
    if (g_loop) g_loop->step(frames);
}

// The class of the app's layer in the shown scene, as the desktop's scripts name it.
EMSCRIPTEN_KEEPALIVE const char* playroom_scene() {
    stage::Scene* scene = stage::Stage::get().getActiveScene();
    if (!scene) return answer("(no scene)");
    const auto& children = scene->getChildren();
    const stage::Node* layer = children.empty() ? scene : children.front();
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*layer).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*layer).name();
    std::free(name);
    return answer(text);
}

EMSCRIPTEN_KEEPALIVE const char* playroom_place_of_text(const char* text) {
    return placeOf(driver().findByText(text));
}

EMSCRIPTEN_KEEPALIVE const char* playroom_place_of_tag(int tag) { return placeOf(driver().findByTag(tag)); }

EMSCRIPTEN_KEEPALIVE const char* playroom_place_of_picture(const char* picture) {
    return placeOf(driver().findVisibleShowing(picture));
}

EMSCRIPTEN_KEEPALIVE const char* playroom_texts() {
    std::string all;
    for (const auto& text : driver().visibleTexts()) all += text + "\n";
    return answer(all);
}

// 1 when the face the font store makes of `font` at `pixelSize` draws `codePoint`, by its own glyphs
// or a fallback font's; what a label in that font shows of it.
EMSCRIPTEN_KEEPALIVE int playroom_font_draws(const char* font, int pixelSize, int codePoint) {
    stage::Assets* assets = stage::Stage::get().assets();
    std::shared_ptr<stage::FontFace> face = assets ? assets->fonts().face(font, pixelSize) : nullptr;
    return face && face->hasGlyph(char32_t(codePoint)) ? 1 : 0;
}

// Every sound heard so far, one file a line, oldest first.
EMSCRIPTEN_KEEPALIVE const char* playroom_heard() {
    std::string all;
    if (stage::Audio* audio = stage::Stage::get().audio()) {
        for (const auto& sound : audio->heardLog()) all += sound.file + "\n";
    }
    return answer(all);
}

// True when no fetch of the app is on its way (the next frame would not wait for one on the desktop).
EMSCRIPTEN_KEEPALIVE int playroom_idle() {
    stage::HttpClient* http = stage::Stage::get().http();
    return !http || http->waitForInFlight() ? 1 : 0;
}

// Mean main-thread time of the app's frames since the last call, in ms.
EMSCRIPTEN_KEEPALIVE double playroom_frame_milliseconds() { return g_loop ? g_loop->takeMeanFrameMilliseconds() : 0; }

EMSCRIPTEN_KEEPALIVE double playroom_frame() { return double(stage::Stage::get().getFrameCount()); }

EMSCRIPTEN_KEEPALIVE int playroom_in_background() { return g_loop && g_loop->isInBackground() ? 1 : 0; }

}  // extern "C"
