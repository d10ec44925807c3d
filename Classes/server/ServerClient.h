// The app's client of its server: the start-up exchange (one POST per menu build, its reply read
// into the server data it holds), the picture cache (every picture the reply names fetched once into the writable
// directory) and the fire-and-forget reports of promotions and events shown or clicked. Requests go
// through the engine's HTTP client with the server's time-outs; handlers run on the main thread.
// One process-wide instance.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "Classes/server/ServerData.h"

namespace stage {
struct HttpResponse;
}
class RequestForm;

class ServerClient {
public:
    // Told once per exchange whether it succeeded (reply read and every picture present).
    using ResultCallback = std::function<void(bool success)>;

    static ServerClient* getInstance();
    // Forgets the server data, the queue, the callback and the exchange in progress, as if the
    // process had ended (tests). The instance itself stays, so replies still in flight find it and are dropped.
    static void resetForTesting();

    // ---- start-up exchange
    // Keeps `callback` (replacing an earlier one, whose exchange is then forgotten) and sends the request.
    void startNetwork(ResultCallback callback);
    void requestInitData();
    void onHttpInitResultData(const stage::HttpResponse& response);

    // ---- picture cache
    // Fetches the queued pictures one by one (those already present are not fetched), then
    // reports success; a failed fetch reports failure and keeps the queue. Pictures are kept within
    // the download folder's bounds (DownloadFolder); once this exchange has fetched as much as the
    // folder holds, the rest are not fetched.
    void requestImageDownload();
    void resultImageDownload(const stage::HttpResponse& response);
    // Where the picture of `url` is kept, the one answer for the cache and every reader of a
    // download: the download folder of the writable directory + its file name (imageName).
    // A folder of their own, so a server's names never reach the settings or the child's faces.
    // Empty when that name cannot be a file of that folder (empty, "." or "..", a path separator or
    // a control character): such a picture is never written nor read.
    static std::string localImagePath(const std::string& url);
    static constexpr const char* kDownloadFolder = "downloads/";
    static bool isSafeFileName(const std::string& name);
    // The file name of a picture URL or path: from just after the last "/" before the first ".png"
    // to the end, so "http://host/a/b/pic.png?v=2" gives "pic.png?v=2"; without such a "/" the
    // whole path.
    static std::string imageName(const std::string& path);

    // ---- reports (the replies are not read)
    // The system every request and report names.
    static constexpr const char* kOs = "android";
    // A promotion shown ("show") or clicked ("click"); any other action goes to the server's root.
    void setUserAction(const std::string& action, const std::string& package, const std::string& os,
                       const std::string& country, int home, int list, int banner, int popup,
                       const std::string& target);
    // An event shown or clicked (`type` "show" / "click").
    void setEventAction(const std::string& package, const std::string& os, const std::string& country,
                        const std::string& type, const std::string& eventName);

    // ---- time-outs of every request (settings of the build, seconds); a request past them has failed
    static double connectTimeoutSeconds();
    static double totalTimeoutSeconds();
    // Values of 0 or less bring back the defaults.
    static void setTimeouts(double connectSeconds, double totalSeconds);
    static constexpr double kDefaultConnectTimeoutSeconds = 10;
    static constexpr double kDefaultTotalTimeoutSeconds = 20;

    // ---- paths on the server
    static constexpr const char* kInitPath = "/rpc/mobile/other/main/init/v2";
    static constexpr const char* kShowPath = "/rpc/mobile/advertise/show";
    static constexpr const char* kClickPath = "/rpc/mobile/advertise/click";
    static constexpr const char* kEventPath = "/rpc/mobile/advertise/event";

    // What the last successful exchanges said.
    ServerData data;
    // Picture URLs still to fetch, oldest first (taken from the front in constant time).
    std::deque<std::string> imageQueue;
    ResultCallback callback;

private:
    ServerClient() = default;
    // Reports the end of the current exchange to the callback, if one is set.
    void finish(bool success);
    // POSTs `form` to `url` with the server's time-outs; the handler gets the reply.
    void post(const std::string& url, const RequestForm& form,
              std::function<void(const stage::HttpResponse&)> handler);

    // Counts exchanges, so a reply to a forgotten one is dropped.
    unsigned exchange_ = 0;
    // Picture bytes this exchange has written; it stops fetching at the download folder's bound.
    uintmax_t bytesThisExchange_ = 0;

    static ServerClient* _instance;
};
