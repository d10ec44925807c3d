// Fuzz target: the server's start-up reply read into the server data. One reply never queues more
// pictures, nor keeps more events and promotions, than the caps allow.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "Classes/server/ServerClient.h"
#include "Classes/server/InitReply.h"
#include "engine/base/log.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static ServerData* data = [] {
        stage::setLogToStderr(false);
        return &ServerClient::getInstance()->data;
    }();
    std::deque<std::string> queue;
    InitReply::read(std::string(reinterpret_cast<const char*>(bytes), size), *data, queue);
    fuzz::require(queue.size() <= InitReply::kMaxPicturesPerReply, "a reply queues at most the cap of pictures");
    fuzz::require(data->popupList.size() <= InitReply::kMaxListEntries, "a reply keeps at most the cap of promotions");
    fuzz::require(data->eventList.size() <= InitReply::kMaxListEntries, "a reply keeps at most the cap of events");
    return 0;
}
