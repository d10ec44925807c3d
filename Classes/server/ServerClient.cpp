/*
 * Runs the start-up exchange with the server and sends usage reports. An exchange posts the app's
 * identity, reads the reply into the shared data, then works through the picture queue one
 * download at a time, and ends by reporting success or failure to the callback. The queue's front
 * is the picture in progress; it stays there until its reply has been handled. An exchange number,
 * raised at every start, lets late replies of an earlier exchange be ignored. Reports go out
 * through the same posting path but do not touch the exchange.
 */
#include "Classes/server/ServerClient.h"

#include <algorithm>
#include <utility>

#include "Classes/server/DownloadFolder.h"
#include "Classes/server/InitReply.h"
#include "Classes/server/RequestForm.h"
#include "Classes/server/ServerConfig.h"
#include "Classes/server/PopupRotation.h"
#include "Classes/shell/HostBridge.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/net/http_client.h"
#include "engine/runtime/stage.h"

ServerClient* ServerClient::_instance = nullptr;

namespace {

// A reply this short cannot hold the start-up data ("[]", "", a stray character).
constexpr size_t kShortestReply = 2;

// Read when a request is built, so a change applies to later requests and not to those already
// sent.
double g_connectTimeout = ServerClient::kDefaultConnectTimeoutSeconds;
double g_totalTimeout = ServerClient::kDefaultTotalTimeoutSeconds;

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
        stage::logLine("ServerClient: no HTTP client, %s not sent", request.url.c_str());
        return false;
    }
    http->send(std::move(request), std::move(handler));
    return true;
}

// What every report says first: which app, on which system, in which language.
RequestForm reportForm(const std::string& package, const std::string& os, const std::string& country) {
    RequestForm form;
    form.add("package", package);
    form.add("os", os);
    form.add("country", country);
    return form;
}

}  // namespace

ServerClient* ServerClient::getInstance() {
    // Created on first use. The network handlers capture `this`, which is why resetForTesting
    // empties the object and does not replace it.
    if (!_instance) _instance = new ServerClient();
    return _instance;
}

void ServerClient::resetForTesting() {
    if (!_instance) return;
    _instance->data = ServerData{};
    _instance->imageQueue.clear();
    _instance->callback = {};
    // Makes replies still on their way fail the exchange check, so they cannot fill the data just
    // cleared.
    ++_instance->exchange_;
}

double ServerClient::connectTimeoutSeconds() { return g_connectTimeout; }

double ServerClient::totalTimeoutSeconds() { return g_totalTimeout; }

void ServerClient::setTimeouts(double connectSeconds, double totalSeconds) {
    // Zero or less brings the default back, so no request is built with a timeout of 0 from here.
    g_connectTimeout = connectSeconds > 0 ? connectSeconds : kDefaultConnectTimeoutSeconds;
    g_totalTimeout = totalSeconds > 0 ? totalSeconds : kDefaultTotalTimeoutSeconds;
}

// ---- start-up exchange

void ServerClient::startNetwork(ResultCallback resultCallback) {
    callback = std::move(resultCallback);
    // Raised before the request goes out, because requestInitData captures the new number for its
    // reply.
    ++exchange_;
    bytesThisExchange_ = 0;
    requestInitData();
}

void ServerClient::requestInitData() {
    RequestForm form;
    form.add("package_name", HostBridge::getPackageId());
    form.add("os", kOs);
    // Copied by value, so the handler remembers the exchange it belongs to. If number 3 is waiting
    // when a new start makes it 4, the reply to 3 is dropped and reports nothing.
    const unsigned exchange = exchange_;
    post(ServerConfig::endpoint(kInitPath), form, [this, exchange](const stage::HttpResponse& response) {
        if (exchange == exchange_) onHttpInitResultData(response);
    });
}

void ServerClient::onHttpInitResultData(const stage::HttpResponse& response) {
    if (!response.succeeded) {
        stage::logLine("ServerClient: start-up request failed: %s", response.error.c_str());
        finish(false);
        return;
    }
    stage::logLine(">>>>> %s , RPC_RESULT : %s", "onHttpInitResultData", response.body.c_str());
    // "{}" is the one reply this short that still says something: nothing has changed.
    if (response.body.size() <= kShortestReply && response.body != "{}") {
        finish(false);
        return;
    }
    // A reply that cannot be read does not end the exchange: the data keeps its earlier values,
    // the queue is still worked through, and the result can still be success.
    if (!InitReply::read(response.body, data, imageQueue)) {
        stage::logLine("ServerClient: the start-up reply does not parse, nothing taken from it");
    }
    // An empty list leaves the stored turn alone, so a reply without promotions does not send it
    // back to the first popup.
    if (!data.popupList.empty()) PopupRotation::restartIfChanged(data);
    if (data.useBanner != 0) HostBridge::initBanner(data.useBanner);
    if (data.useInterstitial != 0) HostBridge::initInterstitial(data.useInterstitial);
    requestImageDownload();
}

void ServerClient::finish(bool success) {
    // The callback may start another exchange, which replaces it.
    ResultCallback report = callback;
    if (report) report(success);
}

// ---- picture cache

bool ServerClient::isSafeFileName(const std::string& name) {
    // The name is appended to the download folder's path, so a separator or ".." could lead out of
    // that folder. Bytes from 0x80 up pass, which lets UTF-8 names through.
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c == '/' || c == '\\' || c < 0x20 || c == 0x7F; });
}

std::string ServerClient::imageName(const std::string& path) {
    // The last slash before ".png" starts the name: "host/pics/a.png?v=1" gives "a.png?v=1", with
    // the query kept. A slash after ".png" is not cut at; it stays in the name, and isSafeFileName
    // then refuses it.
    size_t png = path.find(".png");
    size_t searchEnd = png == std::string::npos ? path.size() : png;
    // With searchEnd 0 the subtraction would wrap round to the largest size_t and search the whole
    // text, hence the separate case.
    size_t slash = searchEnd == 0 ? std::string::npos : path.rfind('/', searchEnd - 1);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ServerClient::localImagePath(const std::string& url) {
    const std::string name = imageName(url);
    stage::Assets* assets = stage::Stage::get().assets();
    // An empty result means there is no place to store the picture; both callers test for it and
    // skip the picture.
    if (!assets || !isSafeFileName(name)) return {};
    return assets->files().getWritablePath() + kDownloadFolder + name;
}

void ServerClient::requestImageDownload() {
    // May be null. It is used below only when the path is not empty, and localImagePath gives an
    // empty path without assets.
    stage::Assets* assets = stage::Stage::get().assets();
    // Pictures already on disk or without a usable name are dropped in this loop. The first one
    // missing is requested and the method returns; resultImageDownload calls it again for the
    // rest. A picture named twice is found on disk the second time, provided the first was saved.
    while (!imageQueue.empty()) {
        // A reference into the queue: it must not be used after pop_front or clear.
        const std::string& url = imageQueue.front();
        const std::string path = localImagePath(url);
        if (path.empty()) {
            stage::logLine("ServerClient: picture %s has no usable file name, skipped", url.c_str());
        } else if (!assets->files().isFileExist(path)) {
            // The limit is 32 MB less 4 MB, so 28 MB. One byte below it, another picture of at
            // most 4 MB still ends within 32 MB. Reaching the limit is no failure: the queue is
            // emptied and the exchange finishes as a success.
            if (bytesThisExchange_ >= DownloadFolder::kMostBytesPerStart) {
                stage::logLine("ServerClient: this start-up has fetched %ju MB of pictures; %zu more are not fetched",
                               bytesThisExchange_ >> 20, imageQueue.size());
                imageQueue.clear();
                break;
            }
            const unsigned exchange = exchange_;
            stage::HttpRequest request = requestTo(url);
            // A larger reply is stopped as it arrives, not fetched whole and then refused.
            request.maxBodyBytes = DownloadFolder::kMostPictureBytes;
            if (send(std::move(request), [this, exchange](const stage::HttpResponse& response) {
                    if (exchange == exchange_) resultImageDownload(response);
                })) {
                // The front entry stays queued, because resultImageDownload takes the file name
                // from it.
                return;
            }
            finish(false);
            return;
        }
        imageQueue.pop_front();
    }
    finish(true);
}

void ServerClient::resultImageDownload(const stage::HttpResponse& response) {
    // A failed transfer ends the whole exchange as a failure, while a picture that arrives but is
    // refused or cannot be saved, further down, is only skipped.
    if (!response.succeeded || imageQueue.empty()) {
        stage::logLine("ServerClient: picture %s failed: %s", response.url.c_str(), response.error.c_str());
        finish(false);
        return;
    }
    // Written through a temporary file and a rename, so a half-written picture never counts as present.
    const std::string path = localImagePath(imageQueue.front());
    const std::vector<uint8_t> bytes(response.body.begin(), response.body.end());
    stage::Assets* assets = stage::Stage::get().assets();
    std::string why;
    // What is not a picture the app could show (an error page, a picture bomb, one larger than any
    // popup) is never kept.
    if (!DownloadFolder::fits(bytes, why)) {
        stage::logLine("ServerClient: picture %s refused (%s), skipped", response.url.c_str(), why.c_str());
    } else if (path.empty() || !assets || !assets->files().writeDataToFile(bytes, path)) {
        stage::logLine("ServerClient: picture %s could not be saved, skipped", response.url.c_str());
    } else {
        // Only saved pictures count towards the start-up's limit; refused ones add nothing.
        bytesThisExchange_ += bytes.size();
        // Runs after the write, so the new file is part of the count, and `path` keeps it from
        // being removed to make room for itself.
        DownloadFolder::trim(assets->files().getWritablePath() + kDownloadFolder, path);
    }
    // Has to come before the next call, or a picture that was refused or not saved would be
    // requested again without end.
    imageQueue.pop_front();
    requestImageDownload();
}

// ---- reports

void ServerClient::post(const std::string& url, const RequestForm& form,
                     std::function<void(const stage::HttpResponse&)> handler) {
    stage::HttpRequest request = requestTo(url);
    request.method = stage::HttpRequest::Method::Post;
    request.body = form.body();
    if (!send(std::move(request), std::move(handler))) {
        // Without a client nothing will ever answer: tell the handler now, as a failed request.
        stage::HttpResponse none;
        none.url = url;
        none.error = "no HTTP client";
        if (handler) handler(none);
    }
}

void ServerClient::setUserAction(const std::string& action, const std::string& package, const std::string& os,
                              const std::string& country, int home, int list, int banner, int popup,
                              const std::string& target) {
    RequestForm form = reportForm(package, os, country);
    form.add("home", home);
    form.add("list", list);
    form.add("banner", banner);
    form.add("popup", popup);
    // An action other than "click" or "show" goes to the base address and carries no target
    // package.
    std::string url = ServerConfig::baseUrl();
    if (action == "click") {
        form.add("click_package", target);
        url = ServerConfig::endpoint(kClickPath);
    } else if (action == "show") {
        form.add("popup_package", target);
        url = ServerConfig::endpoint(kShowPath);
    }
    // No handler is given: the outcome of a report is not looked at, and a report can go out while
    // a start-up exchange is running.
    post(url, form, {});
}

void ServerClient::setEventAction(const std::string& package, const std::string& os, const std::string& country,
                               const std::string& type, const std::string& eventName) {
    // The shared fields go in first, and since the form keeps the first value of a key, nothing
    // added after them can replace them.
    RequestForm form = reportForm(package, os, country);
    form.add("type", type);
    form.add("event_name", eventName);
    post(ServerConfig::endpoint(kEventPath), form, {});
}
