#pragma once
#include "engine/network/HttpTransport.h"

namespace engine {
namespace network {

// HTTP and HTTPS through libcurl: certificate and host name checked, only http and https (also on
// redirects, at most 5 of them), connect and total time-outs, and the body cut off (a failure) as
// soon as it passes the size limit.
class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    TransportResult perform(const TransportRequest& request, const std::atomic<bool>& abort) override;
};

}  // namespace network
}  // namespace engine
