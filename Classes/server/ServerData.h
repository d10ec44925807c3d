// What the server said at start: the popup period and its clock, the service status and ad flags,
// the video-channel and promoted-app buttons, the events still due and the promotion popups. Each
// successful start-up exchange replaces what its reply names; the server client holds it.
#pragma once

#include <string>
#include <vector>

#include "Classes/server/EventInfo.h"
#include "Classes/server/PopupInfo.h"

struct ServerData {
    int popupPeriod = 0;          // "popup_period": hours between promotion popups
    int reviewPeriod = 0;         // "review_period"
    float serverTime = 0;         // "time", in the server's milliseconds
    float popupSettingTime = 0;   // the first "fix_date" seen in the process's replies
    int useBanner = 0;            // "use_banner", passed on to the host
    int useInterstitial = 0;      // "use_interstitial", passed on to the host
    std::string serverLanguage;   // "language"
    int versionCode = 0;          // "version_code": the newest app version
    int active = 0;               // "active": 1 while the service runs
    std::string youtubeLink, youtubeImage;  // "youtube_info" "link" and "img"
    std::string morePackage, moreIcon;      // "more_info" "package" and "icon": the promoted app
    std::vector<PopupInfo> popupList;       // "popup_list"
    std::vector<EventInfo> eventList;       // "event_info", the events still due, first offered first
};
