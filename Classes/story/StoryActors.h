// The skeleton characters of a story page: building each from its record (placement, face slots,
// idle animation, entry run, wandering, properties, drag record) and the reaction rules that entry
// runs, taps, drops and after-tap targets share. A character's node tag is its busy mark: -1 not
// tappable, 0 idle, 1 busy with a reaction.
#pragma once

#include <string>

class StoryScene;
struct StoryCharacterRecord;
namespace skel {
class SkeletonNode;
}

namespace StoryActors {

// The animation some reaction codes loop after their own.
constexpr const char* kThirdAnimation = "3";
constexpr int kMostFaceSlots = 10;
constexpr float kWanderStepSeconds = 0.5f;

// Builds every character of the page file in "char" order; a character whose skeleton files are
// missing is skipped (logged).
void buildAll(StoryScene& page);
// Builds one character; null when its skeleton cannot be made.
skel::SkeletonNode* build(StoryScene& page, const StoryCharacterRecord& record);

// The end of an entry run: `runAfter` with the run code `runVar`.
void endRun(StoryScene& page, skel::SkeletonNode* character, const std::string& runAfter, int runVar);
// One wander step inside the character's area; the next follows when it ends.
void wanderStep(StoryScene& page, skel::SkeletonNode* character);
// Reaction `code` with `animation` on `character`; true when the code removes the character from
// the page's characters list (it stays on screen but can no longer be tapped or targeted).
bool react(StoryScene& page, skel::SkeletonNode* character, const std::string& animation, int code);

// The completion listener of idle characters: back to the setup pose when busy, then idle.
void listenForIdle(skel::SkeletonNode* character);

}  // namespace StoryActors
