// playroom-face as a parent runs it: photos made here (a sky, a lawn and a drawn face where the
// test says), the program's exit status and words, and the files it leaves in the writable folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "desktop/writable_lock.h"
#include "engine/store/settings_store.h"
#include "tests/desktop/program_run.h"
#include "tests/platform/temp_dir.h"
#include "tools/content/canvas.h"
#include "tools/content/file_facts.h"
#include "tools/content/painter.h"
#include "tools/playroom-face/face_finder.h"
#include "tools/playroom-face/photo_orientation.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using content::Canvas;
using content::Rgba;

// A skin no placeholder face has, so a picture made from the photo is told apart at once.
constexpr Rgba kSkin{90, 160, 230, 255};

// The defaults put the face at 420 to 660 across and 140 to 380 down. Most tests pass that same
// place as --face 420,140,240,240, so a change here has to be made in their arguments too.
struct Photo {
    int width = 800, height = 600;
    int faceX = 420, faceY = 140, faceSide = 240;  // where the drawn face sits
};

// A photo-like picture: sky and lawn with soft gradients and the drawn face at its place.
Canvas makePhoto(const Photo& p) {
    Canvas c(p.width, p.height);
    c.verticalGradient(0, 0, p.width, p.height / 2, {150, 200, 250, 255}, {220, 235, 250, 255});
    // The lawn takes the height minus the sky's half rather than half again, so an odd height
    // leaves no row unpainted: 601 gives 300 and 301.
    c.verticalGradient(0, p.height / 2, p.width, p.height - p.height / 2, {110, 180, 90, 255}, {60, 120, 50, 255});
    c.blit(content::paintFace(p.faceSide, "rest", kSkin), float(p.faceX), float(p.faceY), 1);
    return c;
}

// Inside single quotes the shell expands nothing, so text such as $(...) reaches the program as
// written. The text itself must not contain a single quote, which would end the quoting.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The arguments go into the command line as they are, so callers quote each path or name
// themselves.
testing_support::ProgramRun runTool(const std::string& arguments) {
    return testing_support::runCommand(std::string(PLAYROOM_FACE_BINARY) + " " + arguments);
}

std::map<std::string, std::vector<uint8_t>> filesIn(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // The lock file the tool and the app share stays, empty.
        if (entry.path().filename() == desktop::WritableLock::kFileName) continue;
        bool ok = false;
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? content::readFileBytes(entry.path().string(), ok) : std::vector<uint8_t>();
    }
    return files;
}

// Compares each colour channel by itself and ignores alpha, which the tests check separately where
// it matters.
bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string colourText(Rgba c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

TEST(PhotoOrientation, EachExifOrientationTurnsTheStoredPictureUpright) {
    // Stored: one row, A then B. Shown upright: which comes first (left or top), and the shape.
    const Rgba a{255, 0, 0, 255}, b{0, 0, 255, 255};
    // Two pixels are enough to see a turn. Orientation 6 is a quarter turn to the right, which
    // brings the left pixel A to the top; 8 turns the other way and puts B there. Orientation 4
    // mirrors top and bottom, which leaves a single row as it was.
    Canvas stored(2, 1);
    stored.put(0, 0, a);
    stored.put(1, 0, b);
    struct Case {
        int orientation;
        bool tall, aFirst;
    };
    for (Case c : {Case{1, false, true}, {2, false, false}, {3, false, false}, {4, false, true}, {5, true, true},
                   {6, true, true}, {7, true, false}, {8, true, false}}) {
        Canvas shown = face_tool::upright(stored, c.orientation);
        // Orientations 5 to 8 swap width and height, so the 2 x 1 picture becomes 1 x 2. This is
        // fatal because the next line reads pixels at places that depend on the shape.
        ASSERT_EQ(shown.width(), c.tall ? 1 : 2) << c.orientation;
        Rgba first = shown.at(0, 0), second = c.tall ? shown.at(0, 1) : shown.at(1, 0);
        EXPECT_EQ(first.r, (c.aFirst ? a : b).r) << c.orientation;
        EXPECT_EQ(second.r, (c.aFirst ? b : a).r) << c.orientation;
    }
    // The bytes are the JPEG start marker followed directly by the start of the picture data, so
    // the search for a note has to stop there.
    EXPECT_EQ(face_tool::exifOrientation({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}), 1) << "no note: upright";
    // The segment claims a length of 0xFFFF, 65535 bytes, but nothing follows. The reader has to
    // check the length against the data it has and fall back to 1.
    EXPECT_EQ(face_tool::exifOrientation({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF}), 1) << "a cut-off note";
}

// Runs the tool as a separate program and judges it from outside by exit status, printed words and
// files. Every test has a temporary folder of its own, with the photos beside the `writable`
// folder, so a snapshot of `writable` shows only what was put there for the tool or by it.
class PlayroomFace : public ::testing::Test {
protected:
    // Only names the folder and does not create it. In most tests the tool has to make it on its
    // first run.
    std::string writable() const { return dir_.file("writable"); }
    std::string photoPath(const std::string& name = "photo.jpg") const { return dir_.file(name); }
    std::string writablePicture(int set, int n) const {
        return writable() + "/face" + std::to_string(set) + "_" + std::to_string(n) + ".png";
    }
    // The extension picks the format, and with it how strictly colours can be compared. PNG keeps
    // them exactly, so tolerances of 8 or 2 will do; JPEG shifts them a little, and those tests
    // allow 24.
    void savePhoto(const Canvas& c, const std::string& name = "photo.jpg") {
        bool saved = name.ends_with(".png") ? c.savePng(photoPath(name)) : c.saveJpg(photoPath(name), 92);
        ASSERT_TRUE(saved);
    }
    // The written picture decoded, checked for the trailing seat byte `offset` on the way.
    Canvas readFace(const std::string& path, int8_t offset) {
        // The checks here are EXPECT_ and not ASSERT_, because a fatal gtest check cannot be used
        // in a function that returns a value.
        bool ok = false;
        std::vector<uint8_t> bytes = content::readFileBytes(path, ok);
        EXPECT_TRUE(ok) << path;
        size_t trailing = 0;
        std::string error;
        EXPECT_TRUE(content::pngTrailingBytes(bytes, trailing, error)) << error;
        EXPECT_EQ(trailing, 1u) << path << " ends in one seat byte";
        // back() on an empty vector is undefined, and a missing file has already been reported
        // above.
        if (!bytes.empty()) {
            // The offset is a signed byte: -7 is stored as 249 and has to be read back as int8_t
            // to compare equal.
            EXPECT_EQ(int8_t(bytes.back()), offset);
        }
        Canvas face;
        // The bytes are decoded with the seat byte still attached, which shows that it does not
        // get in the way of reading the picture.
        EXPECT_TRUE(Canvas::loadBytes(bytes, face, error)) << error;
        return face;
    }
    // Writes a good set first, so bad runs can be checked for leaving it alone.
    std::map<std::string, std::vector<uint8_t>> writeOldSet() {
        // Saved under a name of its own, so the photos a test makes later do not overwrite it.
        savePhoto(makePhoto({}), "old.png");
        testing_support::ProgramRun run =
            runTool("--photo " + quoted(photoPath("old.png")) + " --face 420,140,240,240 --writable " + quoted(writable()));
        EXPECT_EQ(run.status, 0) << run.output;
        return filesIn(writable());
    }

    testing_support::TempDir dir_;
};

TEST_F(PlayroomFace, PhotoWithAGivenFaceWritesEveryPictureOfTheSetRoundWithItsSeatByte) {
    Photo photo;
    savePhoto(makePhoto(photo));
    testing_support::ProgramRun run = runTool("--photo " + quoted(photoPath()) + " --set 3 --face 420,140,240,240 --offset -7 --writable " +
                                              quoted(writable()));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<uint8_t> first;
    // A set is five pictures, numbered 0 to 4. All of them get the same face, yet each file is
    // checked, since each is written separately.
    for (int n = 0; n < 5; ++n) {
        std::string path = writablePicture(3, n);
        EXPECT_NE(run.output.find("wrote " + path), std::string::npos) << run.output;
        Canvas face = readFace(path, -7);
        // Fatal, because the pixel positions below assume a picture of 256 x 256.
        ASSERT_EQ(face.width(), 256);
        ASSERT_EQ(face.height(), 256);
        // The drawn face fills the picture: its skin beside the nose, its hair at the top, and
        // nothing of the photo outside the circle.
        EXPECT_TRUE(near(face.at(128, 150), kSkin, 24)) << colourText(face.at(128, 150));
        EXPECT_TRUE(near(face.at(128, 30), {120, 78, 48, 255}, 24)) << colourText(face.at(128, 30));
        // The circle has its centre at 128,128 and a radius of 128. This point is about 177 pixels
        // from the centre and the next about 174, so both lie outside it.
        EXPECT_EQ(face.at(3, 3).a, 0) << "corners are transparent";
        EXPECT_EQ(face.at(252, 250).a, 0);
        EXPECT_EQ(face.at(128, 128).a, 255);
        bool ok = false;
        std::vector<uint8_t> bytes = content::readFileBytes(path, ok);
        // The first picture's bytes become the pattern for the others. Comparing whole files also
        // covers the seat byte, which comparing pixels would miss.
        if (n == 0) first = bytes;
        EXPECT_EQ(bytes, first) << "every picture of the set is the same face";
    }
    EXPECT_FALSE(fs::exists(writablePicture(0, 0))) << "set 0 is left alone";
    // Only the five pictures: no temporary file stays behind.
    EXPECT_EQ(filesIn(writable()).size(), 5u);
}

// One photo without --set puts the child everywhere: the games' five pictures of set 0 and the
// face each story character of more faces wears (the hero's set 1 and the others up to 9).
TEST_F(PlayroomFace, WithoutASetThePhotoGoesEverywhereTheChildAppears) {
    savePhoto(makePhoto({}));
    testing_support::ProgramRun run = runTool("--photo " + quoted(photoPath()) + " --face 420,140,240,240 --writable " + quoted(writable()));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> written;
    for (int n = 0; n < 5; ++n) written.push_back(writablePicture(0, n));
    for (int set = 1; set <= 9; ++set) written.push_back(writablePicture(set, 0));
    for (const std::string& path : written) {
        EXPECT_NE(run.output.find("wrote " + path), std::string::npos) << run.output;
        EXPECT_TRUE(near(readFace(path, 0).at(128, 150), kSkin, 24)) << path;
    }
    EXPECT_EQ(filesIn(writable()).size(), written.size());
    EXPECT_NE(run.output.find("the story hero too"), std::string::npos) << run.output;
    EXPECT_NE(runTool("--help").output.find("the story hero wears 1"), std::string::npos) << "the help says which set is which";
}

// The box 500,140,80,240 has its centre at x = 540. Widened to its longer side of 240 it starts at
// 540 - 120 = 420, which is exactly the drawn face, so the same points can be checked as for a
// square given directly.
TEST_F(PlayroomFace, ARectangleThatIsNotSquareIsWidenedToASquareOnItsCentre) {
    savePhoto(makePhoto({}), "photo.png");
    // A tall box on the face's middle strip: the square on its centre takes in the whole face.
    ASSERT_EQ(runTool("--photo " + quoted(photoPath("photo.png")) + " --face 500,140,80,240 --writable " + quoted(writable())).status, 0);
    Canvas face = readFace(writablePicture(0, 0), 0);
    EXPECT_TRUE(near(face.at(128, 150), kSkin, 8)) << colourText(face.at(128, 150));
    EXPECT_TRUE(near(face.at(128, 30), {120, 78, 48, 255}, 8)) << colourText(face.at(128, 30));
}

TEST_F(PlayroomFace, APhoneImageStoredSidewaysIsTurnedUprightFirst) {
    // Stored turned a quarter to the left, with the EXIF note "turn a quarter to the right" (6).
    savePhoto(makePhoto({}).rotatedCounterClockwise());
    bool ok = false;
    std::vector<uint8_t> bytes = content::readFileBytes(photoPath(), ok);
    ASSERT_TRUE(ok);
    // The length 0x22 is 34: 2 bytes for itself, 6 for the Exif name, 8 for the TIFF header, 2 for
    // the entry count, 12 for the entry and 4 for the next directory. The marker is not counted.
    // Any change to the entries has to be carried into this number.
    const uint8_t exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,
                            'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,  // big-endian TIFF, directory at 8
                            0x00, 0x01,                                    // one entry:
                            0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00,  // orientation 6
                            0x00, 0x00, 0x00, 0x00};                       // no next directory
    // Two bytes in is just behind the JPEG start marker, which has to stay first in the file.
    bytes.insert(bytes.begin() + 2, std::begin(exif), std::end(exif));
    ASSERT_TRUE(content::writeFileBytes(photoPath(), bytes));
    // The face's place as the photo is seen upright.
    ASSERT_EQ(runTool("--photo " + quoted(photoPath()) + " --face 420,140,240,240 --writable " + quoted(writable())).status, 0);
    Canvas face = readFace(writablePicture(0, 0), 0);
    EXPECT_TRUE(near(face.at(128, 150), kSkin, 24)) << colourText(face.at(128, 150));
    // Hair at the top tells a correct turn from one that leaves the face sideways or upside down.
    EXPECT_TRUE(near(face.at(128, 30), {120, 78, 48, 255}, 24)) << "hair on top: " << colourText(face.at(128, 30));
}

TEST_F(PlayroomFace, WithoutAFaceFoundItSaysSoAndTakesTheCentredSquare) {
    // No face in this photo: a red frame round a green centre square.
    Canvas photo(400, 300, {220, 40, 40, 255});
    // The green square is what the tool should choose: its side is the photo's height, 300, and it
    // starts at (400 - 300) / 2 = 50.
    photo.fill(content::roundRect(50, 0, 300, 300, 0), {40, 200, 60, 255});
    savePhoto(photo, "lawn.png");
    testing_support::ProgramRun run = runTool("--photo " + quoted(photoPath("lawn.png")) + " --writable " + quoted(writable()));
    ASSERT_EQ(run.status, 0) << run.output;
    // Both builds have to end with the same square and exit status 0; only the reason they print
    // differs.
    const char* why = face_tool::hasFaceDetector() ? "no face found" : "this build has no face detector";
    EXPECT_NE(run.output.find(why), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("using the centred square 50,0,300,300 (pass --face X,Y,W,H"), std::string::npos) << run.output;
    Canvas face = readFace(writablePicture(0, 0), 0);
    // The centre and four points close to the edge of the circle. A square that was too wide or
    // off to one side would bring the red frame to at least one of the outer points.
    for (auto [x, y] : {std::pair{128, 128}, {10, 128}, {245, 128}, {128, 8}, {128, 247}}) {
        EXPECT_TRUE(near(face.at(x, y), {40, 200, 60, 255}, 2)) << x << "," << y << ": " << colourText(face.at(x, y));
    }
}

TEST_F(PlayroomFace, TheDetectorFindsADrawnFaceWhereOpenCvIsBuiltIn) {
    if (!face_tool::hasFaceDetector()) GTEST_SKIP() << "built without OpenCV (make face-tool)";
    // A face against a dark wall, off the photo's centre.
    const Rgba skin{255, 222, 190, 255};
    Canvas photo(800, 600, {60, 70, 110, 255});
    // The face covers 420 to 676 across and 140 to 396 down, so its middle is at 548,268 while the
    // photo's is at 400,300. Falling back to the centred square would therefore not pass the
    // colour checks.
    photo.blit(content::paintFace(256, "rest", skin), 420, 140, 1);
    savePhoto(photo);
    testing_support::ProgramRun run = runTool("--photo " + quoted(photoPath()) + " --writable " + quoted(writable()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("found 1 face at "), std::string::npos) << run.output;
    Canvas face = readFace(writablePicture(0, 0), 0);
    // The picture is centred on the face (not on the photo), hair and chin inside the circle.
    EXPECT_TRUE(near(face.at(128, 140), skin, 24)) << colourText(face.at(128, 140));
    // The detector chooses its own rectangle, so the face need not fill the picture as it does
    // with --face. The hair is looked for lower, at 80 instead of 30, and with more tolerance.
    EXPECT_TRUE(near(face.at(128, 80), {120, 78, 48, 255}, 30)) << "hair: " << colourText(face.at(128, 80));
    EXPECT_TRUE(near(face.at(128, 240), {60, 70, 110, 255}, 24)) << "wall below the chin: " << colourText(face.at(128, 240));
}

TEST_F(PlayroomFace, BadInputGetsAClearErrorAndLeavesTheOldPicturesAsTheyWere) {
    auto old = writeOldSet();
    ASSERT_EQ(old.size(), 14u);
    std::ofstream(photoPath("notes.png")) << "shopping list: milk, bread";
    // A photo cut short in its copying (the decoder would paint the rest grey), and one whose
    // header claims 20000 x 20000 pixels in a few bytes.
    savePhoto(makePhoto({}), "whole.jpg");
    bool read = false;
    std::vector<uint8_t> whole = content::readFileBytes(photoPath("whole.jpg"), read);
    ASSERT_TRUE(read);
    ASSERT_GT(whole.size(), 6000u);
    ASSERT_TRUE(content::writeFileBytes(photoPath("cut.jpg"), std::vector<uint8_t>(whole.begin(), whole.begin() + 3000)));
    savePhoto(makePhoto({}), "huge.png");
    std::vector<uint8_t> huge = content::readFileBytes(photoPath("huge.png"), read);
    ASSERT_TRUE(read);
    for (int i : {16, 20}) {
        huge[size_t(i)] = 0;
        huge[size_t(i) + 1] = 0;
        huge[size_t(i) + 2] = 0x4E;
        huge[size_t(i) + 3] = 0x20;
    }
    ASSERT_TRUE(content::writeFileBytes(photoPath("huge.png"), huge));
    savePhoto(Canvas(40, 30, {200, 100, 100, 255}), "tiny.png");
    savePhoto(makePhoto({}), "good.png");
    std::ofstream(dir_.file("a-file")) << "x";
    const std::string good = quoted(photoPath("good.png")), to = " --writable " + quoted(writable());
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--photo " + quoted(photoPath("notes.png")) + to, 2, "notes.png is not a PNG or JPEG picture; the face pictures were not changed"},
        {"--photo " + quoted(photoPath("tiny.png")) + to, 2, "is only 40 x 30 pixels; a face needs at least 64 x 64"},
        {"--photo " + quoted(photoPath("cut.jpg")) + to, 2, "cut.jpg cannot be read whole (JPEG cut short)"},
        {"--photo " + quoted(photoPath("huge.png")) + to, 2, "huge.png is 20000 x 20000 pixels, more than the app reads (4096 a side)"},
        {"--photo " + quoted(photoPath("missing.jpg")) + to, 2, "no photo at"},
        {"--photo " + good + " --face 900,700,100,100" + to, 2, "the face rectangle 900,700,100,100 lies outside the 800 x 600 photo"},
        {"--photo " + good + " --face 10,10,30,30" + to, 2, "the face is only 30 pixels across"},
        {"--photo " + good + " --face 10,10" + to, 2, "--face wants X,Y,W,H"},
        {"--photo " + good + " --set 12" + to, 2, "--set"},
        {"--photo " + good + " --offset 200" + to, 2, "--offset"},
        {"--face 1,1,100,100" + to, 2, "go with --photo"},
        {to, 2, "say --photo FILE, --name NAME or both"},
        {"--photo " + good + " --writable " + quoted(dir_.file("a-file") + "/faces"), 1, "cannot use the folder"},
    };
    for (const Case& c : cases) {
        testing_support::ProgramRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(filesIn(writable()), old) << c.arguments;
    }
}

TEST_F(PlayroomFace, APictureThatCannotBeReplacedStopsTheWholeSetBeforeAnyIsReplaced) {
    auto old = writeOldSet();
    // The file has to go first, because a folder cannot be created under a name that is taken.
    // Number 3 is chosen well into the set: a tool that replaced pictures one by one would already
    // have changed 0 to 2 before it met the obstacle.
    fs::remove(writablePicture(0, 3));
    fs::create_directory(writablePicture(0, 3));
    // The snapshot is taken again, since the obstacle is now part of the state that has to stay.
    old = filesIn(writable());
    // The face sits elsewhere in this photo, so the crop has a different background and a picture
    // replaced by mistake would differ in its bytes.
    savePhoto(makePhoto({.faceX = 100}), "other.png");
    testing_support::ProgramRun run =
        runTool("--photo " + quoted(photoPath("other.png")) + " --face 100,140,240,240 --writable " + quoted(writable()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("face0_3.png is in the way (not a regular file); nothing was replaced"), std::string::npos) << run.output;
    EXPECT_EQ(filesIn(writable()), old) << "old pictures kept, no temporary file left";
}

TEST_F(PlayroomFace, AReadOnlyFolderIsRefusedForOrdinaryUsers) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    auto old = writeOldSet();
    // Reading and entering stay allowed, so the tool can see the folder and its files but cannot
    // create any in it.
    fs::permissions(writable(), fs::perms::owner_read | fs::perms::owner_exec);
    testing_support::ProgramRun run = runTool("--photo " + quoted(photoPath("old.png")) + " --writable " + quoted(writable()));
    // Given back before any check, so the temporary folder can be emptied whatever the outcome.
    fs::permissions(writable(), fs::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("cannot write into the folder"), std::string::npos) << run.output;
    EXPECT_EQ(filesIn(writable()), old);
}

TEST_F(PlayroomFace, TheNameIsSpokenIntoTheVoiceFileAndStoredForTheCaptions) {
    // The settings are written before the tool has run, so here the test has to make the folder
    // itself.
    fs::create_directories(writable());
    {
        stage::SettingsStore settings(writable() + "/settings.json");
        // Set to the opposite of the default used in the check below, so that only a value really
        // kept in the file can pass.
        settings.setBool("isBackSound", false);
    }
    // Names that look like options or commands are still one name, spoken as it is.
    for (const std::string name : {"Mina", "--help", "-w /tmp/elsewhere.wav", "$(touch oops)", "민아"}) {
        // Spaces are added on both sides and the stored name is compared without them, so the tool
        // has to trim: "  Mina " becomes "Mina".
        testing_support::ProgramRun run = runTool("--name " + quoted("  " + name + " ") + " --writable " + quoted(writable()));
        ASSERT_EQ(run.status, 0) << name << "\n" << run.output;
        EXPECT_NE(run.output.find("stored the name \"" + name + "\""), std::string::npos) << run.output;
        bool ok = false;
        std::vector<uint8_t> wav = content::readFileBytes(writable() + "/name0_0.wav", ok);
        content::SoundFacts facts;
        std::string error;
        ASSERT_TRUE(content::readSoundFacts(wav, facts, error)) << name << ": " << error;
        EXPECT_EQ(facts.format, "wav");
        // A voice file can be well formed and still hold no sound, so its length is checked as
        // well.
        EXPECT_GT(facts.seconds, 0.2) << name << " is heard";
        // A new store is opened each time, so the values come from the file the tool has just
        // written.
        stage::SettingsStore saved(writable() + "/settings.json");
        EXPECT_EQ(saved.getString("childName"), name);
        EXPECT_FALSE(saved.getBool("isBackSound", true)) << "the other settings stay";
    }
    EXPECT_NE(runTool("--name 민아 --writable " + quoted(writable())).output.find("Korean voice"), std::string::npos);
    // This file would appear if the second odd name were taken as an option, and `oops` would
    // appear if the third were run as a command.
    EXPECT_FALSE(fs::exists("/tmp/elsewhere.wav"));
    EXPECT_FALSE(fs::exists("oops"));
    // Six runs have written the same two files again and again: name0_0.wav and settings.json.
    EXPECT_EQ(filesIn(writable()).size(), 2u) << "the voice and the settings, nothing else";
}

TEST_F(PlayroomFace, ABadNameChangesNeitherTheVoiceNorTheSetting) {
    // Stores a good name first, so that each refused one has a voice and a setting it could have
    // spoilt.
    ASSERT_EQ(runTool("--name Mina --writable " + quoted(writable())).status, 0);
    auto old = filesIn(writable());
    // The names are already quoted for the shell, because the last two let printf make bytes that
    // are awkward to write here: a tab, and octal 377, the byte 255, which never occurs in UTF-8.
    // The 25 letters are one more than the limit, and the three spaces leave nothing after
    // trimming.
    const std::pair<std::string, std::string> cases[] = {
        {"'   '", "the name is empty"},
        {"'" + std::string(25, 'a') + "'", "longer than 24 characters"},
        {"\"$(printf 'Mi\\tna')\"", "control character"},
        {"\"$(printf 'Mi\\377na')\"", "not UTF-8 text"},
    };
    for (const auto& [name, says] : cases) {
        testing_support::ProgramRun run = runTool("--name " + name + " --writable " + quoted(writable()));
        EXPECT_EQ(run.status, 2) << name;
        // The reason and the promise are looked for as one text, so the message has to say both
        // what is wrong and that the old name still stands.
        EXPECT_NE(run.output.find(says + "; the name was not changed"), std::string::npos) << run.output;
        EXPECT_EQ(filesIn(writable()), old) << name;
    }
}

}  // namespace

namespace {

// playroom running headless on `writable` for hours of virtual time: it holds the folder until it is
// stopped (SIGTERM, its usual ending with the last save).
class RunningApp {
public:
    RunningApp(const testing_support::TempDir& dir, const std::string& writable) {
        std::ofstream script(dir.file("long.script"));
        script << "shot ready\n";
        for (int hour = 0; hour < 50; ++hour) script << "wait 3600\n";
        script.close();
        std::vector<std::string> arguments = {PLAYROOM_BINARY, "--headless", "--offline", "--assets", PLAYROOM_TEST_ASSETS,
                                              "--writable", writable, "--screenshots", dir.file("shots"),
                                              "--script", dir.file("long.script")};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, dir.file("app.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
        // Its first screenshot says it is running (a loaded machine may take seconds to start it).
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code ignored;
        while (pid_ > 0 && !fs::exists(dir.file("shots/ready.png"), ignored) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        running_ = pid_ > 0 && fs::exists(dir.file("shots/ready.png"), ignored);
    }
    ~RunningApp() { stop(); }
    bool running() const { return running_; }
    // Stops it as a closed window would and waits for its end; its exit status.
    int stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace

// The app saves its settings as it runs and at its end: a name or face written under it would be
// put back or half read. While it runs the tool refuses and changes nothing; once it is closed the
// same command stores the name.
TEST_F(PlayroomFace, WhileTheAppRunsOnTheFolderTheToolRefusesAndChangesNothing) {
    ASSERT_EQ(runTool("--name Mina --writable " + quoted(writable())).status, 0);
    auto before = filesIn(writable());
    RunningApp app(dir_, writable());
    ASSERT_TRUE(app.running()) << "playroom did not start";
    savePhoto(makePhoto({}));
    for (const std::string& arguments : {std::string("--name Zed"), "--photo " + quoted(photoPath()) + " --face 420,140,240,240"}) {
        testing_support::ProgramRun run = runTool(arguments + " --writable " + quoted(writable()));
        EXPECT_EQ(run.status, 3) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("playroom is running with " + writable() + "; close it first"), std::string::npos) << run.output;
    }
    EXPECT_EQ(app.stop(), 128 + SIGTERM);
    auto after = filesIn(writable());
    EXPECT_EQ(after.count("name0_0.wav"), 1u);
    EXPECT_EQ(after["name0_0.wav"], before["name0_0.wav"]) << "the voice was not changed";
    EXPECT_EQ(after.count("face0_0.png"), 0u) << "no face was written";
    EXPECT_EQ(stage::SettingsStore(writable() + "/settings.json").getString("childName"), "Mina");

    testing_support::ProgramRun run = runTool("--name Zed --writable " + quoted(writable()));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stage::SettingsStore(writable() + "/settings.json").getString("childName"), "Zed");
}
