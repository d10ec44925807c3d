// How many threads the software OpenGL rasteriser (a machine without a GPU) draws the window with.
// Its own default, a thread a processor, buys nothing a window of this size needs at 60 frames a
// second and costs much CPU: every frame wakes every thread, and each thread pulls the same
// pictures into its own cache. Measured at the idle menu on 15 processors: 54-78 % of a core
// with its default, 28-32 % on the window's own thread, 43-49 % with two threads; a field of
// 1000 turning sprites then takes 9 ms a frame instead of 2. Private to stage_sdl.
#pragma once

struct SDL_Renderer;

namespace stage::detail {

// The count the window asks for: 0 draws on the thread that presents, with no hand-over at all.
constexpr int kSoftwareRasterThreads = 0;

// While it lives, the software rasteriser made for a new window (it reads its setting when the
// window's OpenGL context is first made) draws with kSoftwareRasterThreads threads, unless the
// user chose a count of their own. Only the software rasteriser reads the setting; a GPU's driver
// ignores it. It leaves the environment again when this goes, so programs started later (the
// browser a link opens) keep their own default. Made before the app starts any thread of its own.
class SoftwareRasterThreads {
public:
    SoftwareRasterThreads();
    ~SoftwareRasterThreads();
    SoftwareRasterThreads(const SoftwareRasterThreads&) = delete;
    SoftwareRasterThreads& operator=(const SoftwareRasterThreads&) = delete;

    // Logs which rasteriser `renderer` draws with and, for the software one, with how many threads.
    void report(SDL_Renderer* renderer) const;

private:
    // False when the user's own setting stands.
    bool set_ = false;
};

}  // namespace stage::detail
