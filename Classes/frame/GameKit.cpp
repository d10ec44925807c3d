#include "Classes/frame/GameKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/shell/FacePictures.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace GameKit {

namespace {

constexpr const char* kCaptionFont = "myfont.ttf";
constexpr float kCaptionSize = 36;
constexpr float kCaptionLineHeight = 45;
// Below this a one-line caption reads too small for a child; it wraps instead.
constexpr float kCaptionSmallestOneLineScale = 0.85f;
constexpr int kCaptionMostLines = 2;
// Smallest step by which a wrapped caption's line width grows until its lines are few enough.
constexpr float kCaptionWrapStep = 8;
constexpr int kStarFrames = 10;
constexpr float kStarFrameSeconds = 0.05f;
constexpr float kStarBurstScale = 1.2f;
constexpr float kFaceFrameSide = 256;
constexpr const char* kInterfaceSheets[] = {"img_box", "img_effect", "img_icon", "data_game"};

}  // namespace

// ---- the asset stores

Assets* assets() { return Stage::get().assets(); }

SpriteFrame* sheetFrame(const std::string& name) {
    Assets* a = assets();
    return a ? a->sheets().frame(name) : nullptr;
}

Texture* loadTexture(const std::string& file) {
    Assets* a = assets();
    return a ? a->textures().addImage(file) : nullptr;
}

Animation* animation(const std::string& name) {
    Assets* a = assets();
    return a ? a->animations().animation(name) : nullptr;
}

Animation* addAnimation(const std::string& name, const std::vector<std::string>& frames, float seconds, unsigned loops) {
    Assets* a = assets();
    if (!a) return nullptr;
    Animation* made = Animation::createWithFrameNames(a->sheets(), frames, seconds, loops);
    if (!made || made->getFrames().empty()) {
        logLine("GameKit: animation %s has none of its frames; left out", name.c_str());
        return nullptr;
    }
    a->animations().addAnimation(made, name);
    return made;
}

// ---- content paths

std::string gameLabel(int subject, int gameIndex, const std::string& languageSuffix) {
    char label[64];
    std::snprintf(label, sizeof label, "%d_%d%s", subject, gameIndex, languageSuffix.c_str());
    return label;
}

std::string gameFolder(int subject, int gameIndex, const std::string& languageSuffix) {
    return "game" + gameLabel(subject, gameIndex, languageSuffix) + "/";
}

// ---- sheets and animations

bool loadSheet(const std::string& stem) {
    Assets* a = assets();
    // The store logs a missing or broken sheet itself.
    return a && a->sheets().addSheet(stem + ".plist", stem + ".png") > 0;
}

void loadSheets(const std::string& folder, const std::vector<std::string>& stems) {
    for (const std::string& stem : stems) loadSheet(folder + stem);
}

void loadSharedInterface() {
    for (const char* stem : kInterfaceSheets) loadSheet(stem);
    Assets* a = assets();
    if (!a) return;
    std::vector<std::string> stars;
    for (int i = 0; i < kStarFrames; ++i) stars.push_back("effectStar" + std::to_string(i) + ".png");
    if (Animation* burst = Animation::createWithFrameNames(a->sheets(), stars, kStarFrameSeconds, 1)) {
        a->animations().addAnimation(burst, kStarBurstAnimation);
    }
}

void runAnimationForever(Sprite* target, const std::string& name) {
    Animation* found = animation(name);
    Animate* animate = found ? Animate::create(found) : nullptr;
    if (!animate) {
        logLine("GameKit: animation %s is missing; left out", name.c_str());
        return;
    }
    target->runAction(RepeatForever::create(animate));
}

// ---- sprites

Sprite* spriteOrEmpty(const std::string& file) {
    if (Sprite* sprite = Sprite::create(file)) return sprite;
    logLine("GameKit: picture %s is missing; left out", file.c_str());
    return Sprite::create();
}

Sprite* frameSpriteOrEmpty(const std::string& frame) {
    if (Sprite* sprite = Sprite::createWithFrameName(frame)) return sprite;
    logLine("GameKit: frame %s is missing; left out", frame.c_str());
    return Sprite::create();
}

Animation* cachedAnimation(const std::string& name) {
    Assets* a = assets();
    return a && a->animations().hasAnimation(name) ? a->animations().animation(name) : nullptr;
}

Action* playAnimation(Sprite* target, Animation* animation) {
    if (!target || !animation || animation->getFrames().empty()) return nullptr;
    Animate* animate = Animate::create(animation);
    if (!animate) return nullptr;
    target->setSpriteFrame(animation->getFrames().front().frame.get());
    return target->runAction(animate);
}

Sprite* showStarBurst(Node* parent, Vec2 pos, int z) {
    Animation* stars = animation(kStarBurstAnimation);
    Animate* burst = stars ? Animate::create(stars) : nullptr;
    if (!burst || !parent) return nullptr;
    Sprite* sprite = Sprite::create();
    sprite->setScale(kStarBurstScale);
    sprite->setPosition(pos);
    sprite->runAction(Sequence::create({burst, RemoveSelf::create()}));
    parent->addChild(sprite, z);
    return sprite;
}

// ---- faces

std::string faceFrameName(int n) { return "face" + std::to_string(n); }

void registerFaceFrames(const std::vector<int>& pictures, float baseY, float factor, float* faceY) {
    Assets* a = assets();
    if (!a) return;
    for (int n : pictures) {
        std::string path = FacePictures::path(n);
        if (faceY) faceY[n] = baseY - factor * float(FacePictures::offset(path));
        Texture* texture = a->textures().addImage(path);
        if (!texture) {
            logLine("GameKit: face picture %s is missing", path.c_str());
            continue;
        }
        a->sheets().addFrame(SpriteFrame::createWithTexture(texture, {0, 0, kFaceFrameSide, kFaceFrameSide}),
                             faceFrameName(n));
    }
}

void showFace(Sprite* face, int n, const float* faceY) {
    if (!face) return;
    face->setSpriteFrame(faceFrameName(n));
    face->setPositionY(faceY[n]);
}

// ---- names

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// ---- captions

Label* makeCaption(const std::string& text, float maxWidth) {
    Label* label = Label::create(text, kCaptionFont, kCaptionSize, {}, TextHAlignment::Center);
    label->enableOutline({0, 0, 0, 255}, 2);
    label->enableShadow({0, 0, 0, 255}, {0, -3}, 0);
    label->setLineHeight(kCaptionLineHeight);
    fitCaption(label, maxWidth);
    return label;
}

void fitCaption(Label* caption, float maxWidth) {
    const Size oneLine = caption->getContentSize();
    if (maxWidth <= 0 || oneLine.width <= maxWidth) return;
    if (oneLine.width * kCaptionSmallestOneLineScale <= maxWidth) {
        caption->setScale(maxWidth / oneLine.width);
        return;
    }
    // Even lines: start from the text's width shared out over as many lines as it needs (two at
    // most) and widen until the wrap needs no more lines than that (the greedy wrap at full width
    // would leave a lone word on the last line); then scale down what is still too wide.
    const float outline = 2.0f * float(caption->getOutlineSize());
    const float textWidth = oneLine.width - outline;
    const int lines = std::min(kCaptionMostLines, int(std::ceil(textWidth / (maxWidth - outline))));
    const float step = std::max(kCaptionWrapStep, textWidth / 256);
    for (float width = textWidth / float(lines); width < textWidth; width += step) {
        caption->setMaxLineWidth(width);
        if (caption->getStringNumLines() <= lines) break;
    }
    caption->setScale(std::min(1.0f, maxWidth / caption->getContentSize().width));
}

}  // namespace GameKit
