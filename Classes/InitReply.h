// Reads the server's start-up reply (a JSON object) into the shared state: the popup period and
// server time, the service status and ad flags, the video-channel and promoted-app buttons, the
// events still due and the promotion popups. The pictures these need are appended to the caller's
// picture queue. A reply that does not parse changes nothing.
#pragma once

#include <string>
#include <vector>

class Util;

class InitReply {
public:
    // Reads `text` into `util`, appending picture URLs to `imageQueue`; false when `text` is not a
    // JSON object (nothing changed then).
    static bool read(const std::string& text, Util& util, std::vector<std::string>& imageQueue);

    // The settings key under which an event's next showing time is kept: "event_<tblKey>_<fixDate %f>".
    static std::string eventKey(const std::string& tblKey, float fixDate);
};
