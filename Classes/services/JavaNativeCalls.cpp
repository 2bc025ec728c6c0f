/*
 * Passes the text to a static Java method through the installed peer, and does nothing when there
 * is no peer or the class path is empty.
 */
#include "services/JavaNativeCalls.h"

#include "common/BuildSettings.h"
#include "engine/base/Log.h"
#include "services/NativePeer.h"

void JavaNativeCalls::postAnalyticsData(const std::string& text) {
    engine::log("JavaNativeCalls::postAnalyticsData");
    NativePeer* peer = NativePeer::get();
    const std::string& activity = BuildSettings::getInstance()->getMainActivityClass();
    if (peer == nullptr || activity.empty()) return;
    peer->callStaticStringMethod(activity, "postAnalyticsData", text);
}
