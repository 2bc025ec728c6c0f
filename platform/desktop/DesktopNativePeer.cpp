#include "platform/desktop/DesktopNativePeer.h"

#include "engine/base/Log.h"
#include "services/NDKHelper.h"

namespace desktop {

DesktopNativePeer::DesktopNativePeer(std::string mainActivityClass)
    : mainActivityClass_(std::move(mainActivityClass)) {}

bool DesktopNativePeer::callStaticStringMethod(const std::string& classPath, const std::string& method,
                                               const std::string& text) {
    if (classPath == NDKHelper::kBridgeClass && method == NDKHelper::kReceiveMethod) {
        engine::log("bridge> %s", text.c_str());
        return true;
    }
    if (!mainActivityClass_.empty() && classPath == mainActivityClass_ && method == "postAnalyticsData") {
        engine::log("call> %s %s", method.c_str(), text.c_str());
        return true;
    }
    return false;
}

void DesktopNativePeer::deliver(const std::string& message) {
    NDKHelper::receiveMessage(message);
}

}  // namespace desktop
