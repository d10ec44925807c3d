// One story page's file ("story<p>_data.json" in the story folder) read into plain records, key by
// key: what the page shows (background, weather, characters, sprites, touch areas), its sounds and
// its narration texts. Absent keys take their defaults; the keyed objects "char", "sprite" and
// "touch" are read as "0", "1", ... up to the first missing key and at most 100 of each. Positions
// are converted here from the file's top-left origin to the engine's bottom-left one, so everything
// that reads these records works in scene coordinates. Required keys that are missing read as
// empty values (logged); a file that is not a JSON object gives an unloaded page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

// A timed change of the background layer started by a tap: a zoom ("backZoom": x and y are scales)
// or a pan ("backMove": x and y are offsets), optionally undone after a hold.
struct StoryTimedChange {
    float x = 0, y = 0;
    float duration = 0;
    float delay = 0;
    // Hold before undoing it; absent: it is never undone.
    std::optional<float> returnDelay;
    float returnDuration = 0;
};

// A character that reacts when an after-tap run ends ("a_target" / "a_targetMove" groups).
struct StoryRunTarget {
    int target = -1;  // position in the characters list (the file counts from 1)
    std::string after;
    int afterVar = 0;
    // "a_targetMove" groups also hand the runner a picture that glides or jumps.
    bool hasSprite = false;
    std::string sprite;  // picture stem; ".png" is appended
    stage::Vec2 spritePosition;
    int spriteAction = 0;  // 0: glide; otherwise the jump height
    float spriteActionTime = 0;
    stage::Vec2 spriteAfterTargetRun;  // (runX, -runY)
    float spriteAfterTargetRunTime = 0;
};

// A run a character makes after its tap ("a_runX" and the keys that go with it).
struct StoryAfterTapRun {
    stage::Vec2 displacement;  // (a_runX, -a_runY)
    float time = 0;
    std::string after;
    int afterVar = 0;
    std::vector<StoryRunTarget> targets;
};

// A character's entry run: it starts displaced and runs back to its place ("runX" and friends).
struct StoryEntryRun {
    stage::Vec2 displacement;  // (runX, -runY)
    float delay = 0;
    float time = 0;
    std::optional<std::string> effect;  // file name with its extension
    std::string after;
    int afterVar = 0;
};

// What makes a character or a sprite draggable ("drag").
struct StoryDragRecord {
    std::optional<std::string> effect;  // pick-up sound stem; empty: the shared jump sound
    std::optional<stage::Rect> targetRect;  // drop rectangle in scene coordinates
    // Index (from 0) of the character whose box is the drop zone; -1: a tap-only object.
    int target = 0;
    std::vector<int> charData;    // reacting characters, from 0
    std::vector<int> removeData;  // hidden after a drop: n > 0 character n, n < 0 sprite -n (from 1)
    int special = 0;              // 0 reactions, 1 day/night toggle, other: none
    std::string action;           // read only when special is 0
    int actionVar = 0;
    std::optional<std::string> dragAction;  // characters only, special 0
};

// The rectangle a character wanders in, in scene coordinates.
struct StoryWanderArea {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct StoryCharacterRecord {
    std::string name;  // skeleton stem: ".json" and ".atlas" in the story folder
    stage::Vec2 position;
    int z = 0;  // 0: in the background layer
    std::string first;
    int firstVar = 0;
    std::optional<float> delay;
    std::optional<StoryEntryRun> entryRun;
    std::string effect;  // sound stem; "name" when absent, "" selects the shared jump sound
    std::string second;  // tap animation; empty: not tappable
    int secondVar = 0;
    int type = 0;
    std::optional<float> zoom;
    float zoomVar = 0;
    std::optional<StoryTimedChange> backZoom;
    std::optional<StoryTimedChange> backMove;
    std::optional<StoryAfterTapRun> afterTapRun;
    std::optional<StoryWanderArea> wander;
    std::optional<StoryDragRecord> drag;
};

struct StorySpriteRecord {
    std::string name;  // picture file in the story folder
    stage::Vec2 position;
    int z = 0;  // 0: in the background layer
    int backVar = 0;  // endless scroll: 1 left, 2 right, 3 down, 4 up
    int backSpeed = 0;
    int action = 0;  // 1 twin rising loop; 3 to 6 blinking
    float distanceY = 0;
    float actionDuration = 0;
    int motion = 0;  // 1 blink by fading, 2 and 3 bobbing
    std::optional<StoryDragRecord> drag;
};

// A tap area that makes a character react; bounds in scene coordinates.
struct StoryTouchArea {
    int index = 0;
    std::string action;
    int actionVar = 0;
    float left = 0, top = 0, right = 0, bottom = 0;

    bool contains(stage::Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

struct StoryPageFile {
    static constexpr int kMostTexts = 40;
    // The height "targetRect" rectangles are converted with, whatever the window's height.
    static constexpr float kDesignHeight = 614;
    // A page file is refused above this size: the largest demo page is about 1 kB, and a page that
    // uses every record it may have (100 characters, sprites and touch areas, 40 texts) is far under.
    static constexpr size_t kMostBytes = 256 * 1024;

    bool loaded = false;
    // Required keys the file lacks, as "a character without \"first\"" (read as empty values).
    std::vector<std::string> missingKeys;

    int total = 0;
    int music = 0;
    std::string effect, effectOnce;
    float narrTime = 0;

    std::string back;
    int backVar = 0;
    int backSpeed = 0;
    float backTime = 0;
    std::optional<float> backZoom;
    float backZoomTime = 0;
    int backZoomJump = 0;

    int weather = 0;
    std::optional<int> weatherVar;

    std::vector<StoryCharacterRecord> characters;
    std::vector<StorySpriteRecord> sprites;
    std::vector<StoryTouchArea> touchAreas;

    // Caption text "text<n>" (n from 1 to 40); empty when absent.
    const std::string& text(int n) const;
    // The name form of the n-th name insert (from 0): "textVar" for the first, then "textVar3",
    // "textVar4", ...; 0 when absent.
    int nameForm(int insert) const;

    // Reads a page file; `visibleHeight` is H of the conversions. Unloaded when `json` is not a
    // JSON object.
    static StoryPageFile parse(const std::string& json, float visibleHeight);

    std::array<std::string, kMostTexts + 1> texts;  // [0] unused
    std::array<int, kMostTexts> nameForms{};
};
