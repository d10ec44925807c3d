// A story page's narration and caption. While the page is built: the segment table (which
// narration files exist, asked of the host as the packaged assets hold them) and the caption label
// with the child's name put in. Once the page has started: the segments in turn, each narration
// file when the one before has ended and the recorded name voice between them, 0.2 s before the
// next segment. Narration plays whatever the sound switch says; whether it starts at all is the
// page's choice (StoryScene::startScene).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/story/StoryNarrationTable.h"
#include "Classes/story/StoryPageInfo.h"
#include "engine/audio/audio.h"

struct StoryPageFile;
namespace stage {
class Label;
class Node;
}  // namespace stage

class StoryNarration {
public:
    static constexpr const char* kCaptionFont = "myfont.ttf";
    static constexpr float kCaptionSize = 33;
    static constexpr float kCaptionY = 80;
    static constexpr float kCaptionWidth = 1010;
    static constexpr float kCaptionRowHeight = 42;
    static constexpr int kCaptionZ = 110;
    static constexpr float kNameGapSeconds = 0.2f;
    // Caption pieces laid out one by one at most; the last keeps the rest of the text.
    static constexpr int kMostCaptionPieces = 10;
    // A caption longer than this is not shown (logged): the caption box holds about 14 rows of 60
    // characters above the page's bottom, and laying out a huge text would stall the page.
    static constexpr size_t kMostCaptionBytes = 1000;

    // How a caption is laid out: rows to reserve (0: the text as written, its own breaks kept) and
    // the text to show.
    struct CaptionLayout {
        int rows = 0;
        std::string text;
    };

    // True when the host reports `path` among the packaged assets.
    static bool isFileReadEnable(const std::string& path);
    // A caption whose every written line fits the caption width keeps its breaks; one with a wider
    // line becomes a paragraph wrapped in rows of the caption width.
    static CaptionLayout checkNarrationText(const std::string& text);

    // Builds the segment table and adds the caption to `page` (while the page is built).
    void prepare(stage::Node& page, const StoryPageInfo& info, const StoryPageFile& file);
    // Plays from segment 1 after `delay` seconds.
    void startAfter(float delay);
    // Plays segment `index` of the table.
    void play(int index);
    // Stops the narration file playing now (the page is being left).
    void stop();
    // Runs `done` once the narration has played to its end.
    void whenOver(std::function<void()> done) { whenOver_ = std::move(done); }

    // "narr<page>_<file>.mp3" in the story folder.
    std::string narrationPath(int file) const;
    stage::Label* caption() const { return caption_; }
    const StoryNarrationTable& table() const { return table_; }

private:
    void addCaption();
    // The narration file playing now has ended: on to the next segment.
    void fileEnded();
    void over();

    stage::Node* page_ = nullptr;
    StoryPageInfo info_;
    StoryNarrationTable table_;
    stage::Label* caption_ = nullptr;
    stage::EffectId playing_ = stage::kNoEffect;
    int nextSegment_ = 0;
    std::function<void()> whenOver_;
    // Expires with the page: the audio's call-backs come from outside the scene graph.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
