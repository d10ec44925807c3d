// The app's object and the host bridge: an app that is gone leaves no host behind in the bridge, so a
// second app in the same process (a benchmark's next run, a test's restart) never reaches a host that
// went away with the first.
#include <gtest/gtest.h>

#include <memory>

#include "Classes/shell/AppDelegate.h"
#include "Classes/shell/HostBridge.h"
#include "host/recording_host.h"

namespace {

TEST(AppDelegateHost, AnAppGoneTakesItsOwnHostOutOfTheBridgeAndLeavesAnotherInPlace) {
    host::RecordingHost first, other;
    {
        AppDelegate app(&first);
        HostBridge::setHost(&first);  // as its launch does
    }
    EXPECT_EQ(HostBridge::getHost(), nullptr);
    EXPECT_FALSE(HostBridge::isNetworkConnected());  // answered without a host, not by a freed one

    {
        AppDelegate app(&first);
        HostBridge::setHost(&other);  // a later app installed its own host meanwhile
    }
    EXPECT_EQ(HostBridge::getHost(), &other);
    HostBridge::setHost(nullptr);
}

TEST(AppDelegateHost, AHostGoneBeforeItsAppLeavesTheBridgeEmpty) {
    auto host = std::make_unique<host::RecordingHost>();
    {
        AppDelegate app(host.get());
        HostBridge::setHost(host.get());  // as its launch does
        host.reset();                     // the services stopped before the app went
        EXPECT_EQ(HostBridge::getHost(), nullptr);
        EXPECT_FALSE(HostBridge::isNetworkConnected());  // answered without a host, not by a freed one
    }
    EXPECT_EQ(HostBridge::getHost(), nullptr);
}

}  // namespace
