// cardoria: the desktop game. See --help.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/GameEntry.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/Options.h"

// Options are settled before any game object exists. Help is tested before version, so giving both
// prints only the usage text. Unusable options end with status 1; otherwise the status is whatever
// the game's run returns.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(args, options, error)) {
        std::fprintf(stderr, "cardoria: %s (see cardoria --help)\n", error.c_str());
        return 1;
    }
    if (options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", desktop::versionText().c_str());
        return 0;
    }
    desktop::DesktopGame game(options);
    return game.run(desktop::cardoriaGameParts());
}
