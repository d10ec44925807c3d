// Particles: a point emitter in gravity mode. It emits `emissionRate` particles a second (never more
// than `totalParticles` alive) for `duration` seconds or forever, and moves each by its start
// velocity, gravity and radial / tangential acceleration while its size, colour and spin go from
// their start to their end values over its life. Every value has a ± variance drawn from the
// engine's random source, so a fixed seed repeats a run. Storage for all particles is made once
// (when the total changes), so a frame allocates nothing. Drawn as one textured quad per particle.
#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace stage {

class SpriteFrame;
class Texture;

// Where live particles are kept, which decides how they follow the emitter once emitted.
enum class ParticlePositionType {
    Free,      // in the world: moving the emitter afterwards leaves them where they were
    Relative,  // in the emitter's parent: they follow the parent but not the emitter's own moves
    Grouped,   // in the emitter itself: they move, turn and scale with it
};

// Every setting of an emitter, with the values of an empty emitter. Angles in degrees counter-clockwise
// from +x (90 = up), times in seconds, sizes and speeds in design units (per second, per second²).
struct ParticleConfig {
    static constexpr float kDurationInfinity = -1;
    static constexpr float kSizeEqualToStart = -1;

    float duration = kDurationInfinity;
    float emissionRate = 10;
    int totalParticles = 100;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    // Emission point and its spread, in the emitter's own space.
    Vec2 sourcePosition, positionVar;
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 10, startSizeVar = 0;
    float endSize = kSizeEqualToStart, endSizeVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    // Spin of each particle's picture, degrees clockwise.
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    ParticlePositionType positionType = ParticlePositionType::Free;
    BlendMode blend = BlendMode::Alpha;
    // Removes the emitter from its parent once it has stopped and its last particle died.
    bool autoRemoveOnFinish = false;
};

class Particles : public Node {
public:
    // ---- creation (autoreleased; null on failure)
    static Particles* create(const ParticleConfig& config);
    // Slow falling flakes over the top edge of a `screen`-sized area (empty: the stage's visible area):
    // life 45 ± 15 s, angle −90° ± 5°, size 10 ± 5, speed 5 ± 1, gravity (0, −1), 10 a second,
    // the emitter at (W/2, H + 10) spreading ± (W/2, 0).
    static Particles* createSnow(Size screen = {});
    // A glowing spray at the centre of `screen` (empty: the stage's visible area): life 4 ± 1 s, all
    // directions, speed 80 ± 10, radial −60, tangential 15, size 30 ± 10, grey ± 0.5 fading to
    // transparent black, additive, 250 particles at 250 / life a second.
    static Particles* createFlower(Size screen = {});
    bool init() override;
    bool init(const ParticleConfig& config);

    // ---- settings (each takes effect for particles emitted from then on)
    const ParticleConfig& getConfig() const { return config_; }
    // Replaces every setting (resizes the particle storage when the total changed).
    void setConfig(const ParticleConfig& config);
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    // Most particles alive at once; live particles beyond a smaller total are dropped.
    void setTotalParticles(int total);
    int getTotalParticles() const { return config_.totalParticles; }
    void setLife(float seconds) { config_.life = seconds; }
    float getLife() const { return config_.life; }
    void setLifeVar(float seconds) { config_.lifeVar = seconds; }
    float getLifeVar() const { return config_.lifeVar; }
    void setAngle(float degrees) { config_.angle = degrees; }
    float getAngle() const { return config_.angle; }
    void setAngleVar(float degrees) { config_.angleVar = degrees; }
    float getAngleVar() const { return config_.angleVar; }
    void setSourcePosition(Vec2 p) { config_.sourcePosition = p; }
    Vec2 getSourcePosition() const { return config_.sourcePosition; }
    void setPosVar(Vec2 spread) { config_.positionVar = spread; }
    Vec2 getPosVar() const { return config_.positionVar; }
    void setGravity(Vec2 g) { config_.gravity = g; }
    Vec2 getGravity() const { return config_.gravity; }
    void setSpeed(float s) { config_.speed = s; }
    float getSpeed() const { return config_.speed; }
    void setSpeedVar(float s) { config_.speedVar = s; }
    float getSpeedVar() const { return config_.speedVar; }
    void setRadialAccel(float a) { config_.radialAccel = a; }
    float getRadialAccel() const { return config_.radialAccel; }
    void setRadialAccelVar(float a) { config_.radialAccelVar = a; }
    float getRadialAccelVar() const { return config_.radialAccelVar; }
    void setTangentialAccel(float a) { config_.tangentialAccel = a; }
    float getTangentialAccel() const { return config_.tangentialAccel; }
    void setTangentialAccelVar(float a) { config_.tangentialAccelVar = a; }
    float getTangentialAccelVar() const { return config_.tangentialAccelVar; }
    void setStartSize(float s) { config_.startSize = s; }
    float getStartSize() const { return config_.startSize; }
    void setStartSizeVar(float s) { config_.startSizeVar = s; }
    float getStartSizeVar() const { return config_.startSizeVar; }
    // kSizeEqualToStart keeps each particle at its start size.
    void setEndSize(float s) { config_.endSize = s; }
    float getEndSize() const { return config_.endSize; }
    void setEndSizeVar(float s) { config_.endSizeVar = s; }
    float getEndSizeVar() const { return config_.endSizeVar; }
    void setStartColor(Color4F c) { config_.startColor = c; }
    Color4F getStartColor() const { return config_.startColor; }
    void setStartColorVar(Color4F c) { config_.startColorVar = c; }
    Color4F getStartColorVar() const { return config_.startColorVar; }
    void setEndColor(Color4F c) { config_.endColor = c; }
    Color4F getEndColor() const { return config_.endColor; }
    void setEndColorVar(Color4F c) { config_.endColorVar = c; }
    Color4F getEndColorVar() const { return config_.endColorVar; }
    void setStartSpin(float degrees) { config_.startSpin = degrees; }
    float getStartSpin() const { return config_.startSpin; }
    void setStartSpinVar(float degrees) { config_.startSpinVar = degrees; }
    float getStartSpinVar() const { return config_.startSpinVar; }
    void setEndSpin(float degrees) { config_.endSpin = degrees; }
    float getEndSpin() const { return config_.endSpin; }
    void setEndSpinVar(float degrees) { config_.endSpinVar = degrees; }
    float getEndSpinVar() const { return config_.endSpinVar; }
    void setPositionType(ParticlePositionType type) { config_.positionType = type; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    void setBlendAdditive(bool additive) { config_.blend = additive ? BlendMode::Additive : BlendMode::Alpha; }
    bool isBlendAdditive() const { return config_.blend == BlendMode::Additive; }
    void setAutoRemoveOnFinish(bool on) { config_.autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return config_.autoRemoveOnFinish; }

    // ---- picture (none: plain squares in the particle colour)
    // Each particle shows the whole texture.
    void setTexture(Texture* texture);
    // Each particle shows `frame` (a sheet frame, drawn upright even when packed rotated).
    void setSpriteFrame(SpriteFrame* frame);
    Texture* getTexture() const { return texture_.get(); }

    // ---- running
    // Starts emitting again from the beginning; live particles are dropped.
    void resetSystem();
    // Stops emitting; live particles live out their lives.
    void stopSystem();
    // True while emitting (duration not yet over and not stopped).
    bool isActive() const { return active_; }
    // Particles alive now.
    int getParticleCount() const { return count_; }
    bool isFull() const { return count_ >= config_.totalParticles; }
    // Seconds since the start (or the last reset).
    float getElapsed() const { return elapsed_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Particle {
        Vec2 pos;        // offset from where it was emitted from, in the emitter's space
        Vec2 origin;     // the emitter's place at emission, in the space of the position type
        Vec2 velocity;
        float radialAccel, tangentialAccel;
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };
    void emit(int count);
    void spawn(Particle& p);
    void advance(Particle& p, float dt) const;
    // The emitter's origin in the space its position type keeps particles in.
    Vec2 currentOrigin() const;
    void finishIfDone();

    ParticleConfig config_;
    RefPtr<Texture> texture_;
    // Texture coordinates of the picture's corners: bottom-left, bottom-right, top-left, top-right.
    Vec2 uv_[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    std::vector<Particle> particles_;
    int count_ = 0;
    bool active_ = true;
    float elapsed_ = 0;
    double emitCounter_ = 0;
};

}  // namespace stage
