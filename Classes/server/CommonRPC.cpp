/*
 * Runs the start-up exchange with the server, fetches the pictures its reply names and posts usage
 * reports. startNetwork stores the callback and posts the first request; onHttpInitResultData
 * reads the reply into data and imageQueue, then requestImageDownload and resultImageDownload take
 * turns until the queue is empty or a download fails. finish passes the outcome to the callback.
 * exchange_ numbers the exchanges, so a late reply to an older one is dropped. The reports share
 * post and the timeouts but leave the exchange's state alone.
 */
#include "Classes/server/CommonRPC.h"

#include <algorithm>
#include <utility>

#include "Classes/server/InitReply.h"
#include "Classes/server/Parameter.h"
#include "Classes/server/ServerConfig.h"
#include "Classes/server/PopupRotation.h"
#include "Classes/shell/HostBridge.h"
#include "engine/assets/assets.h"
#include "engine/assets/picture_header.h"
#include "engine/base/log.h"
#include "engine/net/http_client.h"
#include "engine/runtime/stage.h"

CommonRPC* CommonRPC::_instance = nullptr;

namespace {

// A reply this short cannot hold the start-up data ("[]", "", a stray character).
constexpr size_t kShortestReply = 2;

// Copied into each request as it is built, so a change through setTimeouts does not reach requests
// already sent.
double g_connectTimeout = CommonRPC::kDefaultConnectTimeoutSeconds;
double g_totalTimeout = CommonRPC::kDefaultTotalTimeoutSeconds;

stage::HttpRequest requestTo(const std::string& url) {
    stage::HttpRequest request;
    request.url = url;
    request.connectTimeoutSeconds = g_connectTimeout;
    request.totalTimeoutSeconds = g_totalTimeout;
    return request;
}

bool send(stage::HttpRequest request, stage::HttpHandler handler) {
    stage::HttpClient* http = stage::Stage::get().http();
    if (!http) {
        stage::logLine("CommonRPC: no HTTP client, %s not sent", request.url.c_str());
        // False means the request never left, which lets requestImageDownload end the exchange
        // instead of waiting for a reply.
        return false;
    }
    http->send(std::move(request), std::move(handler));
    return true;
}

// What every report says first: which app, on which system, in which language.
Parameter reportParameters(const std::string& package, const std::string& os, const std::string& country) {
    Parameter parameters;
    parameters.putData("package", package);
    parameters.putData("os", os);
    parameters.putData("country", country);
    return parameters;
}

}  // namespace

CommonRPC* CommonRPC::getInstance() {
    if (!_instance) _instance = new CommonRPC();
    return _instance;
}

void CommonRPC::resetForTesting() {
    if (!_instance) return;
    _instance->data = ServerData{};
    _instance->imageQueue.clear();
    _instance->callback = {};
    // Replies still on their way carry the old number and can no longer touch the emptied state.
    // The instance stays, so pointers to it remain valid; the timeouts are not reset.
    ++_instance->exchange_;
}

double CommonRPC::connectTimeoutSeconds() { return g_connectTimeout; }

double CommonRPC::totalTimeoutSeconds() { return g_totalTimeout; }

void CommonRPC::setTimeouts(double connectSeconds, double totalSeconds) {
    // Zero, negative and NaN values all fail the comparison and select the default.
    g_connectTimeout = connectSeconds > 0 ? connectSeconds : kDefaultConnectTimeoutSeconds;
    g_totalTimeout = totalSeconds > 0 ? totalSeconds : kDefaultTotalTimeoutSeconds;
}

// ---- start-up exchange

void CommonRPC::startNetwork(ResultCallback resultCallback) {
    callback = std::move(resultCallback);
    // Raised before the request captures it. If exchange 4 is still running, this one becomes 5
    // and replies to 4 are ignored, so the replaced callback is not called for them.
    ++exchange_;
    requestInitData();
}

void CommonRPC::requestInitData() {
    Parameter parameters;
    parameters.putData("package_name", HostBridge::getPackageID());
    parameters.putData("os", kOs);
    // Copied into a local so the lambda compares the number at sending time with the member's
    // value when the reply arrives.
    const unsigned exchange = exchange_;
    post(ServerConfig::endpoint(kInitPath), parameters, [this, exchange](const stage::HttpResponse& response) {
        if (exchange == exchange_) onHttpInitResultData(response);
    });
}

void CommonRPC::onHttpInitResultData(const stage::HttpResponse& response) {
    if (!response.succeeded) {
        stage::logLine("CommonRPC: start-up request failed: %s", response.error.c_str());
        finish(false);
        return;
    }
    stage::logLine(">>>>> %s , RPC_RESULT : %s", "onHttpInitResultData", response.body.c_str());
    // "{}" is the one reply this short that still says something: nothing has changed.
    if (response.body.size() <= kShortestReply && response.body != "{}") {
        finish(false);
        return;
    }
    // A reply that does not parse is logged but does not end the exchange; the steps below go on
    // with what data and imageQueue hold.
    if (!InitReply::read(response.body, data, imageQueue)) {
        stage::logLine("CommonRPC: the start-up reply does not parse, nothing taken from it");
    }
    if (!data.popupList.empty()) PopupRotation::restartIfChanged(data);
    if (data.useBanner != 0) HostBridge::initBannerJNI(data.useBanner);
    if (data.useInterstitial != 0) HostBridge::initInterstitialJNI(data.useInterstitial);
    requestImageDownload();
}

void CommonRPC::finish(bool success) {
    // The callback may start another exchange, which replaces it.
    ResultCallback report = callback;
    if (report) report(success);
}

// ---- picture cache

bool CommonRPC::isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Separators and control characters are refused so that the name stays a single entry in the
    // download folder. Taking unsigned char matters: as signed values, UTF-8 bytes above 0x7F
    // would be negative and count as below 0x20.
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c == '/' || c == '\\' || c < 0x20 || c == 0x7F; });
}

std::string CommonRPC::imageName(const std::string& path) {
    // The slash is looked for before the first ".png", so a slash in a query after it is not taken
    // for the folder's end. "shop/new/icon.png?v=2" gives "icon.png?v=2"; the query stays in the
    // name.
    size_t png = path.find(".png");
    size_t searchEnd = png == std::string::npos ? path.size() : png;
    // With ".png" at the very start, searchEnd - 1 would wrap round to the largest size_t; there
    // is no folder then, and the path is returned whole.
    size_t slash = searchEnd == 0 ? std::string::npos : path.rfind('/', searchEnd - 1);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CommonRPC::localImagePath(const std::string& url) {
    const std::string name = imageName(url);
    stage::Assets* assets = stage::Stage::get().assets();
    // An empty result stands for both no asset store and an unusable name; callers test for it
    // before they touch a file.
    if (!assets || !isSafeFileName(name)) return {};
    return assets->files().getWritablePath() + kDownloadFolder + name;
}

void CommonRPC::requestImageDownload() {
    stage::Assets* assets = stage::Stage::get().assets();
    // One download runs at a time. With A cached, B missing and C cached, A is popped, B is
    // requested and the method returns; the reply pops B and calls again, which pops C and
    // finishes with true.
    while (!imageQueue.empty()) {
        const std::string& url = imageQueue.front();
        const std::string path = localImagePath(url);
        if (path.empty()) {
            stage::logLine("CommonRPC: picture %s has no usable file name, skipped", url.c_str());
        } else if (!assets->files().isFileExist(path)) {
            const unsigned exchange = exchange_;
            if (send(requestTo(url), [this, exchange](const stage::HttpResponse& response) {
                    if (exchange == exchange_) resultImageDownload(response);
                })) {
                return;
            }
            finish(false);
            return;
        }
        imageQueue.pop_front();
    }
    finish(true);
}

void CommonRPC::resultImageDownload(const stage::HttpResponse& response) {
    // A failed transfer ends the whole exchange and leaves its entry in the queue, unlike a
    // refused or unsaved picture, which is skipped below. The empty test protects front().
    if (!response.succeeded || imageQueue.empty()) {
        stage::logLine("CommonRPC: picture %s failed: %s", response.url.c_str(), response.error.c_str());
        finish(false);
        return;
    }
    // Written through a temporary file and a rename, so a half-written picture never counts as present.
    const std::string path = localImagePath(imageQueue.front());
    const std::vector<uint8_t> bytes(response.body.begin(), response.body.end());
    stage::Assets* assets = stage::Stage::get().assets();
    std::string why;
    // What is not a picture the app could show (an error page, a picture bomb) is never kept.
    if (!stage::isShowablePicture(bytes, &why)) {
        stage::logLine("CommonRPC: picture %s refused (%s), skipped", response.url.c_str(), why.c_str());
    } else if (path.empty() || !assets || !assets->files().writeDataToFile(bytes, path)) {
        stage::logLine("CommonRPC: picture %s could not be saved, skipped", response.url.c_str());
    }
    // Popped whether the picture was kept or not, so one bad picture cannot hold up the rest or be
    // requested in a loop.
    imageQueue.pop_front();
    requestImageDownload();
}

// ---- reports

void CommonRPC::post(const std::string& url, const Parameter& parameters,
                     std::function<void(const stage::HttpResponse&)> handler) {
    stage::HttpRequest request = requestTo(url);
    request.method = stage::HttpRequest::Method::Post;
    request.body = parameters.makeParameters();
    if (!send(std::move(request), std::move(handler))) {
        // Without a client nothing will ever answer: tell the handler now, as a failed request.
        stage::HttpResponse none;
        none.url = url;
        none.error = "no HTTP client";
        if (handler) handler(none);
    }
}

void CommonRPC::setUserAction(const std::string& action, const std::string& package, const std::string& os,
                              const std::string& country, int home, int list, int banner, int popup,
                              const std::string& target) {
    Parameter parameters = reportParameters(package, os, country);
    parameters.putData("home", home);
    parameters.putData("list", list);
    parameters.putData("banner", banner);
    parameters.putData("popup", popup);
    // An action other than "click" or "show" goes to the base address and its target is not sent.
    // The two known ones send target under different keys.
    std::string url = ServerConfig::baseUrl();
    if (action == "click") {
        parameters.putData("click_package", target);
        url = ServerConfig::endpoint(kClickPath);
    } else if (action == "show") {
        parameters.putData("popup_package", target);
        url = ServerConfig::endpoint(kShowPath);
    }
    // The empty handler means nobody learns the outcome; a report that fails is neither repeated
    // nor passed to the start-up callback.
    post(url, parameters, {});
}

void CommonRPC::setEventAction(const std::string& package, const std::string& os, const std::string& country,
                               const std::string& type, const std::string& eventName) {
    Parameter parameters = reportParameters(package, os, country);
    parameters.putData("type", type);
    parameters.putData("event_name", eventName);
    post(ServerConfig::endpoint(kEventPath), parameters, {});
}
