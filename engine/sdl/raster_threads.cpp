/*
 * Sets the environment variable for the software rasteriser's thread count while the guard object
 * lives, then removes it. A value already present is left alone; set_ records which case holds,
 * for the destructor and the log line. report reads the variable back, so it must run before the
 * guard goes.
 */
#include "engine/sdl/raster_threads.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/log.h"

namespace stage::detail {

namespace {

// Mesa's software rasteriser reads its thread count from here.
constexpr const char* kThreadsVariable = "LP_NUM_THREADS";

// What the renderer's OpenGL context says it draws with; empty for a renderer without one.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Prefix match: "opengl" and "opengles2" both pass.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

SoftwareRasterThreads::SoftwareRasterThreads() {
    // Even an empty value counts as the user's choice; only an absent one gives null.
    if (std::getenv(kThreadsVariable)) return;
    set_ = setenv(kThreadsVariable, std::to_string(kSoftwareRasterThreads).c_str(), 0) == 0;
}

SoftwareRasterThreads::~SoftwareRasterThreads() {
    if (set_) unsetenv(kThreadsVariable);
}

void SoftwareRasterThreads::report(SDL_Renderer* renderer) const {
    std::string name = glRendererName(renderer);
    if (name.find("llvmpipe") == std::string::npos) return;
    const char* threads = std::getenv(kThreadsVariable);
    // A user's 4 logs "with 4 threads (the user's setting)"; our own 0 logs "on the window's own
    // thread" without the suffix.
    std::string how = !threads ? "with its default threads"
                      : std::strcmp(threads, "0") == 0 ? "on the window's own thread"
                                                        : std::string("with ") + threads + " threads";
    logLine("window: no GPU; drawn by the software rasteriser %s%s", how.c_str(),
            set_ || !threads ? "" : " (the user's setting)");
}

}  // namespace stage::detail
