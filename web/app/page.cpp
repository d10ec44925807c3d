// The page's side of the app; see page.h.
#include "web/app/page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "web/app/browser_loop.h"

namespace web::page {

namespace {

// Reads the page's address for the app and passes the page's events to a single loop. After watch
// has stored that loop, the browser's back reaches it through playroom_back and visibility through
// visibilityChanged; both do nothing while no loop is set.
BrowserLoop* g_loop = nullptr;

EM_JS(char*, js_query_parameter, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : playroomNewString(value);
});

EM_JS(char*, js_origin, (), { return playroomNewString(location.origin); });

EM_JS(void, js_watch_history, (), {
    history.pushState({playroom: true}, "");
    window.addEventListener("popstate", () => {
        history.pushState({playroom: true}, "");
        _playroom_back();
    });
});

EM_JS(void, js_frame_drawn, (double frame), {
    if (Module.onFrameDrawn) Module.onFrameDrawn(frame);
});

// Takes ownership of a C string made by the page script: copies it, then frees it.
std::string taken(char* text) {
    if (!text) return {};
    std::string value(text);
    std::free(text);
    return value;
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (g_loop) g_loop->onVisibility(!event->hidden);
    return EM_FALSE;
}

}  // namespace

std::string queryParameter(const std::string& name) { return taken(js_query_parameter(name.c_str())); }

std::string origin() { return taken(js_origin()); }

void watch(BrowserLoop* loop) {
    g_loop = loop;
    js_watch_history();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
}

void frameDrawn(uint64_t frameCount) { js_frame_drawn(double(frameCount)); }

}  // namespace web::page

extern "C" EMSCRIPTEN_KEEPALIVE void playroom_back() {
    if (web::page::g_loop) web::page::g_loop->onBackKey();
}
