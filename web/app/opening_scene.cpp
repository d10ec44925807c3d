// The opening scene; see opening_scene.h.
#include "web/app/opening_scene.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/scene.h"
#include "web/app/content.h"

namespace web {

namespace {

constexpr float kWidth = 1024, kHeight = 614;
constexpr float kBarWidth = 600, kBarHeight = 24;
// A fetch shorter than this shows no bar at all.
constexpr float kBarDelaySeconds = 0.5f;

class OpeningScene : public stage::Scene {
public:
    static OpeningScene* create(const std::string& folder, SceneMaker make, SceneMaker home) {
        auto* scene = new OpeningScene();
        scene->folder_ = folder;
        scene->make_ = std::move(make);
        scene->home_ = std::move(home);
        scene->init();
        scene->autorelease();
        return scene;
    }

    bool init() override {
        if (!stage::Scene::init()) return false;
        addChild(stage::ColorLayer::create({20, 24, 40, 255}, kWidth, kHeight));
        bar_ = stage::Node::create();
        bar_->setPosition((kWidth - kBarWidth) / 2, kHeight / 2 - kBarHeight / 2);
        bar_->addChild(stage::ColorLayer::create({70, 80, 110, 255}, kBarWidth, kBarHeight));
        fill_ = stage::ColorLayer::create({255, 214, 90, 255}, 0, kBarHeight);
        bar_->addChild(fill_);
        bar_->setVisible(false);
        addChild(bar_);
        scheduleOnce([this](float) { bar_->setVisible(true); }, kBarDelaySeconds, "show-bar");
        return true;
    }

    void onEnter() override {
        stage::Scene::onEnter();
        if (started_) return;
        started_ = true;
        // Alive until the fetch has ended and the way on is taken (or given up), whatever scene is
        // shown meanwhile.
        retain();
        content::fetchFolder(
            folder_, [this](double fraction) { fill_->setContentSize({float(kBarWidth * fraction), kBarHeight}); },
            [this](bool ok) {
                if (!ok) stage::logLine("content: cannot fetch %s; back home", folder_.c_str());
                fetched_ = ok;
                fetchEnded_ = true;
                if (wentOn_) release();
            });
        // The way on waits for the fetch and for the fade that brought this scene in.
        schedule([this](float) { goOnWhenReady(); }, 0, "go-on");
    }

private:
    void goOnWhenReady() {
        stage::Stage& stage = stage::Stage::get();
        // Another scene was chosen meanwhile: nothing to open.
        if (stage.getActiveScene() != this) return goOn(nullptr);
        if (fetchEnded_ && stage.getRunningScene() == this) goOn(fetched_ ? make_() : home_());
    }

    void goOn(stage::Scene* next) {
        unschedule("go-on");
        wentOn_ = true;
        if (next) stage::Stage::get().replaceScene(next);
        if (fetchEnded_) release();
    }

    std::string folder_;
    SceneMaker make_, home_;
    stage::Node* bar_ = nullptr;
    stage::ColorLayer* fill_ = nullptr;
    bool started_ = false, fetchEnded_ = false, fetched_ = false, wentOn_ = false;
};

}  // namespace

stage::Scene* openWhenLoaded(const std::string& folder, SceneMaker make, SceneMaker home) {
    if (content::isLoaded(folder)) return make();
    return OpeningScene::create(folder, std::move(make), std::move(home));
}

}  // namespace web
