// The photo job; see face_photo.h.
#include "tools/playroom-face/face_photo.h"

#include <filesystem>

#include "engine/assets/picture_header.h"
#include "tools/content/file_facts.h"
#include "tools/playroom-face/face_finder.h"
#include "tools/playroom-face/file_batch.h"
#include "tools/playroom-face/job.h"
#include "tools/playroom-face/photo_orientation.h"

namespace face_tool {

namespace fs = std::filesystem;

namespace {

// Larger files are not photos a phone or camera makes.
constexpr uintmax_t kLargestPhotoBytes = 64u << 20;

std::string sizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Tests run from cheap to costly: file type and size on disk, the leading bytes, the header's
// dimensions, a read of the whole picture, and only then the decode. `photo` is touched from the
// decode on, so a failure after that can leave it filled; callers go by the result, not by
// `photo`.
bool loadPhoto(const std::string& path, content::Canvas& photo, std::string& error) {
    std::error_code code;
    if (!fs::is_regular_file(path, code)) {
        error = "no photo at " + path;
        return false;
    }
    // Asked before the bytes are read, so an oversized file is never pulled into memory. A file of
    // exactly 67,108,864 bytes still passes.
    if (fs::file_size(path, code) > kLargestPhotoBytes) {
        error = path + " is larger than 64 MB; pass a smaller photo";
        return false;
    }
    bool read = false;
    std::vector<uint8_t> bytes = content::readFileBytes(path, read);
    if (!read) {
        error = "cannot read " + path;
        return false;
    }
    if (!content::isPng(bytes) && !content::isJpeg(bytes)) {
        error = path + " is not a PNG or JPEG picture";
        return false;
    }
    // Measured from its header before decoding (which costs memory by the size claimed), under the
    // app's own picture rule; and read to its end, since the decoder paints what is missing grey.
    const auto header = stage::readPictureHeader(bytes);
    // Without a readable header there is no size to compare, so such bytes go on to the showable
    // test below instead of being refused here.
    if (header && (header->width > stage::kMaxPictureSide || header->height > stage::kMaxPictureSide)) {
        error = path + " is " + sizeText(header->width, header->height) + " pixels, more than the app reads (" +
                std::to_string(stage::kMaxPictureSide) + " a side); pass a smaller copy";
        return false;
    }
    std::string why, decodeError;
    if (!stage::isShowablePicture(bytes, &why)) {
        error = path + " cannot be read whole (" + why + "); pass the photo as the camera saved it";
        return false;
    }
    if (!content::Canvas::loadBytes(bytes, photo, decodeError)) {
        error = path + " is not a PNG or JPEG picture the decoder can read (" + decodeError + ")";
        return false;
    }
    // Turned before anything measures it, so the `--face` rectangle, the detector and the crop all
    // use the coordinates of the upright picture. A photo stored as 4000 x 3000 with orientation 6
    // becomes 3000 x 4000 here; a PNG gets orientation 1 and stays as it is.
    photo = upright(photo, exifOrientation(bytes));
    if (std::min(photo.width(), photo.height()) < kSmallestFace) {
        error = path + " is only " + sizeText(photo.width(), photo.height()) + " pixels; a face needs at least " +
                sizeText(kSmallestFace, kSmallestFace);
        return false;
    }
    return true;
}

// The square to cut: the given rectangle, the face found, or the centred square.
bool chooseSquare(const PhotoJob& job, const content::Canvas& photo, FaceBox& square, std::ostream& out,
                  std::string& error) {
    const int w = photo.width(), h = photo.height();
    if (job.face) {
        // A rectangle the parent gave is never replaced by a guess: if it misses the photo, the
        // job ends.
        if (!squareWithin(*job.face, w, h, square)) {
            error = "the face rectangle " + job.face->text() + " lies outside the " + sizeText(w, h) + " photo";
            return false;
        }
    } else {
        std::string note;
        std::optional<FaceBox> found = findFace(photo, note);
        // A detected face is only a suggestion, so both no face and a box outside the photo fall
        // back to the centred square. The note is printed either way, telling the parent which
        // square was used.
        if (found && squareWithin(*found, w, h, square)) {
            out << note << "\n";
        } else {
            square = centredSquare(w, h);
            out << note << "; using the centred square " << square.text()
                << " (pass --face X,Y,W,H to say where the face is)\n";
        }
    }
    // loadPhoto has already ensured a shorter side of at least 64, so this is aimed at given or
    // detected faces. The OpenCV finder accepts boxes from 32 pixels and widens them by 1.4: a box
    // of 45 gives at most 63 and is refused, one of 46 gives 64 and passes.
    if (square.width < kSmallestFace) {
        error = "the face is only " + std::to_string(square.width) + " pixels across; it needs at least " +
                std::to_string(kSmallestFace);
        return false;
    }
    return true;
}

std::string faceName(int set, int picture) {
    return "face" + std::to_string(set) + "_" + std::to_string(picture) + ".png";
}

// Stages every picture: the same round face, each ending in the seat byte.
bool stagePictures(const PhotoJob& job, const content::Canvas& face, FileBatch& batch, std::string& error) {
    const std::vector<std::string> names = facePictureNames(job);
    // The list holds at least the five pictures of one set, so front() always exists.
    std::string first = batch.stage(names.front(), error);
    if (first.empty()) return false;
    bool ok = face.savePng(first);
    // The picture is encoded once, into the first temporary file, and read back so that the seat
    // byte can follow the PNG data. If saving or reading failed, `bytes` may hold nothing but that
    // byte, which is why `ok` is tested before anything is written back.
    std::vector<uint8_t> bytes = ok ? content::readFileBytes(first, ok) : std::vector<uint8_t>();
    // The signed offset is stored as its two's complement byte: -1 becomes 0xFF and -128 becomes
    // 0x80.
    bytes.push_back(uint8_t(int8_t(job.offset)));
    if (!ok || !content::writeFileBytes(first, bytes)) {
        error = "cannot write " + first;
        return false;
    }
    for (size_t n = 1; n < names.size(); ++n) {
        if (!batch.stageBytes(names[n], bytes, error)) return false;
    }
    return true;
}

}  // namespace

// With set 3 this gives face3_0.png to face3_4.png. With no set it gives fourteen names: the five
// of set 0, then face1_0.png to face9_0.png. Asking for set 0 is therefore not the same as asking
// for none.
std::vector<std::string> facePictureNames(const PhotoJob& job) {
    std::vector<std::string> names;
    for (int picture = 0; picture < kPicturesPerSet; ++picture) names.push_back(faceName(job.set.value_or(0), picture));
    if (!job.set) {
        for (int set = 1; set <= kLastFaceSet; ++set) names.push_back(faceName(set, 0));
    }
    return names;
}

// Photo and square are settled before the folder is touched, so bad input is reported without
// staging a file.
int writeFacePictures(const PhotoJob& job, std::ostream& out, std::ostream& err) {
    std::string error;
    content::Canvas photo;
    if (!loadPhoto(job.photo, photo, error)) {
        err << "playroom-face: " << error << "; the face pictures were not changed\n";
        return kExitBadInput;
    }
    FaceBox square;
    if (!chooseSquare(job, photo, square, out, error)) {
        err << "playroom-face: " << error << "; the face pictures were not changed\n";
        return kExitBadInput;
    }
    if (!prepareWritableFolder(job.writable, error)) {
        err << "playroom-face: " << error << "\n";
        return kExitCannotWrite;
    }
    // Each return before the commit lets the batch's destructor remove the temporary files.
    FileBatch batch(job.writable);
    if (!stagePictures(job, cropRoundFace(photo, square), batch, error)) {
        err << "playroom-face: " << error << "; the face pictures were not changed\n";
        return kExitCannotWrite;
    }
    if (!batch.commit(error)) {
        err << "playroom-face: " << error << "\n";
        return kExitCannotWrite;
    }
    for (const std::string& path : batch.targets()) {
        out << "wrote " << path << " (" << sizeText(kFacePictureSize, kFacePictureSize) << ", face "
            << square.text() << " of the photo, offset " << job.offset << ")\n";
    }
    if (!job.set) out << "the games and every story character with a face slot (the story hero too) now show this face\n";
    return kExitOk;
}

}  // namespace face_tool
