/*
 * Lays out a page's caption and plays its narration segments in a chain. prepare() comes first: it
 * stores the page and builds the table the rest reads. startAfter() sets off play(1), and the
 * chain then drives itself: a narration file leads on through its finished call-back and
 * fileEnded(), a name voice through a timed action on the page. When the following segment does
 * not continue the chain, over() hands control to the function given to whenOver().
 */
#include "Classes/story/StoryNarration.h"

#include "Classes/shell/AppSound.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/ChildName.h"
#include "Classes/shell/Selection.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"

using namespace stage;

namespace {

float widthOf(const std::string& text) {
    // Makes a label just to measure it, in the caption's own font and size so that the width
    // matches what is shown. A label that cannot be made measures 0 and so counts as fitting.
    Label* label = Label::create(text, StoryNarration::kCaptionFont, StoryNarration::kCaptionSize, {},
                                 TextHAlignment::Center);
    if (!label) return 0;
    label->enableShadow({0, 0, 0, 255}, {0, -3}, 0);
    return label->getContentSize().width;
}

}  // namespace

bool StoryNarration::isFileReadEnable(const std::string& path) {
    bool inAssets = HostBridge::isFileInAssets(path) == 1;
    logLine("1111");
    logLine(inAssets ? "file good" : "file false");
    return inAssets;
}

std::string StoryNarration::narrationPath(int file) const {
    return info_.storyDir + "narr" + std::to_string(info_.number) + "_" + std::to_string(file) + ".mp3";
}

StoryNarration::CaptionLayout StoryNarration::checkNarrationText(const std::string& text) {
    std::vector<std::string> pieces;
    std::string rest = text;
    // Stops at nine pieces so that the tenth takes what is left, breaks included: twelve lines
    // give nine single pieces and one of three lines.
    while (int(pieces.size()) < kMostCaptionPieces - 1) {
        size_t at = rest.find('\n');
        if (at == std::string::npos) break;
        logLine("idx === %d", int(at));
        logLine("str === %s", rest.c_str());
        pieces.push_back(rest.substr(0, at));
        rest = rest.substr(at + 1);
    }
    pieces.push_back(rest);

    bool tooWide = false;
    for (const auto& piece : pieces) {
        if (widthOf(piece) > kCaptionWidth) {
            tooWide = true;
            break;
        }
    }
    CaptionLayout layout;
    layout.text = text;
    if (tooWide) {
        std::string joined;
        for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? " " : "") + pieces[i];
        logLine("textStr === %s", joined.c_str());
        layout.text = joined;
        // Adds one row for the unfilled remainder: a joined width of 2500 gives int(2.47) + 1 = 3
        // rows, which addCaption() makes 126 high. The result is at least 1, so 0 rows is free to
        // mean that the text stays as written.
        layout.rows = int(widthOf(joined) / kCaptionWidth) + 1;
        logLine("rowCnt === %d", layout.rows);
    }
    logLine("111");
    logLine("222");
    return layout;
}

void StoryNarration::addCaption() {
    if (table_.text.size() > kMostCaptionBytes) {
        logLine("story page %d: the caption is %zu bytes, more than %zu; it is not shown", info_.number,
                table_.text.size(), kMostCaptionBytes);
        return;
    }
    CaptionLayout layout = checkNarrationText(table_.text);
    Label* label = Label::create(layout.rows != 0 ? layout.text : table_.text, kCaptionFont, kCaptionSize, {},
                                 TextHAlignment::Center);
    if (!label) return;
    label->setPosition(info_.visibleSize.width / 2, kCaptionY);
    label->enableOutline({0, 0, 0, 255}, 2);
    label->enableShadow({0, 0, 0, 255}, {0, -3}, 0);
    if (layout.rows != 0) label->setDimensions(kCaptionWidth, float(layout.rows) * kCaptionRowHeight);
    page_->addChild(label, kCaptionZ);
    caption_ = label;
}

void StoryNarration::prepare(Node& page, const StoryPageInfo& info, const StoryPageFile& file) {
    page_ = &page;
    info_ = info;
    table_ = StoryNarrationTable::build(
        file,
        [this](int k) {
            std::string path = narrationPath(k);
            logLine("filePath === %s", path.c_str());
            return isFileReadEnable(path);
        },
        // No second name form is kept: type-1 variables read as empty.
        {ChildName::get(), std::string()});
    // The caption's text is taken from the table, so this has to follow the build.
    addCaption();
}

void StoryNarration::startAfter(float delay) {
    if (!page_) return;
    page_->runAction(Sequence::create({Delay::create(delay), CallBack::create([this] { play(1); })}));
}

void StoryNarration::play(int index) {
    logLine("start narr === %d", index);
    Audio* audio = AppSound::audio();
    // A start segment has nothing to play itself, so the one after it is taken.
    int c = table_.at(index).kind == StoryNarrationTable::kStart ? index + 1 : index;
    if (table_.at(c).kind == StoryNarrationTable::kNarration) {
        // Set before the file starts, because fileEnded() reads it to go on.
        nextSegment_ = c + 1;
        float volume = Selection::current().storySubject == 1 ? 0.5f : 1.0f;
        // Without audio no finished call-back would come, so the narration counts as over at once.
        if (!audio) return over();
        playing_ = audio->playEffect(narrationPath(StoryNarrationTable::fileOf(c)), false, volume);
        // The call-back holds a weak pointer so that it does not prolong the flag's life: once
        // this object is gone the flag has expired, and the captured this is not touched.
        std::weak_ptr<int> alive = alive_;
        audio->onEffectFinished(playing_, [this, alive] {
            if (!alive.expired()) fileEnded();
        });
        return;
    }
    // A segment that is not narration is taken as the child's name. The chain does not wait for
    // this sound to end but goes by the time in the table.
    if (audio) audio->playEffect(ChildName::voicePath(), false, 1.0f);
    logLine("nextSw === %d", StoryNarrationTable::kindAsInt(table_.at(c + 1).kind));
    if (!StoryNarrationTable::continues(table_.at(c + 1).kind) || !page_) return over();
    // A name segment with a time of 0.8 s starts the next one after 1.0 s.
    page_->runAction(Sequence::create({Delay::create(table_.at(c).time + kNameGapSeconds),
                                       CallBack::create([this, c] { play(c + 1); })}));
}

void StoryNarration::fileEnded() {
    if (StoryNarrationTable::continues(table_.at(nextSegment_).kind)) play(nextSegment_);
    else over();
}

void StoryNarration::over() {
    if (!whenOver_) return;
    // Moved out and cleared before the call, so it runs once, and a new function that done() sets
    // through whenOver() is not wiped afterwards.
    std::function<void()> done = std::move(whenOver_);
    whenOver_ = nullptr;
    done();
}

void StoryNarration::stop() {
    Audio* audio = AppSound::audio();
    if (audio && playing_ != kNoEffect) audio->stopEffect(playing_);
}
