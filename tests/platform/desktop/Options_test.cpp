/*
 * Checks how the desktop program reads its command line and where it keeps its data by default.
 * The parser fills an Options and returns true, or returns false with a message that names the
 * offending argument. The folder test changes the process environment, so it saves the variables
 * first and puts them back at the end.
 */
#include "platform/desktop/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>

using desktop::Options;

namespace {
bool parse(std::vector<std::string> args, Options& options, std::string& error) {
    return desktop::parseOptions(args, options, error);
}
}  // namespace

// The seed is the largest unsigned 64-bit value, so a detour through a signed or floating type
// would show.
TEST(Options, ReadsEveryOptionInBothForms) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--data-dir", "/tmp/d", "--settings=/etc/c.settings", "--seed",
                       "18446744073709551615", "--time=1700000000.5", "--script", "s.txt"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.settingsFile, "/etc/c.settings");
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_TRUE(options.hasTime);
    EXPECT_DOUBLE_EQ(options.time, 1700000000.5);
    EXPECT_EQ(options.scriptFile, "s.txt");

    // The same options object is parsed into again: flags and values from the earlier call must be
    // gone, not merged with the new ones.
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.hasSeed);
    EXPECT_FALSE(options.hasTime);
    ASSERT_TRUE(parse({"-h"}, options, error));
    EXPECT_TRUE(options.help);
    ASSERT_TRUE(parse({"--version"}, options, error));
    EXPECT_TRUE(options.version);
}

TEST(Options, RejectsBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* messagePart;
    };
    // Only a part of each message is compared. The seed 18446744073709551616 is one more than 64
    // bits can hold and must be refused, not wrapped to 0. Likewise 253402300800 is one second
    // past the largest time allowed.
    const Case cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"game.txt"}, "unexpected argument game.txt"},
        {{"--script"}, "--script needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--time", "soon"}, "--time needs UNIX seconds"},
        {{"--time", "-5"}, "--time needs UNIX seconds"},
        {{"--time", "inf"}, "--time needs UNIX seconds"},
        // Past the end of year 9999 a stored time in whole seconds would wrap.
        {{"--time", "1e20"}, "--time needs UNIX seconds from 0 to 253402300799"},
        {{"--time", "253402300800"}, "--time needs UNIX seconds"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.args[0] << " -> " << error;
    }
}

TEST(Options, DefaultDataFolderFollowsXdg) {
    // Copied into strings, because setenv may invalidate the pointer getenv returned. hadXdg keeps
    // apart a variable that was unset and one that was set but empty.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(desktop::defaultDataDir(), "/srv/data/cardoria");
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored, as XDG says
    EXPECT_EQ(desktop::defaultDataDir(), "/home/player/.local/share/cardoria");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(desktop::defaultDataDir(), "/home/player/.local/share/cardoria");

    setenv("HOME", savedHome.c_str(), 1);
    // If the variable was not set at the start, nothing is left to do, since it was unset above.
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}
