#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace network {

class HttpClient;
class HttpResponse;

using HttpResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One HTTP request of the game. Made with new (one reference, which the maker releases after
// send()); the client keeps its own reference until the response has been delivered.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    HttpRequest() = default;

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    // The body of a POST, bytes as given (text or binary).
    void setRequestData(const char* data, size_t size) {
        data_.assign(data, data && size ? data + size : data);
    }
    const std::vector<char>& getRequestData() const { return data_; }
    size_t getRequestDataSize() const { return data_.size(); }
    // Whole header lines, e.g. "Content-Type: application/json".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // Called on the main thread with the response, success or not.
    void setResponseCallback(HttpResponseCallback callback) { callback_ = std::move(callback); }
    const HttpResponseCallback& getResponseCallback() const { return callback_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Whether a redirect is followed (default yes). A request that must reach exactly the address it
    // names (a purchase verification) turns it off: a redirect then answers as a failure.
    void setFollowRedirects(bool follow) { followRedirects_ = follow; }
    bool getFollowRedirects() const { return followRedirects_; }

private:
    std::string url_;
    Type type_ = Type::GET;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    HttpResponseCallback callback_;
    std::string tag_;
    bool followRedirects_ = true;
};

}  // namespace network
}  // namespace engine
