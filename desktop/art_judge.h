// The content checker's judgement of art files, asked of the content-check program (the window run
// knows no checker's insides): "content-check --art ART --only FILE... ASSETS", one finding per
// line it prints. A file nothing reads is news, not a fault: it harms nothing.
#pragma once

#include <string>
#include <vector>

#include "desktop/art_reload.h"

namespace desktop {

// The content-check program the build made, else the one beside this program's tools folder.
std::string contentCheckProgram();

// A judge running `program` with `extraArguments` (e.g. another manifests folder) before the files;
// with no program there, every file is taken unjudged (said once in the log).
ArtJudge contentCheckJudge(std::string program, std::vector<std::string> extraArguments = {});

// The findings in content-check's output, kept to the lines about `files` and their companions
// (a sheet's picture, a skeleton's atlas: the same folder and stem).
std::vector<ArtFinding> findingsIn(const std::string& output, const std::vector<std::string>& files);

}  // namespace desktop
