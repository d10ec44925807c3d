// One event the start-up reply offers: a notice with a picture, a button text and a link, shown as a
// popup on the menu until the guardian closes or follows it; it comes back after `interval`.
#pragma once

#include <string>

struct EventInfo {
    std::string tblKey;     // "tbl_key": the server's key of the event
    std::string eventName;  // "event_name"
    float interval = 0;     // "interval": server time until the event is offered again
    std::string eventLink;  // "event_link": page opened by the popup's button
    std::string imgUrl;     // "img_url": the popup's picture
    std::string btnText;    // "btn_text": the popup's button text
    float fixDate = 0;      // "fix_date": when the server last changed the event
};
