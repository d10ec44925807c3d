// What every benchmark of the app needs around one run: the generated assets folder and the
// services the stage is given (virtual clock and audio, settings in a scratch folder, the asset
// stores and renderer of the caller). Header only: bench/ folders with .cpp files are programs.
#pragma once

#include <cstdlib>
#include <string>

#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

namespace bench {

// The assets tree built by contentgen, or PLAYROOM_ASSETS.
inline std::string assetsDir() {
    const char* dir = std::getenv("PLAYROOM_ASSETS");
    return dir ? dir : PLAYROOM_BUILT_ASSETS_DIR;
}

// The services one run of the app needs, over the given assets and renderer.
struct Services {
    stage::VirtualAudio audio;
    stage::SettingsStore settings;

    Services(stage::Assets& assets, stage::Renderer& renderer, const std::string& writable)
        : settings(writable + "settings.json") {
        stage::Stage& stage = stage::Stage::get();
        stage.reset();
        stage.setClock(stage::Clock::Mode::Virtual);
        assets.files().setSearchPaths({assetsDir()});
        assets.files().setWritablePath(writable);
        stage.setAssets(&assets);
        stage.setRenderer(&renderer);
        stage::FileSystem* files = &assets.files();
        audio.setPathResolver([files](const std::string& name) {
            std::string path = files->fullPathForFilename(name);
            return path.empty() ? name : path;
        });
        stage.setAudio(&audio);
        stage.setSettings(&settings);
    }
    ~Services() {
        stage::Stage& stage = stage::Stage::get();
        stage.reset();
        stage::ReleasePool::shared().drain();
        stage.setAudio(nullptr);
        stage.setSettings(nullptr);
        stage.setRenderer(nullptr);
        stage.setAssets(nullptr);
    }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
};

}  // namespace bench
