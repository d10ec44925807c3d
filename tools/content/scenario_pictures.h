// The pictures the embedded start-up server serves, read from its scenario files: each becomes a
// picture entry "server/pictures/<file>" so the generator draws it and the checker expects it.
#pragma once

#include <string>

#include "tools/content/manifest.h"

namespace content {

// Adds one entry per picture the scenario files of `scenarioDir` list; names that are not plain
// file names are skipped. A missing folder adds nothing.
void addScenarioPictures(Catalogue& catalogue, const std::string& scenarioDir);

}  // namespace content
