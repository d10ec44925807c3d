// HttpClient over libcurl: one worker thread drives every transfer at once through a multi handle;
// finished transfers are queued and their handlers run on the main thread in pump(). Only http and
// https addresses are fetched (redirects included), so a reply can never make it read local files.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/net/http_client.h"

namespace stage {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId send(HttpRequest request, HttpHandler handler) override;
    size_t pump() override;
    size_t pendingCount() const override { return handlers_.size(); }
    bool waitForInFlight() override;
    void cancelAll() override;
    void shutdown() override;

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        HttpRequestId id;
        HttpRequest request;
    };
    struct Transfer;

    void runWorker();
    void startTransfer(Job job);
    void finishTransfer(Transfer* transfer, int curlCode);
    void dropAllTransfers();
    void deliver(HttpResponse response);
    void wakeWorker();

    // Main thread only.
    std::map<HttpRequestId, HttpHandler> handlers_;
    HttpRequestId lastId_ = 0;
    Clock::time_point latestDeadline_{};
    bool shutDown_ = false;

    // Shared with the worker, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<Job> incoming_;
    std::deque<HttpResponse> completed_;
    size_t unfinished_ = 0;      // sent, not yet completed or cancelled
    uint64_t cancelEpoch_ = 0;   // bumped by cancelAll(); the worker then drops its transfers
    bool stopping_ = false;

    // Worker only.
    void* multi_ = nullptr;
    std::map<void*, Transfer*> transfers_;
    uint64_t seenCancelEpoch_ = 0;

    std::thread worker_;
};

}  // namespace stage
