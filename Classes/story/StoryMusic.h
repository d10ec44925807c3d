// The story's background track: pages that share a track let it play on through the page turn, a
// page with another track starts its own. Leaving the stories stops the music, so the track is
// forgotten and a story opened again starts its track afresh.
#pragma once

class StoryMusic {
public:
    static constexpr int kNone = -1;

    // Starts "music/<track>.mp3", looping, unless that track is the one playing.
    static void play(int track);
    // The track now playing, kNone when none.
    static int current();
    // The music was stopped: the next play() starts its track whatever it is.
    static void forget();
};
