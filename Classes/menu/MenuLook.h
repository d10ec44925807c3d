// What the main menu of this build shows: its landscape, characters, title, thumbnails, voices and
// sprite sheet. The logo scene fills it once per process; the menu reads it each time it is built.
// How many games the menu shows is the game table's (GameFactory), not the look's.
#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

struct MenuLook {
    std::string backImage;                        // the endlessly scrolling landscape picture
    std::string backOverlayImage;                 // laid on each landscape copy; empty = none
    stage::Vec2 mainCharacterPos;                 // the menu's main character
    std::vector<stage::Vec2> backCharacterPos;    // the landscape characters, one per name
    std::vector<std::string> backCharacterNames;  // their skeleton stems ("%s.json" + "%s.atlas")
    std::string mainCharacterName;                // skeleton stem of the main character; empty = "all"
    std::string titleImage;                       // the menu title picture
    std::string thumbPrefix;                      // frame-name prefix of the game thumbnails
    std::string voicePrefix;                      // path prefix of the characters' voices
    std::string atlasName;                        // stem of the menu's sprite sheet

    // The sheet frame of game `game`'s thumbnail (from 0): "<prefix><game + 1>.png" for the first
    // two, "<prefix><game + 1>-1.png" after.
    std::string thumbnailFrame(int game) const;

    // The look of this build on a screen `visibleHeight` high.
    static MenuLook thisBuild(float visibleHeight);
    // The look of this build, as the logo scene left it.
    static MenuLook& current();
};
