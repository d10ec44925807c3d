/*
 * Guards the download folder from both sides: one check decides whether fetched bytes may be
 * stored, the other makes room after a picture has been stored. The caller runs them in that
 * order, check, write, trim, and names the new file so the clean-up spares it. No state is held
 * between calls; the folder itself is read afresh each time.
 */
#include "Classes/server/DownloadFolder.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/picture_header.h"
#include "engine/base/log.h"

namespace fs = std::filesystem;

bool DownloadFolder::fits(const std::vector<uint8_t>& bytes, std::string& why) {
    if (bytes.size() > kMostPictureBytes) {
        why = std::to_string(bytes.size()) + " bytes, more than " + std::to_string(kMostPictureBytes);
        return false;
    }
    if (!stage::isShowablePicture(bytes, &why)) return false;
    // The header is used without a test of its own, so this has to stay behind the
    // isShowablePicture check.
    const auto header = stage::readPictureHeader(bytes);
    if (header->width > kMostPictureSide || header->height > kMostPictureSide) {
        why = std::to_string(header->width) + "x" + std::to_string(header->height) + " pixels, more than " +
              std::to_string(kMostPictureSide) + " a side";
        return false;
    }
    return true;
}

void DownloadFolder::trim(const std::string& folder, const std::string& keep) {
    struct Kept {
        fs::path path;
        fs::file_time_type written;
        uintmax_t bytes;
    };
    std::vector<Kept> files;
    uintmax_t total = 0;
    std::error_code error;
    // A folder that cannot be opened gives an empty walk, so the limits hold and nothing is
    // removed.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) continue;
        Kept file{entry.path(), entry.last_write_time(ignored), entry.file_size(ignored)};
        total += file.bytes;
        files.push_back(std::move(file));
    }
    if (files.size() <= kMostFiles && total <= kMostBytes) return;
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) {
        // Equal times fall back to the path, which keeps the order of removal the same from run to
        // run.
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });
    size_t count = files.size();
    const fs::path kept(keep);
    for (const Kept& file : files) {
        if (count <= kMostFiles && total <= kMostBytes) break;
        if (file.path == kept) continue;
        std::error_code removed;
        // A file that will not go stays in both totals, and the next oldest is tried instead.
        if (!fs::remove(file.path, removed)) continue;
        --count;
        total -= file.bytes;
        stage::logLine("downloads: removed %s, the oldest picture, to keep the folder within %zu files and %ju MB",
                       file.path.filename().c_str(), kMostFiles, kMostBytes >> 20);
    }
}
