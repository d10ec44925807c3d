// The generated puzzle sceneries as a child sees them: every place an item may lie stays mostly in
// sight through the pictures drawn in front of the items (front layers, the child figure and its
// face), and the middle layer leaves the characters' walk open in front of the far view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/games/puzzle/PuzzleScenery.h"
#include "tools/content-check/check/engine_readers.h"
#include "tools/content/manifest.h"

namespace {

constexpr const char* kFolder = "game0_5_en/";
// Item pictures are this wide before their zone scale; the face is 256 wide at scale 0.5, and the
// round face inside it has a radius of 0.44 of that, sitting 65 above the child figure's feet.
constexpr float kItemSize = 72;
constexpr float kFaceRadius = 0.44f * 128, kFaceBottom = 65;

// A picture placed on the design area (y up), with its pixels.
struct Placed {
    content::Canvas picture;
    float left = 0, bottom = 0;
    bool opaqueAt(float x, float y) const {
        int px = int(std::floor(x - left)), py = int(std::floor(float(picture.height()) - (y - bottom)));
        if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return false;
        return picture.at(px, py).a > 128;
    }
};

class PuzzleSceneries : public ::testing::Test {
protected:
    // The frame `name` of sheet `sheet` (stem under the game folder), untrimmed.
    content::Canvas frame(const std::string& sheet, const std::string& name) {
        std::vector<contentcheck::FrameFacts> frames;
        std::string error;
        std::string plist = std::string(kFolder) + sheet + ".plist", texture = std::string(kFolder) + sheet + ".png";
        EXPECT_TRUE(readers_.readSheet(plist, texture, frames, error)) << error;
        content::Canvas page;
        EXPECT_TRUE(content::Canvas::load(readers_.fullPath(texture), page, error)) << error;
        for (const auto& f : frames)
            if (f.name == name) return contentcheck::cutFrame(page, f);
        ADD_FAILURE() << "no frame " << name << " in " << plist;
        return {};
    }

    // What is drawn over the items of `theme`: its front layers and the child figure.
    std::vector<Placed> inFront(int theme) {
        std::vector<Placed> over;
        std::string sheet = std::string("data_") + PuzzleScenery::nameOf(theme);
        for (const PuzzleScenery::Layer& layer : PuzzleScenery::layers(theme)) {
            if (layer.z <= PuzzleScenery::kItemZ) continue;
            content::Canvas c = frame(sheet, layer.frame);
            PuzzleScenery::Point at = PuzzleScenery::centreOf(layer, PuzzleScenery::kWidth, PuzzleScenery::kHeight);
            over.push_back({c, at.x - c.width() / 2.f, at.y - c.height() / 2.f});
        }
        content::Canvas kid = frame("data_other", "kid.png");
        PuzzleScenery::Point kidAt = PuzzleScenery::kidAt(theme);
        over.push_back({kid, kidAt.x - kid.width() / 2.f, kidAt.y});
        return over;
    }

    contentcheck::EngineReaders readers_{BUILT_ASSETS_DIR};
};

}  // namespace

TEST_F(PuzzleSceneries, EveryItemPlaceStaysMostlyInSight) {
    for (int theme : {PuzzleScenery::kFenny, PuzzleScenery::kNuvik}) {
        std::vector<Placed> over = inFront(theme);
        PuzzleScenery::Point kid = PuzzleScenery::kidAt(theme);
        PuzzleScenery::Point face{kid.x, kid.y + kFaceBottom + kFaceRadius};
        for (const PuzzleScenery::Zone& zone : PuzzleScenery::zones(theme)) {
            float r = kItemSize * zone.scale / 2;
            for (PuzzleScenery::Point p : zone.positions) {
                int samples = 0, hidden = 0;
                for (float dy = -r; dy <= r; dy += 3)
                    for (float dx = -r; dx <= r; dx += 3) {
                        if (dx * dx + dy * dy > r * r) continue;
                        float x = p.x + dx, y = p.y + dy;
                        ++samples;
                        bool covered = std::hypot(x - face.x, y - face.y) < kFaceRadius;
                        for (const Placed& picture : over) covered = covered || picture.opaqueAt(x, y);
                        hidden += covered;
                    }
                EXPECT_LT(float(hidden) / float(samples), 0.4f)
                    << PuzzleScenery::nameOf(theme) << ": the item at " << p.x << "," << p.y << " is mostly hidden";
            }
        }
    }
}

TEST_F(PuzzleSceneries, TheMiddleLayerHidesTheWaitingCharactersAndIsOpenWhereOneStopsAfterItsHop) {
    for (int theme : {PuzzleScenery::kFenny, PuzzleScenery::kNuvik}) {
        SCOPED_TRACE(PuzzleScenery::nameOf(theme));
        const PuzzleScenery::Layer* middle = nullptr;
        for (const PuzzleScenery::Layer& layer : PuzzleScenery::layers(theme))
            if (layer.centred) middle = &layer;
        ASSERT_NE(middle, nullptr);
        Placed picture{frame(std::string("data_") + PuzzleScenery::nameOf(theme), middle->frame), 0, 0};
        PuzzleScenery::Point wait = PuzzleScenery::characterWaitAt(theme);
        // The character that came forward shows whole, its middle and its head.
        float hopX = wait.x + PuzzleScenery::kCharacterHop;
        for (float x : {hopX - 40, hopX, hopX + 40})
            for (float y : {wait.y - 40, wait.y, wait.y + 60})
                EXPECT_FALSE(picture.opaqueAt(x, y)) << "at " << x << "," << y;
        // The ones still waiting (pictures of 150 x 190 about the waiting place) are behind a bush,
        // not standing on one another as one odd figure; the screen's edge may cut the bush.
        // Only the picture's corners, round the bush's top, may stay open.
        int showing = 0, points = 0;
        for (float x = wait.x - 75; x <= std::min(wait.x + 75, PuzzleScenery::kWidth - 1); x += 5)
            for (float y = wait.y - 95; y <= wait.y + 95; y += 5) {
                ++points;
                if (!picture.opaqueAt(x, y)) ++showing;
            }
        EXPECT_LE(showing, points / 100) << "points of the waiting characters in sight";
        // Elsewhere the sky is drawn: the top left corner is not a hole.
        EXPECT_TRUE(picture.opaqueAt(20, PuzzleScenery::kHeight - 20));
    }
}

// The tap burst is made of sparks and snowflakes: no picture to find or decoy is drawn as one, so a
// child never takes an item for the effect of a tap.
TEST(PuzzleItems, NoItemPictureIsDrawnLikeTheTapBurst) {
    content::Catalogue catalogue;
    ASSERT_TRUE(catalogue.loadDirectory(CONTENT_MANIFEST_DIR));
    const content::Entry* sheet = catalogue.find(std::string(kFolder) + "data_other.plist");
    ASSERT_NE(sheet, nullptr);
    const content::Json* frames = sheet->member("frames");
    ASSERT_NE(frames, nullptr);
    int items = 0;
    for (const auto& f : frames->GetArray()) {
        std::string name = f["name"].GetString();
        if (name.rfind("item_", 0) != 0) continue;
        ++items;
        std::string symbol = f.HasMember("symbol") && f["symbol"].IsString() ? f["symbol"].GetString() : "";
        EXPECT_NE(symbol, "snow") << name;
        EXPECT_NE(symbol, "spark") << name;
    }
    EXPECT_EQ(items, 30);
}
