// Every game's opening and ending picture as the app shows it: the child figure and the game's own
// thing keep clear of the places where the app prints over the picture (the caption, the start cue
// on the opening, the row of cards won on the ending), and no caption repeats a title drawn into
// the picture. Each picture is painted from its real manifest entry twice, with and without the
// figure and the thing; those places must come out the same pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "tools/content/manifest.h"
#include "tools/contentgen/game_photos.h"

namespace {

constexpr int kWidth = 1024, kHeight = 614, kGames = 10;

// A box on the design area, y up from the bottom edge, as the frame lays things over the pictures.
struct Box {
    const char* what;
    float left, bottom, right, top;
};

// The captions' one line (36-point type, 45 high): the opening's centred 80 above the bottom, the
// ending's standing 120 above it; the ending's cards (slots 64 wide at scale 1.4 on y = 60, 1.3
// times that while they pulse); the tap cue (120 wide, pulsing to 1.2 times that) centred 120 from
// the right edge, 170 above the bottom.
const Box kOpeningBoxes[] = {{"the opening caption", 32, 80 - 23, kWidth - 32, 80 + 23},
                             {"the tap cue", kWidth - 120 - 72, 170 - 72, kWidth - 120 + 72, 170 + 72}};
const Box kEndingBoxes[] = {{"the ending caption", 32, 120, kWidth - 32, 165},
                            {"the card row", 0, 60 - 59, kWidth, 60 + 59}};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class GamePhotos : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(catalogue_.loadDirectory(CONTENT_MANIFEST_DIR)); }

    const content::Entry& entry(int game, const std::string& file) {
        const content::Entry* e = catalogue_.find("game0_" + std::to_string(game) + "_en/" + file);
        if (!e) throw std::runtime_error("no manifest entry for " + file + " of game " + std::to_string(game));
        return *e;
    }

    content::Canvas paint(const content::Entry& e, bool withFigure) {
        content::Json fields(*e.fields, catalogue_.allocator());
        if (!withFigure) {
            fields.RemoveMember("facePlace");
            fields.RemoveMember("symbol");
        }
        content::Canvas out(kWidth, kHeight);
        contentgen::paintGamePhoto(fields, e.text("theme"), e.text("painter") == "game_ending", out);
        return out;
    }

    std::string caption(int game, const char* key) {
        const content::Json& json = (*entry(game, "strings.json").fields)["content"];
        return json.HasMember(key) && json[key].IsString() ? json[key].GetString() : "";
    }

    content::Catalogue catalogue_;
};

// Pixels of `box` that differ between the two paintings.
int differing(const content::Canvas& a, const content::Canvas& b, const Box& box) {
    int count = 0;
    for (int y = int(kHeight - box.top); y < int(kHeight - box.bottom); ++y)
        for (int x = int(std::max(0.f, box.left)); x < int(std::min(float(kWidth), box.right)); ++x) {
            content::Rgba p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++count;
        }
    return count;
}

}  // namespace

TEST_F(GamePhotos, TheFigureAndTheGamesThingLeaveTheCaptionTheCueAndTheCardsClear) {
    for (int game = 0; game < kGames; ++game) {
        for (const char* file : {"op.jpg", "ed.jpg"}) {
            SCOPED_TRACE("game " + std::to_string(game) + " " + file);
            const content::Entry& e = entry(game, file);
            int w = 0, h = 0;
            ASSERT_TRUE(e.fields->HasMember("size"));
            w = (*e.fields)["size"][0].GetInt();
            h = (*e.fields)["size"][1].GetInt();
            EXPECT_EQ(w, kWidth) << "drawn at the full design size";
            EXPECT_EQ(h, kHeight);
            bool ending = std::string(file) == "ed.jpg";
            EXPECT_EQ(e.text("painter"), ending ? "game_ending" : "game_opening");
            ASSERT_TRUE(e.fields->HasMember("facePlace")) << "a place for the child's face";
            content::Canvas full = paint(e, true), bare = paint(e, false);
            ASSERT_GT(differing(full, bare, {"the picture", 0, 0, kWidth, kHeight}), 20000) << "the figure is drawn";
            for (const Box& box : ending ? std::vector<Box>(std::begin(kEndingBoxes), std::end(kEndingBoxes))
                                         : std::vector<Box>(std::begin(kOpeningBoxes), std::end(kOpeningBoxes)))
                EXPECT_EQ(differing(full, bare, box), 0) << box.what << " is drawn over the figure or the game's thing";
        }
    }
}

TEST_F(GamePhotos, NoCaptionRepeatsATitleDrawnIntoItsPicture) {
    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        EXPECT_EQ(entry(game, "ed.jpg").text("title"), "") << "the ending's caption says it; the picture has no title";
        std::string title = lower(entry(game, "op.jpg").text("title")), opening = lower(caption(game, "opText"));
        ASSERT_FALSE(title.empty());
        ASSERT_FALSE(opening.empty());
        EXPECT_EQ(opening.find(title), std::string::npos) << "the opening caption repeats the title " << title;
        EXPECT_EQ(title.find(opening), std::string::npos);
        EXPECT_FALSE(caption(game, "edText").empty());
    }
}
