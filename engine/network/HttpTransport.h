#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/network/HttpRequest.h"

namespace engine {
namespace network {

// A request as the transport sees it: plain data copied on the main thread at send time.
struct TransportRequest {
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string tag;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxResponseSize = 4 * 1024 * 1024;
    bool followRedirects = true;
    // Certificate authorities trusted for https (a PEM file); empty: the system's store.
    std::string caFile;
};

struct TransportResult {
    bool succeeded = false;
    long responseCode = 0;
    std::vector<char> body;
    std::vector<char> header;
    std::string error;
};

// What carries the requests: libcurl by default, a fake in game tests.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Carries out one request and reports how it went; must not throw. `abort` turns true when the
    // client shuts down: a long transfer should then stop soon.
    virtual TransportResult perform(const TransportRequest& request, const std::atomic<bool>& abort) = 0;
    // True when perform() may block (it then runs on the client's worker thread); false for a
    // transport that answers at once, which then runs in send() on the main thread.
    virtual bool blocks() const { return true; }
};

}  // namespace network
}  // namespace engine
