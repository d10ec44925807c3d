// The engine's HTTP client: GET and POST, request tags, connect and total time-outs, a size limit on
// reply bodies and downloads into files. Requests run on a worker; each completion is queued and its
// handler runs on the main thread inside pump(), which the stage calls at the start of every frame.
// The libcurl backend is CurlHttpClient (engine/curl/, target stage_curl).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace stage {

// Names one request; never reused. 0 is none.
using HttpRequestId = uint64_t;

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    std::string body;                                            // POST only
    std::string contentType = "application/x-www-form-urlencoded";  // POST only
    std::string tag;                                             // handed back in the response
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    size_t maxBodyBytes = 16u << 20;                             // larger replies fail
    // When set, the body goes into this file: written to a temporary file beside it and renamed
    // into place only on a 2xx reply; on any failure no file is left behind.
    std::string downloadPath;
};

struct HttpResponse {
    HttpRequestId id = 0;
    std::string tag;
    std::string url;
    long status = 0;          // HTTP status code; 0 when no reply came
    bool succeeded = false;   // a reply came, with a 2xx status, within the limits
    std::string body;         // empty for downloads
    std::string filePath;     // downloads: the file now in place (empty on failure)
    std::string error;        // why it failed (empty on success)
};

using HttpHandler = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // ---- sending (never blocks; the handler runs later on the main thread from pump())
    virtual HttpRequestId send(HttpRequest request, HttpHandler handler) = 0;
    HttpRequestId get(const std::string& url, HttpHandler handler, const std::string& tag = {});
    HttpRequestId post(const std::string& url, const std::string& body, HttpHandler handler,
                       const std::string& tag = {});
    HttpRequestId download(const std::string& url, const std::string& path, HttpHandler handler,
                           const std::string& tag = {});

    // ---- main-thread delivery
    // Runs the handlers of every completion that has arrived; returns how many ran.
    virtual size_t pump() = 0;
    // Number of requests sent whose handler has not run yet.
    virtual size_t pendingCount() const = 0;
    // Blocks until every request sent so far has completed (its handler is then ready for pump()),
    // or until their time-outs have passed. Used by the virtual clock so scripted runs repeat.
    // Returns false if some request was still running when the wait gave up.
    virtual bool waitForInFlight() = 0;

    // ---- stopping
    // Drops every pending request and queued completion; their handlers never run.
    virtual void cancelAll() = 0;
    // cancelAll() and stop the worker. Later sends fail at once (delivered by pump()).
    virtual void shutdown() = 0;
};

}  // namespace stage
