// Host methods by name and signature: found, skipped when missing, typed answers; the desktop host's
// links, background / foreground round trip and exit.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "host/desktop_host.h"
#include "host/recording_host.h"
#include "temp_dir.h"



namespace {

using host::DesktopHost;
using host::RecordingHost;
using host::Value;

// Leaving a method out must not end in an error: call gives no value, callString an empty string,
// callBool false when no default is passed, and callVoid reports false.
TEST(RecordingHost, AMissingMethodIsSkippedAndQueriesFallBack) {
    RecordingHost recording;
    recording.removeMethod("getPackageID");
    recording.removeMethod("isWifiConnectedJNI");
    EXPECT_FALSE(recording.call("getPackageID", "()Ljava/lang/String;").has_value());
    EXPECT_EQ(recording.callString("getPackageID", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(recording.callBool("isWifiConnectedJNI", "()Z"));
    EXPECT_FALSE(recording.callVoid("noSuchMethodJNI", "()V"));
    // Calls that found nothing are recorded as well, one entry for each of the four above, with
    // found left false.
    ASSERT_EQ(recording.calls().size(), 4u);
    for (const auto& call : recording.calls()) EXPECT_FALSE(call.found) << call.name;
}

// The signature is part of the lookup: getVersionCodeJni answers under "()I", so asking with "()Z"
// finds nothing. An int for a string and a missing argument are turned down the same way.
TEST(RecordingHost, AWrongSignatureOrArgumentsCountAsNotFound) {
    RecordingHost recording;
    EXPECT_FALSE(recording.call("getVersionCodeJni", "()Z").has_value());
    EXPECT_FALSE(recording.call("showWebViewJNI", "(Ljava/lang/String;)V", {42}).has_value());
    EXPECT_FALSE(recording.call("showWebViewJNI", "(Ljava/lang/String;)V").has_value());
    // The string is built explicitly so that the Value holds text; a bare literal is a pointer,
    // which can also convert to bool.
    EXPECT_TRUE(recording.call("showWebViewJNI", "(Ljava/lang/String;)V", {std::string("http://a")}).has_value());
}

TEST(RecordingHost, AnswersWhatTheTestSetsAndKeepsEveryCall) {
    RecordingHost recording;
    EXPECT_EQ(recording.callInt("getVersionCodeJni", "()I"), 1);
    recording.setAnswer("getVersionCodeJni", 7);
    recording.setAnswer("isNetWorkConnectedJNI", false);
    EXPECT_EQ(recording.callInt("getVersionCodeJni", "()I"), 7);
    // The default passed here is true, so false can come only from the answer set above.
    EXPECT_FALSE(recording.callBool("isNetWorkConnectedJNI", "()Z", true));
    recording.callVoid("initBannerJNI", "(I)V", {1});
    auto banners = recording.callsTo("initBannerJNI");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(std::get<int>(banners[0].args[0]), 1);
    // The request is just recorded; the test process goes on and reads the status back.
    recording.requestExit(0);
    EXPECT_EQ(recording.exitStatus(), 0);
}

// A resume delivered before a callback is set is dropped, not kept for later, so two deliveries
// give a count of one.
TEST(Host, TheResumeCallbackReachesTheApp) {
    RecordingHost recording;
    int resumed = 0;
    recording.deliverResume();
    recording.setResumeCallback([&] { ++resumed; });
    recording.deliverResume();
    EXPECT_EQ(resumed, 1);
}

// The table covers order as well as type: a string then an int fits "(Ljava/lang/String;I)V", the
// reverse does not. A bool does not pass for an int, and a signature that is cut off or empty fits
// nothing.
TEST(Host, SignaturesAreCheckedArgumentByArgument) {
    struct Case { const char* signature; std::vector<Value> args; bool fits; };
    const std::vector<Case> cases = {
        {"()V", {}, true},
        {"(I)V", {3}, true},
        {"(I)V", {true}, false},
        {"(Ljava/lang/String;)I", {std::string("x")}, true},
        {"(Ljava/lang/String;I)V", {std::string("x"), 1}, true},
        {"(Ljava/lang/String;I)V", {1, std::string("x")}, false},
        {"(Ljava/lang/String", {std::string("x")}, false},
        {"", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(host::argumentsMatch(c.signature, c.args), c.fits) << c.signature;
}

// Counts what the host reports through its hooks. The exit status is optional so that "never asked
// to exit" differs from an exit with status 0.
struct DesktopHostEvents {
    int backgrounds = 0, foregrounds = 0, resumes = 0;
    std::optional<int> exitStatus;
};

// The hooks keep a reference to events, so events has to be declared before the host and outlive
// it. Without options there is no window; tests that set windowShown get the windowed behaviour
// from this same helper.
DesktopHost makeHeadlessHost(DesktopHostEvents& events, host::DesktopHostOptions options = {}) {
    host::DesktopHostHooks hooks;
    hooks.enterBackground = [&] { ++events.backgrounds; };
    hooks.enterForeground = [&] { ++events.foregrounds; };
    hooks.exit = [&](int status) { events.exitStatus = status; };
    DesktopHost desktop(std::move(options), std::move(hooks));
    return desktop;
}

// Follows one trip: the call pauses the app at once, and the next update() brings it back and then
// runs the resume callback.
TEST(DesktopHost, LeavingForALinkGoesToTheBackgroundAndComesBackWithTheResumeCallback) {
    DesktopHostEvents events;
    DesktopHost desktop = makeHeadlessHost(events);
    desktop.setResumeCallback([&] { ++events.resumes; });
    EXPECT_TRUE(desktop.callVoid("moveWebView", "(Ljava/lang/String;)V", {std::string("https://example.com/event")}));
    EXPECT_EQ(events.backgrounds, 1);
    EXPECT_EQ(events.foregrounds, 0);
    EXPECT_TRUE(desktop.isAwayForLink());
    desktop.update();  // headless: back on the next frame
    EXPECT_EQ(events.foregrounds, 1);
    EXPECT_EQ(events.resumes, 1);
    // A further update() finds no trip in progress and must not resume the app a second time.
    desktop.update();
    EXPECT_EQ(events.resumes, 1);
    EXPECT_EQ(desktop.openedLinks(), std::vector<std::string>{"https://example.com/event"});
}

TEST(DesktopHost, OnlyWebAddressesAreOpened) {
    struct Case { std::string url; bool opens; };
    const std::vector<Case> cases = {
        {"https://example.com/terms", true},
        {"http://127.0.0.1:2021/policy/terms_en.html", true},
        {"file:///tmp/page.html", false},
        {"file:///etc/passwd", false},
        {"FILE:///tmp/page.html", false},
        {"ftp://example.com/a", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"smb://server/share", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"; rm -rf /", false},
        {"https://example.com/\nsecond line", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopHost::isOpenableAddress(c.url), c.opens) << c.url;

    // The table tests the check by itself; these calls show that the three link methods apply it
    // before they record a link or pause the app.
    DesktopHostEvents events;
    DesktopHost desktop = makeHeadlessHost(events);
    desktop.callVoid("showWebViewJNI", "(Ljava/lang/String;)V", {std::string("javascript:alert(1)")});
    // What a server can send: an event page and a video link.
    desktop.callVoid("moveWebView", "(Ljava/lang/String;)V", {std::string("file:///etc/hostname")});
    desktop.callVoid("moveYoutubeJni", "(Ljava/lang/String;)V", {std::string("file:///home")});
    EXPECT_TRUE(desktop.openedLinks().empty());
    EXPECT_EQ(events.backgrounds, 0) << "a refused link does not leave the app";
}

// With a window the address goes to the opener as one argument, never through a shell.
TEST(DesktopHost, TheOpenerGetsTheAddressAsOneArgument) {
    testing_support::TempDir dir;
    const std::string opener = dir.file("opener.sh");
    const std::string record = dir.file("argv.txt");
    // The script writes its argument count and its first argument, one per line. The stream is
    // closed at the end of the statement, which matters because Linux refuses to execute a file
    // still open for writing.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record << "'\n";
    // A newly written file has no execute permission, and the opener could not be started without
    // it.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    host::DesktopHostOptions options;
    options.windowShown = true;
    options.opener = opener;
    DesktopHostEvents events;
    DesktopHost desktop = makeHeadlessHost(events, options);
    // Holds a space, quotes, a semicolon, an ampersand and a command substitution. A shell would
    // split it and create the file "pwned"; passed as one argument it stays plain text.
    const std::string url = "https://example.com/a b;touch '" + dir.file("pwned") + "'&x=$(id)";
    desktop.callVoid("showWebViewJNI", "(Ljava/lang/String;)V", {url});
    EXPECT_EQ(events.backgrounds, 1);
    EXPECT_TRUE(desktop.isAwayForLink());
    desktop.update();
    EXPECT_TRUE(desktop.isAwayForLink()) << "with a window the app comes back when the window does";
    // With a window, update() alone does not end the trip; this call, which reports that the
    // window is back, does.
    desktop.windowReturned();
    EXPECT_EQ(events.foregrounds, 1);

    std::string text;
    // The opener runs as a separate process, so its output is polled for: at most 200 rounds of 10
    // ms, about two seconds, ending as soon as there is text.
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The "1" is the script's argument count, so the whole address arrived as a single argument
    // and unchanged.
    EXPECT_EQ(text, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

// A desktop with no browser: the opener fails, and the app must not stay paused until the next click.
TEST(DesktopHost, AFailedOpenerBringsTheAppBackAtOnce) {
    host::DesktopHostOptions options;
    options.windowShown = true;
    // The standard command "false" starts normally and exits with a failure status, so the failure
    // shows only after the app has already gone to the background.
    options.opener = "false";
    DesktopHostEvents events;
    DesktopHost desktop = makeHeadlessHost(events, options);
    desktop.setResumeCallback([&] { ++events.resumes; });
    // The app is told which page could not be opened, after it is back, so it can show the parent.
    std::vector<std::string> failed;
    desktop.setLinkFailedCallback([&](const std::string& url) {
        EXPECT_EQ(events.foregrounds, 1) << "told once it is back";
        failed.push_back(url);
    });
    desktop.callVoid("showWebViewJNI", "(Ljava/lang/String;)V", {std::string("https://example.com/terms")});
    EXPECT_EQ(events.backgrounds, 1);
    EXPECT_TRUE(failed.empty()) << "not before the opener has ended";
    // The opener is a process of its own: give a loaded machine time to start and end it.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // update() is what notices that the opener has ended, so it has to be called while waiting.
    // The deadline keeps a host that never returns from blocking the run.
    while (desktop.isAwayForLink() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        desktop.update();
    }
    EXPECT_FALSE(desktop.isAwayForLink());
    EXPECT_EQ(events.foregrounds, 1);
    EXPECT_EQ(events.resumes, 1);
    EXPECT_EQ(failed, std::vector<std::string>{"https://example.com/terms"});

    // An opener that is not there at all never leaves, and says so at once.
    options.opener = "/no/such/opener";
    DesktopHostEvents missing;
    DesktopHost none = makeHeadlessHost(missing, options);
    std::vector<std::string> notOpened;
    none.setLinkFailedCallback([&](const std::string& url) { notOpened.push_back(url); });
    none.callVoid("showWebViewJNI", "(Ljava/lang/String;)V", {std::string("https://example.com/terms")});
    // No update() has run on this host: a start that fails is known inside the call itself, so the
    // app is never paused and the callback has already been given the address.
    EXPECT_EQ(missing.backgrounds, 0);
    EXPECT_FALSE(none.isAwayForLink());
    EXPECT_EQ(notOpened, std::vector<std::string>{"https://example.com/terms"});
}

// A host that opens links itself (the browser's new tab): it gets the address; the app waits for the
// return when the link opened, and stays, told of the failure, when it did not.
TEST(DesktopHost, ALauncherOpensLinksInPlaceOfTheOpener) {
    // Runs the same steps for a launcher that succeeds and one that fails. The opener names a
    // missing program, so falling back to it could not pass for a launched link.
    for (bool opens : {true, false}) {
        std::vector<std::string> launched;
        host::DesktopHostOptions options;
        options.windowShown = true;
        options.opener = "/no/such/opener";
        options.launcher = [&](const std::string& url) {
            launched.push_back(url);
            return opens;
        };
        DesktopHostEvents events;
        DesktopHost desktop = makeHeadlessHost(events, options);
        std::vector<std::string> failed;
        desktop.setLinkFailedCallback([&](const std::string& url) { failed.push_back(url); });
        desktop.callVoid("showWebViewJNI", "(Ljava/lang/String;)V", {std::string("https://example.com/terms")});
        EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/terms"});
        EXPECT_EQ(desktop.isAwayForLink(), opens);
        EXPECT_EQ(events.backgrounds, opens ? 1 : 0);
        EXPECT_EQ(failed.empty(), opens);
        desktop.update();
        EXPECT_EQ(desktop.isAwayForLink(), opens) << "a launched link waits for the page to come back";
        // For the failed launch there is no trip to end, so this must not count as a foreground:
        // the expected count stays 0.
        desktop.windowReturned();
        EXPECT_FALSE(desktop.isAwayForLink());
        EXPECT_EQ(events.foregrounds, opens ? 1 : 0);
    }
}

// Three calls leave two links, because "x&y=1 z" is no package id and is dropped before it can add
// parameters to the store address. forceUpdateAppJNI passes no id, so the host supplies its own.
TEST(DesktopHost, StoreLinksUseThePackageIdAndRefuseAnythingElse) {
    DesktopHostEvents events;
    DesktopHost desktop = makeHeadlessHost(events);
    desktop.callVoid("moveAppStoreJNI", "(Ljava/lang/String;)V", {std::string("com.playroom.stories")});
    desktop.callVoid("moveAppStoreJNI", "(Ljava/lang/String;)V", {std::string("x&y=1 z")});
    desktop.callVoid("forceUpdateAppJNI", "()V");
    ASSERT_EQ(desktop.openedLinks().size(), 2u);
    EXPECT_EQ(desktop.openedLinks()[0], "https://play.google.com/store/apps/details?id=com.playroom.stories");
    EXPECT_EQ(desktop.openedLinks()[1], "https://play.google.com/store/apps/details?id=com.playroom.kids");
}

TEST(DesktopHost, AnswersFromTheBuildAndTheOptions) {
    testing_support::TempDir assets;
    std::ofstream(assets.file("title.mp3")) << "x";
    host::DesktopHostOptions options;
    options.packageId = "com.example.test";
    options.versionCode = 5;
    options.networkConnected = false;
    options.assetsRoot = assets.path();
    DesktopHostEvents events;
    DesktopHost desktop = makeHeadlessHost(events, options);
    EXPECT_EQ(desktop.callString("getPackageID", "()Ljava/lang/String;"), "com.example.test");
    EXPECT_EQ(desktop.callInt("getVersionCodeJni", "()I"), 5);
    // Both queries pass true as their default, so the false answers come from networkConnected and
    // not from a method that was not found.
    EXPECT_FALSE(desktop.callBool("isNetWorkConnectedJNI", "()Z", true));
    EXPECT_FALSE(desktop.callBool("isWifiConnectedJNI", "()Z", true));
    // The default of -1 sets a call that finds no method apart from the answer 0 for a file that
    // is not there.
    auto inAssets = [&](const std::string& name) {
        return desktop.callInt("isFileInAssets", "(Ljava/lang/String;)I", -1, {name});
    };
    EXPECT_EQ(inAssets("title.mp3"), 1);
    EXPECT_EQ(inAssets("other.mp3"), 0);
    // This path and the absolute one below both lead to the existing title.mp3, yet the answer is
    // 0: a name has to stay inside the assets folder, not merely point at a real file.
    EXPECT_EQ(inAssets("../" + std::filesystem::path(assets.path()).filename().string() + "/title.mp3"), 0);
    EXPECT_EQ(inAssets(assets.file("title.mp3")), 0);
    EXPECT_FALSE(desktop.call("getPackageID", "()I").has_value());
    // The status goes to the exit hook, which here stores it, so the process keeps running.
    desktop.requestExit(3);
    EXPECT_EQ(events.exitStatus, 3);
}

}  // namespace
