/*
 * Sends lines that contain registered secrets through redact and through the whole log path, and
 * expects the same text from both.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::logging::setSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go first: a later log call would push into
        // a destroyed vector.
        engine::logging::setSink(nullptr);
        engine::logging::clearSecrets();
    }
    std::vector<std::string> lines_;
};

TEST_F(LogTest, SecretNeverSurvivesInALineEvenWhenErasingRebuildsIt) {
    engine::logging::addSecret("OFFLINE-TOKEN1");
    // Erasing the token from "aOFFLINE-TOKEN1b!" leaves "ab!", which now holds this secret and
    // must shrink to "!".
    engine::logging::addSecret("ab");
    struct Case {
        const char* line;
        const char* written;
    };
    const Case cases[] = {
        {"token=OFFLINE-TOKEN1&x=1", "token=&x=1"},
        {"OFFLINE-TOKEN1OFFLINE-TOKEN1", ""},
        // Taking out the inner token joins the outer halves into the token again.
        {"OFFLINE-OFFLINE-TOKEN1TOKEN1", ""},
        {"<OFFLINE-OFFLINE-OFFLINE-TOKEN1TOKEN1TOKEN1>", "<>"},
        // One secret erased completes another.
        {"aOFFLINE-TOKEN1b!", "!"},
        {"OFFLINE-TOKEN", "OFFLINE-TOKEN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::logging::redact(c.line), c.written) << c.line;
        // Emptied for each case, so the size check shows that one call gives one line, even when
        // redaction leaves that line empty.
        lines_.clear();
        engine::log("%s", c.line);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0], c.written) << c.line;
    }
}

}  // namespace
