// A story page's narration and caption. While the page is built: the segment table (which
// narration files exist, asked of the host as the packaged assets hold them) and the caption label
// with the child's name put in. Once the page has started: the segments in turn, each narration
// file when the one before has ended and the recorded name voice between them, 0.2 s before the
// next segment. Narration plays whatever the sound switch says; `isNarration` decides whether it
// starts at all (StoryScene::startScene).
#pragma once

#include <string>

class StoryScene;

namespace StoryNarration {

constexpr const char* kCaptionFont = "myfont.ttf";
constexpr float kCaptionSize = 33;
constexpr float kCaptionY = 80;
constexpr float kCaptionWidth = 1010;
constexpr float kCaptionRowHeight = 42;
constexpr float kNameGapSeconds = 0.2f;
// Caption pieces laid out one by one at most; the last keeps the rest of the text.
constexpr int kMostCaptionPieces = 10;

// How a caption is laid out: rows to reserve (0: the text as written, its own breaks kept) and the
// text to show.
struct CaptionLayout {
    int rows = 0;
    std::string text;
};

// True when the host reports `path` among the packaged assets.
bool isFileReadEnable(const std::string& path);
// "narr<page>_<file>.mp3" in the story folder.
std::string narrationPath(const StoryScene& page, int file);
// A caption whose every written line fits the caption width keeps its breaks; one with a wider
// line becomes a paragraph wrapped in rows of the caption width.
CaptionLayout checkNarrationText(const std::string& text);

// Builds the segment table and the caption of `page` (during its building).
void prepare(StoryScene& page);
// Plays segment `index` (StoryScene::startNarration).
void play(StoryScene& page, int index);

}  // namespace StoryNarration
