// The libcurl HTTP client; see curl_http_client.h.
#include "engine/curl/curl_http_client.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <curl/curl.h>

#include "engine/base/log.h"

namespace stage {

namespace fs = std::filesystem;

namespace {

// Runs HTTP requests on a worker thread and hands their results to handlers on the thread that
// calls pump(). send() queues a job and wakes the worker, which starts it as a Transfer on the
// curl multi handle; finishTransfer builds the response and deliver() queues it for pump(). The
// mutex guards the queues, the unfinished count and the cancel epoch, while handlers_ is used on
// the calling side and transfers_ on the worker. cancelAll() raises the epoch so that the worker
// drops what it has running.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long milliseconds(double seconds) {
    return seconds > 0 ? long(seconds * 1000.0 + 0.5) : 0;
}

bool isSuccessStatus(long status) {
    return status >= 200 && status < 300;
}

}  // namespace

// One request in progress, owning its curl handle, header list and partial file. It lives on the
// heap at a fixed address because curl keeps raw pointers to it and to its error buffer.
struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::FILE* file = nullptr;
    std::string temporaryPath;
    size_t received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
        discardFile();
    }
    void discardFile() {
        if (file) std::fclose(file);
        file = nullptr;
        // The path is still set only if the download was not renamed into place, so just partial
        // files are removed.
        if (!temporaryPath.empty()) {
            std::error_code error;
            fs::remove(temporaryPath, error);
            temporaryPath.clear();
        }
    }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        // Checked per chunk, as a reply may not announce its size. With a limit of 100 and 90
        // received, a chunk of 20 is refused whole; returning 0 makes curl abort the transfer.
        if (transfer->received + bytes > transfer->request.maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;
        }
        transfer->received += bytes;
        if (transfer->file) {
            if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
                transfer->writeFailed = true;
                return 0;
            }
        } else {
            transfer->body.append(data, bytes);
        }
        return bytes;
    }
};

CurlHttpClient::CurlHttpClient() {
    initCurlOnce();
    // Must exist before the thread starts, because the worker uses it at once.
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { runWorker(); });
}

CurlHttpClient::~CurlHttpClient() {
    // Joins the worker first, so that nothing still uses the multi handle when it is freed.
    shutdown();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// ---- main thread

HttpRequestId CurlHttpClient::send(HttpRequest request, HttpHandler handler) {
    HttpRequestId id = ++lastId_;
    handlers_[id] = std::move(handler);
    if (request.totalTimeoutSeconds <= 0) request.totalTimeoutSeconds = 30;
    if (request.connectTimeoutSeconds <= 0) request.connectTimeoutSeconds = request.totalTimeoutSeconds;
    if (shutDown_ || request.url.empty()) {
        // Failures known at once still go through the queue, so the handler runs from a later
        // pump() and never inside send(). They are not counted in unfinished_, as the worker never
        // sees them.
        HttpResponse response;
        response.id = id;
        response.tag = request.tag;
        response.url = request.url;
        response.error = shutDown_ ? "the HTTP client is shut down" : "no address";
        std::lock_guard lock(mutex_);
        completed_.push_back(std::move(response));
        return id;
    }
    // Half a second beyond curl's own timeout leaves the worker time to report it: a 30 second
    // request is waited for up to 30.5 seconds.
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds(request.totalTimeoutSeconds) + 500);
    latestDeadline_ = std::max(latestDeadline_, deadline);
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(Job{id, std::move(request)});
        ++unfinished_;
    }
    wakeWorker();
    return id;
}

size_t CurlHttpClient::pump() {
    std::deque<HttpResponse> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(completed_);
    }
    size_t ran = 0;
    for (auto& response : ready) {
        // A handler may have been dropped by cancelAll() from an earlier handler of this batch.
        auto it = handlers_.find(response.id);
        if (it == handlers_.end()) continue;
        // Taken out of the map before the call, because a handler may call send() or cancelAll(),
        // which change the map.
        HttpHandler handler = std::move(it->second);
        handlers_.erase(it);
        ++ran;
        if (handler) handler(response);
    }
    return ran;
}

// Blocks until the worker has no work left or the latest deadline passes, returning false if work
// remains then. Handlers do not run here; their results still wait for pump().
bool CurlHttpClient::waitForInFlight() {
    std::unique_lock lock(mutex_);
    return finished_.wait_until(lock, latestDeadline_, [this] { return unfinished_ == 0; });
}

void CurlHttpClient::cancelAll() {
    handlers_.clear();
    {
        std::lock_guard lock(mutex_);
        // Only queued jobs are subtracted here; the worker subtracts running transfers itself when
        // it sees the new epoch.
        unfinished_ -= incoming_.size();
        incoming_.clear();
        completed_.clear();
        ++cancelEpoch_;
    }
    wakeWorker();
}

void CurlHttpClient::shutdown() {
    if (shutDown_) return;
    cancelAll();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeWorker();
    if (worker_.joinable()) worker_.join();
    shutDown_ = true;
}

void CurlHttpClient::wakeWorker() {
    // curl allows this call from another thread while the worker polls. A wake-up sent just before
    // the poll is not lost: it makes that poll return at once.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// ---- worker thread

void CurlHttpClient::runWorker() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::deque<Job> jobs;
        bool cancel = false;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            jobs.swap(incoming_);
            cancel = cancelEpoch_ != seenCancelEpoch_;
            seenCancelEpoch_ = cancelEpoch_;
        }
        // Dropped before the new jobs start: cancelAll() emptied the queue, so the jobs just taken
        // were sent after it and must survive.
        if (cancel) dropAllTransfers();
        for (auto& job : jobs) startTransfer(std::move(job));

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = transfers_.find(message->easy_handle);
            // The result is passed by value, since removing the handle from the multi invalidates
            // the message.
            if (it != transfers_.end()) finishTransfer(it->second, message->data.result);
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    dropAllTransfers();
}

void CurlHttpClient::startTransfer(Job job) {
    auto* transfer = new Transfer;
    transfer->id = job.id;
    transfer->request = std::move(job.request);
    const HttpRequest& request = transfer->request;

    if (!request.downloadPath.empty()) {
        std::error_code error;
        fs::path parent = fs::path(request.downloadPath).parent_path();
        if (!parent.empty()) fs::create_directories(parent, error);
        // The id keeps two downloads to the same path from sharing a partial file.
        transfer->temporaryPath = request.downloadPath + ".part-" + std::to_string(job.id);
        transfer->file = std::fopen(transfer->temporaryPath.c_str(), "wb");
        if (!transfer->file) {
            transfer->temporaryPath.clear();
            HttpResponse response;
            response.id = transfer->id;
            response.tag = request.tag;
            response.url = request.url;
            response.error = "cannot write " + request.downloadPath;
            delete transfer;
            deliver(std::move(response));
            return;
        }
    }

    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(request.totalTimeoutSeconds));
    // Stops early a reply that announces too large a size; Transfer::write catches the others.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which otherwise copies only up to the first
        // zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        std::string contentType = "Content-Type: " + request.contentType;
        transfer->headers = curl_slist_append(transfer->headers, contentType.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    transfers_[easy] = transfer;
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
}

void CurlHttpClient::finishTransfer(Transfer* transfer, int curlCode) {
    HttpResponse response;
    response.id = transfer->id;
    response.tag = transfer->request.tag;
    response.url = transfer->request.url;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);

    // The two flags are tested before the general curl error, because a refused chunk makes curl
    // report a plain write error.
    if (transfer->tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply larger than " + std::to_string(transfer->request.maxBodyBytes) + " bytes";
    } else if (transfer->writeFailed) {
        response.error = "cannot write " + transfer->request.downloadPath;
    } else if (curlCode != CURLE_OK) {
        response.error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(CURLcode(curlCode));
    } else if (!isSuccessStatus(response.status)) {
        response.error = "HTTP status " + std::to_string(response.status);
    }
    response.succeeded = response.error.empty();
    if (response.succeeded) response.body = std::move(transfer->body);

    if (transfer->file) {
        // Closing flushes buffered data and may fail, on a full disk for example, so its result is
        // checked before the rename.
        bool closed = std::fclose(transfer->file) == 0;
        transfer->file = nullptr;
        std::error_code error;
        if (response.succeeded && closed) fs::rename(transfer->temporaryPath, transfer->request.downloadPath, error);
        if (response.succeeded && (!closed || error)) {
            response.succeeded = false;
            response.error = "cannot write " + transfer->request.downloadPath;
        }
        if (response.succeeded) {
            transfer->temporaryPath.clear();
            response.filePath = transfer->request.downloadPath;
        }
    }
    // Failed replies keep their body (it often says why), but downloads never leave a file.
    if (!response.succeeded && !transfer->tooLarge && transfer->request.downloadPath.empty()) {
        response.body = std::move(transfer->body);
    }

    // Order matters: the handle leaves the multi and the map while it is still valid, then the
    // Transfer's destructor frees it.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    transfers_.erase(transfer->easy);
    delete transfer;
    deliver(std::move(response));
}

void CurlHttpClient::dropAllTransfers() {
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        delete transfer;
    }
    {
        std::lock_guard lock(mutex_);
        // The floor at zero keeps the count from wrapping: with 3 unfinished and 2 running, 1
        // remains.
        unfinished_ = unfinished_ >= transfers_.size() ? unfinished_ - transfers_.size() : 0;
    }
    transfers_.clear();
    finished_.notify_all();
}

void CurlHttpClient::deliver(HttpResponse response) {
    {
        std::lock_guard lock(mutex_);
        // A transfer that ends after a cancelAll() it has not yet seen is dropped with the others.
        if (cancelEpoch_ == seenCancelEpoch_) completed_.push_back(std::move(response));
        // Lowered even when the reply was dropped, or waitForInFlight() would sit out its whole
        // deadline.
        if (unfinished_ > 0) --unfinished_;
    }
    finished_.notify_all();
}

}  // namespace stage
