// Where the start-up server finds its data when no folder is given: the scenario and page files
// beside the sources (or installed as "server/" next to the program), and the pictures that the
// content generator draws into the assets tree.
#pragma once

#include <string>

namespace desktop {

// The folder of the running program (installed data sits beside it); empty when unknown.
std::string programFolder();
// The folder holding "scenarios/" and "pages/"; empty when none is found.
std::string defaultServerDataRoot();
// The assets folder the build generates; empty when the build made none.
std::string builtAssetsFolder();
// Where the pictures of the scenarios live inside an assets tree.
std::string picturesFolderIn(const std::string& assetsRoot);

}  // namespace desktop
