#pragma once
#include <string>
#include <vector>

#include "services/NativePeer.h"

namespace desktop {

// The Java side of the desktop game, in-process. Every message the game sends prints a
// "bridge> TEXT" line and every direct call a "call> NAME TEXT" line through the game's log (so
// the shared token never shows); it answers nothing by itself, scripts deliver the answers with
// `bridge`. Only the bridge class's ReceiveCppMessage and the main activity's postAnalyticsData
// exist; any other class or method is missing, as it would be on a device.
class DesktopNativePeer : public NativePeer {
public:
    // mainActivityClass: the class path of the build settings.
    explicit DesktopNativePeer(std::string mainActivityClass);

    bool callStaticStringMethod(const std::string& classPath, const std::string& method,
                                const std::string& text) override;

    // Delivers a message from this side, as the Java side calls the native entry point; on the
    // main thread it is parsed and dispatched at once (handlers run in the next update).
    static void deliver(const std::string& message);

private:
    std::string mainActivityClass_;
};

}  // namespace desktop
