// HttpClient over the browser's fetch, for the web build: each request is a fetch() of the page
// (with the page's origin rules), ended by an abort when its total time-out passes. Completions are
// queued as they arrive and their handlers run on the main thread in pump(), as with every backend.
// Only http and https addresses are fetched.
#pragma once

#include <deque>
#include <map>

#include "engine/net/http_client.h"

namespace stage {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestId send(HttpRequest request, HttpHandler handler) override;
    size_t pump() override;
    size_t pendingCount() const override { return handlers_.size(); }
    // The page cannot wait for the network inside a frame: true only when nothing is in flight.
    bool waitForInFlight() override { return inFlight_.empty(); }
    void cancelAll() override;
    void shutdown() override;

    // The page's fetch calls back here (through the exported C function) when request `id` ends:
    // `status` 0 with `error` when no reply came.
    void finished(HttpRequestId id, long status, std::string body, std::string error);

private:
    void deliver(HttpResponse response);
    void complete(const HttpRequest& request, HttpResponse& response, std::string body);

    std::map<HttpRequestId, HttpHandler> handlers_;
    std::map<HttpRequestId, HttpRequest> inFlight_;
    std::deque<HttpResponse> completed_;
    HttpRequestId lastId_ = 0;
    bool shutDown_ = false;
};

}  // namespace stage
