// The browser fetch backend; see fetch_http_client.h.
#include "engine/fetch/fetch_http_client.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

// The JavaScript side calls back through a plain C function that carries no object, so the reply
// reaches its client through this pointer: the one constructed last.
stage::FetchHttpClient* g_client = nullptr;

// Starts fetch() for request `id`; its end calls playroom_fetch_finished. Aborted after `timeoutMs`.
EM_JS(void, js_fetch_start, (double id, int post, const char* url, const char* body, const char* contentType,
                             double timeoutMs, double maxBytes), {
    const requestId = id;
    const address = UTF8ToString(url);
    const options = {method: post ? "POST" : "GET", cache: "no-store", redirect: "follow"};
    if (post) {
        // UTF8ToString copies the text before this function returns, so the C++ strings need to
        // live only for the length of the call.
        options.body = UTF8ToString(body);
        options.headers = {"Content-Type": UTF8ToString(contentType)};
    }
    const abort = new AbortController();
    options.signal = abort.signal;
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; abort.abort(); }, timeoutMs);
    const finish = (status, bytes, error) => {
        clearTimeout(timer);
        const length = bytes ? bytes.length : 0;
        const data = _malloc(Math.max(length, 1));
        if (length) HEAPU8.set(bytes, data);
        const message = playroomNewString(error || "");
        _playroom_fetch_finished(requestId, status, data, length, message);
        _free(data);
        _free(message);
    };
    fetch(address, options).then(async (reply) => {
        const bytes = new Uint8Array(await reply.arrayBuffer());
        if (bytes.length > maxBytes) finish(reply.status, null, "reply larger than " + maxBytes + " bytes");
        else finish(reply.status, bytes, "");
    }).catch((problem) => {
        finish(0, null, timedOut ? "timed out" : ("network error: " + problem));
    });
});

bool isFetchable(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// Copies the body by its length, zero bytes included, because the caller frees both buffers on
// return. The id travels as a double, which is exact for whole numbers up to 2^53. A reply
// arriving after the client is gone is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void playroom_fetch_finished(double id, int status, const char* data, int length,
                                                            const char* error) {
    if (!g_client) return;
    g_client->finished(stage::HttpRequestId(id), status, std::string(data, size_t(length)), error ? error : "");
}

namespace stage {

FetchHttpClient::FetchHttpClient() { g_client = this; }

FetchHttpClient::~FetchHttpClient() {
    shutdown();
    // A client constructed later may have taken the pointer over; it must stay registered.
    if (g_client == this) g_client = nullptr;
}

// Every call gives an id, even a refused one: the refusal is queued like a reply, so the handler
// hears of it from pump() and never from inside send().
HttpRequestId FetchHttpClient::send(HttpRequest request, HttpHandler handler) {
    HttpRequestId id = ++lastId_;
    handlers_[id] = std::move(handler);
    HttpResponse refused;
    refused.id = id;
    refused.tag = request.tag;
    refused.url = request.url;
    if (shutDown_) refused.error = "the HTTP client is shut down";
    else if (!isFetchable(request.url)) refused.error = "only http and https addresses are fetched";
    if (!refused.error.empty()) {
        completed_.push_back(std::move(refused));
        return id;
    }
    bool post = request.method == HttpRequest::Method::Post;
    js_fetch_start(double(id), post, request.url.c_str(), request.body.c_str(), request.contentType.c_str(),
                   request.totalTimeoutSeconds * 1000.0, double(request.maxBodyBytes));
    // Moved only after js_fetch_start has read its strings. The reply cannot come before this
    // entry exists, as promise call-backs wait until the running code returns to the browser.
    inFlight_[id] = std::move(request);
    return id;
}

// Only queues the outcome; the handler waits for pump(). Success hangs on the error text, not the
// status: an oversized reply may carry 200 and still fails.
void FetchHttpClient::finished(HttpRequestId id, long status, std::string body, std::string error) {
    auto found = inFlight_.find(id);
    // Cancelled meanwhile: its handler is gone and must never run.
    if (found == inFlight_.end()) return;
    HttpRequest request = std::move(found->second);
    inFlight_.erase(found);
    HttpResponse response;
    response.id = id;
    response.tag = request.tag;
    response.url = request.url;
    response.status = status;
    response.error = std::move(error);
    // A 404 becomes "HTTP status 404" and its body is dropped, so an error page never lands in a
    // download file. A transport failure has status 0 and keeps its own message.
    if (response.error.empty() && (status < 200 || status > 299)) response.error = "HTTP status " + std::to_string(status);
    if (response.error.empty()) complete(request, response, std::move(body));
    completed_.push_back(std::move(response));
}

// A 2xx reply: the body in the response, or for a download in its file (temporary, then renamed).
void FetchHttpClient::complete(const HttpRequest& request, HttpResponse& response, std::string body) {
    if (request.downloadPath.empty()) {
        response.body = std::move(body);
        response.succeeded = true;
        return;
    }
    namespace fs = std::filesystem;
    std::string temporary = request.downloadPath + ".part";
    std::error_code ignored;
    // A failure here needs no check of its own: the stream below then cannot open and the write
    // reports it.
    if (fs::path(request.downloadPath).has_parent_path()) fs::create_directories(fs::path(request.downloadPath).parent_path(), ignored);
    bool written = false;
    {
        // The inner scope closes the stream, flushing its buffer, before the rename. Until then a
        // file already at downloadPath is untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        written = bool(out.write(body.data(), std::streamsize(body.size())));
    }
    if (written && std::rename(temporary.c_str(), request.downloadPath.c_str()) == 0) {
        response.filePath = request.downloadPath;
        response.succeeded = true;
        return;
    }
    fs::remove(temporary, ignored);
    response.error = "cannot write " + request.downloadPath;
}

size_t FetchHttpClient::pump() {
    size_t ran = 0;
    while (!completed_.empty()) {
        HttpResponse response = std::move(completed_.front());
        // Taken off the queue before its handler runs, since the handler may call send() or
        // cancelAll(). A refusal queued by a handler is delivered in this same loop.
        completed_.pop_front();
        deliver(std::move(response));
        ++ran;
    }
    return ran;
}

void FetchHttpClient::deliver(HttpResponse response) {
    auto found = handlers_.find(response.id);
    if (found == handlers_.end()) return;
    HttpHandler handler = std::move(found->second);
    // Erased before the call, so the handler runs at most once and may change handlers_ itself.
    handlers_.erase(found);
    if (handler) handler(response);
}

// The browser's fetches are not aborted; a late reply finds no inFlight_ entry and is ignored.
// lastId_ keeps counting, so it cannot match a newer request either.
void FetchHttpClient::cancelAll() {
    handlers_.clear();
    inFlight_.clear();
    completed_.clear();
}

void FetchHttpClient::shutdown() {
    cancelAll();
    shutDown_ = true;
}

}  // namespace stage
