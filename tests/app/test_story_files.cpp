// Story page files and auto-play files as the player reads them: every key's type and default, the
// keyed objects, the coordinate conversions, and the narration segment table built from them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "Classes/story/StoryAutoPlayFile.h"
#include "Classes/story/StoryNarrationTable.h"
#include "Classes/story/StoryPageFile.h"

namespace {

// A visible height other than the design height, so conversions by H and by 614 differ.
constexpr float kH = 600;

// Every page file in these tests is parsed through here, so an expected y written relative to kH
// is what the parser makes of a visible height of 600. The auto-play tests pass kH to their own
// parser themselves.
StoryPageFile page(const std::string& json) { return StoryPageFile::parse(json, kH); }

// The reference points into `p`, so the page has to outlive it; that is why callers keep the page
// in a named variable instead of passing `page(...)` straight in. A page without characters gives
// the shared default record, so a failed parse shows up as failed expectations rather than as
// front() on an empty vector. With several characters it returns the first.
const StoryCharacterRecord& onlyCharacter(const StoryPageFile& p) {
    static const StoryCharacterRecord none;
    return p.characters.empty() ? none : p.characters.front();
}

}  // namespace

TEST(StoryPageFile, TopLevelKeysTakeTheirValuesOrTheirDefaults) {
    StoryPageFile full = page(R"({"total":10,"music":3,"effect":"birds","effectOnce":"bell","narrTime":1.5,
        "back":"b.jpg","backVar":4,"backSpeed":20,"backTime":2.5,"backZoom":1.2,"backZoomTime":3,
        "backZoomJump":2,"backZoomMove":7,"weather":2,"weatherVar":80})");
    ASSERT_TRUE(full.loaded);
    EXPECT_EQ(full.total, 10);
    EXPECT_EQ(full.music, 3);
    EXPECT_EQ(full.effect, "birds");
    EXPECT_EQ(full.effectOnce, "bell");
    EXPECT_FLOAT_EQ(full.narrTime, 1.5f);
    EXPECT_EQ(full.back, "b.jpg");
    EXPECT_EQ(full.backVar, 4);
    EXPECT_EQ(full.backSpeed, 20);
    EXPECT_FLOAT_EQ(full.backTime, 2.5f);
    // An ASSERT leaves the test on failure, which keeps the next line from dereferencing an empty
    // optional.
    ASSERT_TRUE(full.backZoom.has_value());
    EXPECT_FLOAT_EQ(*full.backZoom, 1.2f);
    EXPECT_FLOAT_EQ(full.backZoomTime, 3);
    EXPECT_EQ(full.backZoomJump, 2);
    EXPECT_EQ(full.weather, 2);
    EXPECT_EQ(full.weatherVar, 80);

    // The bare page pins the defaults. The zoom and the weather amount are optionals, so "not in
    // the file" stays distinct from a written 0, while the plain numbers fall back to 0 and the
    // texts to "".
    StoryPageFile bare = page(R"({"narrTime":0,"back":"b.jpg"})");
    ASSERT_TRUE(bare.loaded);
    EXPECT_EQ(bare.total, 0);
    EXPECT_EQ(bare.music, 0);
    EXPECT_EQ(bare.effect, "");
    EXPECT_EQ(bare.effectOnce, "");
    EXPECT_EQ(bare.backVar, 0);
    EXPECT_FALSE(bare.backZoom.has_value());
    EXPECT_EQ(bare.weather, 0);
    EXPECT_FALSE(bare.weatherVar.has_value()) << "rain and snow each have their own default";
    EXPECT_TRUE(bare.characters.empty() && bare.sprites.empty() && bare.touchAreas.empty());
}

TEST(StoryPageFile, ValueTypesFollowTheFormat) {
    struct Case {
        const char* json;
        int total;
        float narrTime;
        std::string back;
    };
    // Each row gives one int, one float and one string. -2.5 must become -2, so the fraction is
    // cut towards zero; rounding down would give -3. Values of another type are not converted: "3"
    // does not turn into 3, nor true into 1.
    const Case cases[] = {
        {R"({"total":3,"narrTime":2,"back":"a.png"})", 3, 2, "a.png"},
        {R"({"total":3.9,"narrTime":0.25,"back":"a.png"})", 3, 0.25f, "a.png"},  // an int cuts off its fraction
        {R"({"total":-2.5,"narrTime":-1,"back":"a.png"})", -2, -1, "a.png"},
        {R"({"total":1e12,"narrTime":1,"back":"a.png"})", 2147483647, 1, "a.png"},  // clamped to 32 bits
        {R"({"total":"3","narrTime":"2","back":7})", 0, 0, ""},  // wrong types read as the defaults
        {R"({"total":null,"narrTime":true,"back":["a.png"]})", 0, 0, ""},
    };
    for (const Case& c : cases) {
        StoryPageFile p = page(c.json);
        // Loaded only says that the text was a JSON object. It stays true for the rows with wrong
        // types, because a bad value costs its own key and not the page.
        EXPECT_TRUE(p.loaded) << c.json;
        EXPECT_EQ(p.total, c.total) << c.json;
        EXPECT_FLOAT_EQ(p.narrTime, c.narrTime) << c.json;
        EXPECT_EQ(p.back, c.back) << c.json;
    }
}

// The inputs cover empty and blank text, valid JSON that is not an object, an object left open,
// one closed twice and a cut-off literal. A truncated object must not yield the keys read before
// the break, so both the flag and the character list are checked.
TEST(StoryPageFile, AFileThatIsNotAJsonObjectGivesAnUnloadedPage) {
    // The 100,000 nested arrays are all closed again, so this text is well-formed and has to be
    // refused for its depth alone. A parser that recursed once per bracket without a limit could
    // run out of stack here.
    const std::string deep = "{\"total\":3,\"char\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& json : {std::string(""), std::string("   "), std::string("[1,2]"), std::string("\"page\""),
                                   std::string("{\"total\":3"), std::string("{\"total\":3}}"), std::string("nul"), deep}) {
        StoryPageFile p = page(json);
        // The message shows only the first 40 characters, since the deep input would otherwise
        // print some 200,000 brackets.
        EXPECT_FALSE(p.loaded) << json.substr(0, 40);
        EXPECT_TRUE(p.characters.empty()) << json.substr(0, 40);
    }
}

TEST(StoryPageFile, KeyedObjectsAreReadInOrderUpToTheFirstMissingKeyAndAtMostAHundred) {
    // Reading counts up from "0" and stops at the first key that is absent or not an object. Here
    // "char" yields "0" and "1", "sprite" yields nothing because it starts at "1", and "touch"
    // yields only "0" because "1" holds the number 5, although "2" would be valid.
    StoryPageFile gap = page(R"({"char":{"0":{"name":"a"},"1":{"name":"b"},"3":{"name":"d"}},
        "sprite":{"1":{"name":"x.png"}},"touch":{"0":{"action":"w"},"1":5,"2":{"action":"z"}}})");
    ASSERT_EQ(gap.characters.size(), 2u) << "\"2\" is missing, so \"3\" is never read";
    EXPECT_EQ(gap.characters[0].name, "a");
    EXPECT_EQ(gap.characters[1].name, "b");
    EXPECT_TRUE(gap.sprites.empty()) << "no \"0\": nothing is read";
    EXPECT_EQ(gap.touchAreas.size(), 1u) << "a record that is not an object ends the reading";

    std::string many = R"({"sprite":{)";
    // This writes 101 entries, "0" to "100", one more than is read. Each name carries its key, so
    // the last sprite kept shows that the surplus was cut at the end: "s99.png".
    for (int k = 0; k <= 100; ++k) many += (k ? "," : "") + ("\"" + std::to_string(k) + "\":{\"name\":\"s" + std::to_string(k) + ".png\"}");
    many += "}}";
    StoryPageFile p = page(many);
    ASSERT_EQ(p.sprites.size(), 100u) << "the entry \"100\" is ignored";
    EXPECT_EQ(p.sprites.back().name, "s99.png");
}

TEST(StoryPageFile, PositionsAndBoundsAreConvertedToTheBottomLeftOrigin) {
    StoryPageFile p = page(R"({"char":{"0":{"name":"hero","x":300,"y":540,"runX":400,"runY":30,"runAfter":"",
        "move":[200,480,800,580],"a_runX":50,"a_runY":20,"a_runAfter":"jump",
        "a_targetMove":[1,"jump",2,"ball",10,20,30,0.5,40,15,1.5,0],
        "drag":{"targetRect":[100,50,200,150],"special":0,"action":"wave","dragAction":"walk"}}},
        "sprite":{"0":{"name":"sun.png","x":880,"y":110}},
        "touch":{"0":{"index":1,"action":"wave","left":350,"right":650,"top":250,"bottom":560}}})");
    const auto& c = onlyCharacter(p);
    // A position loses one more unit than a bound does: 540 becomes 600 - 540 - 1 = 59, while the
    // wander bound 480 below becomes 600 - 480 = 120.
    EXPECT_EQ(c.position, (stage::Vec2{300, kH - 540 - 1}));
    ASSERT_TRUE(c.entryRun);
    // Displacements are not positions, so only their sign flips and no height enters: 30 down in
    // the file is -30 here.
    EXPECT_EQ(c.entryRun->displacement, (stage::Vec2{400, -30})) << "runY is used as -value";
    ASSERT_TRUE(c.wander);
    EXPECT_FLOAT_EQ(c.wander->left, 200);
    // The file lists the area as left, top, right, bottom. After the conversion top is the larger
    // value: 120 against a bottom of 20.
    EXPECT_FLOAT_EQ(c.wander->top, kH - 480);
    EXPECT_FLOAT_EQ(c.wander->right, 800);
    EXPECT_FLOAT_EQ(c.wander->bottom, kH - 580);
    ASSERT_TRUE(c.afterTapRun);
    EXPECT_EQ(c.afterTapRun->displacement, (stage::Vec2{50, -20}));
    ASSERT_EQ(c.afterTapRun->targets.size(), 1u);
    EXPECT_EQ(c.afterTapRun->targets[0].spriteAfterTargetRun, (stage::Vec2{40, -15}));
    EXPECT_EQ(c.afterTapRun->targets[0].spritePosition, (stage::Vec2{10, 20})) << "runner coordinates, unconverted";
    ASSERT_TRUE(c.drag && c.drag->targetRect);
    // The file gives the upper corner and the size, whereas the rectangle's origin is its lower
    // corner, so the height is subtracted as well: 614 - 50 - 150 = 414. Converting with kH would
    // give 400 and fail.
    EXPECT_EQ(*c.drag->targetRect, (stage::Rect{100, 614 - 50 - 150, 200, 150})) << "the fixed height 614, not H";

    ASSERT_EQ(p.sprites.size(), 1u);
    EXPECT_EQ(p.sprites[0].position, (stage::Vec2{880, kH - 110 - 1}));
    ASSERT_EQ(p.touchAreas.size(), 1u);
    const auto& t = p.touchAreas[0];
    EXPECT_FLOAT_EQ(t.top, kH - 250);
    EXPECT_FLOAT_EQ(t.bottom, kH - 560);
    // The area spans y from 40 to 350 after conversion. The first point, at y 200, lies inside it;
    // the second, at y 400, is above the top although its x still fits.
    EXPECT_TRUE(t.contains({500, kH - 400}));
    EXPECT_FALSE(t.contains({500, kH - 200}));
}

TEST(StoryPageFile, CharacterKeysTakeTheirValuesOrTheirDefaults) {
    StoryPageFile bare = page(R"({"char":{"0":{"name":"hero","first":"stand","second":""}}})");
    const auto& b = onlyCharacter(bare);
    EXPECT_EQ(b.effect, "hero") << "the sound defaults to the skeleton's name";
    EXPECT_EQ(b.z, 0);
    EXPECT_EQ(b.firstVar, 0);
    // Each of these parts exists only when its keys are in the file, so a character with just a
    // name and animations must have none of them.
    EXPECT_FALSE(b.delay || b.entryRun || b.zoom || b.backZoom || b.backMove || b.afterTapRun || b.wander || b.drag);
    EXPECT_EQ(b.second, "");

    // The empty "effect" here is the counterpart of the missing one above: only an absent key
    // falls back to the name. Likewise "runY" is left out on purpose, to show that "runX" alone is
    // enough for an entry run.
    StoryPageFile full = page(R"({"char":{"0":{"name":"hero","x":1,"y":2,"z":5,"first":"stand","firstVar":3,
        "delay":1.5,"runX":-200,"runDelay":0.5,"runTime":2,"runEffect":"step.wav","runAfter":"dance","runVar":7,
        "effect":"","second":"jump","secondVar":2,"type":4,"zoom":5,"zoomVar":0.75,
        "backZoom":{"x":2,"y":3,"duration":1},"backMove":{"x":-100,"y":10,"duration":2,"delay":0.5,"a_delay":1,"a_duration":3}}}})");
    const auto& c = onlyCharacter(full);
    EXPECT_EQ(c.z, 5);
    EXPECT_EQ(c.firstVar, 3);
    EXPECT_EQ(c.delay, 1.5f);
    ASSERT_TRUE(c.entryRun);
    EXPECT_EQ(c.entryRun->displacement, (stage::Vec2{-200, 0})) << "runY defaults to 0";
    EXPECT_FLOAT_EQ(c.entryRun->delay, 0.5f);
    EXPECT_FLOAT_EQ(c.entryRun->time, 2);
    EXPECT_EQ(c.entryRun->effect, "step.wav");
    EXPECT_EQ(c.entryRun->after, "dance");
    EXPECT_EQ(c.entryRun->afterVar, 7);
    EXPECT_EQ(c.effect, "") << "an empty effect is kept: it selects the shared jump sound";
    EXPECT_EQ(c.secondVar, 2);
    EXPECT_EQ(c.type, 4);
    EXPECT_EQ(c.zoom, 5.0f);
    EXPECT_FLOAT_EQ(c.zoomVar, 0.75f);
    ASSERT_TRUE(c.backZoom);
    EXPECT_FLOAT_EQ(c.backZoom->x, 2);
    EXPECT_FLOAT_EQ(c.backZoom->delay, 0);
    // The return is a separate optional, so a change without "a_delay" stays as it is. The
    // backMove below has one, and its "a_duration" gives the time of the way back.
    EXPECT_FALSE(c.backZoom->returnDelay) << "without a_delay the zoom never returns";
    ASSERT_TRUE(c.backMove && c.backMove->returnDelay);
    EXPECT_FLOAT_EQ(*c.backMove->returnDelay, 1);
    EXPECT_FLOAT_EQ(c.backMove->returnDuration, 3);
    EXPECT_FLOAT_EQ(c.backMove->delay, 0.5f);
}

TEST(StoryPageFile, AfterTapTargetsComeFromATargetElseFromATargetMove) {
    struct Case {
        const char* name;
        const char* keys;
        size_t targets;
        bool sprites;
    };
    // A group still counts when only its last value is missing: seven values make two groups of
    // four, and 23 values make two groups of twelve. Two values are too few for a group. When both
    // keys are present, the one group from "a_target" is used and has no sprite.
    const Case cases[] = {
        {"groups of four", R"("a_target":[1,"jump",0,0,2,"wave",2,0])", 2, false},
        {"the last group may lack its fourth value", R"("a_target":[1,"jump",0,0,2,"wave",2])", 2, false},
        {"a short group is not read", R"("a_target":[1,"jump"])", 0, false},
        {"a_target wins over a_targetMove", R"("a_target":[1,"jump",0],"a_targetMove":[1,"j",0,"b",0,0,0,1,0,0,1,0])", 1, false},
        {"groups of twelve", R"("a_targetMove":[2,"j",0,"b",0,0,0,1,0,0,1,0,1,"k",1,"c",0,0,5,1,0,0,1])", 2, true},
        {"no targets", "", 0, false},
    };
    for (const Case& c : cases) {
        // "a_runX" is what brings the after-tap run into being, so it is written in every row. The
        // comma is added only when the row has keys, because a trailing comma would make the JSON
        // invalid.
        std::string json = std::string(R"({"char":{"0":{"name":"a","a_runX":1,"a_runAfter":"x")") +
                           (*c.keys ? "," : "") + c.keys + "}}}";
        StoryPageFile p = page(json);
        const auto& ch = onlyCharacter(p);
        // The run must exist even in the rows that give no targets; an empty list is a valid run.
        ASSERT_TRUE(ch.afterTapRun) << c.name;
        ASSERT_EQ(ch.afterTapRun->targets.size(), c.targets) << c.name;
        // Without targets there is no element 0 for the checks below.
        if (c.targets == 0) continue;
        EXPECT_EQ(ch.afterTapRun->targets[0].hasSprite, c.sprites) << c.name;
        EXPECT_GE(ch.afterTapRun->targets[0].target, 0) << c.name << ": targets count from 1 in the file";
    }
    // One full group of twelve, with values that mostly differ from each other so that two swapped
    // fields would show. The target number 2 becomes the index 1; the values after it are the
    // animation, its variant, the sprite with its position and action, and then the sprite's later
    // movement.
    StoryPageFile movingPage = page(R"({"char":{"0":{"name":"a","a_runX":1,"a_runAfter":"",
        "a_targetMove":[2,"jump",6,"ball",10,20,30,0.5,40,15,1.5,0]}}})");
    const auto& moving = onlyCharacter(movingPage);
    const StoryRunTarget& t = moving.afterTapRun->targets.at(0);
    EXPECT_EQ(t.target, 1);
    EXPECT_EQ(t.after, "jump");
    EXPECT_EQ(t.afterVar, 6);
    EXPECT_EQ(t.sprite, "ball");
    EXPECT_EQ(t.spriteAction, 30);
    EXPECT_FLOAT_EQ(t.spriteActionTime, 0.5f);
    EXPECT_FLOAT_EQ(t.spriteAfterTargetRunTime, 1.5f);
}

TEST(StoryPageFile, DragObjectsOfCharactersAndSprites) {
    // The two characters and two sprites cover both kinds of drop goal, a target number and a
    // rectangle. The strings "never" stand in keys that must not be read.
    StoryPageFile p = page(R"({"char":{"0":{"name":"a","drag":{"effect":"pick","target":2,"charData":[1,3],
            "removeData":[2,-1],"action":"wave","actionVar":2,"dragAction":"walk"}},
        "1":{"name":"b","drag":{"targetRect":[0,0,10,10],"special":0,"action":"jump","dragAction":"walk"}}},
        "sprite":{"0":{"name":"moon.png","drag":{"targetRect":[0,0,1024,614],"special":1,"charData":[1,2],
            "action":"never","dragAction":"never"}},"1":{"name":"key.png","drag":{"target":-1,"effect":""}}}})");
    ASSERT_EQ(p.characters.size(), 2u);
    ASSERT_EQ(p.sprites.size(), 2u);
    const StoryDragRecord& a = *p.characters[0].drag;
    EXPECT_EQ(a.effect, "pick");
    EXPECT_EQ(a.target, 2);
    // Only charData is shifted to count from 0: [1,3] becomes {0,2}. Anyone using removeData has
    // to allow for its different base and for negative entries.
    EXPECT_EQ(a.charData, (std::vector<int>{0, 2})) << "charData counts from 1 in the file";
    EXPECT_EQ(a.removeData, (std::vector<int>{2, -1})) << "removeData is kept as written";
    EXPECT_EQ(a.action, "wave");
    EXPECT_EQ(a.actionVar, 2);
    EXPECT_EQ(a.dragAction, "walk");
    // With a rectangle and no "target" key the default depends on the owner: 0 for a character, -1
    // for a sprite.
    EXPECT_EQ(p.characters[1].drag->target, 0) << "a character with a drop rectangle";
    const StoryDragRecord& moon = *p.sprites[0].drag;
    EXPECT_EQ(moon.target, -1) << "a sprite with a drop rectangle";
    EXPECT_EQ(moon.special, 1);
    EXPECT_EQ(moon.action, "") << "action is read only for special 0";
    EXPECT_FALSE(moon.dragAction);
    const StoryDragRecord& key = *p.sprites[1].drag;
    EXPECT_EQ(key.target, -1);
    EXPECT_EQ(key.effect, "");
    EXPECT_FALSE(key.dragAction) << "sprites never loop a drag animation";
}

TEST(StoryPageFile, SpriteAndTouchAreaKeys) {
    StoryPageFile p = page(R"({"sprite":{"0":{"name":"cloud.png","z":3,"backVar":2,"backSpeed":12,"action":1,
        "distanceY":40,"actionDuration":2,"motion":2}},"touch":{"0":{"action":"wave"}}})");
    // The record is a reference into `p`. at(0) throws when nothing was read, which the test
    // framework reports as a failure, instead of reading past the end.
    const StorySpriteRecord& s = p.sprites.at(0);
    EXPECT_EQ(s.z, 3);
    EXPECT_EQ(s.backVar, 2);
    EXPECT_EQ(s.backSpeed, 12);
    EXPECT_EQ(s.action, 1);
    EXPECT_FLOAT_EQ(s.distanceY, 40);
    EXPECT_FLOAT_EQ(s.actionDuration, 2);
    EXPECT_EQ(s.motion, 2);
    const StoryTouchArea& t = p.touchAreas.at(0);
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.actionVar, 0);
    // An absent top is 0 in file coordinates, the upper edge of the screen, so it comes out as 600
    // - 0 = 600 and not as 0.
    EXPECT_FLOAT_EQ(t.top, kH) << "absent bounds are 0, converted";
}

TEST(StoryPageFile, NarrationTextsAndNameForms) {
    // Texts are looked up by number, so the gap after "text2" does not stop "text40" from being
    // read, unlike the keyed objects. The form keys skip a number: there is "textVar" and then
    // "textVar3", with no "textVar2".
    StoryPageFile p = page(R"({"text1":"One","text2":"Two","text40":"Forty","text41":"never",
        "textVar":1,"textVar3":0,"textVar4":1})");
    EXPECT_EQ(p.text(1), "One");
    EXPECT_EQ(p.text(40), "Forty");
    EXPECT_EQ(p.text(41), "") << "at most forty texts";
    EXPECT_EQ(p.text(3), "");
    EXPECT_EQ(p.nameForm(0), 1) << "the first insert: \"textVar\"";
    EXPECT_EQ(p.nameForm(1), 0) << "the second: \"textVar3\"";
    EXPECT_EQ(p.nameForm(2), 1) << "the third: \"textVar4\"";
    EXPECT_EQ(p.nameForm(3), 0) << "absent: form 0";
}

TEST(StoryAutoPlayFile, GroupsOfTapsAndDragsWithConvertedY) {
    // A tap is three numbers: delay, x, y. A drag is six: delay, duration, the start point and the
    // end point. Their y is converted without the extra 1 that positions lose, so 480 becomes 120.
    StoryAutoPlayFile f = StoryAutoPlayFile::parse(
        R"({"touch":[3,300,480, 4.5,10,20],"drag":[5,0.32,520,500,300,480],"next":9})", kH);
    ASSERT_TRUE(f.loaded);
    ASSERT_EQ(f.taps.size(), 2u);
    EXPECT_FLOAT_EQ(f.taps[0].delay, 3);
    EXPECT_EQ(f.taps[0].point, (stage::Vec2{300, kH - 480}));
    EXPECT_EQ(f.taps[1].point, (stage::Vec2{10, kH - 20}));
    ASSERT_EQ(f.drags.size(), 1u);
    EXPECT_FLOAT_EQ(f.drags[0].duration, 0.32f);
    EXPECT_EQ(f.drags[0].from, (stage::Vec2{520, kH - 500}));
    EXPECT_EQ(f.drags[0].to, (stage::Vec2{300, kH - 480}));
    // Comparing the optional with a plain number also fails when it is empty, so no separate check
    // for a value is needed.
    EXPECT_EQ(f.next, 9.0f);
}

TEST(StoryAutoPlayFile, IncompleteOrBrokenGroupsAreLeftOut) {
    struct Case {
        const char* json;
        size_t taps, drags;
        bool next;
    };
    // Leftover numbers at the end are dropped: five make one tap, eleven make one drag. A group
    // holding a wrong type is skipped as a whole and the next is still read, so [1,"2",3, 4,5,6]
    // gives the tap at 4. A "next" of 0 counts as present, which is why the table tests for a
    // value and not for its size.
    const Case cases[] = {
        {R"({})", 0, 0, false},
        {R"({"touch":[1,2,3,4,5]})", 1, 0, false},
        {R"({"touch":[1,"2",3, 4,5,6]})", 1, 0, false},
        {R"({"touch":"1,2,3","drag":{"0":1}})", 0, 0, false},
        {R"({"drag":[1,2,3,4,5,6,7,8,9,10,11]})", 0, 1, false},
        {R"({"next":"soon"})", 0, 0, false},
        {R"({"next":0})", 0, 0, true},
    };
    for (const Case& c : cases) {
        StoryAutoPlayFile f = StoryAutoPlayFile::parse(c.json, kH);
        EXPECT_TRUE(f.loaded) << c.json;
        EXPECT_EQ(f.taps.size(), c.taps) << c.json;
        EXPECT_EQ(f.drags.size(), c.drags) << c.json;
        EXPECT_EQ(f.next.has_value(), c.next) << c.json;
    }
    EXPECT_FALSE(StoryAutoPlayFile::parse("[3,300,480]", kH).loaded);
}

namespace {

// `files` holds the numbers of the narration files that are to exist for the case; the test
// answers the table's question from this set, so no sound files are needed.
struct NarrationCase {
    const char* name;
    const char* json;
    std::set<int> files;
    std::vector<float> kinds;  // entries 1, 2, ... up to and including the end marker
    std::string text;
};

}  // namespace

TEST(StoryNarrationTable, SegmentsAlternateNarrationAndNamesAndTheCaptionPutsTheNamesIn) {
    const std::array<std::string, 2> names{"Zova", "Mika"};
    // In `kinds`, 2 is a narration file, 3 the end, and the other values are the name form, copied
    // as it stands. Kinds are floats, so the form 2147483647 is expected as 2147483648, the
    // nearest float. Forms 0 and 1 pick from `names`; others add nothing to the text. Without file
    // 0 the first text is left out, so the last case shows just "Zova".
    const NarrationCase cases[] = {
        {"three files, no textVar keys", R"({"text1":"A ","text2":" b ","text3":" c."})", {0, 1, 2},
         {2, 0, 2, 0, 2, 3}, "A Zova b Zova c."},
        {"an empty second text ends after the first file", R"({"text1":"Only.","text2":""})", {0, 1}, {2, 3}, "Only."},
        {"no file 0: the page begins with the name", R"({"text1":"","text2":" woke up.","textVar":1})", {1},
         {1, 2, 3}, "Mika woke up."},
        {"name forms from textVar, textVar3, textVar4", R"({"text1":"a","text2":"b","text3":"c","text4":"d",
          "textVar":1,"textVar3":0,"textVar4":1})", {0, 1, 2, 3}, {2, 1, 2, 0, 2, 1, 2, 3}, "aMikabZovacMikad"},
        {"another form adds no name but keeps its segment", R"({"text1":"a","text2":"b","textVar":4})", {0, 1},
         {2, 4, 2, 3}, "ab"},
        {"a form far outside the int range", R"({"text1":"a","text2":"b","textVar":2147483647})", {0, 1},
         {2, 2147483648.0f, 2, 3}, "ab"},
        {"a missing file ends the narration, its text still shown", R"({"text1":"a","text2":"b","text3":"c"})", {0},
         {2, 0, 3}, "aZovab"},
        {"no narration at all", R"({"text1":"a"})", {}, {0, 3}, "Zova"},
    };
    for (const NarrationCase& c : cases) {
        StoryPageFile p = page(c.json);
        StoryNarrationTable table = StoryNarrationTable::build(
            p, [&](int k) { return c.files.count(k) > 0; }, names);
        EXPECT_EQ(table.text, c.text) << c.name;
        EXPECT_EQ(table.at(0).kind, StoryNarrationTable::kStart) << c.name;
        // Entry 0 is the start marker, checked above, so the expected kinds are compared from
        // entry 1 on.
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(table.at(int(i) + 1).kind, c.kinds[i]) << c.name << ", entry " << i + 1;
    }
}

TEST(StoryNarrationTable, EntryZeroHoldsTheStartDelayAndNameEntriesStartAtOnce) {
    StoryPageFile p = page(R"({"narrTime":2.5,"text1":"a","text2":"b"})");
    // Files 0 and 1 exist, so entry 1 is a file, entry 2 the name and entry 3 the second file.
    StoryNarrationTable table = StoryNarrationTable::build(p, [](int k) { return k < 2; }, {"Zova", ""});
    EXPECT_FLOAT_EQ(table.at(0).time, 2.5f);
    EXPECT_FLOAT_EQ(table.at(2).time, 0);
    EXPECT_EQ(StoryNarrationTable::fileOf(1), 0);
    EXPECT_EQ(StoryNarrationTable::fileOf(3), 1);
    // The file number is half the entry number with the remainder cut, so 2 and 3 both give 1. The
    // same rule therefore serves pages that begin with a file and pages that begin with the name.
    EXPECT_EQ(StoryNarrationTable::fileOf(2), 1) << "after a leading name, entry 2 plays file 1";
}

TEST(StoryNarrationTable, APageNeedingMoreThanTwentyEntriesEndsWithinTheTable) {
    std::string json = "{";
    // Forty texts whose files all exist would need forty file entries with names between them, far
    // more than the table holds.
    for (int n = 1; n <= 40; ++n) json += (n > 1 ? "," : "") + ("\"text" + std::to_string(n) + "\":\"t\"");
    json += "}";
    StoryNarrationTable table = StoryNarrationTable::build(page(json), [](int) { return true; }, {"Zova", ""});
    EXPECT_EQ(table.at(19).kind, StoryNarrationTable::kEnd);
    EXPECT_EQ(table.at(20).kind, StoryNarrationTable::kEnd);
    int played = 0;
    // Counts entries as playback would go through them, from the one after the start marker.
    // Entries 1 to 18 are nine files and nine names, and 19 is the end; the bound on `i` stops the
    // loop even if no end marker were found.
    for (int i = 1; i < StoryNarrationTable::kEntries && StoryNarrationTable::continues(table.at(i).kind); ++i) ++played;
    EXPECT_EQ(played, 18) << "nine files and their names fit";
}
