/*
 * Simulates and draws short-lived quads from a pool sized once per total. The live particles fill
 * the front of the pool, up to count_, and emission, ageing and drawing all rely on that packing.
 * Each update emits first, then checks the duration, then ages and moves what is alive, and last
 * may detach the emitter. Spawning draws a particle's random values and turns start and end values
 * into rates per second, so moving it needs no more randomness. Drawing converts each stored
 * origin back into the emitter's current space.
 */
#include "engine/scene/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"

namespace stage {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Guards the emission count against float drift (60 frames of 1/60 s must make exactly 1 s).
constexpr double kEmissionEpsilon = 1e-6;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel gets its own random draw, so a variance shifts the hue as well as the brightness;
// results are clamped to 0..1.
Color4F varied(Color4F base, Color4F var) {
    return {clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
            clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1())};
}

float varied(float base, float var) { return base + var * randomMinus1To1(); }

Size screenOrDefault(Size screen) { return screen.isEmpty() ? Stage::get().getVisibleSize() : screen; }

}  // namespace

// ---- creation

Particles* Particles::create(const ParticleConfig& config) { return makeAutoreleased<Particles>(config); }

Particles* Particles::createSnow(Size screen) {
    screen = screenOrDefault(screen);
    ParticleConfig c;
    // At 10 a second and a life of at most 60 s, about 600 flakes are alive at once, so this cap
    // does not hold back emission.
    c.totalParticles = 700;
    c.emissionRate = 10;
    c.life = 45;
    c.lifeVar = 15;
    c.angle = -90;
    c.angleVar = 5;
    c.positionVar = {screen.width / 2, 0};
    c.gravity = {0, -1};
    c.speed = 5;
    c.speedVar = 1;
    c.radialAccelVar = 1;
    c.tangentialAccelVar = 1;
    c.startSize = 10;
    c.startSizeVar = 5;
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 0};
    Particles* snow = create(c);
    // The largest flake is 15 across and reaches 7.5 below its centre, so starting 10 above the
    // edge keeps new flakes out of view.
    if (snow) snow->setPosition(screen.width / 2, screen.height + 10);
    return snow;
}

Particles* Particles::createFlower(Size screen) {
    screen = screenOrDefault(screen);
    ParticleConfig c;
    c.totalParticles = 250;
    c.life = 4;
    c.lifeVar = 1;
    // 250 / 4 gives 62.5 a second, which just fills the pool at the average life; when longer
    // lives fill it, emission waits for a free slot.
    c.emissionRate = float(c.totalParticles) / c.life;
    c.angle = 90;
    c.angleVar = 360;
    c.speed = 80;
    c.speedVar = 10;
    c.radialAccel = -60;
    c.tangentialAccel = 15;
    c.startSize = 30;
    c.startSizeVar = 10;
    c.startColor = {0.5f, 0.5f, 0.5f, 1};
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};
    c.endColor = {0, 0, 0, 0};
    c.blend = BlendMode::Additive;
    Particles* flower = create(c);
    if (flower) flower->setPosition(screen.width / 2, screen.height / 2);
    return flower;
}

bool Particles::init() { return init(ParticleConfig{}); }

bool Particles::init(const ParticleConfig& config) {
    if (!Node::init()) return false;
    setConfig(config);
    return true;
}

void Particles::setConfig(const ParticleConfig& config) {
    config_ = config;
    int total = config_.totalParticles;
    // Forces setTotalParticles to size the storage even when the total is unchanged.
    config_.totalParticles = -1;
    // The total is clamped to at least 0 there, so it can't equal the -1 set above and skip the
    // resize.
    setTotalParticles(total);
}

void Particles::setTotalParticles(int total) {
    total = std::max(total, 0);
    if (total == config_.totalParticles) return;
    config_.totalParticles = total;
    particles_.resize(size_t(total));
    particles_.shrink_to_fit();
    // Keeps count_ within the storage; the particles dropped are those at the end of the packed
    // range.
    count_ = std::min(count_, total);
}

// ---- picture

void Particles::setTexture(Texture* texture) {
    texture_ = texture;
    // An earlier sprite frame may have left coordinates covering only part of a sheet, so the full
    // range is restored.
    uv_[0] = {0, 1};
    uv_[1] = {1, 1};
    uv_[2] = {0, 0};
    uv_[3] = {1, 0};
}

void Particles::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        setTexture(nullptr);
        return;
    }
    SpriteFrame::Quad quad = frame->fullQuad();
    texture_ = frame->getTexture();
    std::copy(std::begin(quad.uv), std::end(quad.uv), uv_);
}

// ---- running

void Particles::resetSystem() {
    // Only the counters are reset; the storage stays, and old particles are overwritten as new
    // ones spawn.
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

void Particles::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void Particles::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Particles::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        // Time spent full is not saved up, otherwise a burst would follow as soon as slots came
        // free.
        if (!isFull()) emitCounter_ += dt;
        int wanted = int(emitCounter_ * config_.emissionRate + kEmissionEpsilon);
        int made = std::min(wanted, config_.totalParticles - count_);
        emit(made);
        // Only the time paid for by emitted particles is taken off, so fractions carry over: at 10
        // a second, 0.25 s makes 2 particles and leaves 0.05 s. The floor at 0 absorbs the tiny
        // debt the epsilon can cause.
        emitCounter_ = std::max(0.0, emitCounter_ - made / double(config_.emissionRate));
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so the update that crosses the duration still emits.
        if (config_.duration != ParticleConfig::kDurationInfinity && elapsed_ > config_.duration) stopSystem();
    }
    for (int i = 0; i < count_;) {
        Particle& p = particles_[size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // Order does not matter for drawing; swapping keeps the live ones packed without moving the rest.
            p = particles_[size_t(--count_)];
        }
    }
    finishIfDone();
}

void Particles::emit(int count) {
    // The caller must leave room: count_ plus count may not exceed the storage size.
    for (int i = 0; i < count; ++i) spawn(particles_[size_t(count_++)]);
}

Vec2 Particles::currentOrigin() const {
    switch (config_.positionType) {
        case ParticlePositionType::Free: return getNodeToWorldTransform().apply({0, 0});
        case ParticlePositionType::Relative: return getNodeToParentTransform().apply({0, 0});
        case ParticlePositionType::Grouped: break;
    }
    return {};
}

// The random draws happen in a fixed order, so adding, removing or reordering them changes what a
// given seed produces.
void Particles::spawn(Particle& p) {
    const ParticleConfig& c = config_;
    p.timeToLive = std::max(0.0f, varied(c.life, c.lifeVar));
    // Avoids dividing by zero in the rates below when the life comes out as 0; such a particle
    // still dies in the update that emitted it.
    float life = std::max(p.timeToLive, 1e-6f);
    p.pos = {c.sourcePosition.x + c.positionVar.x * randomMinus1To1(),
             c.sourcePosition.y + c.positionVar.y * randomMinus1To1()};
    p.origin = currentOrigin();

    Color4F start = varied(c.startColor, c.startColorVar);
    Color4F end = varied(c.endColor, c.endColorVar);
    p.color = start;
    // Change per second: alpha going from 1 to 0 over 4 s gives -0.25.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, varied(c.startSize, c.startSizeVar));
    // Only the exact marker value means no change; other negative end sizes are raised to 0.
    if (c.endSize == ParticleConfig::kSizeEqualToStart) {
        p.deltaSize = 0;
    } else {
        p.deltaSize = (std::max(0.0f, varied(c.endSize, c.endSizeVar)) - p.size) / life;
    }

    p.rotation = varied(c.startSpin, c.startSpinVar);
    p.deltaRotation = (varied(c.endSpin, c.endSpinVar) - p.rotation) / life;

    float angle = varied(c.angle, c.angleVar) * kDegreesToRadians;
    float speed = varied(c.speed, c.speedVar);
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.radialAccel = varied(c.radialAccel, c.radialAccelVar);
    p.tangentialAccel = varied(c.tangentialAccel, c.tangentialAccelVar);
}

void Particles::advance(Particle& p, float dt) const {
    // Radial pushes away from the emission point, tangential turns counter-clockwise around it.
    Vec2 radial;
    float distance = p.pos.length();
    // At the emitter's origin there is no outward direction, so radial stays zero and both
    // accelerations drop out. At (3, 4) radial is (0.6, 0.8) and tangential is (-0.8, 0.6).
    if (distance > 0) radial = p.pos / distance;
    Vec2 tangential{-radial.y, radial.x};
    Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
    p.velocity += accel * dt;
    // Uses the velocity just updated, so this step's acceleration already affects the position.
    p.pos += p.velocity * dt;
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void Particles::finishIfDone() {
    // The parent check makes this a no-op for an emitter that is already detached.
    if (active_ || count_ > 0 || !config_.autoRemoveOnFinish || !getParent()) return;
    // Removing may drop the last reference while the scheduler is still inside our update; the
    // release pool frees us after the frame instead.
    retain();
    removeFromParent();
    autorelease();
}

// ---- drawing

void Particles::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (count_ == 0 || getDisplayedOpacity() == 0) return;
    // Must mirror currentOrigin, undoing the same transform it applied. A Free particle emitted
    // with the emitter at x 100 gets local origin -30 once an unscaled, unrotated emitter moves to
    // 130, so it is still drawn around 100.
    AffineTransform originToLocal;
    switch (config_.positionType) {
        case ParticlePositionType::Free: originToLocal = nodeToWorld.inverted(); break;
        case ParticlePositionType::Relative: originToLocal = getNodeToParentTransform().inverted(); break;
        case ParticlePositionType::Grouped: break;
    }
    bool grouped = config_.positionType == ParticlePositionType::Grouped;
    Color3B tint = getDisplayedColor();
    float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    float ta = getDisplayedOpacity() / 255.0f;

    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[size_t(i)];
        float half = p.size / 2;
        if (half <= 0) continue;
        Vec2 centre = grouped ? p.pos : p.pos + originToLocal.apply(p.origin);
        float angle = p.rotation * kDegreesToRadians;
        // Clockwise spin: the corner (x, y) turns to (x cos + y sin, y cos − x sin).
        float cs = std::cos(angle) * half, sn = std::sin(angle) * half;
        Vec2 right{cs, -sn}, up{sn, cs};
        // Colours are clamped only here, since stepping may carry them slightly past 0 or 1; the
        // node's displayed colour and opacity then scale them.
        Color4B colour = Color4F{clamp01(p.color.r) * tr, clamp01(p.color.g) * tg, clamp01(p.color.b) * tb,
                                 clamp01(p.color.a) * ta}.toBytes();
        Vertex* v = renderer.appendQuad(texture_.get(), config_.blend);
        // The corner order must match uv_: bottom-left, bottom-right, top-left, top-right.
        const Vec2 corners[4] = {centre - right - up, centre + right - up, centre - right + up, centre + right + up};
        for (int k = 0; k < 4; ++k) v[k] = {nodeToWorld.apply(corners[k]), uv_[k].x, uv_[k].y, colour};
    }
}

}  // namespace stage
