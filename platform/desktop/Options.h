#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// What the cardoria command line asks for.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;       // empty: the default data folder
    std::string settingsFile;  // empty: the settings file shipped with the game
    std::string scriptFile;    // empty: no script
    bool hasSeed = false;
    uint64_t seed = 0;
    bool hasTime = false;
    double time = 0;  // UNIX seconds
};

// Parses the arguments after the program name. Options take their value as the next argument or
// after '=' (--seed=7). Returns false with a one-line reason for an unknown option, a missing or
// malformed value, or a stray argument.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// The --help text.
std::string usageText();
// The --version line.
std::string versionText();

// $XDG_DATA_HOME/cardoria, else $HOME/.local/share/cardoria; empty when neither variable is set.
std::string defaultDataDir();

}  // namespace desktop
