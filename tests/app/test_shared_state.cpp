// The shared state's owners with exact rules (picture names, face paths, language, popup rotation)
// and the sound switch as the store and the audio see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Classes/shell/AppSound.h"
#include "Classes/gate/PolicyPages.h"
#include "Classes/server/ServerConfig.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/AppLanguage.h"
#include "Classes/server/ServerClient.h"
#include "Classes/server/PopupRotation.h"
#include "Classes/shell/ChildName.h"
#include "Classes/shell/FacePictures.h"
#include "Classes/story/StoryMusic.h"
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "skeleton/skeleton_node.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/store/settings_store.h"
#include "tests/app/app_fixture.h"
#include "tests/support/case_name.h"

namespace {

// Both members point at string literals, so a case can be copied freely and owns nothing.
struct ImageNameCase {
    const char* path;
    const char* name;
};

class PictureName : public ::testing::TestWithParam<ImageNameCase> {};

// The rule traced on an address with a second slash: in "/one/two/three/more_app_icon.png" the
// search finds ".png", goes back to the slash before "more_app_icon" and keeps everything from
// there to the end. Whatever follows ".png" therefore stays in the name.
TEST_P(PictureName, TakesTheTextAfterTheLastSlashBeforePng) {
    EXPECT_EQ(ServerClient::imageName(GetParam().path), GetParam().name);
}

// The last argument builds each test's name from its path. GoogleTest needs those names unique and
// made of letters, digits and underscores, so a path added here must still differ from the others
// once caseName() has converted it.
INSTANTIATE_TEST_SUITE_P(
    Paths, PictureName,
    ::testing::Values(ImageNameCase{"http://host/a/b/c/picture.png", "picture.png"},
                      ImageNameCase{"/one/two/three/more_app_icon.png", "more_app_icon.png"},
                      // Everything after the name stays, up to the end of the path.
                      ImageNameCase{"http://host/pics/icon.png?v=3", "icon.png?v=3"},
                      // A slash after ".png" is not the one that counts.
                      ImageNameCase{"http://host/pics/icon.png/extra", "icon.png/extra"},
                      // Without ".png" the last slash of the whole path counts.
                      ImageNameCase{"http://host/pics/banner.jpg", "banner.jpg"},
                      ImageNameCase{"http://host/dir/", ""},
                      // No slash at all: the whole path.
                      ImageNameCase{"plain.png", "plain.png"}),
    [](const ::testing::TestParamInfo<ImageNameCase>& info) { return testing_support::caseName(info.param.path); });

using SharedState = app_testing::AppFixture;

// Nothing is written to the store before these reads, so each getter answers with its own
// fallback.
TEST_F(SharedState, FreshInstallReadsThePlaySettingDefaults) {
    EXPECT_TRUE(PlaySettings::soundOn());
    EXPECT_FALSE(PlaySettings::autoPlay());
    EXPECT_TRUE(PlaySettings::narration());
    EXPECT_EQ(std::string(AppLanguage::kContentSuffix), "_en");
    EXPECT_EQ(StoryMusic::current(), StoryMusic::kNone);
    EXPECT_EQ(ChildName::get(), "Zova");
}

// The keys are written straight into the store, past PlaySettings, and each value is the opposite
// of the default checked above. A getter that kept an earlier answer or used another key would
// fail here.
TEST_F(SharedState, PlaySettingsComeFromTheStore) {
    settings().setBool("isBackSound", false);
    settings().setBool("isAutoPlay", true);
    settings().setBool("isNarration", false);
    EXPECT_FALSE(PlaySettings::soundOn());
    EXPECT_TRUE(PlaySettings::autoPlay());
    EXPECT_FALSE(PlaySettings::narration());
}

// Three states of one key are told apart: absent and 1 both give Korean, 0 gives English. A caller
// that removes the key therefore does not get English.
TEST_F(SharedState, LanguageIsKoreanOnlyWhenStoredSoOrNeverStored) {
    EXPECT_EQ(AppLanguage::name(), "korean");
    settings().setInt("is_korean", 0);
    EXPECT_EQ(AppLanguage::name(), "english");
    settings().setInt("is_korean", 1);
    EXPECT_EQ(AppLanguage::name(), "korean");
    EXPECT_EQ(std::string(ServerClient::kOs), "android");
}

// The choice is made for each picture on its own: a file for picture 2 leaves picture 3 with its
// bare name, which is then looked up among the assets.
TEST_F(SharedState, FacePathPrefersTheWritableDirectory) {
    EXPECT_EQ(FacePictures::path(2), "face0_2.png");
    // The bytes are no valid PNG, which shows that the file's presence decides and that nothing is
    // decoded for the path. The temporary stream is closed at the end of the statement, so the
    // file is complete before the next lookup.
    std::ofstream(writableDir() + "face0_2.png", std::ios::binary) << "not really a picture\x05";
    EXPECT_EQ(FacePictures::path(2), writableDir() + "face0_2.png");
    EXPECT_EQ(FacePictures::path(3), "face0_3.png");
}

TEST_F(SharedState, FaceOffsetIsTheTrailingByteSigned) {
    // The offset is one signed byte: 0xfb is 251 unsigned and 251 - 256 = -5 signed. 0x7f is the
    // largest positive value, 127.
    for (auto [byte, offset] : {std::pair<char, int>{'\x05', 5}, {'\xfb', -5}, {'\x00', 0}, {'\x7f', 127}}) {
        // Truncating matters because the same file is used for every case; the byte under test has
        // to be the last one in it.
        std::ofstream(writableDir() + "face.png", std::ios::binary | std::ios::trunc) << "PNGDATA" << byte;
        EXPECT_EQ(FacePictures::offset(writableDir() + "face.png"), offset) << int(byte);
    }
    // A missing file gives the same 0 as a stored zero byte, so callers cannot tell the two apart
    // by the offset.
    EXPECT_EQ(FacePictures::offset(writableDir() + "missing.png"), 0);
}

TEST_F(SharedState, SoundSwitchMutesByVolumeStoresAndFlushes) {
    // Music has to be running before the switch is used, otherwise the check below could not tell
    // muted music from stopped music.
    audio().playMusic("back.mp3", true);

    PlaySettings::setSoundOn(false);
    EXPECT_FALSE(PlaySettings::soundOn());
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    // Muted, not stopped.
    EXPECT_TRUE(audio().isMusicPlaying());
    // No unsaved changes means that setSoundOn() has flushed the store itself. The next check
    // reads the saved copy with the fallback true, so a key that was never written would fail it
    // too.
    EXPECT_FALSE(settings().hasUnsavedChanges());
    EXPECT_FALSE(savedSettings()->getBool("isBackSound", true));
    // Effects are not played at all while sound is off.
    EXPECT_EQ(AppSound::playEffect("sound/ui_base_2.mp3"), stage::kNoEffect);
    EXPECT_EQ(heardCount("sound/ui_base_2.mp3"), 0);

    // Switching on brings back fixed levels, 0.7 for music and 0.8 for effects. The music was
    // never stopped, so it needs no new start.
    PlaySettings::setSoundOn(true);
    EXPECT_FLOAT_EQ(audio().getMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);
    EXPECT_TRUE(savedSettings()->getBool("isBackSound", false));
    AppSound::playEffect("sound/ui_base_2.mp3");
    // The null check must be an ASSERT, because the next line reads the volume through this
    // pointer.
    ASSERT_NE(lastHeard("sound/ui_base_2.mp3"), nullptr);
    EXPECT_FLOAT_EQ(lastHeard("sound/ui_base_2.mp3")->volume, 0.8f);
}

// Records, at each volume change, what the flag and the saved store said at that moment.
class OrderProbe : public stage::VirtualAudio {
public:
    // The path is kept instead of a store object, so that each note can read the file afresh.
    OrderProbe(const std::string& settingsPath) : settingsPath_(settingsPath) {}
    // The note is taken before the call is passed on, so it shows the state in which the volume
    // change was requested. The base class still does its work and the probe behaves like the
    // usual audio.
    void setMusicVolume(float volume) override { note("music", volume); VirtualAudio::setMusicVolume(volume); }
    void setEffectsVolume(float volume) override { note("effects", volume); VirtualAudio::setEffectsVolume(volume); }
    std::vector<std::string> steps;

private:
    // A new store is opened on the file for every note, because the shared store in memory could
    // already hold a value that is not written yet. The volume is shortened to tenths: 0.7 becomes
    // "7" and 0.8 becomes "8". A key missing from the file counts as on.
    void note(const char* channel, float volume) {
        stage::SettingsStore saved(settingsPath_);
        steps.push_back(std::string(channel) + "=" + std::to_string(int(volume * 10)) +
                        " flag=" + (PlaySettings::soundOn() ? "on" : "off") +
                        " saved=" + (saved.getBool("isBackSound", true) ? "on" : "off"));
    }
    std::string settingsPath_;
};

TEST_F(SharedState, SoundSwitchSetsTheFlagThenMusicThenEffectsThenWritesTheStore) {
    OrderProbe probe(settingsPath());
    // The stage now points at a local object. The fixture's audio has to be put back before the
    // probe goes out of scope, which is why the checks in between are EXPECTs: a failing ASSERT
    // would return early and skip that last line.
    stage::Stage::get().setAudio(&probe);
    PlaySettings::setSoundOn(false);
    // "flag=off saved=on" in both steps fixes the order: the flag has changed before the first
    // volume call, and the file still holds the old value after the second.
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"music=0 flag=off saved=on", "effects=0 flag=off saved=on"}));
    EXPECT_FALSE(savedSettings()->getBool("isBackSound", true));
    probe.steps.clear();
    PlaySettings::setSoundOn(true);
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"music=7 flag=on saved=off", "effects=8 flag=on saved=off"}));
    EXPECT_TRUE(savedSettings()->getBool("isBackSound", false));
    stage::Stage::get().setAudio(&audio());
}

// ---- promotion-popup rotation (server time in milliseconds, period in hours)

TEST_F(SharedState, PopupIsDueOncePerPeriodAfterItWasShown) {
    ServerData data;
    data.popupPeriod = 24;
    data.popupList.resize(2);
    // The times are floats, which near 1.0e9 can only step by 64 or 128. The 1024 ms added below
    // is a multiple of both, so it is not lost in rounding as a single millisecond would be.
    const float shownAt = 1.0e9f;
    data.serverTime = shownAt;
    PopupRotation::recordShown(1, data);
    EXPECT_EQ(PopupRotation::storedIndex(), 1);
    // 24 h x 3600 s x 1000 ms = 86400000 ms. Exactly one period later the popup is not due yet;
    // the time passed has to be greater than the period.
    data.serverTime = shownAt + 86400000.0f;
    EXPECT_FALSE(PopupRotation::isDue(data));
    data.serverTime = shownAt + 86400000.0f + 1024.0f;
    EXPECT_TRUE(PopupRotation::isDue(data));
}

TEST_F(SharedState, PopupIndexPastTheListWrapsToTheFirst) {
    ServerData data;
    data.popupList.resize(3);
    // Three popups have the indexes 0 to 2, so 3 is one past the end and is stored as 0.
    PopupRotation::recordShown(3, data);
    EXPECT_EQ(PopupRotation::storedIndex(), 0);
    EXPECT_EQ(savedSettings()->getInt("popup_index", -1), 0);
}

TEST_F(SharedState, ChangedPopupSetRestartsTheRotation) {
    ServerData data;
    data.popupList.resize(2);
    data.popupPeriod = 24;
    data.serverTime = 5.0e9f;
    data.popupSettingTime = 100;
    PopupRotation::recordShown(1, data);
    EXPECT_FALSE(PopupRotation::isDue(data));

    // Same popup set: nothing changes.
    PopupRotation::restartIfChanged(data);
    // The restart further down shows that setting time 100 is in the store by now: an index
    // without a stored setting time would be kept, as the next test checks.
    EXPECT_EQ(PopupRotation::storedIndex(), 1);
    EXPECT_FALSE(PopupRotation::isDue(data));

    // Another set on the server: the turn starts again and a popup is due at once.
    data.popupSettingTime = 200;
    PopupRotation::restartIfChanged(data);
    EXPECT_EQ(PopupRotation::storedIndex(), 0);
    // A shown time of 0 is what makes the popup due at once. The server time is still 5.0e9 ms, so
    // far more than the 86400000 ms of the period seems to have passed.
    EXPECT_FLOAT_EQ(savedSettings()->getFloat("interval_popup_time", -1), 0.0f);
    EXPECT_FLOAT_EQ(savedSettings()->getFloat("popup_setting_time", -1), 200.0f);
    EXPECT_TRUE(PopupRotation::isDue(data));
}

TEST_F(SharedState, FirstPopupSetStartsTheRotationUnlessAnIndexIsKept) {
    ServerData data;
    data.popupSettingTime = 300;
    // -1 stands for no index stored. Only then does the first setting time start the rotation at
    // 0; the second half of the test has an index and keeps it.
    EXPECT_EQ(PopupRotation::storedIndex(), -1);
    PopupRotation::restartIfChanged(data);
    EXPECT_EQ(PopupRotation::storedIndex(), 0);

    // An index stored without a setting time is kept as it is.
    settings().remove("popup_setting_time");
    settings().setInt("popup_index", 2);
    PopupRotation::restartIfChanged(data);
    EXPECT_EQ(PopupRotation::storedIndex(), 2);
}

}  // namespace

namespace {

// ---- face substitution on a skeleton slot

TEST_F(SharedState, ChangeSpineFaceDrawsTheWholeFacePictureIntoTheSlot) {
    auto* hero = skel::SkeletonNode::createWithFiles("story0_0_en/hero.json", "story0_0_en/hero.atlas");
    ASSERT_NE(hero, nullptr) << "the generated story hero has face slots";
    // The reference keeps the node alive to the end of the test, since hero and slot are plain
    // pointers to it and into it.
    stage::RefPtr<skel::SkeletonNode> keep(hero);
    skel::Slot* slot = hero->findSlot("face0_0");
    ASSERT_NE(slot, nullptr);
    // The slot starts without a replacement, so the texture found later can only come from
    // putOnSlot().
    ASSERT_EQ(slot->replacementTexture(slot->attachment()), nullptr);

    // The two numbers pick the picture, set 0 and number 2, hence "face0_2.png". The slot name is
    // a separate choice and need not match the picture.
    EXPECT_TRUE(FacePictures::putOnSlot(hero, 0, 2, "face0_0"));
    const stage::Texture* face = slot->replacementTexture(slot->attachment());
    ASSERT_NE(face, nullptr);
    // The pointers are compared, not the pixels: the slot uses the very texture that the shared
    // store holds under the bare name.
    EXPECT_EQ(face, stage::Stage::get().assets()->textures().getTextureForKey("face0_2.png"));
    // Corners bottom-right, bottom-left, top-left, top-right: the whole picture, upright.
    const std::array<float, 8> whole{1, 1, 0, 1, 0, 0, 1, 0};
    EXPECT_EQ(slot->replacementUVs(), whole);
    EXPECT_TRUE(logged("changeSpineFace facePath === face0_2.png"));
}

TEST_F(SharedState, ChangeSpineFaceDrawsAParentsOwnPictureOverTheShippedOne) {
    auto* hero = skel::SkeletonNode::createWithFiles("story0_0_en/hero.json", "story0_0_en/hero.atlas");
    ASSERT_NE(hero, nullptr);
    stage::RefPtr<skel::SkeletonNode> keep(hero);
    // The parent's picture: another real picture under the shipped name, in the writable folder.
    std::string shipped = stage::Stage::get().files().fullPathForFilename("face0_3.png");
    ASSERT_FALSE(shipped.empty());
    // This picture gets loaded as a texture, so it has to be a real one, unlike the text used in
    // the path tests. copy_file() without options throws if the target exists already.
    std::filesystem::copy_file(shipped, writableDir() + "face0_2.png");

    EXPECT_TRUE(FacePictures::putOnSlot(hero, 0, 2, "face0_0"));
    skel::Slot* slot = hero->findSlot("face0_0");
    const stage::Texture* face = slot->replacementTexture(slot->attachment());
    stage::TextureStore& textures = stage::Stage::get().assets()->textures();
    ASSERT_NE(face, nullptr);
    // The store's key is the full path, which keeps the parent's picture apart from the shipped
    // one of the same name.
    EXPECT_EQ(face, textures.getTextureForKey(writableDir() + "face0_2.png"));
    EXPECT_EQ(textures.getTextureForKey("face0_2.png"), nullptr) << "the shipped default is not even loaded";
}

TEST_F(SharedState, FacesAndRecordedNameVoicesAreLookedUpWritableFolderFirst) {
    struct Case {
        std::string name;
        // A function and not a ready path, because each lookup runs twice: before the file exists
        // and after it was written.
        std::function<std::string()> lookUp;
    };
    // FacePictures::path() with one number means set 0, with two numbers the set comes first:
    // path(4) is "face0_4.png" and path(1, 2) is "face1_2.png".
    const std::vector<Case> cases = {
        {"face0_4.png", [] { return FacePictures::path(4); }},
        {"face1_2.png", [] { return FacePictures::path(1, 2); }},
        {"name0_0.wav", [] { return ChildName::voicePath(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.lookUp(), c.name) << "nothing in the writable folder: the bare name for the assets";
        std::ofstream(writableDir() + c.name, std::ios::binary) << "the parent's own";
        EXPECT_EQ(c.lookUp(), writableDir() + c.name) << c.name;
    }
}

TEST_F(SharedState, ChangeSpineFaceWithAnUnknownSlotChangesNothing) {
    auto* hero = skel::SkeletonNode::createWithFiles("story0_0_en/hero.json", "story0_0_en/hero.atlas");
    ASSERT_NE(hero, nullptr);
    stage::RefPtr<skel::SkeletonNode> keep(hero);
    EXPECT_FALSE(FacePictures::putOnSlot(hero, 0, 1, "no_such_slot"));
    // All slots are checked, so a fallback to some other slot would be noticed.
    for (const skel::Slot& slot : hero->skeleton().slots()) {
        EXPECT_EQ(slot.replacementTexture(slot.attachment()), nullptr);
    }
    EXPECT_FALSE(FacePictures::putOnSlot(nullptr, 0, 1, "face0_0"));
}

}  // namespace

namespace {

TEST_F(SharedState, ServerAddressComesFromTheHostUnlessTheProgramSetsOne) {
    host().setBuildSettings(host::BuildSettings::forServer("http://127.0.0.1:4321"));
    EXPECT_EQ(ServerConfig::baseUrl(), "http://127.0.0.1:4321");
    EXPECT_EQ(ServerConfig::endpoint("/rpc/mobile/other/main/init/v2"),
              "http://127.0.0.1:4321/rpc/mobile/other/main/init/v2");
    // The argument false picks the English page, and the page's address is built on the same base
    // as the endpoints.
    EXPECT_EQ(PolicyPages::privacyPolicy(false), "http://127.0.0.1:4321/policy/privacy_en.html");

    // Trailing slashes are cut from the base, both of them here, and endpoint() puts exactly one
    // between base and path, whether the path begins with a slash, as above, or not, as below.
    ServerConfig::setBaseUrl("http://server.example:2021//");
    EXPECT_EQ(ServerConfig::baseUrl(), "http://server.example:2021");
    EXPECT_EQ(ServerConfig::endpoint("rpc/x"), "http://server.example:2021/rpc/x");
    ServerConfig::setBaseUrl("");
    EXPECT_EQ(ServerConfig::baseUrl(), "http://127.0.0.1:4321");
}

}  // namespace
