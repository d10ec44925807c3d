// The convenience senders shared by every HttpClient backend.
#include "engine/net/http_client.h"

#include <utility>

namespace stage {

// Builds an HttpRequest from a few arguments and hands it to the backend's send(), leaving unnamed
// fields, such as time-outs and the size limit, at their defaults.
HttpRequestId HttpClient::get(const std::string& url, HttpHandler handler, const std::string& tag) {
    HttpRequest request;
    request.url = url;
    request.tag = tag;
    return send(std::move(request), std::move(handler));
}

HttpRequestId HttpClient::post(const std::string& url, const std::string& body, HttpHandler handler,
                               const std::string& tag) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = url;
    // The content type stays form-encoded; a body of another kind needs a request of its own
    // passed to send().
    request.body = body;
    request.tag = tag;
    return send(std::move(request), std::move(handler));
}

HttpRequestId HttpClient::download(const std::string& url, const std::string& path, HttpHandler handler,
                                   const std::string& tag) {
    HttpRequest request;
    request.url = url;
    request.downloadPath = path;
    request.tag = tag;
    return send(std::move(request), std::move(handler));
}

}  // namespace stage
