/*
 * Prefers a file in the writable folder over the plain name, which also comes back when no assets
 * are installed.
 */
#include "Classes/shell/ParentFiles.h"

#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"

std::string ParentFiles::find(const std::string& name) {
    stage::Assets* assets = stage::Stage::get().assets();
    if (!assets) return name;
    const std::string candidate = assets->files().getWritablePath() + name;
    return assets->files().isFileExist(candidate) ? candidate : name;
}
