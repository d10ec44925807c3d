/*
 * Turns a page's JSON file into the nodes and endless actions of a StoryScene. build() sets the
 * page's size and folder, parses the file, then makes the background, weather, actors and sprites
 * in that order; the background layer comes first because sprites of depth 0 are added to it. A
 * missing background or sprite picture ends the building and gives false, leaving the page without
 * overlay and controls. A data file that does not load is no such failure: the page has no content
 * but still gets its controls.
 */
#include "Classes/story/StoryPageBuilder.h"

#include "Classes/story/StoryActors.h"
#include "Classes/story/StoryInteraction.h"
#include "Classes/story/StoryNavigation.h"
#include "Classes/story/StoryNarration.h"
#include "Classes/story/StoryScene.h"
#include "Classes/story/StoryWeather.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/AppSound.h"
#include "engine/actions/actions.h"
#include "engine/assets/file_system.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr const char* kDarkOverlayPicture = "dark_back.png";
constexpr float kZoomHopHeight = 10;

// An action that repeats `steps` forever.
RepeatForever* forever(std::initializer_list<FiniteTimeAction*> steps) {
    return RepeatForever::create(Sequence::create(steps));
}

// An instant move by `delta` (the wrap-around step of an endless scroll).
MoveBy* jumpBy(Vec2 delta) { return MoveBy::create(0, delta); }

// Modes 1 and 2: two copies side by side; `dir` is -1 to the left, +1 to the right.
void scrollSideways(StoryScene& page, Sprite* a, Sprite* b, float dir) {
    float w = a->getContentSize().width, W = page.visibleSize.width, H = page.visibleSize.height;
    // backSpeed is a duration, the seconds taken for one picture width, so larger values scroll
    // more slowly. The overhang centres the picture: 1200 wide on a 1024 screen, it starts at x =
    // -88.
    float overhang = (w - W) / 2, s = float(page.pageFile.backSpeed);
    a->setAnchorPoint({0, 0.5f});
    b->setAnchorPoint({0, 0.5f});
    a->setPosition(-overhang, H / 2);
    b->setPosition(dir < 0 ? w - overhang : -w - overhang, H / 2);
    // With w = 1200, overhang 88 and dir = -1, this copy goes from -88 to -1288, jumps to 1112 and
    // returns to -88. The other starts at 1112, runs through to -1288 and jumps back, so it fills
    // the place this one leaves. Each jump happens while the picture is off screen.
    a->runAction(forever({MoveBy::create(s, {dir * w, 0}), jumpBy({-dir * 2 * w, 0}), MoveBy::create(s, {dir * w, 0})}));
    // The copy's loop time is whole seconds, as the page files have always been timed.
    float twice = float(int(2 * page.pageFile.backSpeed));
    b->runAction(forever({MoveBy::create(twice, {dir * 2 * w, 0}), jumpBy({-dir * 2 * w, 0})}));
    // Only this copy carries the tag, so a lookup by tag finds it and not its twin.
    page.backgroundLayer->addChild(a, 0, StoryScene::kBackgroundPictureTag);
    page.backgroundLayer->addChild(b, 0);
}

// Modes 3 and up: the picture anchored at its bottom left over a copy of itself.
void placeFromBottomLeft(StoryScene& page, Sprite* a, Sprite* b) {
    const int mode = page.pageFile.backVar;
    float w = a->getContentSize().width, h = a->getContentSize().height;
    float W = page.visibleSize.width, H = page.visibleSize.height, t = page.pageFile.backTime;
    a->setAnchorPoint({0, 0});
    b->setAnchorPoint({0, 0});
    b->setPosition(0, 0);
    page.backgroundLayer->addChild(b, 0);
    a->setPosition(0, 0);
    switch (mode) {
        case 3:
            // Lines up the right edges: a picture 1500 wide on a 1024 screen starts at x = -476.
            // No movement starts here; only the state is noted on the page.
            a->setPosition(-(w - W), 0);
            page.backgroundState = 1;
            break;
        case 4:
        case 5: {
            // Mode 4 scrolls down, mode 5 up. In mode 4 with h = 768, a goes from 0 to -768, jumps
            // to 768 and comes back to 0 in 2t, while b runs from 768 to -768 in the same time and
            // jumps back. The two stay one picture height apart, so no gap opens between them.
            float dir = mode == 4 ? -1 : 1;
            b->setPosition(0, -dir * h);
            a->runAction(forever({MoveBy::create(t, {0, dir * h}), jumpBy({0, -dir * 2 * h}), MoveBy::create(t, {0, dir * h})}));
            b->runAction(forever({MoveBy::create(2 * t, {0, dir * 2 * h}), jumpBy({0, -dir * 2 * h})}));
            break;
        }
        case 6:
            page.backgroundState = 3;
            break;
        case 7:
            // Lines up the top edges: a picture 1000 high on a 768 screen starts at y = -232.
            a->setPosition(0, -(h - H));
            page.backgroundState = 4;
            break;
        default:
            break;
    }
    page.backgroundLayer->addChild(a, 0, StoryScene::kBackgroundPictureTag);
}

// A sprite's endless scroll: a copy is attached to it and the pair moves by one picture.
void scrollSprite(Sprite* sprite, int mode, float seconds) {
    // The copy is a child of the sprite, so one action moves both. In mode 1 with a width of 300
    // it sits at x = 300; after the pair has moved by -300 the copy stands where the sprite began,
    // and the jump back by 300 changes nothing to the eye.
    Sprite* copy = Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    if (!copy) return;
    copy->setAnchorPoint({0, 0});
    sprite->addChild(copy);
    float w = sprite->getContentSize().width, h = sprite->getContentSize().height;
    Vec2 step;
    switch (mode) {
        case 1: copy->setPositionX(w); step = {-w, 0}; break;
        case 2: copy->setPositionX(-w); step = {w, 0}; break;
        case 3: copy->setPositionY(h); step = {0, -h}; break;
        case 4: copy->setPositionY(-h); step = {0, h}; break;
        default: return;
    }
    sprite->runAction(forever({MoveBy::create(seconds, step), jumpBy(-step)}));
}

// Blinking patterns of "action" 3 to 6: (hidden wait, shown wait, trailing wait).
bool blinkPattern(int action, float& off, float& on, float& after) {
    // The three values are written only when the result is true, so the caller must not read them
    // otherwise. Patterns 3 and 4 both settle into 1 second hidden and 0.5 shown; they differ in
    // the first wait, 0.5 seconds against 1.
    switch (action) {
        case 3: off = 0.5f, on = 0.5f, after = 0.5f; return true;
        case 4: off = 1.0f, on = 0.5f, after = 0; return true;
        case 5: off = 0.5f, on = 0.5f, after = 0; return true;
        case 6: off = 0.3f, on = 0.3f, after = 0; return true;
        default: return false;
    }
}

// Adds `node` where a record with depth `z` belongs: the scene at depth z, or the background layer.
void addAtDepth(StoryScene& page, Node* node, int z, int backgroundDepth) {
    // A sprite in the background layer zooms and hops with it; one added to the page itself does
    // not. backgroundDepth counts only for z = 0.
    if (z != 0) page.addChild(node, z);
    else page.backgroundLayer->addChild(node, backgroundDepth);
}

void runBackgroundZoom(StoryScene& page) {
    const StoryPageFile& f = page.pageFile;
    if (!f.backZoom) return;
    // Both actions last backZoomTime. The jump has no displacement, so the layer hops backZoomJump
    // times while it scales and ends where it began.
    page.backgroundLayer->runAction(Spawn::create({ScaleTo::create(f.backZoomTime, *f.backZoom),
                                                   JumpBy::create(f.backZoomTime, {0, 0}, kZoomHopHeight, f.backZoomJump)}));
}

void addDarkOverlay(StoryScene& page) {
    page.darkOverlay = Sprite::create(kDarkOverlayPicture);
    // darkOverlay stays null when the picture is missing, so code that darkens the page must check
    // it.
    if (!page.darkOverlay) return;
    page.darkOverlay->setPosition(page.visibleSize.width / 2, page.visibleSize.height / 2);
    page.darkOverlay->setOpacity(0);
    page.addChild(page.darkOverlay, StoryScene::kDarkOverlayZ);
}

}  // namespace

namespace StoryPageBuilder {

bool buildBackground(StoryScene& page) {
    const Size size = page.visibleSize;
    page.backgroundLayer = Node::create();
    page.backgroundLayer->setContentSize(size);
    // Anchored and placed at its centre, the layer zooms about the middle of the screen, and at
    // scale 1 its children's coordinates are those of the page.
    page.backgroundLayer->setAnchorPoint({0.5f, 0.5f});
    page.backgroundLayer->setPosition(size.width / 2, size.height / 2);
    page.addChild(page.backgroundLayer, StoryScene::kBackgroundZ);
    runBackgroundZoom(page);

    const std::string file = page.storyFile(page.pageFile.back);
    Sprite* a = Sprite::create(file);
    if (!a) {
        logLine("story page %d: background %s is missing; the page stops building", page.pageNumber, file.c_str());
        return false;
    }
    const int mode = page.pageFile.backVar;
    // Zero and below mean a still picture, for which one copy is enough; the other modes need the
    // second one made below.
    if (mode <= 0) {
        a->setPosition(size.width / 2, size.height / 2);
        page.backgroundLayer->addChild(a, 0, StoryScene::kBackgroundPictureTag);
        return true;
    }
    Sprite* b = mode <= 2 ? Sprite::createWithTexture(a->getTexture(), a->getTextureRect()) : Sprite::create(file);
    if (!b) return false;
    if (mode <= 2) scrollSideways(page, a, b, mode == 1 ? -1 : 1);
    else placeFromBottomLeft(page, a, b);
    return true;
}

bool buildSprite(StoryScene& page, const StorySpriteRecord& record) {
    const std::string file = page.storyFile(record.name);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        logLine("story page %d: picture %s is missing; the page stops building", page.pageNumber, file.c_str());
        return false;
    }
    sprite->setPosition(record.position);
    addAtDepth(page, sprite, record.z, StoryScene::kBackgroundSpriteZ);
    if (record.backVar != 0) scrollSprite(sprite, record.backVar, float(record.backSpeed));

    float off, on, after;
    if (record.action == 1) {
        Sprite* twin = Sprite::create(file);
        if (!twin) return false;
        // The pair rises without end, d apart. With d = 200 and T = 4, the sprite climbs 100 in 2
        // seconds, drops 400 and climbs 300 in 6, back to its start; the twin does the long climb
        // first. Both move at 50 per second and repeat after 8 seconds, and their drops fall at
        // different moments.
        float d = record.distanceY, T = record.actionDuration;
        twin->setPosition(record.position.x, record.position.y - d);
        addAtDepth(page, twin, record.z, StoryScene::kBackgroundSpriteZ);
        sprite->runAction(forever({MoveBy::create(T / 2, {0, d / 2}), jumpBy({0, -2 * d}), MoveBy::create(3 * T / 2, {0, 3 * d / 2})}));
        twin->runAction(forever({MoveBy::create(3 * T / 2, {0, 3 * d / 2}), jumpBy({0, -2 * d}), MoveBy::create(T / 2, {0, d / 2})}));
    } else if (blinkPattern(record.action, off, on, after)) {
        // The blink starts with its hidden wait, so the sprite has to be hidden before the action
        // runs.
        sprite->setVisible(false);
        auto* blink = after > 0 ? forever({Delay::create(off), Show::create(), Delay::create(on), Hide::create(), Delay::create(after)})
                                : forever({Delay::create(off), Show::create(), Delay::create(on), Hide::create()});
        sprite->runAction(blink);
    }

    switch (record.motion) {
        // Zero-length fades switch at once: half a second shown, half a second gone. This works on
        // opacity, while the blink above works on visibility.
        case 1: sprite->runAction(forever({Delay::create(0.5f), FadeOut::create(0), Delay::create(0.5f), FadeIn::create(0)})); break;
        // The two moves cancel out, here and in the next case, so the sprite does not drift over
        // many rounds.
        case 2: sprite->runAction(forever({MoveBy::create(1, {0, -10}), MoveBy::create(1, {0, 10})})); break;
        case 3: sprite->runAction(forever({MoveBy::create(0.5f, {0, 5}), MoveBy::create(0.5f, {0, -5})})); break;
        default: break;
    }

    if (record.drag) {
        // Record and sprite are added together, so both lists keep the same index for one
        // draggable.
        page.dragRecords.push_back(*record.drag);
        page.draggables.emplace_back(sprite);
    }
    page.sprites.emplace_back(sprite);
    return true;
}

bool build(StoryScene& page) {
    StoryInteraction::registerListeners(page);
    // Stories are heard with the sound switch off too (music and narration; effects stay silent):
    // the volumes go up, the stored switch stays off.
    if (Audio* audio = AppSound::audio(); audio && !PlaySettings::soundOn()) {
        audio->setMusicVolume(PlaySettings::kMusicVolume);
        audio->setEffectsVolume(PlaySettings::kEffectsVolume);
    }
    // Comes before parsing and building: the parser takes the height, and the background and
    // overlay are placed by this size.
    page.visibleSize = Stage::get().getVisibleSize();
    page.storyDir = StoryScene::storyDirectory();

    std::string path = page.storyDir + "story" + std::to_string(page.pageNumber) + "_data.json";
    std::string json = Stage::get().files().getStringFromFile(path);
    page.pageFile = StoryPageFile::parse(json, page.visibleSize.height);
    // Stays true when the data file does not load, which is how an empty page still gets its
    // option bar.
    bool built = true;
    if (page.pageFile.loaded) {
        const StoryPageFile& f = page.pageFile;
        page.pageCount = f.total;
        page.ambienceName = f.effect;
        page.oneShotName = f.effectOnce;
        page.musicTrack = f.music;
        // Decoded now, while the page is built ahead, rather than in the frame its turn starts.
        if (!f.effect.empty()) AppSound::preloadEffect(page.storyFile(f.effect + ".mp3"));
        if (!f.effectOnce.empty()) AppSound::preloadEffect(page.storyFile(f.effectOnce + ".mp3"));
        StoryNarration::prepare(page);
        built = buildBackground(page);
        if (built) StoryWeather::build(page);
        if (built) StoryActors::buildAll(page);
        // The first record that fails ends the loop; sprites made before it stay on the page.
        for (size_t i = 0; built && i < f.sprites.size(); ++i) built = buildSprite(page, f.sprites[i]);
        // Copied last, so a page that stopped halfway has no touch areas from its file.
        if (built) page.touchAreas = f.touchAreas;
    } else {
        logLine("story page %d: %s is missing or broken; the page shows no content", page.pageNumber, path.c_str());
    }
    if (built) {
        addDarkOverlay(page);
        StoryNavigation::buildControls(page);
    }
    return built;
}

}  // namespace StoryPageBuilder
