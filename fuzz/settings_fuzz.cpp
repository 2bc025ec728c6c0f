// The build settings file ships with the game but can be replaced with --settings FILE.
// A file that loads must hold what the loader promises; one that does not leaves the values alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/BuildSettings.h"
#include "engine/base/Log.h"

namespace {
// A scheme, then a host: the game appends its paths to these.
bool isHttpUrl(const std::string& text) {
    size_t hostAt = text.rfind("http://", 0) == 0 ? 7 : text.rfind("https://", 0) == 0 ? 8 : 0;
    return hostAt > 0 && text.size() > hostAt && text[hostAt] != '/';
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    BuildSettings* settings = BuildSettings::getInstance();
    std::string tokenBefore = settings->getSecurityToken();
    std::string error;
    if (settings->loadFromText(text, error)) {
        if (settings->getSecurityToken().size() != BuildSettings::kSecurityTokenLength) std::abort();
        for (const std::string* url : {&settings->getConfigServiceUrl(), &settings->getAnalyticsServiceUrl(),
                                       &settings->getReachabilityProbeUrl(), &settings->getWebSite(),
                                       &settings->getGooglePlayBaseUrl()}) {
            if (!isHttpUrl(*url)) std::abort();
        }
        // The token never reaches a log line.
        if (engine::logging::redact("token " + settings->getSecurityToken())
                .find(settings->getSecurityToken()) != std::string::npos)
            std::abort();
    } else {
        if (error.empty() || settings->getSecurityToken() != tokenBefore) std::abort();
    }
    // Each load registers its token; start every input from none.
    engine::logging::clearSecrets();
    return 0;
}
