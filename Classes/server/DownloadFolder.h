// The bounds of the download folder, where the server's pictures are kept between runs. A server can
// name new pictures in every reply and nothing else ever removes them, so the folder is kept small:
// each picture no larger than what a popup or a header button can show, the folder no fuller than a
// few replies' worth, the oldest pictures going first, and one start-up fetching no more than the
// folder holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/server/InitReply.h"

class DownloadFolder {
public:
    // Popup pictures are drawn at their own size on the 1024 x 614 design screen (header buttons are
    // 112 x 62): a wider or taller picture is never seen whole.
    static constexpr int kMostPictureSide = 1024;
    // What the largest such picture holds uncompressed (1024 x 1024 x 4 bytes); the server's pictures
    // weigh 4 to 40 kB.
    static constexpr size_t kMostPictureBytes = 4u << 20;
    // Every picture one reply can name, so a reply never pushes out its own pictures by count.
    static constexpr size_t kMostFiles = InitReply::kMaxPicturesPerReply;
    // Several replies of real pictures, and nothing on any disk.
    static constexpr uintmax_t kMostBytes = 32u << 20;
    // One start-up stops fetching here: its last picture then still fits, so the folder never pushes
    // out a picture the same start-up fetched.
    static constexpr uintmax_t kMostBytesPerStart = kMostBytes - kMostPictureBytes;

    // True when `bytes` are a picture the app can show (isShowablePicture) within the sizes above;
    // false with `why` otherwise.
    static bool fits(const std::vector<uint8_t>& bytes, std::string& why);
    // Removes the oldest files of `folder` (by modification time) until it holds at most kMostFiles
    // files of at most kMostBytes together; `keep` (a full path) is never removed.
    static void trim(const std::string& folder, const std::string& keep);
};
