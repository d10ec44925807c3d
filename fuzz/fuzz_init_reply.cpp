// Fuzz target: the server's start-up reply read into the shared state. One reply never queues more
// pictures, nor keeps more events and promotions, than the caps allow.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "Classes/server/InitReply.h"
#include "Classes/shell/Util.h"
#include "engine/base/log.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Util* util = [] {
        stage::setLogToStderr(false);
        return Util::getInstance();
    }();
    std::deque<std::string> queue;
    InitReply::read(std::string(reinterpret_cast<const char*>(bytes), size), *util, queue);
    fuzz::require(queue.size() <= InitReply::kMaxPicturesPerReply, "a reply queues at most the cap of pictures");
    fuzz::require(util->popupList.size() <= InitReply::kMaxListEntries, "a reply keeps at most the cap of promotions");
    fuzz::require(util->eventList.size() <= InitReply::kMaxListEntries, "a reply keeps at most the cap of events");
    return 0;
}
