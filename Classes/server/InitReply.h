// Reads the server's start-up reply (a JSON object) into the server data: the popup period and
// server time, the service status and ad flags, the video-channel and promoted-app buttons, the
// events still due and the promotion popups. The pictures these need are appended to the caller's
// picture queue. A reply that does not parse changes nothing.
#pragma once

#include <deque>
#include <string>

struct ServerData;

class InitReply {
public:
    // Reads `text` into `data`, appending picture URLs to `imageQueue`; false when `text` is not a
    // JSON object (nothing changed then). A list longer than kMaxListEntries is cut there, so one
    // reply cannot keep the menu waiting: it queues at most kMaxPicturesPerReply pictures.
    static bool read(const std::string& text, ServerData& data, std::deque<std::string>& imageQueue);
    static constexpr size_t kMaxListEntries = 64;
    // The two header buttons, then one picture per event and per promotion.
    static constexpr size_t kMaxPicturesPerReply = 2 + 2 * kMaxListEntries;

    // The settings key under which an event's next showing time is kept: "event_<tblKey>_<fixDate %f>".
    static std::string eventKey(const std::string& tblKey, float fixDate);
};
