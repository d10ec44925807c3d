// The game kit: one home for what several games (and the story player) need, as free functions.
// Content paths, sheets by name, the sprite-or-empty pattern, face frames with their offset byte,
// the writable-folder-first lookup of faces and recorded name voices, captions, the
// shared interface sheets and the star burst. Sounds go through AppSound, the touch debounce through
// TouchGate. Everything here survives missing content: a missing file gives an empty sprite, a
// skipped frame or an empty path, with a log line, never a crash.
#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace stage {
class Action;
class Animation;
class Assets;
class Label;
class Node;
class Sprite;
class SpriteFrame;
class Texture;
}  // namespace stage

namespace GameKit {

// ---- the running stage's asset stores (none in a bare test: null, and nothing is done)
stage::Assets* assets();
// The loaded sheet frame `name`, or null.
stage::SpriteFrame* sheetFrame(const std::string& name);
// The picture `file` as a texture (loaded once), or null when it is missing.
stage::Texture* loadTexture(const std::string& file);
// The registered animation `name`, or null (logged) when there is none.
stage::Animation* animation(const std::string& name);
// Registers the animation `name` made of the loaded sheet frames `frames`, `seconds` each, played
// `loops` times; the animation, or null (logged) when none of its frames is loaded.
stage::Animation* addAnimation(const std::string& name, const std::vector<std::string>& frames, float seconds, unsigned loops);

// ---- content paths
// "%d_%d%s": subject, game index and language suffix (content folder, analytics label).
std::string gameLabel(int subject, int gameIndex, const std::string& languageSuffix);
// The content folder of a game: "game%d_%d%s/".
std::string gameFolder(int subject, int gameIndex, const std::string& languageSuffix);

// ---- sheets and animations
// Loads the sheet `stem`.plist with `stem`.png into the sheet store; false (logged) when missing.
bool loadSheet(const std::string& stem);
// Loads each sheet of `stems` from `folder` (a game's content folder).
void loadSheets(const std::string& folder, const std::vector<std::string>& stems);
// The interface sheets every game and the story player's opener share ("img_box", "img_effect",
// "img_icon", "data_game") and the star-burst animation "effect_anim" made from them; needs no game.
void loadSharedInterface();
// Runs the cached animation `name` on `target` over and over, from its first frame; nothing (logged)
// when the animation is not there.
void runAnimationForever(stage::Sprite* target, const std::string& name);
// Name of the star-burst animation: "effectStar0.png" .. "effectStar9.png", 0.05 s each, once.
inline constexpr const char* kStarBurstAnimation = "effect_anim";
// The animation store's `name`, or null (without a log line) when it is not there.
stage::Animation* cachedAnimation(const std::string& name);
// Plays `animation` on `target` from its first frame, which shows at once (not a frame later); the
// running action, or null when there is no animation or it has no frames.
stage::Action* playAnimation(stage::Sprite* target, stage::Animation* animation);

// ---- sprites
// The picture `file`, or an empty sprite (logged) so a scene still builds without it.
stage::Sprite* spriteOrEmpty(const std::string& file);
// The sheet frame `frame`, or an empty sprite (logged).
stage::Sprite* frameSpriteOrEmpty(const std::string& frame);
// The star burst at `pos` (in `parent`'s space) at z `z`: "effect_anim" scaled 1.2, then removed.
// Returns the burst sprite, or null when the animation is not loaded.
stage::Sprite* showStarBurst(stage::Node* parent, stage::Vec2 pos, int z);

// ---- faces
// Sprite-frame name of face picture `n` ("face%d").
std::string faceFrameName(int n);
// For each picture n of `pictures`, registers the frame "face<n>" cut (0, 0, 256, 256) from the
// child's face picture n (set 0, writable first) and sets faceY[n] = baseY - factor * b, b being the
// picture file's trailing byte as a signed number. A missing picture is skipped (logged).
void registerFaceFrames(const std::vector<int>& pictures, float baseY, float factor, float* faceY);

// Shows face picture `n` ("face<n>") on `face` at its resting height faceY[n].
void showFace(stage::Sprite* face, int n, const float* faceY);

// ---- names
// `pattern` (one printf %d, as "card_%d.png" or "%02d.png") filled with `n`.
std::string numbered(const char* pattern, int n);

// ---- captions
// The shell's caption look: "myfont.ttf" 36, centred, black outline 2, shadow (0, -3), line 45,
// fitted into `maxWidth` (fitCaption).
stage::Label* makeCaption(const std::string& text, float maxWidth);
// Keeps a centred caption within `maxWidth` without cutting it: a caption a little too long is
// scaled down to fit one line; a longer one is wrapped into two lines of even length, scaled down
// when they are still too wide.
void fitCaption(stage::Label* caption, float maxWidth);

}  // namespace GameKit
