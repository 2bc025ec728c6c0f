#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

namespace engine {
namespace network {

// The answer to one request, handed to its callback. A response is a success only when the server
// answered with a 2xx status within the limits; anything else (no connection, time-out, status 400
// or more, a body over the size limit, a refused address) is a failure with an error text.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {
        if (request_) request_->retain();
    }
    ~HttpResponse() override {
        if (request_) request_->release();
    }

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeed_; }
    // The HTTP status, 0 when no answer came.
    long getResponseCode() const { return responseCode_; }
    // The body as received (for a failed status too, when the server sent one).
    std::vector<char>* getResponseData() { return &data_; }
    // The raw header lines of the answer.
    std::vector<char>* getResponseHeader() { return &header_; }
    // Why it failed; empty on success.
    const char* getErrorBuffer() const { return error_.c_str(); }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setResponseHeader(std::vector<char> header) { header_ = std::move(header); }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    HttpRequest* request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::vector<char> header_;
    std::string error_;
};

}  // namespace network
}  // namespace engine
