/*
 * Finds out whether an X11 window manager is running from the property it leaves on the root
 * window. Xlib's functions are loaded at run time on first use. Where the question cannot be put
 * (another video system, no library, a build without X11) the answer is true, which leaves full
 * screen to SDL's normal request.
 */
#include "engine/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace stage::detail {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The few Xlib calls the check needs, from the library SDL itself loads, so the build needs no
// link to it.
struct Xlib {
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;

    static const Xlib* get() {
        static Xlib xlib;
        // Loaded once; a failure is remembered too and not tried again.
        static bool loaded = xlib.load();
        return loaded ? &xlib : nullptr;
    }

private:
    template <class F>
    static bool find(void* library, const char* name, F& out) {
        out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
        return out != nullptr;
    }
    bool load() {
        void* library = SDL_LoadObject("libX11.so.6");
        // Stops at the first missing function, and get() then returns null, so no caller sees a
        // half-filled table.
        return library && find(library, "XInternAtom", internAtom) && find(library, "XDefaultRootWindow", defaultRootWindow) &&
               find(library, "XGetWindowProperty", getWindowProperty) && find(library, "XFree", free);
    }
};

}  // namespace
#endif

bool hasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL fills `info` only if it carries the caller's version.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    const Xlib* x = Xlib::get();
    if (!x) return true;
    Display* display = info.info.x11.display;
    // A window manager names its own check window on the root window (the desktop's common rule).
    Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* value = nullptr;
    // One item is enough to prove the property exists. Success also comes back for a missing
    // property, hence the checks of value and count.
    bool found = x->getWindowProperty(display, x->defaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                      &format, &count, &left, &value) == Success &&
                 value && count > 0;
    if (value) x->free(value);
    return found;
#else
    (void)window;
    return true;
#endif
}

}  // namespace stage::detail
