#pragma once
#include "engine/network/HttpTransport.h"

namespace engine {
namespace network {

// HTTP and HTTPS through libcurl: certificate and host name checked (against the request's CA file
// when it names one), only http and https (also on redirects, at most 5 of them, or none for a
// request that follows none: its redirect is a failure), connect and total time-outs, and the body
// cut off (a failure) as soon as it passes the size limit.
class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    TransportResult perform(const TransportRequest& request, const std::atomic<bool>& abort) override;
};

}  // namespace network
}  // namespace engine
