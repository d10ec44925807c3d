// What the page builder's fuzz target and the extreme-value run share: a headless stage on the
// virtual clock over the generated assets (PLAYROOM_ASSETS, else the dev build's tree), with a story
// folder of its own whose pictures, skeletons and sounds are links to the demo story's and whose
// page files the caller writes, and a page played from them for a few frames.
#pragma once

#include <unistd.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/frame/GameKit.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryOpener.h"
#include "Classes/story/StoryScene.h"
#include "Classes/story/StoryTutorial.h"
#include "engine/assets/assets.h"
#include "engine/assets/file_system.h"
#include "engine/base/ref.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/render/counting_backend.h"
#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/store/settings_store.h"
#include "skeleton/skeleton_store.h"

namespace storyfuzz {

namespace fs = std::filesystem;

// The story played: its folder holds links to the demo story's files and no page files.
constexpr int kStory = 97;

inline std::string assetsDir() {
    const char* dir = std::getenv("PLAYROOM_ASSETS");
    return dir ? dir : PLAYROOM_BUILT_ASSETS_DIR;
}

class World {
public:
    // Frames stepped, in seconds: the first frames of the page, then long ones that reach the later
    // automatic-play events and the page turn.
    static constexpr float kFrames[] = {1.0f / 60, 1.0f / 60, 0.5f, 3.0f, 10.0f, 1.0f / 60};

    // `name` names the scratch folder; the pictures, skeletons and sounds are those of demo story
    // `source`.
    World(const std::string& name, int source) {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        scratch_ = (base / (name + "-" + std::to_string(::getpid()))).string() + "/";
        overlay_ = scratch_ + "overlay/";
        storyDir_ = overlay_ + StoryPageInfo::directoryOf(kStory);
        fs::create_directories(storyDir_);
        settings_.open(scratch_ + "settings.json");
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(assetsDir() + "/" + StoryPageInfo::directoryOf(source), error)) {
            std::string file = entry.path().filename().string();
            if (file.find("_data.json") != std::string::npos || file.find("_auto.json") != std::string::npos) continue;
            fs::create_symlink(entry.path(), storyDir_ + file, error);
        }
        stage::Stage& stage = stage::Stage::get();
        stage.setClock(stage::Clock::Mode::Virtual);
        stage.setDesignResolution({1024, 614});
        assets_.files().setSearchPaths({overlay_, assetsDir()});
        assets_.files().setWritablePath(scratch_);
        stage.setAssets(&assets_);
        stage.setRenderer(&renderer_);
        stage::FileSystem* files = &assets_.files();
        audio_.setPathResolver([files](const std::string& file) {
            std::string path = files->fullPathForFilename(file);
            return path.empty() ? file : path;
        });
        stage.setAudio(&audio_);
        stage.setSettings(&settings_);
        settings_.setBool(StoryTutorial::kSettingsKey, true);
        PlaySettings::setAutoPlayForThisRun(true);
        StoryOpener::loadThumbnails(kStory);
        GameKit::loadSharedInterface();
        // The demo's skeletons stay loaded, as they would while a story is read.
        for (const auto& entry : fs::directory_iterator(storyDir_, error)) {
            if (entry.path().extension() != ".atlas") continue;
            std::string stem = StoryPageInfo::directoryOf(kStory) + entry.path().stem().string();
            if (auto data = skel::SkeletonStore::shared().load(stem + ".json", stem + ".atlas")) skeletons_.push_back(data);
        }
    }
    ~World() {
        std::error_code error;
        fs::remove_all(scratch_, error);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Writes `size` bytes as page `page`'s file `kind` ("data" or "auto").
    void write(int page, const char* kind, const char* bytes, size_t size) {
        std::ofstream(storyDir_ + "story" + std::to_string(page) + "_" + kind + ".json", std::ios::binary | std::ios::trunc)
            .write(bytes, std::streamsize(size));
    }

    // Builds page 1 (and page 2 when the story has it) as the opener does, plays it through
    // kFrames (drawn too when `draw`), calling `frameDone(CPU seconds of that frame)` after the
    // building and after each frame, and leaves it.
    void play(bool draw, const std::function<void(double)>& frameDone = {}) {
        stage::Stage& stage = stage::Stage::get();
        double start = threadSeconds();
        auto lap = [&] {
            double now = threadSeconds();
            if (frameDone) frameDone(now - start);
            start = now;
        };
        StoryScene* first = StoryScene::create(kStory, 1);
        if (first->pageCount() > 1) first->navigation().setNextPage(StoryScene::create(kStory, 2));
        first->startScene();
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(first);
        stage.runWithScene(scene);
        lap();
        for (float dt : kFrames) {
            stage.stepFrame(dt);
            if (draw) stage.drawFrame();
            lap();
        }
        stage.end();
        stage.reset();
        stage::ReleasePool::shared().drain();
        audio_.clearHeardLog();
    }

private:
    // The CPU time of this thread: the work a frame takes, whatever else the machine is running.
    static double threadSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }

    stage::CountingBackend backend_;
    stage::SdlImageCodec codec_;
    stage::SdlFontRasterizer fonts_;
    stage::Assets assets_{&backend_, &codec_, &fonts_};
    stage::Renderer renderer_{&backend_};
    stage::VirtualAudio audio_;
    stage::SettingsStore settings_;
    std::string scratch_, overlay_, storyDir_;
    std::vector<std::shared_ptr<const skel::SkeletonData>> skeletons_;
};

}  // namespace storyfuzz
