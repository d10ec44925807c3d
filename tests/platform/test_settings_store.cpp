// The settings store keeps values across runs, survives broken files and interrupted writes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/settings_store.h"
#include "temp_dir.h"

namespace {

using stage::SettingsStore;
using testing_support::TempDir;

// Checks the settings store against real files in a temporary folder. Values change in memory
// first, and flush() or the closing of the store brings them to disk by way of a temporary file
// beside the settings file; a second store on the same path then shows what was really saved. A
// file that cannot be read as settings is moved aside under a .corrupt name, and the store goes on
// with defaults. The two helpers handle raw bytes, so tests can plant damaged contents and compare
// them exactly.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream is closed at the end of the statement, so the contents are complete on disk
// before a store opens the file.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsStore, KeepsEveryKindOfValueAcrossAReopen) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    {
        SettingsStore store(path);
        store.setBool("isBackSound", false);
        store.setInt("is_korean", 0);
        store.setFloat("popup_setting_time", 1.7e12f);
        store.setFloat("event_a_0.000000", 5000.5f);
        // The quotes need escaping in JSON, and the bytes beyond ASCII must come back unchanged.
        store.setString("name", "Zova \"quoted\" \xed\x95\x9c");
        store.setInt("popup_index", -1);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    SettingsStore reopened(path);
    // The fallbacks here differ from the stored values, such as true against false or 7 against
    // -1, so a lost value cannot pass for a kept one.
    EXPECT_FALSE(reopened.getBool("isBackSound", true));
    EXPECT_EQ(reopened.getInt("is_korean", 1), 0);
    EXPECT_EQ(reopened.getFloat("popup_setting_time", -1), 1.7e12f);
    EXPECT_EQ(reopened.getFloat("event_a_0.000000"), 5000.5f);
    EXPECT_EQ(reopened.getString("name"), "Zova \"quoted\" \xed\x95\x9c");
    EXPECT_EQ(reopened.getInt("popup_index", 7), -1);
}

TEST(SettingsStore, MissingKeysAndOtherKindsGiveTheDefault) {
    // A store without a path works in memory alone.
    SettingsStore store;
    EXPECT_TRUE(store.getBool("isBackSound", true));
    EXPECT_FALSE(store.getBool("isAutoPlay", false));
    EXPECT_EQ(store.getInt("is_korean", 1), 1);
    EXPECT_EQ(store.getFloat("popup_setting_time", -1), -1);
    store.setString("text", "12");
    // A string is not parsed as a number, so "12" gives the fallback 3, and a number is not turned
    // into text either. Numbers and bools do convert among themselves: 2 reads as 2.0f and as
    // true, and true reads as 1.
    EXPECT_EQ(store.getInt("text", 3), 3);
    store.setInt("number", 2);
    EXPECT_EQ(store.getString("number", "none"), "none");
    EXPECT_EQ(store.getFloat("number"), 2.0f);
    EXPECT_TRUE(store.getBool("number"));
    store.setBool("flag", true);
    EXPECT_EQ(store.getInt("flag"), 1);
}

TEST(SettingsStore, NothingReachesTheFileBeforeFlush) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    SettingsStore store(path);
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("a", 2);
    EXPECT_TRUE(store.hasUnsavedChanges());
    // A second store sees only the file, which still holds 1 while the first store already has 2
    // in memory.
    EXPECT_EQ(SettingsStore(path).getInt("a"), 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path).getInt("a"), 2);
}

TEST(SettingsStore, ChangesAreFlushedWhenTheStoreCloses) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    { SettingsStore(path).setBool("isCheckPrivacy", true); }
    // flush() was never called: the unnamed store saved the value when it was destroyed at the end
    // of its statement.
    EXPECT_TRUE(SettingsStore(path).getBool("isCheckPrivacy"));
}

// Corrupt, truncated or foreign files: the defaults apply and the old file is kept aside, not lost.
TEST(SettingsStore, ACorruptFileIsSetAsideAndTheDefaultsApply) {
    const std::vector<std::string> broken = {
        "{\"isBackSound\": fal",   // truncated mid-write
        "\x00\x00\x00\x00",         // zero-filled after a crash
        "[1, 2, 3]",                // not an object
        "",                          // empty
    };
    for (const auto& contents : broken) {
        // A new folder for each case, so the file set aside is always named .corrupt, without a
        // number.
        TempDir dir;
        const std::string path = dir.file("settings.json");
        writeFile(path, contents);
        SettingsStore store;
        EXPECT_FALSE(store.open(path)) << "contents: " << contents;
        EXPECT_TRUE(store.getBool("isBackSound", true));
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(std::filesystem::exists(path + ".corrupt"));
        EXPECT_EQ(readFile(path + ".corrupt"), contents);

        // Setting the file aside frees the path, so the same store can save there again. The
        // fallback true below shows that the false was read from the new file.
        store.setBool("isBackSound", false);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(SettingsStore(path).getBool("isBackSound", true));
    }
}

TEST(SettingsStore, ASecondCorruptFileDoesNotOverwriteTheFirstOneSetAside) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    writeFile(path, "first{");
    // The result does not matter here; opening is what moves the broken file aside.
    SettingsStore().open(path);
    writeFile(path, "second{");
    SettingsStore().open(path);
    EXPECT_EQ(readFile(path + ".corrupt"), "first{");
    EXPECT_EQ(readFile(path + ".corrupt-2"), "second{");
}

// A write killed before its rename leaves only the temporary file: the old values stay.
TEST(SettingsStore, AnInterruptedWriteKeepsTheOldValues) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    {
        SettingsStore store(path);
        store.setInt("popup_index", 3);
        ASSERT_TRUE(store.flush());
    }
    // The value 9 must never be taken over, because only the settings file itself counts. Opening
    // the store also clears this leftover away.
    writeFile(path + ".tmp", "{\"popup_index\": 9, \"trunc");
    SettingsStore store(path);
    EXPECT_EQ(store.getInt("popup_index"), 3);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SettingsStore, AWriteThatFailsKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    SettingsStore store(path);
    store.setInt("popup_index", 3);
    ASSERT_TRUE(store.flush());
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(path + ".tmp");
    store.setInt("popup_index", 4);
    EXPECT_FALSE(store.flush());
    // The change stays in memory and stays marked as unsaved, so a later flush() can try again.
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getInt("popup_index"), 4);
    std::filesystem::remove(path + ".tmp");
    // The new store reads 3 from the untouched file. The first one still holds 4 and is destroyed
    // before the folder, as it was declared after it.
    EXPECT_EQ(SettingsStore(path).getInt("popup_index"), 3);
}

TEST(SettingsStore, ANumberJsonCannotHoldIsRefusedAndTheFileStaysReadable) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    SettingsStore store(path);
    store.setFloat("popup_setting_time", 5.0f);
    // JSON has no notation for NaN or infinity. The refused NaN leaves the earlier 5.0 in place,
    // and the infinity from 1.0 / 0.0 does not even create its key.
    store.setFloat("popup_setting_time", std::nanf(""));
    store.setDouble("interval_popup_time", 1.0 / 0.0);
    EXPECT_EQ(store.getFloat("popup_setting_time"), 5.0f);
    EXPECT_FALSE(store.hasKey("interval_popup_time"));
    ASSERT_TRUE(store.flush());
    SettingsStore reopened;
    EXPECT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getFloat("popup_setting_time"), 5.0f);
}

TEST(SettingsStore, FlushCreatesTheWritableFolder) {
    TempDir dir;
    // Neither nested nor deeper exists yet, since TempDir creates only its own folder.
    const std::string path = dir.file("nested/deeper/settings.json");
    SettingsStore store(path);
    store.setString("k", "v");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path).getString("k"), "v");
}

}  // namespace

namespace {

// Settings files a careless edit or a broken disk could leave, and what each must keep.
struct HostileSettings {
    const char* name;
    std::string text;
    bool keepsConsent;  // the other values survive: the guardian is not asked again
};

// The first two files are lost as a whole, the second although its 5000 brackets are balanced,
// because the nesting is too deep. In the last two only x is unusable: 1.8e308 lies just above the
// largest double, about 1.797e308, while 1e300 fits a double but neither an int nor a float.
std::vector<HostileSettings> hostileSettings() {
    return {
        {"100000 open brackets", std::string(100000, '['), false},
        {"deep arrays under a key", "{\"isCheckPrivacy\": true, \"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}", false},
        {"a number beyond a double", "{\"isCheckPrivacy\": true, \"isBackSound\": false, \"x\": 1.8e308}", true},
        {"an int far beyond int", "{\"isCheckPrivacy\": true, \"isBackSound\": false, \"x\": 1e300}", true},
    };
}

}  // namespace

TEST(SettingsStore, HostileFilesNeitherCrashNorLeaveAFileThatFailsToSave) {
    for (const auto& c : hostileSettings()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("settings.json");
        writeFile(path, c.text);
        {
            SettingsStore store(path);
            EXPECT_EQ(store.getBool("isCheckPrivacy", false), c.keepsConsent);
            // Out of range for an int: the default, never a wrapped number.
            EXPECT_EQ(store.getInt("x", 7), 7);
            EXPECT_EQ(store.getFloat("x", 2.5f), 2.5f);
            store.setInt("popup_index", 1);
            // Whatever became of x, it must not spoil the next save; the reopened store below
            // proves that the new file can be read.
            ASSERT_TRUE(store.flush());
        }
        SettingsStore reopened(path);
        EXPECT_EQ(reopened.getInt("popup_index", -1), 1) << readFile(path);
        EXPECT_EQ(reopened.getBool("isCheckPrivacy", false), c.keepsConsent);
        if (c.keepsConsent) {
            // With the fallback true, a false can only be the value from the planted file, carried
            // through the save.
            EXPECT_FALSE(reopened.getBool("isBackSound", true));
        }
    }
}

TEST(SettingsStore, AStoredNumberTooLargeForAnIntOrAFloatReadsAsTheDefault) {
    SettingsStore store;
    // This is 2 to the power of 32 plus 1, which would turn into 1 if it were cut to 32 bits, so
    // the fallback -1 shows that nothing wrapped.
    store.setDouble("big", 4294967297.0);
    store.setDouble("huge", 1e300);
    EXPECT_EQ(store.getInt("big", -1), -1);
    EXPECT_EQ(store.getFloat("huge", -1), -1);
    // The stored double itself is intact; only the narrower reads fall back.
    EXPECT_EQ(store.getDouble("huge", -1), 1e300);
}
