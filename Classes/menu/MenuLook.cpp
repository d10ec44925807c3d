/*
 * Supplies the names and screen positions the menu is built from, and keeps one shared look that
 * stays empty until a caller assigns it.
 */
#include "Classes/menu/MenuLook.h"

#include <cstdio>

std::string MenuLook::thumbnailFrame(int game) const {
    char name[128];
    // With thumbPrefix "english_g_", game 1 gives "english_g_2.png" and game 2 gives
    // "english_g_3-1.png".
    if (game < 2) {
        std::snprintf(name, sizeof name, "%s%d.png", thumbPrefix.c_str(), game + 1);
    } else {
        std::snprintf(name, sizeof name, "%s%d-%d.png", thumbPrefix.c_str(), game + 1, 1);
    }
    return name;
}

MenuLook MenuLook::thisBuild(float h) {
    MenuLook look;
    look.backImage = "english_back.jpg";
    look.mainCharacterPos = {140, h - 177};
    // Entry i belongs to name i below, so both lists must keep the same length and order.
    look.backCharacterPos = {{185, h - 124}, {685, h - 105}, {1188, h - 107}, {1735, h - 99}};
    for (char letter = 'a'; letter <= 'd'; ++letter) look.backCharacterNames.push_back(std::string("english_") + letter);
    look.mainCharacterName = "english_e";
    look.titleImage = "english_f.png";
    look.thumbPrefix = "english_g_";
    look.voicePrefix = "sound/spine_";
    look.atlasName = "data_main";
    return look;
}

MenuLook& MenuLook::current() {
    static MenuLook look;
    return look;
}
