// Fuzz target: the settings file. Whatever the file held, the store opens it (or sets it aside),
// and what it saves afterwards opens again with the value just written.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/store/settings_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = (stage::setLogToStderr(false), true);
    (void)quiet;
    const std::string path = fuzz::writeScratch("settings.json", bytes, size);
    {
        stage::SettingsStore store(path);
        (void)store.getBool("isCheckPrivacy", false);
        (void)store.getInt("popup_index", -1);
        (void)store.getFloat("popup_setting_time", -1);
        store.setInt("fuzz_marker", 7);
        fuzz::require(store.flush(), "a store saves");
    }
    stage::SettingsStore reopened(path);
    fuzz::require(reopened.getInt("fuzz_marker", 0) == 7, "what was saved opens again");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz::scratchFolder(), error)) {
        if (entry.path().filename().string().rfind("settings.json.corrupt", 0) == 0) std::filesystem::remove(entry.path(), error);
    }
    return 0;
}
