// Particle emitters on the virtual clock with a fixed seed: how many are alive by rate, life, total
// and duration; how they move; how the position types follow the emitter; the two presets; and that
// a running emitter allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/scene/particles.h"
#include "test_widgets_fixture.h"

using namespace stage;
using widgets_test::WidgetTest;

namespace {

// Counts heap allocations while `counting` is set (the no-allocation check below).
std::atomic<bool> counting{false};
// Both counters have constant initial values, so they are ready even if operator new runs while
// other globals are still being constructed. They are atomic because any thread may allocate.
std::atomic<long> allocations{0};

// An emitter of `rate` particles a second, each living exactly `life` seconds, standing still.
ParticleConfig steadyConfig(float rate, float life, int total) {
    // Only these fields are set. The exact life and the standing still rest on the defaults
    // ParticleConfig gives its variances, speed and gravity.
    ParticleConfig c;
    c.emissionRate = rate;
    c.life = life;
    c.totalParticles = total;
    c.startSize = 4;
    return c;
}

// Centre of each particle quad drawn this frame (world units).
std::vector<Vec2> quadCentres(const widgets_test::RecordingBackend& backend) {
    std::vector<Vec2> centres;
    std::vector<Vertex> v = backend.allVertices();
    // Expects four consecutive vertices per quad. The i + 3 bound drops an incomplete last group
    // instead of reading past the end, and no vertices give an empty list, on which the callers'
    // at(0) throws.
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        // The mean of the four corners is the centre whatever the quad's size or rotation, so
        // neither disturbs a position check.
        centres.push_back((v[i].position + v[i + 1].position + v[i + 2].position + v[i + 3].position) * 0.25f);
    }
    return centres;
}

}  // namespace

// These replace the global allocator for the whole test program, on top of malloc and free; the
// compiler cannot tell that the pairs match and warns for each, so that warning is off here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would be mistaken for running out of memory here, so a
    // request for zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The other forms must share the same allocator, or sanitizers see mismatched pairs.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    // This form reports failure by returning null, where the plain one throws.
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
// Array forms forward to the single-object ones, so each allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST_F(WidgetTest, ParticlesEmitAtTheirRateUntilTheFirstOnesDie) {
    Particles* p = Particles::create(steadyConfig(10, 100, 1000));
    scene->addChild(p);
    // 60 frames are one second of the virtual clock: 10 particles at 10 a second. With a life of
    // 100 s none has died by the second check.
    driver.stepFrames(60);
    EXPECT_EQ(p->getParticleCount(), 10);
    driver.stepFrames(60);
    EXPECT_EQ(p->getParticleCount(), 20);
}

TEST_F(WidgetTest, ParticlesAliveSettleAtRateTimesLife) {
    struct Case {
        float rate, life;
    };
    // Each pair multiplies to 30 (60 x 0.5, 12 x 2.5), so the three cases must settle at the same
    // count by different routes.
    for (Case c : {Case{30, 1}, Case{60, 0.5f}, Case{12, 2.5f}}) {
        Particles* p = Particles::create(steadyConfig(c.rate, c.life, 10000));
        scene->addChild(p);
        // After one lifetime deaths begin to balance births; three lifetimes make sure the count
        // has levelled off.
        driver.stepSeconds(c.life * 3);
        // The margin of one allows for a birth and a death falling on different sides of the same
        // frame.
        EXPECT_NEAR(p->getParticleCount(), c.rate * c.life, 1) << "rate " << c.rate << ", life " << c.life;
        p->removeFromParent();
    }
}

TEST_F(WidgetTest, ParticlesNeverExceedTheirTotal) {
    // The car game's star burst: 200 particles at 10000 a second are all out within two frames.
    Particles* p = Particles::create(steadyConfig(10000, 3, 200));
    scene->addChild(p);
    // One frame emits about 10000 / 60 = 166, still short of 200; a second would bring it to 333,
    // so the total is what stops it.
    driver.stepFrames(2);
    EXPECT_EQ(p->getParticleCount(), 200);
    EXPECT_TRUE(p->isFull());
    // Only about one of the 3 seconds of life has passed, so the count cannot have dropped through
    // deaths.
    driver.stepFrames(60);
    EXPECT_EQ(p->getParticleCount(), 200);
    // Shrinking the total drops the extra ones at once.
    p->setTotalParticles(50);
    EXPECT_EQ(p->getParticleCount(), 50);
}

TEST_F(WidgetTest, ParticlesStopAfterTheirDurationAndRemoveThemselves) {
    ParticleConfig c = steadyConfig(20, 0.25f, 100);
    c.duration = 0.5f;
    c.autoRemoveOnFinish = true;
    // The emitter leaves the scene by itself, and this reference keeps it alive so that it can
    // still be questioned afterwards.
    RefPtr<Particles> p(Particles::create(c));
    scene->addChild(p.get());
    driver.stepSeconds(0.4f);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    // Now at 0.6 s: emission ended at 0.5 s, but the last particles live until about 0.75 s, so
    // the emitter must still be in the scene.
    driver.stepSeconds(0.2f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene);
    // At 0.9 s the last particle is gone, and only then may the emitter have removed itself.
    driver.stepSeconds(0.3f);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(WidgetTest, ParticlesResetAndStop) {
    Particles* p = Particles::create(steadyConfig(60, 10, 1000));
    scene->addChild(p);
    driver.stepSeconds(0.5f);
    p->stopSystem();
    // About 30 are out after half a second. They live 10 s, so an unchanged count later means that
    // nothing new was emitted.
    int alive = p->getParticleCount();
    driver.stepSeconds(0.5f);
    EXPECT_EQ(p->getParticleCount(), alive);
    // Resetting clears the living particles and also starts emission again after the stop, hence
    // about 30 new ones half a second later.
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0);
    driver.stepSeconds(0.5f);
    EXPECT_NEAR(p->getParticleCount(), 30, 1);
}

TEST_F(WidgetTest, ParticlesMoveBySpeedAngleAndGravity) {
    struct Case {
        const char* name;
        float angle, speed;
        Vec2 gravity;
        Vec2 expectedAfterOneSecond;
    };
    // Angles are in degrees, with -90 pointing down. Falling from rest covers half of 10 x 1 x 1,
    // so 5 units in the first second.
    for (const Case& c : {Case{"right at 60/s", 0, 60, {0, 0}, {60, 0}},
                          Case{"down at 30/s", -90, 30, {0, 0}, {0, -30}},
                          Case{"falling from rest", 0, 0, {0, -10}, {0, -5}}}) {
        ParticleConfig cfg = steadyConfig(1, 10, 1);
        cfg.angle = c.angle;
        cfg.speed = c.speed;
        cfg.gravity = c.gravity;
        Particles* p = Particles::create(cfg);
        p->setPosition(500, 300);
        scene->addChild(p);
        // The only particle comes out on the first frame (at 1 a second: after one full second).
        driver.stepSeconds(1.0f);
        ASSERT_EQ(p->getParticleCount(), 1) << c.name;
        drawOnly(p);
        Vec2 start = quadCentres(backend).at(0);
        driver.stepSeconds(1.0f);
        drawOnly(p);
        // Taking the difference of two drawn positions cancels the emitter's own place and any
        // movement before the first drawing.
        Vec2 moved = quadCentres(backend).at(0) - start;
        // Adding up velocity frame by frame gives about 4.92 or 5.08 instead of exactly 5 for the
        // falling case, which the tolerance absorbs.
        EXPECT_NEAR(moved.x, c.expectedAfterOneSecond.x, 0.6f) << c.name;
        EXPECT_NEAR(moved.y, c.expectedAfterOneSecond.y, 0.6f) << c.name;
        p->removeFromParent();
    }
}

TEST_F(WidgetTest, ParticlePositionTypesDecideWhatTheyFollow) {
    struct Case {
        ParticlePositionType type;
        bool moveEmitter;  // else the emitter's parent moves
        float expectedShift;
    };
    // Grouped particles shift with the emitter and with its parent, Free ones with neither, and
    // Relative ones only with the parent.
    for (const Case& c : {Case{ParticlePositionType::Grouped, true, 100}, Case{ParticlePositionType::Free, true, 0},
                          Case{ParticlePositionType::Relative, true, 0}, Case{ParticlePositionType::Grouped, false, 100},
                          Case{ParticlePositionType::Free, false, 0}, Case{ParticlePositionType::Relative, false, 100}}) {
        Node* holder = Node::create();
        // A total of one leaves a single quad to follow, and as it stands still, any shift comes
        // from the node that was moved.
        ParticleConfig cfg = steadyConfig(60, 10, 1);
        cfg.positionType = c.type;
        Particles* p = Particles::create(cfg);
        p->setPosition(200, 200);
        holder->addChild(p);
        scene->addChild(holder);
        driver.stepFrames(2);
        drawOnly(p);
        Vec2 before = quadCentres(backend).at(0);
        Node* moved = c.moveEmitter ? static_cast<Node*>(p) : holder;
        // The clock is not stepped between the two drawings, so only this move can change the
        // result.
        moved->setPosition(moved->getPosition() + Vec2{100, 0});
        drawOnly(p);
        Vec2 after = quadCentres(backend).at(0);
        EXPECT_NEAR(after.x - before.x, c.expectedShift, 1e-3f)
            << "type " << int(c.type) << (c.moveEmitter ? ", emitter moved" : ", parent moved");
        holder->removeFromParent();
    }
}

TEST_F(WidgetTest, ParticleRunsRepeatWithTheSameSeed) {
    auto run = [this]() {
        // Seeding inside the run matters: otherwise the second run would carry on the random
        // sequence where the first left off.
        randomSeed(42);
        Particles* p = Particles::createFlower({1024, 614});
        scene->addChild(p);
        driver.stepSeconds(1.0f);
        drawOnly(p);
        // Left in the scene, this emitter would keep running during the second run and could use
        // up random numbers meant for the new one.
        p->removeFromParent();
        return backend.allVertices();
    };
    std::vector<Vertex> first = run(), second = run();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact comparison is intended, since the same steps on the same numbers must give
        // identical floats.
        ASSERT_EQ(first[i].position, second[i].position) << "vertex " << i;
        ASSERT_EQ(first[i].color, second[i].color) << "vertex " << i;
    }
}

TEST_F(WidgetTest, SnowPresetFallsFromAboveTheTopEdge) {
    Particles* snow = Particles::createSnow({1024, 614});
    const ParticleConfig& c = snow->getConfig();
    // Centred at 1024 / 2, and 10 units above the top edge at 614. The horizontal variance of 512
    // then spreads flakes over the full width.
    EXPECT_EQ(snow->getPosition(), Vec2(512, 624));
    EXPECT_EQ(c.positionVar, Vec2(512, 0));
    EXPECT_EQ(c.life, 45);
    EXPECT_EQ(c.lifeVar, 15);
    EXPECT_EQ(c.angle, -90);
    EXPECT_EQ(c.angleVar, 5);
    EXPECT_EQ(c.startSize, 10);
    EXPECT_EQ(c.startSizeVar, 5);
    EXPECT_EQ(c.speed, 5);
    EXPECT_EQ(c.speedVar, 1);
    EXPECT_EQ(c.gravity, Vec2(0, -1));
    EXPECT_EQ(c.emissionRate, 10);
    EXPECT_EQ(c.blend, BlendMode::Alpha);

    scene->addChild(snow);
    driver.stepSeconds(3);
    // 10 a second for 3 s; the shortest life is 45 - 15 = 30 s, so none has died.
    EXPECT_NEAR(snow->getParticleCount(), 30, 1);
    drawOnly(snow);
    for (Vec2 centre : quadCentres(backend)) {
        EXPECT_GE(centre.x, -10);
        EXPECT_LE(centre.x, 1034);
        // Slow flakes: still near the top edge after 3 s.
        EXPECT_GT(centre.y, 560);
        // Flakes start at 624. The fastest falls about 6 x 3 + 4.5 = 22.5 units in 3 s, to roughly
        // 601.
        EXPECT_LT(centre.y, 630);
    }
}

TEST_F(WidgetTest, FlowerPresetGlowsFromTheCentre) {
    Particles* flower = Particles::createFlower({1024, 614});
    const ParticleConfig& c = flower->getConfig();
    EXPECT_EQ(flower->getPosition(), Vec2(512, 307));
    EXPECT_EQ(c.life, 4);
    EXPECT_EQ(c.lifeVar, 1);
    EXPECT_EQ(c.angle, 90);
    EXPECT_EQ(c.angleVar, 360);
    EXPECT_EQ(c.speed, 80);
    EXPECT_EQ(c.speedVar, 10);
    EXPECT_EQ(c.radialAccel, -60);
    EXPECT_EQ(c.tangentialAccel, 15);
    EXPECT_EQ(c.startSize, 30);
    EXPECT_EQ(c.startSizeVar, 10);
    EXPECT_EQ(c.endSize, ParticleConfig::kSizeEqualToStart);
    EXPECT_EQ(c.startColor, (Color4F{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(c.startColorVar, (Color4F{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(c.endColor, (Color4F{0, 0, 0, 0}));
    // At this rate it takes one average life to emit the full total.
    EXPECT_EQ(c.emissionRate, c.totalParticles / c.life);

    scene->addChild(flower);
    driver.stepSeconds(1);
    drawOnly(flower);
    ASSERT_FALSE(backend.batches.empty());
    EXPECT_EQ(backend.batches[0].blend, BlendMode::Additive);
    // The fastest start at 90 units a second and are pulled inwards, so 120 leaves some room after
    // one second.
    for (Vec2 centre : quadCentres(backend)) EXPECT_LT(centre.distance({512, 307}), 120);
}

TEST_F(WidgetTest, ParticlesDrawInOneBatchAndAllocateNothingPerFrame) {
    RefPtr<Texture> texture = makeTexture(16, 16);
    Particles* p = Particles::createFlower({1024, 614});
    p->setTexture(texture.get());
    p->setTotalParticles(500);
    p->setEmissionRate(500);
    scene->addChild(p);
    // The shortest life is 3 s, so at 500 a second the emitter reaches its full 500 during this
    // warm-up, before counting starts.
    driver.stepSeconds(2);
    drawOnly(p);
    EXPECT_EQ(backend.frame().drawCalls, 1);
    EXPECT_EQ(backend.frame().triangles, 2 * p->getParticleCount());

    allocations = 0;
    counting = true;
    // Calling update directly keeps the driver, the scene and drawing out of the count.
    for (int frame = 0; frame < 60; ++frame) p->update(1.0f / 60);
    // Switched off before the checks, so that allocations made by the test framework are not
    // counted.
    counting = false;
    EXPECT_EQ(allocations, 0);
    // Guards against an empty emitter passing the allocation check by doing no work.
    EXPECT_GT(p->getParticleCount(), 400);
}
