// Serves a built web page and, at the same address, the start-up server: a path that names a file of
// the page is that file (gzip-compressed when the page build made a .gz beside it and the browser
// takes it), any other path goes to the start-up server, whose replies name the page's own address
// instead of its own. So the page's fetches stay on one origin, as they would on a real host.
#pragma once

#include <memory>
#include <string>

namespace web {

struct PageServerOptions {
    std::string siteRoot;       // the built page (build/web)
    std::string serverUrl;      // the start-up server it forwards to ("http://127.0.0.1:PORT")
    std::string address = "127.0.0.1";
    int port = 8080;            // 0: any free port; a taken port takes any free one
};

class PageServer {
public:
    PageServer();
    ~PageServer();
    // Starts listening on a thread of its own; false with a one-line `error`.
    bool start(const PageServerOptions& options, std::string& error);
    void stop();
    std::string baseUrl() const;

    // The content type of a page file by its name.
    static std::string contentTypeOf(const std::string& path);
    // True when `path` (a request's path) stays inside the site: no "..", no backslash, no NUL.
    static bool isSafePath(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace web
