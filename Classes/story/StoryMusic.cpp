/*
 * Starts a looping track unless it is already the current one, remembering its number in one
 * variable that all callers share.
 */
#include "Classes/story/StoryMusic.h"

#include <string>

#include "Classes/shell/AppSound.h"

namespace {

int g_current = StoryMusic::kNone;

}  // namespace

void StoryMusic::play(int track) {
    if (track == g_current) return;
    AppSound::playMusic("music/" + std::to_string(track) + ".mp3", true);
    g_current = track;
}

int StoryMusic::current() { return g_current; }

void StoryMusic::forget() { g_current = kNone; }
