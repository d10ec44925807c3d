// The two sceneries of the puzzle game as data: their picture layers (frame, place, depth), where
// the child figure, the waiting characters and the thought bubble stand, and the zones of item
// positions with the scale items take there. The game builds a run from these tables and the
// content generator paints the sceneries from them, so both agree on where every item may lie.
// Depends on nothing: the generator compiles this file on its own.
#pragma once

#include <span>

class PuzzleScenery {
public:
    enum Theme { kFenny = 0, kNuvik = 1 };
    static constexpr int kThemeCount = 2;
    // The design area the tables are laid out on.
    static constexpr float kWidth = 1024, kHeight = 614;
    // Depths on the play layer.
    static constexpr int kCharacterZ = 1;
    static constexpr int kBubbleZ = 3;
    static constexpr int kItemZ = 9;
    static constexpr int kKidZ = 11;

    struct Point {
        float x, y;
    };
    struct Layer {
        const char* frame;
        // Centre of the picture; `centred` layers sit at the middle of the window instead.
        Point at;
        bool centred;
        int z;
    };
    struct Zone {
        float scale;
        std::span<const Point> positions;
    };

    // Theme 0 is the "fenny" scenery, 1 the "nuvik" one; anything else counts as 0.
    static std::span<const Layer> layers(int theme);
    static std::span<const Zone> zones(int theme);
    // Items scattered over the zones (the rest keep their first place).
    static int scatteredItemCount(int theme);
    // Bottom centre of the child figure.
    static Point kidAt(int theme);
    // Where every character waits, and the step a turn hops it forward.
    static Point characterWaitAt(int theme);
    static constexpr float kCharacterHop = -160;
    static Point bubbleAt(int theme);
    // Name of the scenery ("fenny", "nuvik"), as its frames begin.
    static const char* nameOf(int theme);
    // `layer`'s centre on a window of `width` x `height`.
    static Point centreOf(const Layer& layer, float width, float height);
};
