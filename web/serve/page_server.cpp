// The web page's server; see page_server.h.
#include "web/serve/page_server.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <httplib.h>

namespace web {

namespace fs = std::filesystem;

namespace {

// Puts the built page and the start-up server behind one address: a GET for which pageFile finds a
// file is answered from disk, and other requests are forwarded. Each request first passes the
// pre-routing handler, which narrows the encodings it accepts, and then handle, which chooses
// between servePage and forward. start sets the options and the port before it makes the listening
// thread, because the request handlers read both. stop ends the listening and joins that thread.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // cannot loop for ever: "a" to "aa" in "aba" gives "aaba", then continues at index 2 and ends
    // with "aabaa".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

struct PageServer::Impl {
    PageServerOptions options;
    httplib::Server server;
    std::thread thread;
    int port = 0;

    std::string baseUrl() const { return "http://" + options.address + ":" + std::to_string(port); }

    // The page file a request names, or empty when it names none.
    fs::path pageFile(const std::string& requestPath) const {
        if (!isSafePath(requestPath)) return {};
        std::string relative = requestPath.substr(1);
        // "/" becomes "index.html" and "/games/" becomes "games/index.html". A folder named
        // without its last slash is not a regular file, so that request is forwarded.
        if (relative.empty() || relative.back() == '/') relative += "index.html";
        fs::path file = fs::path(options.siteRoot) / relative;
        std::error_code error;
        return fs::is_regular_file(file, error) ? file : fs::path();
    }

    void servePage(const httplib::Request& request, httplib::Response& response, const fs::path& file) {
        fs::path packed = file;
        packed += ".gz";
        std::error_code error;
        bool gzip = request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos &&
                    fs::is_regular_file(packed, error);
        // The type comes from the unpacked name: for "app.js.gz" the extension would be ".gz" and
        // the browser would not be told that it is a script.
        response.set_content(readFile(gzip ? packed : file), contentTypeOf(file.string()));
        if (gzip) response.set_header("Content-Encoding", "gzip");
        // The service worker decides what is kept; the browser's own cache would only keep old builds.
        response.set_header("Cache-Control", "no-cache");
    }

    void forward(const httplib::Request& request, httplib::Response& response) {
        httplib::Client client(options.serverUrl);
        client.set_read_timeout(60, 0);
        // The target still carries the query string, which the path lacks.
        std::string target = request.target.empty() ? request.path : request.target;
        httplib::Result reply = request.method == "POST"
                                    ? client.Post(target, request.body, request.get_header_value("Content-Type"))
                                    : client.Get(target);
        // Only a failed exchange becomes a 502; an error status from the start-up server, such as
        // 404, is passed on as it is.
        if (!reply) {
            response.status = 502;
            response.set_content("start-up server unreachable", "text/plain");
            return;
        }
        std::string body = reply->body;
        // Addresses of the start-up server inside the body are rewritten to this server's, so the
        // page's follow-up requests come back here and are forwarded too.
        replaceAll(body, options.serverUrl, baseUrl());
        response.status = reply->status;
        std::string type = reply->get_header_value("Content-Type");
        response.set_content(body, type.empty() ? "application/octet-stream" : type);
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        fs::path file = request.method == "GET" ? pageFile(request.path) : fs::path();
        if (!file.empty()) servePage(request, response, file);
        else forward(request, response);
    }
};

PageServer::PageServer() : impl_(std::make_unique<Impl>()) {}

PageServer::~PageServer() { stop(); }

bool PageServer::start(const PageServerOptions& options, std::string& error) {
    impl_->options = options;
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { impl_->handle(request, response); };
    // httplib compresses text with brotli at its slowest setting, a quarter second for the module's
    // loader alone; gzip, which every browser takes too, costs a few milliseconds. The request is
    // httplib's own (not const) object handed on as const.
    impl_->server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // "gzip, deflate, br" is cut down to "gzip", and "br" alone leaves no header at all.
        // servePage reads the same header later, so gzip has to be put back for the packed files
        // to be used.
        std::string accepted = request.get_header_value("Accept-Encoding");
        if (accepted.find("br") != std::string::npos) {
            auto& headers = const_cast<httplib::Request&>(request).headers;
            headers.erase("Accept-Encoding");
            if (accepted.find("gzip") != std::string::npos) headers.emplace("Accept-Encoding", "gzip");
        }
        // Unhandled lets the request go on to the Get and Post handlers below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    impl_->server.Get(".*", handler);
    impl_->server.Post(".*", handler);
    int port = options.port;
    // A port that is taken falls back to 0 and so to any free one; a negative port skips both
    // binds and ends in the error below.
    if (port > 0 && !impl_->server.bind_to_port(options.address, port)) port = 0;
    if (port == 0) port = impl_->server.bind_to_any_port(options.address);
    if (port <= 0) {
        error = "cannot listen on " + options.address;
        return false;
    }
    // Set before the thread starts, since forward builds baseUrl from it while serving.
    impl_->port = port;
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    return true;
}

void PageServer::stop() {
    // Nothing to join when start never succeeded or stop has already run, so the destructor can
    // call this after an explicit stop. The join must come before Impl is destroyed, because
    // destroying a joinable std::thread ends the program.
    if (!impl_->thread.joinable()) return;
    impl_->server.stop();
    impl_->thread.join();
}

std::string PageServer::baseUrl() const { return impl_->baseUrl(); }

std::string PageServer::contentTypeOf(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"}, {".json", "application/json"}, {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"}, {".png", "image/png"}, {".jpg", "image/jpeg"}, {".mp3", "audio/mpeg"},
        {".wav", "audio/wav"}, {".ttf", "font/ttf"}, {".xml", "text/xml"},
    };
    // Only the last extension counts, with its dot and in exact case: "a.min.js" gives ".js".
    std::string extension = fs::path(path).extension().string();
    for (const auto& [suffix, type] : kTypes) {
        if (extension == suffix) return type;
    }
    return "application/octet-stream";
}

bool PageServer::isSafePath(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    // Whole path parts are compared, so "/a..b" passes while "/a/../b" is refused.
    for (const auto& part : fs::path(path)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace web
