#include "platform/desktop/DesktopNativePeer.h"

#include "engine/base/Log.h"

namespace desktop {

DesktopNativePeer::DesktopNativePeer(std::string bridgeClass, std::string receiveMethod,
                                     std::string mainActivityClass)
    : bridgeClass_(std::move(bridgeClass)),
      receiveMethod_(std::move(receiveMethod)),
      mainActivityClass_(std::move(mainActivityClass)) {}

bool DesktopNativePeer::callStaticStringMethod(const std::string& classPath, const std::string& method,
                                               const std::string& text) {
    if (classPath == bridgeClass_ && method == receiveMethod_) {
        engine::log("bridge> %s", text.c_str());
        return true;
    }
    if (!mainActivityClass_.empty() && classPath == mainActivityClass_ && method == "postAnalyticsData") {
        engine::log("call> %s %s", method.c_str(), text.c_str());
        return true;
    }
    return false;
}

}  // namespace desktop
