#include "Classes/story/StoryWeather.h"

#include "Classes/story/StoryScene.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/batch_group.h"
#include "engine/scene/particles.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr const char* kRainPicture = "rain.png";
constexpr const char* kSnowPicture = "snow.png";
constexpr int kDefaultFlakes = 100;
constexpr float kFallbackRainInterval = 0.01f;

void buildRain(StoryScene& page) {
    const auto& var = page.pageFile.weatherVar;
    page.rainInterval = var ? float(1000 - *var) / 1000 : kFallbackRainInterval;
    page.rainBack = BatchGroup::create(kRainPicture, StoryWeather::kRainBatchCapacity);
    page.rainFront = BatchGroup::create(kRainPicture, StoryWeather::kRainBatchCapacity);
    if (!page.rainBack || !page.rainFront) {
        logLine("story page %d: %s is missing; no rain", page.pageNumber, kRainPicture);
        page.rainBack = page.rainFront = nullptr;
        return;
    }
    page.backgroundLayer->addChild(page.rainBack, 0);
    page.addChild(page.rainFront, StoryScene::kWeatherFrontZ);
    page.raining = true;
    page.rainCountdown = 0;
}

// The background picture's size; the visible size when the page has none.
Size backgroundSize(const StoryScene& page) {
    Node* picture = page.backgroundLayer->getChildByTag(StoryScene::kBackgroundPictureTag);
    return picture ? picture->getContentSize() : page.visibleSize;
}

void buildSnow(StoryScene& page, int kind) {
    const Size screen = page.visibleSize;
    const float W = screen.width, H = screen.height;
    const int flakes = page.pageFile.weatherVar.value_or(kDefaultFlakes);
    const Size back = backgroundSize(page);
    const float bw = back.width, bh = back.height;

    Particles* behind = Particles::createSnow(screen);
    Particles* front = Particles::createSnow(screen);
    if (!behind || !front) return;
    Assets* assets = Stage::get().assets();
    Texture* flake = assets ? assets->textures().addImage(kSnowPicture) : nullptr;
    if (!flake) logLine("story page %d: %s is missing; snow falls as squares", page.pageNumber, kSnowPicture);

    behind->setPositionType(ParticlePositionType::Grouped);
    behind->setPosVar({bw / 2, 0});
    behind->setGravity({0, -10});
    behind->setLifeVar(1);
    behind->setStartSize(25);
    behind->setStartColor({0.9f, 0.9f, 0.9f, 1});
    behind->setStartColorVar({0, 0, 0.1f, 0});
    behind->setTotalParticles(flakes);
    // The rate is taken with the preset's life, before the kind sets its own.
    behind->setEmissionRate(float(flakes) / behind->getLife());
    if (flake) behind->setTexture(flake);
    if (kind == StoryWeather::kSnowFalling) {
        behind->setPosition(W / 2 + (bw - W) / 2, H + 10 + bh - H);
        behind->setLife(5);
        behind->setSpeed(100);
        behind->setSpeedVar(50);
    } else {
        behind->setLife(3);
        behind->setSpeed(1000);
        behind->setSpeedVar(500);
        behind->setAngleVar(-20);
        bool toTheLeft = kind == StoryWeather::kSnowToTheLeft;
        behind->setPosition(toTheLeft ? bw + (bw - W) / 2 : -(bw - W) / 2, bh / 2);
        behind->setRotation(toTheLeft ? 90 : -90);
    }
    page.backgroundLayer->addChild(behind, 0);

    front->setPositionType(ParticlePositionType::Grouped);
    front->setLifeVar(1);
    front->setLife(behind->getLife());
    front->setSpeed(behind->getSpeed());
    front->setSpeedVar(behind->getSpeedVar());
    front->setAngleVar(behind->getAngleVar());
    front->setStartColor(behind->getStartColor());
    front->setStartColorVar(behind->getStartColorVar());
    front->setRotation(behind->getRotation());
    front->setStartSize(30);
    front->setGravity({0, -10});
    front->setTotalParticles(flakes / 2);
    front->setEmissionRate(float(front->getTotalParticles()) / front->getLife());
    if (flake) front->setTexture(flake);
    if (kind == StoryWeather::kSnowToTheLeft) front->setPosition(W, H / 2);
    if (kind == StoryWeather::kSnowToTheRight) front->setPosition(0, H / 2);
    page.addChild(front, StoryScene::kWeatherFrontZ);
}

// One drop falling from `top` by (0, r mod 100 - fall) over a second, then removed; null when the
// batch cannot make one.
Sprite* dropInto(BatchGroup* batch, float x, float top, float fall) {
    Sprite* drop = batch->addSprite();
    if (!drop) return nullptr;
    drop->setPosition(x, top);
    float dy = float(randomInt() % 100) - fall;
    drop->runAction(Sequence::create({MoveBy::create(StoryWeather::kDropSeconds, {0, dy}), RemoveSelf::create()}));
    return drop;
}

}  // namespace

namespace StoryWeather {

void build(StoryScene& page) {
    int kind = page.pageFile.weather;
    if (kind == kRain) buildRain(page);
    else if (kind >= kSnowFalling && kind <= kSnowToTheRight) buildSnow(page, kind);
}

void updateRain(StoryScene& page, float dt) {
    if (!page.raining) return;
    page.rainCountdown -= dt;
    if (page.rainCountdown > 0) return;
    page.rainCountdown = page.rainInterval;
    const int W = int(page.visibleSize.width);
    if (W <= 0) return;
    float frontX = float(randomInt() % W);
    dropInto(page.rainFront, frontX, page.visibleSize.height, page.visibleSize.height);
    float backX = float(randomInt() % W);
    float backHeight = page.backgroundLayer->getContentSize().height;
    if (Sprite* back = dropInto(page.rainBack, backX, backHeight, backHeight)) {
        back->setScale(0.7f);
        back->setOpacity(200);
    }
}

}  // namespace StoryWeather
