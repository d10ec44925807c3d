#include "Classes/story/StoryNarration.h"

#include "Classes/shell/ChildName.h"
#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/story/StoryScene.h"
#include "Classes/shell/Selection.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"

using namespace stage;

namespace {

float widthOf(const std::string& text) {
    Label* label = Label::create(text, StoryNarration::kCaptionFont, StoryNarration::kCaptionSize, {},
                                 TextHAlignment::Center);
    if (!label) return 0;
    label->enableShadow({0, 0, 0, 255}, {0, -3}, 0);
    return label->getContentSize().width;
}

void addCaption(StoryScene& page) {
    StoryNarration::CaptionLayout layout = StoryNarration::checkNarrationText(page.narration.text);
    Label* label = Label::create(layout.rows != 0 ? layout.text : page.narration.text, StoryNarration::kCaptionFont,
                                 StoryNarration::kCaptionSize, {}, TextHAlignment::Center);
    if (!label) return;
    label->setPosition(page.visibleSize.width / 2, StoryNarration::kCaptionY);
    label->enableOutline({0, 0, 0, 255}, 2);
    label->enableShadow({0, 0, 0, 255}, {0, -3}, 0);
    if (layout.rows != 0)
        label->setDimensions(StoryNarration::kCaptionWidth, float(layout.rows) * StoryNarration::kCaptionRowHeight);
    page.addChild(label, StoryScene::kCaptionZ);
    page.caption = label;
}

}  // namespace

namespace StoryNarration {

bool isFileReadEnable(const std::string& path) {
    bool inAssets = HostBridge::isFileInAssets(path) == 1;
    logLine("1111");
    logLine(inAssets ? "file good" : "file false");
    return inAssets;
}

std::string narrationPath(const StoryScene& page, int file) {
    return page.storyDir + "narr" + std::to_string(page.pageNumber) + "_" + std::to_string(file) + ".mp3";
}

CaptionLayout checkNarrationText(const std::string& text) {
    std::vector<std::string> pieces;
    std::string rest = text;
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
        layout.rows = int(widthOf(joined) / kCaptionWidth) + 1;
        logLine("rowCnt === %d", layout.rows);
    }
    logLine("111");
    logLine("222");
    return layout;
}

void prepare(StoryScene& page) {
    page.narration = StoryNarrationTable::build(
        page.pageFile,
        [&page](int file) {
            std::string path = narrationPath(page, file);
            logLine("filePath === %s", path.c_str());
            return isFileReadEnable(path);
        },
        // No second name form is kept: type-1 variables read as empty.
        {ChildName::get(), std::string()});
    addCaption(page);
}

void play(StoryScene& page, int index) {
    logLine("start narr === %d", index);
    Audio* audio = AppSound::audio();
    const StoryNarrationTable& table = page.narration;
    int c = table.at(index).kind == StoryNarrationTable::kStart ? index + 1 : index;
    if (table.at(c).kind == StoryNarrationTable::kNarration) {
        page.nextSegment = c + 1;
        float volume = Selection::current().storySubject == 1 ? 0.5f : 1.0f;
        if (!audio) return;
        page.narrationId = audio->playEffect(narrationPath(page, StoryNarrationTable::fileOf(c)), false, volume);
        std::weak_ptr<int> alive = page.lifeToken();
        audio->onEffectFinished(page.narrationId, [&page, alive] {
            if (!alive.expired()) page.endNarration();
        });
        return;
    }
    if (audio) audio->playEffect(GameKit::nameVoicePath(0, 0), false, 1.0f);
    logLine("nextSw === %d", StoryNarrationTable::kindAsInt(table.at(c + 1).kind));
    if (!StoryNarrationTable::continues(table.at(c + 1).kind)) return;
    page.runAction(Sequence::create({Delay::create(table.at(c).time + kNameGapSeconds),
                                     CallBack::create([&page, c] { page.startNarration(c + 1); })}));
}

}  // namespace StoryNarration
