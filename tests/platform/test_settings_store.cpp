// The settings store keeps values across runs, survives broken files and interrupted writes.
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/store/settings_store.h"
#include "temp_dir.h"

namespace {

using stage::SettingsStore;
using testing_support::TempDir;

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held; its folder must already exist.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsStore, KeepsEveryKindOfValueAcrossAReopen) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    {
        // The inner scope closes this store before the file is opened again, so the values below
        // can come only from the disk.
        SettingsStore store(path);
        store.setBool("isBackSound", false);
        store.setInt("is_korean", 0);
        store.setFloat("popup_setting_time", 1.7e12f);
        store.setFloat("event_a_0.000000", 5000.5f);
        // Quotes need escaping in JSON and the last three bytes are one UTF-8 character; both have
        // to come back unchanged.
        store.setString("name", "Zova \"quoted\" \xed\x95\x9c");
        store.setInt("popup_index", -1);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    SettingsStore reopened(path);
    EXPECT_FALSE(reopened.getBool("isBackSound", true));
    // The defaults passed here differ from the stored values, so a key that was lost would show: a
    // stored 0 must not read as the default 1.
    EXPECT_EQ(reopened.getInt("is_korean", 1), 0);
    EXPECT_EQ(reopened.getFloat("popup_setting_time", -1), 1.7e12f);
    EXPECT_EQ(reopened.getFloat("event_a_0.000000"), 5000.5f);
    EXPECT_EQ(reopened.getString("name"), "Zova \"quoted\" \xed\x95\x9c");
    EXPECT_EQ(reopened.getInt("popup_index", 7), -1);
}

// Numbers and booleans convert into each other: 2 reads as 2.0 and as true, and true reads as 1.
// Text does not: "12" is not parsed as an int, and a number is not turned into a string.
TEST(SettingsStore, MissingKeysAndOtherKindsGiveTheDefault) {
    SettingsStore store;
    EXPECT_TRUE(store.getBool("isBackSound", true));
    EXPECT_FALSE(store.getBool("isAutoPlay", false));
    EXPECT_EQ(store.getInt("is_korean", 1), 1);
    EXPECT_EQ(store.getFloat("popup_setting_time", -1), -1);
    store.setString("text", "12");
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
    // A second store on the same path sees what is on disk: still 1, while the first store already
    // holds 2 in memory.
    EXPECT_EQ(SettingsStore(path).getInt("a"), 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(path).getInt("a"), 2);
}

// The unnamed store is destroyed at the end of its statement with no call to flush(), so its
// destructor has to do the writing.
TEST(SettingsStore, ChangesAreFlushedWhenTheStoreCloses) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    { SettingsStore(path).setBool("isCheckPrivacy", true); }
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
        TempDir dir;
        const std::string path = dir.file("settings.json");
        writeFile(path, contents);
        // Built without a path so that the result of open() can be seen; the constructor that
        // takes a path returns none.
        SettingsStore store;
        EXPECT_FALSE(store.open(path)) << "contents: " << contents;
        EXPECT_TRUE(store.getBool("isBackSound", true));
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(std::filesystem::exists(path + ".corrupt"));
        EXPECT_EQ(readFile(path + ".corrupt"), contents);

        // The store stays bound to the path after a failed open, so the next flush writes a fresh,
        // readable file there.
        store.setBool("isBackSound", false);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(SettingsStore(path).getBool("isBackSound", true));
    }
}

// The name ".corrupt" is taken after the first round, so the second file goes to ".corrupt-2" and
// the older evidence stays as it was.
TEST(SettingsStore, ASecondCorruptFileDoesNotOverwriteTheFirstOneSetAside) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    writeFile(path, "first{");
    SettingsStore().open(path);
    writeFile(path, "second{");
    SettingsStore().open(path);
    EXPECT_EQ(readFile(path + ".corrupt"), "first{");
    EXPECT_EQ(readFile(path + ".corrupt-2"), "second{");
}

// A write killed before its rename leaves only its temporary file: the old values stay, and the
// next open clears what dead processes left (the old shared name too), never a running one's file.
TEST(SettingsStore, AnInterruptedWriteKeepsTheOldValues) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    {
        SettingsStore store(path);
        store.setInt("popup_index", 3);
        ASSERT_TRUE(store.flush());
    }
    // The child ends at once and waitpid reaps it, which gives a process id that was real but no
    // longer belongs to a running process.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const std::string leftovers[] = {path + ".tmp", path + ".tmp-" + std::to_string(dead) + "-0"};
    // The parent process is surely running and is not this one, so its id stands for another live
    // writer.
    const std::string running = path + ".tmp-" + std::to_string(getppid()) + "-4";
    for (const std::string& file : leftovers) writeFile(file, "{\"popup_index\": 9, \"trunc");
    writeFile(running, "{\"popup_index\": 9, \"trunc");
    SettingsStore store(path);
    // The leftovers all say 9, so reading 3 shows that none of them was taken for the settings.
    EXPECT_EQ(store.getInt("popup_index"), 3);
    for (const std::string& file : leftovers) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(running)) << "another process may be about to rename it";
}

// A disk that takes no more bytes (here: a file-size limit of a few bytes) fails the save.
TEST(SettingsStore, AWriteThatFailsKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    SettingsStore store(path);
    store.setInt("popup_index", 3);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(path);
    store.setInt("popup_index", 4);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Lowers the soft limit alone; the hard limit stays, so the old value can be restored without
    // special rights.
    tight.rlim_cur = 8;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that flush() can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool flushed = store.flush();
    // The limit holds for the whole process, test output included, so it is lifted before any
    // expectation can print.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(flushed);
    // A failed save must leave the change pending and the new value in memory, so that a later
    // flush can try again.
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getInt("popup_index"), 4);
    EXPECT_EQ(readFile(path), before);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left";
    EXPECT_EQ(SettingsStore(path).getInt("popup_index"), 3);
}

// Two app processes on one writable folder, saving at once: every save lands whole, none is lost
// to the other's temporary file, and the file always parses.
TEST(SettingsStore, TwoProcessesSavingAtOnceNeverSpoilEachOthersSaves) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    constexpr int kSaves = 300;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsStore store(path);
            int failed = 0;
            for (int n = 0; n < kSaves; ++n) {
                store.setInt("writer" + std::to_string(writer), n);
                // The two writers differ in length and letter, 2000 times 'a' against 2500 times
                // 'b', so that bytes of one mixed into the other's save have a chance to show.
                store.setString("padding", std::string(size_t(2000 + 500 * writer), char('a' + writer)));
                failed += !store.flush();
            }
            // _exit skips destructors; a normal return would let the child's TempDir delete the
            // folder the other writer is using. The count is capped because an exit status keeps 8
            // bits, and 256 failures would read as 0.
            _exit(std::min(failed, 100));
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in writer " << pid;
    }
    SettingsStore store;
    EXPECT_TRUE(store.open(path)) << readFile(path).substr(0, 200);
    // Each process saves its own set of values over the whole file, so the other's counter may be
    // old or absent. The last save of all carries its writer's final number, 299.
    EXPECT_TRUE(store.getInt("writer0", -1) == kSaves - 1 || store.getInt("writer1", -1) == kSaves - 1);
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

// JSON has no notation for NaN or infinity. The setters ignore such a value: an existing key keeps
// its 5.0, and a new key is not created.
TEST(SettingsStore, ANumberJsonCannotHoldIsRefusedAndTheFileStaysReadable) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    SettingsStore store(path);
    store.setFloat("popup_setting_time", 5.0f);
    store.setFloat("popup_setting_time", std::nanf(""));
    store.setDouble("interval_popup_time", 1.0 / 0.0);
    EXPECT_EQ(store.getFloat("popup_setting_time"), 5.0f);
    EXPECT_FALSE(store.hasKey("interval_popup_time"));
    ASSERT_TRUE(store.flush());
    SettingsStore reopened;
    EXPECT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getFloat("popup_setting_time"), 5.0f);
}

// Neither "nested" nor "deeper" exists yet. Opening a store there is no error, and flush() creates
// both levels.
TEST(SettingsStore, FlushCreatesTheWritableFolder) {
    TempDir dir;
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

// The first two texts are rejected as a whole, so the consent is lost with them. In the others the
// fault is confined to "x": 1.8e308, for example, lies just above the largest double, about
// 1.798e308, and the remaining keys must survive.
std::vector<HostileSettings> hostileSettings() {
    return {
        {"100000 open brackets", std::string(100000, '['), false},
        {"deep arrays under a key", "{\"isCheckPrivacy\": true, \"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}", false},
        {"a number beyond a double", "{\"isCheckPrivacy\": true, \"isBackSound\": false, \"x\": 1.8e308}", true},
        {"an int far beyond int", "{\"isCheckPrivacy\": true, \"isBackSound\": false, \"x\": 1e300}", true},
        // Exponents and digits the JSON reader itself cannot hold: only that key is lost.
        {"an exponent beyond a double", "{\"isCheckPrivacy\": true, \"isBackSound\": false, \"x\": 1e400}", true},
        {"in an array, negative", "{\"isCheckPrivacy\": true, \"isBackSound\": false, \"x\": [-1e99999], \"s\": \"1e400\"}", true},
        {"400 digits", "{\"isCheckPrivacy\": true, \"isBackSound\": false, \"x\": 1" + std::string(400, '0') + "}", true},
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
            // Saving after such a load is part of the test: whatever was kept from the file must
            // be something the writer can put back as valid JSON.
            store.setInt("popup_index", 1);
            ASSERT_TRUE(store.flush());
        }
        SettingsStore reopened(path);
        EXPECT_EQ(reopened.getInt("popup_index", -1), 1) << readFile(path);
        EXPECT_EQ(reopened.getBool("isCheckPrivacy", false), c.keepsConsent);
        // The default is true and the file said false, so this shows that a second key was kept
        // too, through both the load and the save.
        if (c.keepsConsent) {
            EXPECT_FALSE(reopened.getBool("isBackSound", true));
        }
        // Holds for the one case with a key "s", whose text looks like an oversized number;
        // clearing out bad numbers must not reach inside quotes.
        if (c.text.find("\"s\"") != std::string::npos) {
            EXPECT_EQ(reopened.getString("s"), "1e400") << "a number inside a string is text";
        }
    }
}

// 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int; 1e300 is far above the largest
// float, about 3.4e38, but fits a double. The range is checked on reading, so the stored value
// itself stays whole.
TEST(SettingsStore, AStoredNumberTooLargeForAnIntOrAFloatReadsAsTheDefault) {
    SettingsStore store;
    store.setDouble("big", 4294967297.0);
    store.setDouble("huge", 1e300);
    EXPECT_EQ(store.getInt("big", -1), -1);
    EXPECT_EQ(store.getFloat("huge", -1), -1);
    EXPECT_EQ(store.getDouble("huge", -1), 1e300);
}
