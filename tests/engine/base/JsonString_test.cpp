/*
 * Checks the exact bytes of the JSON string writer, the UTF-8 validity test, and the same escaping
 * as it shows in a Value's description.
 */
#include "engine/base/JsonString.h"

#include <gtest/gtest.h>

#include "engine/base/Value.h"

namespace {

// The buffer starts with "<", so every case also proves that the writer appends to the text
// already there instead of replacing it.
std::string quoted(const std::string& text, bool ensureAscii) {
    std::string out = "<";
    engine::appendJsonString(text, ensureAscii, &out);
    return out;
}

TEST(JsonString, EscapesAsJsonWritesAString) {
    const struct {
        // A std::string, not a char pointer, so that the row with a zero byte inside keeps all
        // four of its bytes.
        std::string text;
        bool ensureAscii;
        const char* written;
    } cases[] = {
        {"", false, "<\"\""},
        {"q\" b\\ /", false, "<\"q\\\" b\\\\ /\""},
        {"\b\f\n\r\t", true, "<\"\\b\\f\\n\\r\\t\""},
        {std::string("a\0\x01\x1F", 4), false, "<\"a\\u0000\\u0001\\u001F\""},
        {"caf\xC3\xA9 \xF0\x9F\x82\xA1", false, "<\"caf\xC3\xA9 \xF0\x9F\x82\xA1\""},
        {"caf\xC3\xA9 \xF0\x9F\x82\xA1", true, "<\"caf\\u00E9 \\uD83C\\uDCA1\""},
        // Not UTF-8: the bytes pass as they are, the escapes around them still apply.
        {"\xFF\n\xC3", true, "<\"\xFF\\n\xC3\""},
    };
    for (const auto& c : cases) EXPECT_EQ(quoted(c.text, c.ensureAscii), c.written) << c.text;
}

TEST(JsonString, Utf8Checks) {
    EXPECT_TRUE(engine::isValidUtf8("caf\xC3\xA9 \xF0\x9F\x82\xA1"));
    // In turn: a lead byte with nothing after it, an overlong "/", a surrogate half (U+D800), a
    // code point above U+10FFFF, and a byte UTF-8 never uses.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_FALSE(engine::isValidUtf8(bad)) << bad;
}

TEST(JsonString, ValueDescriptionEscapesControlCharacters) {
    engine::Value tree(engine::ValueMap{{"tab\there", engine::Value(std::string("a\x07", 2))}});
    EXPECT_EQ(tree.getDescription(), "{\"tab\\there\": \"a\\u0007\"}");
}

}  // namespace
