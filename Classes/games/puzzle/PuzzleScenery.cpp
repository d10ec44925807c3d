/*
 * Answers each question about a scenery by theme number from constant data, so nothing here is
 * loaded or changed at run time. The lookups branch on isNuvik, and a zone pairs a scale with a
 * view over one of the position arrays. The spans handed out view arrays of static lifetime, so a
 * caller may keep them for as long as it likes but owns nothing through them.
 */
#include "Classes/games/puzzle/PuzzleScenery.h"

#include <array>

namespace {

using Point = PuzzleScenery::Point;
using Layer = PuzzleScenery::Layer;
using Zone = PuzzleScenery::Zone;

// Depths interleave with the play depths of the header: characters at 1 stand between the layers
// at 0 and 2, and items at 9 lie over the layer at 8 but under the two at 10. The {0, 0} of the
// centred layer is a filler that centreOf ignores.
constexpr std::array<Layer, 5> kFennyLayers = {{
    {"fenny_bg1.png", {682, 370}, false, 0},
    {"fenny_bg2.png", {0, 0}, true, 2},
    {"fenny_bg3.png", {280, 158}, false, 8},
    {"fenny_bg4.png", {152, 48}, false, 10},
    {"fenny_bg5.png", {875, 107}, false, 10},
}};
// No layer here is deeper than 8 in the order, so items at 9 are in front of all of this scenery's
// pictures.
constexpr std::array<Layer, 4> kNuvikLayers = {{
    {"nuvik_bg1.png", {791, 429}, false, 0},
    {"nuvik_bg2.png", {0, 0}, true, 2},
    {"nuvik_bg3.png", {720, 163}, false, 8},
    {"nuvik_bg4.png", {289, 220}, false, 8},
}};

// The declared size is what positions.size() reports and scatteredItemCount adds up, so it must
// match the list: a larger size would add points at {0, 0}.
constexpr std::array<Point, 24> kFenny1 = {{{462, 134}, {526, 162}, {519, 102}, {489, 88}, {570, 99}, {638, 51},
                                             {719, 85},  {691, 34},  {788, 37},  {24, 60},  {159, 121}, {133, 187},
                                             {230, 201}, {203, 154}, {302, 133}, {249, 119}, {353, 106}, {308, 75},
                                             {256, 45},  {185, 46},  {979, 69},  {979, 118}, {934, 69},  {123, 244}}};
constexpr std::array<Point, 9> kFenny2 = {
    {{99, 500}, {87, 350}, {140, 344}, {92, 392}, {587, 156}, {602, 194}, {643, 136}, {656, 181}, {707, 160}}};
constexpr std::array<Point, 15> kFenny3 = {{{229, 353}, {280, 368}, {296, 458}, {351, 454}, {249, 266},
                                            {300, 277}, {350, 207}, {378, 230}, {358, 288}, {414, 207},
                                            {770, 244}, {808, 201}, {860, 235}, {932, 300}, {981, 285}}};
constexpr std::array<Point, 11> kFenny4 = {{{729, 288}, {834, 287}, {439, 288}, {485, 292}, {444, 417}, {481, 423},
                                            {438, 472}, {887, 558}, {996, 369}, {931, 385}, {893, 390}}};
constexpr std::array<Point, 18> kNuvik1 = {{{52, 45},   {114, 64},  {177, 52},  {237, 81},  {253, 27},  {332, 101},
                                            {396, 73},  {80, 267},  {34, 225},  {154, 263}, {185, 191}, {290, 195},
                                            {330, 157}, {253, 141}, {170, 125}, {109, 165}, {49, 110},  {266, 236}}};
constexpr std::array<Point, 29> kNuvik2 = {
    {{960, 21},  {960, 95},  {918, 56},  {1002, 71}, {975, 191}, {890, 183}, {587, 19},  {679, 21},
     {759, 93},  {810, 126}, {852, 148}, {833, 186}, {766, 213}, {724, 236}, {729, 178}, {600, 179},
     {596, 126}, {527, 128}, {700, 77},  {456, 234}, {428, 180}, {408, 279}, {365, 234}, {327, 271},
     {395, 393}, {361, 384}, {287, 396}, {146, 446}, {677, 212}}};
constexpr std::array<Point, 16> kNuvik3 = {{{806, 269}, {845, 297}, {926, 301}, {930, 348}, {988, 289}, {977, 342},
                                            {995, 435}, {289, 489}, {348, 494}, {409, 494}, {442, 406}, {417, 331},
                                            {455, 320}, {494, 329}, {559, 335}, {561, 386}}};

const std::array<Zone, 4> kFennyZones = {{{0.93f, kFenny1}, {0.85f, kFenny2}, {0.75f, kFenny3}, {0.66f, kFenny4}}};
const std::array<Zone, 3> kNuvikZones = {{{0.93f, kNuvik1}, {0.85f, kNuvik2}, {0.75f, kNuvik3}}};

// The single test of the theme, which keeps layers, zones, places and name on the same scenery for
// an unknown number.
bool isNuvik(int theme) { return theme == PuzzleScenery::kNuvik; }

}  // namespace

std::span<const Layer> PuzzleScenery::layers(int theme) {
    if (isNuvik(theme)) return kNuvikLayers;
    return kFennyLayers;
}

std::span<const Zone> PuzzleScenery::zones(int theme) {
    if (isNuvik(theme)) return kNuvikZones;
    return kFennyZones;
}

int PuzzleScenery::scatteredItemCount(int theme) {
    int count = 0;
    // Fenny gives 24 + 9 + 15 + 11 = 59 and nuvik 18 + 29 + 16 = 63.
    for (const Zone& zone : zones(theme)) count += int(zone.positions.size());
    return count;
}

PuzzleScenery::Point PuzzleScenery::kidAt(int theme) { return isNuvik(theme) ? Point{645, 300} : Point{544, 230}; }

PuzzleScenery::Point PuzzleScenery::characterWaitAt(int theme) {
    return isNuvik(theme) ? Point{950, 429} : Point{840, 367};
}

PuzzleScenery::Point PuzzleScenery::bubbleAt(int theme) { return isNuvik(theme) ? Point{904, 455} : Point{804, 416}; }

const char* PuzzleScenery::nameOf(int theme) { return isNuvik(theme) ? "nuvik" : "fenny"; }

PuzzleScenery::Point PuzzleScenery::centreOf(const Layer& layer, float width, float height) {
    // On a 1024 x 614 window a centred layer lands on {512, 307}; the others keep their place
    // whatever the window size.
    return layer.centred ? Point{width / 2, height / 2} : layer.at;
}
