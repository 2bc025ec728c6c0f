#pragma once
#include <string>

#include "services/NativePeer.h"

namespace desktop {

// The Java side of the desktop game, in-process, behind the bridge interface the game owns. Every
// message the game sends prints a "bridge> TEXT" line and every direct call a "call> NAME TEXT"
// line through the game's log (so the shared token never shows); it answers nothing by itself,
// scripts deliver the answers with `bridge` (through the application's script hooks). Only the
// bridge class's receive method and the main activity's postAnalyticsData exist; any other class or
// method is missing, as it would be on a device.
class DesktopNativePeer : public NativePeer {
public:
    // bridgeClass / receiveMethod: where the game sends its bridge messages; mainActivityClass: the
    // class path of the build settings.
    DesktopNativePeer(std::string bridgeClass, std::string receiveMethod, std::string mainActivityClass);

    bool callStaticStringMethod(const std::string& classPath, const std::string& method,
                                const std::string& text) override;

private:
    std::string bridgeClass_;
    std::string receiveMethod_;
    std::string mainActivityClass_;
};

}  // namespace desktop
