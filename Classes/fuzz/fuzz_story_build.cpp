// Fuzz target: a whole story page built from a fuzzed page file and played from a fuzzed auto-play
// file (the input up to its first NUL byte is the page file, the rest the auto-play file), headless
// on the virtual clock for a few frames, then left. The page's pictures and skeletons are the demo
// story's (PLAYROOM_ASSETS, else the generated tree of the dev build), seen through a story folder of
// the target's own so that the page after it is an empty one. A run that builds or plays too long
// stops the fuzzer (-timeout), as does anything the sanitizers find.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "engine/base/log.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/render/counting_backend.h"
#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/sdl/sdl_font_rasterizer.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/store/settings_store.h"
#include "skeleton/skeleton_store.h"

namespace {

namespace fs = std::filesystem;

// The story the target plays: its folder holds links to the demo story's files, no page files.
constexpr int kStory = 97;
// Frames stepped, in seconds: the first frames of the page, then long ones that reach the later
// auto-play events and the page turn.
constexpr float kFrames[] = {1.0f / 60, 1.0f / 60, 0.5f, 3.0f, 10.0f, 1.0f / 60};

std::string assetsDir() {
    const char* dir = std::getenv("PLAYROOM_ASSETS");
    return dir ? dir : PLAYROOM_BUILT_ASSETS_DIR;
}

struct World {
    stage::CountingBackend backend;
    stage::SdlImageCodec codec;
    stage::SdlFontRasterizer fonts;
    stage::Assets assets{&backend, &codec, &fonts};
    stage::Renderer renderer{&backend};
    stage::VirtualAudio audio;
    std::string overlay;
    stage::SettingsStore settings;

    explicit World(const std::string& scratch) : overlay(scratch + "overlay/"), settings(scratch + "settings.json") {
        std::string story = overlay + "story0_" + std::to_string(kStory) + "_en/";
        fs::create_directories(story);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(assetsDir() + "/story0_0_en", error)) {
            std::string name = entry.path().filename().string();
            if (name.find("_data.json") != std::string::npos || name.find("_auto.json") != std::string::npos) continue;
            fs::create_symlink(entry.path(), story + name, error);
        }
        stage::Stage& stage = stage::Stage::get();
        stage.setClock(stage::Clock::Mode::Virtual);
        stage.setDesignResolution({1024, 614});
        assets.files().setSearchPaths({overlay, assetsDir()});
        assets.files().setWritablePath(scratch);
        stage.setAssets(&assets);
        stage.setRenderer(&renderer);
        stage::FileSystem* files = &assets.files();
        audio.setPathResolver([files](const std::string& name) {
            std::string path = files->fullPathForFilename(name);
            return path.empty() ? name : path;
        });
        stage.setAudio(&audio);
        stage.setSettings(&settings);
        settings.setBool(StoryTutorial::kSettingsKey, true);
        PlaySettings::setAutoPlayForThisRun(true);
        StoryOpener::loadThumbnails(kStory);
        GameKit::loadSharedInterface();
        // The demo's skeletons stay loaded, as they would while a story is read.
        for (const auto& entry : fs::directory_iterator(story, error)) {
            std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".atlas") continue;
            std::string stem = "story0_" + std::to_string(kStory) + "_en/" + name.substr(0, name.size() - 6);
            if (auto data = skel::SkeletonStore::shared().load(stem + ".json", stem + ".atlas")) skeletons.push_back(data);
        }
    }
    std::vector<std::shared_ptr<const skel::SkeletonData>> skeletons;

    void write(const std::string& name, const char* bytes, size_t size) {
        std::string path = overlay + "story0_" + std::to_string(kStory) + "_en/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes, std::streamsize(size));
    }
};

World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogToStderr(false);
    fs::path scratch = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    scratch /= "playroom-fuzz-story-build-" + std::to_string(::getpid()) + "/";
    fs::create_directories(scratch);
    world = new World(scratch.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    size_t split = 0;
    while (split < size && bytes[split] != 0) ++split;
    world->write("story1_data.json", text, split);
    world->write("story1_auto.json", split < size ? text + split + 1 : "", split < size ? size - split - 1 : 0);

    stage::Stage& stage = stage::Stage::get();
    // As the opener does, without loading the shared sheets again for every input.
    StoryScene* first = StoryScene::create(kStory, 1);
    if (first->pageCount() > 1) first->navigation().setNextPage(StoryScene::create(kStory, 2));
    first->startScene();
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(first);
    stage.runWithScene(scene);
    for (float dt : kFrames) stage.stepFrame(dt);
    stage.end();
    stage.reset();
    stage::ReleasePool::shared().drain();
    world->audio.clearHeardLog();
    return 0;
}
