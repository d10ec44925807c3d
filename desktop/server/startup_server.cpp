// The development start-up server over cpp-httplib; see startup_server.h.
#include "desktop/server/startup_server.h"

#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <sys/socket.h>


namespace desktop {

namespace fs = std::filesystem;

namespace {

// Serves a scenario's start-up replies, pictures and pages over HTTP from a background thread, and
// logs the requests. start() builds a fresh Impl, loads the scenario, sets the routes, binds a
// port and only then starts the thread. Handlers work on a copy of the current scenario, so
// selectScenario() can swap it while requests are under way. After each handler, record() stores
// the request and writes a line through log(). stop() ends pending delays and joins the thread,
// and the destructor calls it.
constexpr size_t kLoggedBodyBytes = 4096;

std::string readFile(const fs::path& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    // `found` tells an empty file from one that cannot be opened, as both return an empty string.
    found = bool(in);
    std::ostringstream text;
    if (found) text << in.rdbuf();
    return text.str();
}

std::string pictureType(const std::string& file) {
    std::string extension = fs::path(file).extension().string();
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    // Any other extension, or none, is announced as PNG.
    return "image/png";
}

// Keeps a logged body on one line.
std::string oneLine(const std::string& text) {
    // Cut first, so a huge body costs little: 250 characters become 200 plus "...".
    std::string line = text.substr(0, 200);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text.size() > 200 ? line + "..." : line;
}

}  // namespace

// `mutex` guards scenario, requests and logger once the thread runs. options and port are set
// before the thread starts and then just read, so they need no lock. A joinable thread is what
// marks the server as started.
struct StartupServer::Impl {
    httplib::Server server;
    std::thread thread;
    ServerOptions options;
    // Atomic because stop() sets it while handler threads poll it in delay().
    std::atomic<bool> stopping{false};
    int port = 0;

    mutable std::mutex mutex;
    Scenario scenario;
    std::vector<ServedRequest> requests;
    Logger logger;

    // Returns a copy so the lock is held briefly and a handler sees one consistent scenario
    // throughout its reply.
    Scenario currentScenario() const {
        std::lock_guard lock(mutex);
        return scenario;
    }
    // Uses the port actually bound, so links in replies stay right when a free port was picked.
    std::string baseUrl() const { return "http://" + options.address + ":" + std::to_string(port); }
    fs::path pagesDir() const { return fs::path(options.dataRoot) / "pages"; }
    fs::path scenariosDir() const { return fs::path(options.dataRoot) / "scenarios"; }

    // Waits `seconds`, or less when the server stops meanwhile.
    void delay(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Sleeping in 20 ms slices lets a stop cut a long delay short; otherwise joining would
        // wait for its full length.
        while (!stopping && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    void record(const httplib::Request& request, const httplib::Response& response) {
        // The stored body keeps up to 4096 bytes, more than the 200 characters shown in the log
        // line.
        ServedRequest served{request.method, request.path, request.body.substr(0, kLoggedBodyBytes), response.status};
        std::string line = "server: " + request.method + " " + request.path +
                           (request.body.empty() ? "" : " [" + oneLine(request.body) + "]") + " -> " +
                           std::to_string(response.status);
        {
            std::lock_guard lock(mutex);
            requests.push_back(std::move(served));
            line += " (" + scenario.name + ")";
        }
        // Called after the lock's scope has closed, since log() takes the same non-recursive mutex
        // and would deadlock inside it.
        log(line);
    }

    // Pictures the scenario serves but the assets lack make every start-up exchange fail; say so once.
    void warnAboutMissingPictures(const Scenario& checked) {
        std::string missing;
        std::error_code error;
        for (const auto& picture : checked.pictures) {
            // Pictures the scenario withholds on purpose are not reported.
            if (!checked.servesPicture(picture.file)) continue;
            if (!fs::is_regular_file(fs::path(options.picturesRoot) / picture.file, error)) missing += " " + picture.file;
        }
        if (!missing.empty()) log("server: pictures missing in " + options.picturesRoot + " (build the assets):" + missing);
    }

    void log(const std::string& line) {
        Logger logTo;
        {
            std::lock_guard lock(mutex);
            // The logger is copied and called without the lock, so it may itself call requests()
            // or scenarioName(). It can run on a server thread.
            logTo = logger;
        }
        if (logTo) {
            logTo(line);
            return;
        }
        // The engine log and its observers belong to the main thread; the server's threads write here.
        static std::mutex stderrMutex;
        std::lock_guard stderrLock(stderrMutex);
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    void answerInit(const httplib::Request&, httplib::Response& response) {
        // Copied before the delay, so choosing another scenario meanwhile does not change this
        // reply.
        Scenario current = currentScenario();
        if (current.initDelaySeconds > 0) delay(current.initDelaySeconds);
        response.status = current.initStatus;
        // Judged by the first character alone: a body starting with '{' or '[' is sent as JSON
        // even if it is broken, and any other, including an empty one, as plain text.
        bool isJson = !current.initReply.empty() && (current.initReply[0] == '{' || current.initReply[0] == '[');
        response.set_content(current.initReplyFor(baseUrl()), isJson ? "application/json; charset=utf-8" : "text/plain");
    }

    void answerPicture(const httplib::Request& request, httplib::Response& response) {
        std::string file = request.matches[1];
        Scenario current = currentScenario();
        bool found = false;
        std::string bytes;
        // The disk is read only for pictures the scenario serves. A withheld picture and one
        // absent from the folder both end in the same 404.
        if (current.servesPicture(file)) bytes = readFile(fs::path(options.picturesRoot) / file, found);
        if (!found) {
            response.status = 404;
            response.set_content("no picture " + file, "text/plain");
            return;
        }
        response.set_content(bytes, pictureType(file).c_str());
    }

    void answerPage(const httplib::Request& request, httplib::Response& response) {
        bool found = false;
        // Pages come from the data folder and do not depend on the scenario.
        std::string page = readFile(pagesDir() / std::string(request.matches[1]), found);
        if (!found) {
            response.status = 404;
            response.set_content("no page", "text/plain");
            return;
        }
        response.set_content(page, "text/html; charset=utf-8");
    }

    void answerReport(const httplib::Request&, httplib::Response& response) {
        response.status = currentScenario().reportStatus;
        response.set_content("{\"result\":\"ok\"}", "application/json");
    }

    void route() {
        // The library's default also sets SO_REUSEPORT, which lets a second server bind a taken port
        // and steal half its requests; a taken port must stay taken.
        server.set_socket_options([](socket_t socket) {
            int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        // Request bodies are limited to 64 * 1024 = 65536 bytes.
        server.set_payload_max_length(64 * 1024);
        server.Post(kInitPath, [this](const auto& rq, auto& rs) { answerInit(rq, rs); });
        // Shows, clicks, events and posts to "/" share one answer, whose status the scenario sets.
        for (const char* path : {kShowPath, kClickPath, kEventPath, "/"}) {
            server.Post(path, [this](const auto& rq, auto& rs) { answerReport(rq, rs); });
        }
        // The pattern must match the whole path and its group admits no slash, so matches[1] is a
        // single path component.
        server.Get(R"(/pictures/([A-Za-z0-9_.\-]+))", [this](const auto& rq, auto& rs) { answerPicture(rq, rs); });
        // /policy/x.html and /pages/x.html serve the same file; the group is non-capturing so that
        // the name stays matches[1].
        server.Get(R"(/(?:policy|pages)/([A-Za-z0-9_\-]+\.html))", [this](const auto& rq, auto& rs) { answerPage(rq, rs); });
        // Recorded before the reply is sent, so a client never sees a reply the log does not hold yet.
        server.set_post_routing_handler([this](const auto& rq, auto& rs) { record(rq, rs); });
    }
};

StartupServer::StartupServer() : impl_(std::make_unique<Impl>()) {}

StartupServer::~StartupServer() {
    stop();
}

// Returns false with `error` set when already running, when the scenario cannot be loaded or when
// no port can be bound.
bool StartupServer::start(const ServerOptions& options, std::string& error) {
    if (isRunning()) {
        error = "the server is already running";
        return false;
    }
    // A stopped server cannot listen again: start over with a fresh one, keeping the logger.
    Logger logger = impl_->logger;
    // The old request log goes with the old Impl, even if this start then fails.
    impl_ = std::make_unique<Impl>();
    impl_->logger = std::move(logger);
    impl_->options = options;
    auto scenario = loadScenario(impl_->scenariosDir().string(), options.scenario, error);
    if (!scenario) return false;
    impl_->warnAboutMissingPictures(*scenario);
    impl_->scenario = std::move(*scenario);
    impl_->route();

    httplib::Server& server = impl_->server;
    int port = 0;
    // Port 0 or below asks for any free port. A taken 8080 falls back to any free port with
    // anyPortIfTaken; without it `port` stays 0 and the start fails.
    if (options.port > 0 && server.bind_to_port(options.address, options.port)) port = options.port;
    else if (options.port <= 0 || options.anyPortIfTaken) port = server.bind_to_any_port(options.address);
    if (port <= 0) {
        error = "cannot listen on " + options.address + ":" + std::to_string(options.port);
        return false;
    }
    // Set before the thread exists, because handlers read it through baseUrl().
    impl_->port = port;
    // The thread refers to the server inside impl_, so impl_ must not be replaced until stop() has
    // joined it.
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only works once the accept loop runs.
    for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

void StartupServer::stop() {
    // Makes repeated calls, and a call before any start, do nothing.
    if (!impl_ || !impl_->thread.joinable()) return;
    // Raised first so that handlers waiting in delay() return and the join below is not held up.
    impl_->stopping = true;
    impl_->server.stop();
    impl_->thread.join();
}

bool StartupServer::isRunning() const {
    return impl_ && impl_->thread.joinable() && !impl_->stopping;
}

int StartupServer::port() const {
    return impl_->port;
}

std::string StartupServer::baseUrl() const {
    return impl_->baseUrl();
}

bool StartupServer::selectScenario(const std::string& name, std::string& error) {
    auto scenario = loadScenario(impl_->scenariosDir().string(), name, error);
    if (!scenario) return false;
    // Done before locking, as it may call log(), which takes the same mutex. A scenario that fails
    // to load leaves the current one in use.
    impl_->warnAboutMissingPictures(*scenario);
    std::lock_guard lock(impl_->mutex);
    impl_->scenario = std::move(*scenario);
    return true;
}

std::string StartupServer::scenarioName() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->scenario.name;
}

std::vector<ServedRequest> StartupServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, as handler threads may append while the caller reads.
    return impl_->requests;
}

// May be called before start(), which carries the logger over to the new Impl. An empty logger
// sends the lines to stderr.
void StartupServer::setLogger(Logger logger) {
    std::lock_guard lock(impl_->mutex);
    impl_->logger = std::move(logger);
}

}  // namespace desktop
