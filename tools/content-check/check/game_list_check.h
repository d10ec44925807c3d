// The menu's thumbnails held against the game table (GameFactory): the menu sheet must carry one
// thumbnail for every game the table has, named as the menu names it, and none for a game it has
// not. So a game added to the table without its thumbnail, or a thumbnail left behind by a game
// taken out, is named by content-check.
#pragma once

#include <string>
#include <vector>

namespace contentcheck {

// True when `path` (inside an assets tree) is the menu's sprite sheet.
bool isMenuSheet(const std::string& path);

// One line per fault of a menu sheet holding the frames `frameNames`.
std::vector<std::string> thumbnailFaults(const std::vector<std::string>& frameNames);

}  // namespace contentcheck
