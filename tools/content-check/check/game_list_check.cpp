/*
 * Compares the frames of the menu sheet with the game table in both directions. The expected
 * thumbnail names are built first, one per game number, and missing ones are reported; that same
 * list then shows which thumbnail frames belong to no game.
 */
#include "tools/content-check/check/game_list_check.h"

#include <algorithm>

#include "Classes/frame/GameFactory.h"
#include "Classes/menu/MenuLook.h"

namespace contentcheck {

namespace {

// The look only names files here; the screen height it is laid out for does not matter.
const MenuLook& look() {
    // Built on the first call and shared by all later ones, so the returned reference stays valid.
    static const MenuLook thisBuild = MenuLook::thisBuild(0);
    return thisBuild;
}

}  // namespace

bool isMenuSheet(const std::string& path) { return path == look().atlasName + ".plist"; }

std::vector<std::string> thumbnailFaults(const std::vector<std::string>& frameNames) {
    auto holds = [&](const std::string& name) {
        return std::find(frameNames.begin(), frameNames.end(), name) != frameNames.end();
    };
    std::vector<std::string> faults;
    std::vector<std::string> thumbnails;
    for (int game = 0; game < GameFactory::gameCount(); ++game) {
        thumbnails.push_back(look().thumbnailFrame(game));
        if (!holds(thumbnails.back())) {
            faults.push_back("no thumbnail " + thumbnails.back() + " for game " + std::to_string(game) + " (" +
                             GameFactory::gameName(game) + ")");
        }
    }
    for (const std::string& name : frameNames) {
        bool looksLikeThumbnail = name.rfind(look().thumbPrefix, 0) == 0;
        // Frames without the thumbnail prefix are other menu art and are left alone.
        if (looksLikeThumbnail && std::find(thumbnails.begin(), thumbnails.end(), name) == thumbnails.end()) {
            faults.push_back("thumbnail " + name + " belongs to no game of the game table");
        }
    }
    return faults;
}

}  // namespace contentcheck
