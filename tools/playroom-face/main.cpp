// playroom-face: a parent's command that puts their child's own face pictures and name into the
// app's writable folder, where the games and stories find them on their next run.
#include <iostream>

#include <CLI/CLI.hpp>

#include "desktop/options.h"
#include "desktop/writable_lock.h"
#include "tools/playroom-face/face_finder.h"
#include "tools/playroom-face/face_photo.h"
#include "tools/playroom-face/job.h"
#include "tools/playroom-face/name_voice.h"

namespace {

// Makes the folder and takes it for the jobs until `lock` goes (refused while the app runs on it,
// which would put the old name or face back); an ExitStatus, with the reason on `err`.
int takeWritableFolder(const std::string& folder, desktop::WritableLock& lock, std::ostream& err) {
    using namespace face_tool;
    std::string error;
    if (!prepareWritableFolder(folder, error)) {
        err << "playroom-face: " << error << "\n";
        return kExitCannotWrite;
    }
    switch (lock.take(folder, desktop::WritableLock::Mode::Exclusive, error)) {
        case desktop::WritableLock::Outcome::Taken:
            return kExitOk;
        case desktop::WritableLock::Outcome::Busy:
            err << "playroom-face: playroom is running with " << folder
                << "; close it first (it would put the old name and face back), then run playroom-face again\n";
            return kExitAppRunning;
        case desktop::WritableLock::Outcome::Failed:
            break;
    }
    err << "playroom-face: " << error << "\n";
    return kExitCannotWrite;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace face_tool;
    CLI::App cli{"Puts a child's own face and name into the playroom app (run it while the app is closed)",
                 "playroom-face"};
    PhotoJob photo;
    NameJob name;
    std::string face, writable;
    cli.add_option("--photo", photo.photo, "A PNG or JPEG photo of the child");
    cli.add_option("--set", photo.set,
                   "Only this face set: 0 the games and story characters with one face, N story characters with "
                   "N+1 faces (the story hero wears 1) (default: every set, the child everywhere)")
        ->check(CLI::Range(0, kLastFaceSet));
    cli.add_option("--face", face, std::string("Where the face is in the photo (as it is shown upright), X,Y,W,H in pixels from the top left") +
                                       (hasFaceDetector() ? " (default: found in the photo)" : " (default: the centred square)"));
    cli.add_option("--offset", photo.offset, "Seat offset byte of the pictures")->check(CLI::Range(-128, 127))->capture_default_str();
    cli.add_option("--name", name.name, "The child's name, spoken and shown by the stories");
    cli.add_option("--writable", writable, "The app's writable folder (default: the per-user one playroom uses)");
    cli.get_formatter()->column_width(30);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return cli.exit(error);
        std::cerr << "playroom-face: " << error.what() << " (see --help)\n";
        return kExitBadInput;
    }
    bool photoWanted = cli.count("--photo") > 0, nameWanted = cli.count("--name") > 0;
    if (!photoWanted && (cli.count("--face") || cli.count("--set") || cli.count("--offset"))) {
        std::cerr << "playroom-face: --face, --set and --offset go with --photo\n";
        return kExitBadInput;
    }
    if (!photoWanted && !nameWanted) {
        std::cerr << "playroom-face: say --photo FILE, --name NAME or both (see --help)\n";
        return kExitBadInput;
    }
    if (!face.empty()) {
        FaceBox box;
        if (!parseFaceBox(face, box)) {
            std::cerr << "playroom-face: --face wants X,Y,W,H in whole pixels, e.g. 120,80,300,300\n";
            return kExitBadInput;
        }
        photo.face = box;
    }
    photo.writable = name.writable = writable.empty() ? desktop::defaultWritableFolder() : writable;
    // Held until the tool ends, so the app cannot start and read half of what is written.
    desktop::WritableLock lock;
    if (int status = takeWritableFolder(photo.writable, lock, std::cerr); status != kExitOk) return status;
    if (photoWanted) {
        if (int status = writeFacePictures(photo, std::cout, std::cerr); status != kExitOk) return status;
    }
    if (nameWanted) return writeNameVoice(name, std::cout, std::cerr);
    return kExitOk;
}
