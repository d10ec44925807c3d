// What both jobs of playroom-face share: exit statuses and the writable folder they write into.
#pragma once

#include <string>

namespace face_tool {

enum ExitStatus {
    kExitOk = 0,
    kExitCannotWrite = 1,  // the folder or a file in it could not be written, or espeak-ng failed
    kExitBadInput = 2,     // bad options, not a picture, a picture or face too small, a bad name
    kExitAppRunning = 3,   // playroom is running on the folder: it would put the old name or face back
};

// Makes `folder` when it is missing; false with `error` when it is not a folder one can write into.
bool prepareWritableFolder(const std::string& folder, std::string& error);

}  // namespace face_tool
