// Whether a window manager looks after the display's windows. Full screen is a request to it on X11;
// with none (a bare X server, a kiosk) the request goes unanswered and the window must fill the
// screen by itself. Private to stage_sdl.
#pragma once

struct SDL_Window;

namespace stage::detail {

// False only when the window is on an X11 display on which no window manager has announced itself.
bool hasWindowManager(SDL_Window* window);

}  // namespace stage::detail
