// The skeleton characters of a story page and the page's characters list: building each from its
// record (placement, face slots, idle animation, entry run, wandering, properties), and the reaction
// rules that entry runs, taps, drops and after-tap runs share. A character's node tag is its busy
// mark: -1 not tappable, 0 idle, 1 busy with a reaction. A reaction that removes a character takes it
// off the list: it stays on screen but can no longer be tapped or targeted by its old index.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

class StoryBackground;
struct StoryAfterTapRun;
struct StoryCharacterRecord;
struct StoryDragRecord;
struct StoryEntryRun;
struct StoryPageInfo;
namespace skel {
class SkeletonNode;
}
namespace stage {
class Node;
}

class StoryActors {
public:
    // Character tags: the busy mark.
    static constexpr int kIdle = 0;
    static constexpr int kBusy = 1;
    static constexpr int kBackgroundZ = 1;
    // The animation some reaction codes loop after their own.
    static constexpr const char* kThirdAnimation = "3";
    static constexpr const char* kJumpSound = "sound/snd_jump.mp3";
    static constexpr int kMostFaceSlots = 10;
    static constexpr float kWanderStepSeconds = 0.5f;
    // "firstVar" plays at most this many times in a row: idle animations last a second or more, so
    // this outlasts any reading of a page, and a huge count cannot stall the page's building.
    static constexpr int kMostIdlePlays = 100;
    using AddDraggable = std::function<void(stage::Node*, const StoryDragRecord&)>;

    // Builds every record in order; a character whose skeleton files are missing is left out
    // (logged). Each one with a drag object is handed to `addDraggable`.
    void buildAll(stage::Node& page, const StoryBackground& background, const StoryPageInfo& info,
                  const std::vector<StoryCharacterRecord>& records, const AddDraggable& addDraggable);

    // ---- the characters list
    skel::SkeletonNode* at(int index) const;
    size_t count() const { return characters_.size(); }
    const std::vector<stage::RefPtr<skel::SkeletonNode>>& list() const { return characters_; }
    void clear();

    // ---- reactions
    // The tap on `character`: its sound, its "second" reaction, and its after-tap run when it has one.
    void tap(skel::SkeletonNode* character);
    // Reaction `code` with `animation`; true when the code removes the character from the list.
    bool react(skel::SkeletonNode* character, const std::string& animation, int code);
    // The character's sound: the story folder's "effect" + ".mp3", the jump sound for "".
    void playSoundOf(skel::SkeletonNode* character) const;
    void playSound(const std::string& stem) const;

    // ---- steps run by actions (public for the tests that drive them)
    // The end of an entry run: `after` with the run code `code`.
    void endRun(skel::SkeletonNode* character, const std::string& after, int code);
    // The end of an after-tap run: the runner's animation, then each target's reaction.
    void endAfterTapRun(skel::SkeletonNode* runner, const StoryAfterTapRun& run);
    // One wander step inside the character's area; the next follows when it ends.
    void wanderStep(skel::SkeletonNode* character);

    // The completion listener of idle characters: back to the setup pose when busy, then idle.
    static void listenForIdle(skel::SkeletonNode* character);

private:
    skel::SkeletonNode* build(stage::Node& page, const StoryBackground& background, const StoryCharacterRecord& record);
    void startEntryRun(skel::SkeletonNode* character, const StoryEntryRun& run);
    void forget(skel::SkeletonNode* character);

    std::vector<stage::RefPtr<skel::SkeletonNode>> characters_;
    std::string storyDir_;
    int pageNumber_ = 0;
    float visibleWidth_ = 0;
};
