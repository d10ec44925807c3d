/*
 * Turns the page file's weather kind and its one setting into falling rain or snow. Rain is driven
 * by hand: `buildRain` prepares two batches and remembers the sizes, then `update` counts down and
 * spawns drops into them until `stop` clears `raining_`. Snow is left to two emitters that
 * `buildSnow` configures once, and `update` returns at once for it. Either way one part hangs in
 * the background layer and moves with it, while the other lies over the page.
 */
#include "Classes/story/StoryWeather.h"

#include <algorithm>

#include "Classes/story/StoryBackground.h"
#include "Classes/story/StoryPageFile.h"
#include "Classes/story/StoryPageInfo.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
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
// Shorter than a frame at 60 per second, so at that rate a page without the setting gets a pair at
// every update.
constexpr float kFallbackRainInterval = 0.01f;

// One drop falling from `top` by (0, r mod 100 - fall) over a second, then removed; null when the
// batch cannot make one.
Sprite* dropInto(BatchGroup* batch, float x, float top, float fall) {
    Sprite* drop = batch->addSprite();
    if (!drop) return nullptr;
    drop->setPosition(x, top);
    // With a fall of 768 and a remainder of 40 the drop moves by -728 and ends 40 above the
    // bottom. As every drop takes the same time, the differing lengths also vary the speed.
    float dy = float(randomInt() % 100) - fall;
    // Without the removal, finished drops would pile up in the batch.
    drop->runAction(Sequence::create({MoveBy::create(StoryWeather::kDropSeconds, {0, dy}), RemoveSelf::create()}));
    return drop;
}

}  // namespace

void StoryWeather::buildRain(Node& page, const StoryBackground& background, const StoryPageInfo& info,
                             const StoryPageFile& file) {
    // A larger setting means denser rain: 900 gives (1000 - 900) / 1000 = 0.1 s between pairs.
    const auto& var = file.weatherVar;
    // In double: "weatherVar" may be any int. An interval of 0 or less makes a pair every frame.
    interval_ = var ? float((1000.0 - double(*var)) / 1000) : kFallbackRainInterval;
    back_ = BatchGroup::create(kRainPicture, kRainBatchCapacity);
    front_ = BatchGroup::create(kRainPicture, kRainBatchCapacity);
    // Both batches or neither: `update` uses the two without checking them, relying on `raining_`
    // being set just when both exist.
    if (!back_ || !front_) {
        logLine("story page %d: %s is missing; no rain", info.number, kRainPicture);
        back_ = front_ = nullptr;
        return;
    }
    background.layer()->addChild(back_, 0);
    page.addChild(front_, kFrontZ);
    backLayer_ = background.layer();
    visibleWidth_ = info.visibleSize.width;
    visibleHeight_ = info.visibleSize.height;
    raining_ = true;
    // Zero makes the first update spawn a pair without waiting for an interval.
    countdown_ = 0;
}

void StoryWeather::buildSnow(Node& page, const StoryBackground& background, const StoryPageInfo& info,
                             const StoryPageFile& file) {
    const int kind = file.weather;
    const Size screen = info.visibleSize;
    const float W = screen.width, H = screen.height;
    const int asked = file.weatherVar.value_or(kDefaultFlakes);
    // A setting of 5000 becomes 1000 and -5 becomes 0; both are logged below. A page without the
    // setting gets 100.
    const int flakes = std::clamp(asked, 0, kMostFlakes);
    if (flakes != asked) logLine("story page %d: %d snowflakes asked, %d fall", info.number, asked, flakes);
    const Size back = background.pictureSize();
    const float bw = back.width, bh = back.height;

    Particles* behind = Particles::createSnow(screen);
    Particles* front = Particles::createSnow(screen);
    if (!behind || !front) return;
    Assets* assets = Stage::get().assets();
    Texture* flake = assets ? assets->textures().addImage(kSnowPicture) : nullptr;
    if (!flake) logLine("story page %d: %s is missing; snow falls as squares", info.number, kSnowPicture);

    behind->setPositionType(ParticlePositionType::Grouped);
    // Half the picture's width to either side of the emitter, so the flakes start across the full
    // width.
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
    if (kind == kSnowFalling) {
        // The sums reduce to x = bw / 2 and y = bh + 10: the middle of the picture, ten units
        // above its height.
        behind->setPosition(W / 2 + (bw - W) / 2, H + 10 + bh - H);
        behind->setLife(5);
        behind->setSpeed(100);
        behind->setSpeedVar(50);
    } else {
        behind->setLife(3);
        behind->setSpeed(1000);
        behind->setSpeedVar(500);
        behind->setAngleVar(-20);
        bool toTheLeft = kind == kSnowToTheLeft;
        // The emitter stands beyond the side the snow comes from. With bw 1400 and W 1000,
        // leftward snow starts at x = 1600 and rightward snow at -200, both at half the picture's
        // height.
        behind->setPosition(toTheLeft ? bw + (bw - W) / 2 : -(bw - W) / 2, bh / 2);
        // The quarter turn makes the spread set along x run up and down that side, and the fall
        // run sideways.
        behind->setRotation(toTheLeft ? 90 : -90);
    }
    background.layer()->addChild(behind, 0);

    front->setPositionType(ParticlePositionType::Grouped);
    front->setLifeVar(1);
    // Life, speed, angle, colour and rotation are copied from the back emitter, so this block must
    // stay after the choice by kind above.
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
    // Here the rate uses the final life: 100 flakes asked give 50 in front, at 50 / 5 = 10 a
    // second when falling and 50 / 3, about 16.7, when blown sideways.
    front->setEmissionRate(float(front->getTotalParticles()) / front->getLife());
    if (flake) front->setTexture(flake);
    // The front emitter sits at the edge of the screen, not of the picture; for plain falling snow
    // it keeps the preset's position.
    if (kind == kSnowToTheLeft) front->setPosition(W, H / 2);
    if (kind == kSnowToTheRight) front->setPosition(0, H / 2);
    page.addChild(front, kFrontZ);
}

void StoryWeather::build(Node& page, const StoryBackground& background, const StoryPageInfo& info,
                         const StoryPageFile& file) {
    int kind = file.weather;
    // `buildSnow` relies on this range check: it treats a kind that is neither falling nor
    // leftward as rightward.
    if (kind == kRain) buildRain(page, background, info, file);
    else if (kind >= kSnowFalling && kind <= kSnowToTheRight) buildSnow(page, background, info, file);
}

void StoryWeather::update(float dt) {
    if (!raining_) return;
    countdown_ -= dt;
    if (countdown_ > 0) return;
    // Set afresh, not added to what was left over, so a long frame yields one pair and no burst.
    countdown_ = interval_;
    const int W = int(visibleWidth_);
    // Guards the remainders below against division by zero.
    if (W <= 0) return;
    float frontX = float(randomInt() % W);
    dropInto(front_, frontX, visibleHeight_, visibleHeight_);
    float backX = float(randomInt() % W);
    // The back drops start at the height of the background layer, which may differ from that of
    // the screen.
    float backHeight = backLayer_->getContentSize().height;
    // Smaller and about 78 % opaque (200 of 255), the back drops look farther away. The batch may
    // give no drop, hence the test.
    if (Sprite* back = dropInto(back_, backX, backHeight, backHeight)) {
        back->setScale(0.7f);
        back->setOpacity(200);
    }
}
