/*
 * Turns the command line into an Options value and supplies the usage text, the version text and
 * the default data folder. parseOptions walks the arguments once, splits off or fetches each
 * value, and hands numbers to parseSeed or parseTime, which reject anything not fully numeric. It
 * stops at the first mistake with a message in error. Nothing here prints, exits or touches the
 * file system; that is left to the caller.
 */
#include "platform/desktop/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#ifndef CARDORIA_VERSION
// Used when the build does not define the version itself.
#define CARDORIA_VERSION "0.0.0"
#endif

namespace desktop {
namespace {

// 9999-12-31 23:59:59 UTC.
constexpr double kLatestTime = 253402300799.0;

// The first character must be a digit because strtoull would also accept spaces and a sign, and
// would turn "-1" into 18446744073709551615. Trailing text as in "12abc" fails the end test, and
// 18446744073709551616 fails through errno. seed is written on success alone.
bool parseSeed(const std::string& text, uint64_t& seed) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    seed = value;
    return true;
}

// The digit test keeps out "-5", "nan" and "inf", which strtod would read. Fractions and exponents
// pass, so "1e3" is 1000.
bool parseTime(const std::string& text, double& time) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The game stores its clock times as whole seconds: a time past year 9999 would wrap there.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value > kLatestTime) return false;
    time = value;
    return true;
}

}  // namespace

// args must not include the program name, which would be refused as an unexpected argument.
// options is reset first, and after a failure it may hold the options read before the mistake.
// When a value option is repeated, the last one wins.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    options = Options();
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasInlineValue = false;
        if (name.compare(0, 2, "--") == 0) {
            // Splits at the first equals sign, so "--data-dir=/a=b" gives the value "/a=b".
            size_t equals = name.find('=');
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                name = name.substr(0, equals);
                hasInlineValue = true;
            }
        }

        if (name == "--help" || name == "-h" || name == "--version" || name == "--headless") {
            if (hasInlineValue) {
                error = name + " takes no value";
                return false;
            }
            if (name == "--headless") {
                options.headless = true;
            } else if (name == "--version") {
                options.version = true;
            } else {
                options.help = true;
            }
            // Parsing goes on after --help and --version, so a mistake later in the line is still
            // reported.
            continue;
        }

        // A new option that takes a value has to be added to this test as well as to the chain
        // below, whose last branch takes whatever is left to be --time.
        if (name != "--data-dir" && name != "--settings" && name != "--seed" && name != "--time" &&
            name != "--script") {
            error = name.compare(0, 1, "-") == 0 ? "unknown option " + name : "unexpected argument " + name;
            return false;
        }
        if (!hasInlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Moves i past the value so that the loop does not read it as an option; "--seed 7"
            // and "--seed=7" come out the same.
            value = args[++i];
        }
        // Catches both "--seed=" and an empty argument after the name.
        if (value.empty()) {
            error = name + " needs a value";
            return false;
        }

        if (name == "--data-dir") {
            options.dataDir = value;
        } else if (name == "--settings") {
            options.settingsFile = value;
        } else if (name == "--script") {
            options.scriptFile = value;
        } else if (name == "--seed") {
            if (!parseSeed(value, options.seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not " + value;
                return false;
            }
            // Zero is a valid seed and a valid time, so a separate flag records that one was
            // given.
            options.hasSeed = true;
        } else {
            if (!parseTime(value, options.time)) {
                error =
                    "--time needs UNIX seconds from 0 to 253402300799 (the end of year 9999), not " + value;
                return false;
            }
            options.hasTime = true;
        }
    }
    return true;
}

// Repeats by hand the names and defaults that the code uses, such as the folders of
// defaultDataDir, so a change there needs one here.
std::string usageText() {
    return "Usage: cardoria [OPTION]...\n"
           "Cardoria, casino blackjack.\n"
           "\n"
           "  --help             show this text and exit\n"
           "  --version          show the version and exit\n"
           "  --headless         no window and no sound device; the clock is virtual and\n"
           "                     screenshots come from an offscreen renderer. Without --script a\n"
           "                     headless run starts the game, lets one second pass (the splash\n"
           "                     hands over to the lobby) and exits.\n"
           "  --data-dir DIR     the player's data folder (default $XDG_DATA_HOME/cardoria,\n"
           "                     else ~/.local/share/cardoria)\n"
           "  --settings FILE    the build settings file (default: cardoria.settings next to the\n"
           "                     program, else ../share/cardoria/cardoria.settings); the game does\n"
           "                     not start when it is missing or malformed\n"
           "  --seed N           seed every random choice, so a run is repeatable\n"
           "  --time T           set the wall clock the game reads (UNIX seconds); headless runs\n"
           "                     use the UTC time zone\n"
           "  --script FILE      drive the game with an automation script; the game exits when the\n"
           "                     script ends\n"
           "\n"
           "Content is read from the folder named by $CARDORIA_ASSETS, else assets/ next to the\n"
           "program, else ../share/cardoria/assets.\n"
           "In the window: the mouse is the finger, Escape or Backspace is the back key, F11\n"
           "switches full screen.\n"
           "\n"
           "Exit status: 0 when the game ends or the script is done, 1 when the game cannot start\n"
           "(bad option, no display, unreadable settings or script), 2 when a script command\n"
           "cannot be carried out.\n";
}

std::string versionText() {
    return std::string("cardoria ") + CARDORIA_VERSION;
}

// XDG_DATA_HOME counts only as an absolute path: unset, empty or relative, as in "data", it gives
// way to HOME. With HOME=/home/player the result is /home/player/.local/share/cardoria. When HOME
// is unset or empty as well the result is "", which the caller must handle as having no folder.
std::string defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/cardoria";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/cardoria";
    return "";
}

}  // namespace desktop
