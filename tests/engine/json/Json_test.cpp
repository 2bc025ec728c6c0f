/*
 * Checks how JSON text and Value trees map onto each other, through json::parse, json::write and
 * the conversions to and from Jansson. The parse tests feed literal text and compare trees, while
 * the write tests compare exact strings, so spacing, escapes and number formats are part of what
 * is checked. The last two tests tie the routes together: written text is parsed again, and the
 * text dumped through Jansson must parse to the same tree as the direct writer's.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/json/JanssonValue.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace json = engine::json;

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse the caller still compares whatever out holds.
Value parsed(const std::string& text) {
    Value out;
    std::string error;
    EXPECT_TRUE(json::parse(text, out, &error)) << text << ": " << error;
    return out;
}

// nested(3) gives "[[[]]]", so depth is the number of arrays open at the same time.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The escaped pair d83c dca1 joins into the single code point U+1F0A1, four bytes in UTF-8. The
// string with a zero byte needs its explicit length of 3, or it would end after the "a".
TEST(JsonParse, MapsEveryJsonKindToItsValue) {
    const struct {
        const char* text;
        Value expected;
    } cases[] = {
        {"null", Value()},
        {"true", Value(true)},
        {"false", Value(false)},
        {"-17", Value(-17)},
        {"2147483647", Value(2147483647)},
        {"2147483648", Value(2147483648.0)},  // past int: kept as a double
        {"-9007199254740992", Value(-9007199254740992.0)},
        {"2.5", Value(2.5)},
        {"1e3", Value(1000.0)},
        {"\"caf\\u00e9 \\ud83c\\udca1\"", Value("caf\xC3\xA9 \xF0\x9F\x82\xA1")},
        {"\"a\\u0000b\"", Value(std::string("a\0b", 3))},
        {" [1, \"x\", [], {}] ",
         Value(ValueVector{Value(1), Value("x"), Value(ValueVector{}), Value(ValueMap{})})},
        {"{\"calling_method_name\":\"assignrFromNative\",\"calling_method_params\":{\"Rewards\":500}}",
         Value(ValueMap{{"calling_method_name", Value("assignrFromNative")},
                        {"calling_method_params", Value(ValueMap{{"Rewards", Value(500)}})}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsed(c.text), c.expected);
    }
}

TEST(JsonParse, BadTextFailsWithAMessageAndLeavesNull) {
    const std::string cases[] = {
        "",
        "{",
        "[1,]",
        "{\"a\":}",
        "{\"a\" 1}",
        "nul",
        "1 2",
        "[1] trailing",
        "\"\xFF\xFE\"",  // not UTF-8
        "\"\\ud83c\"",   // lone surrogate
        "{'a': 1}",
        nested(100000),  // far deeper than any parser should recurse
        nested(json::kMaxDepth + 1),
    };
    for (const std::string& text : cases) {
        // Only the first 40 characters are traced, since the deepest case is 200000 brackets long.
        SCOPED_TRACE(text.substr(0, 40));
        // The stale content makes the isNull check below mean something: a failed parse has to
        // clear the old value.
        Value out(ValueMap{{"stale", Value(1)}});
        std::string error;
        EXPECT_FALSE(json::parse(text, out, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.isNull());
        EXPECT_FALSE(json::parse(text, out));  // no error text wanted
    }
    Value out;
    std::string error;
    EXPECT_FALSE(json::parse("{\n  \"a\": tru\n}", out, &error));
    // rfind with position 0 matches only at the start, so the message must begin with the line of
    // the bad word, here the second.
    EXPECT_EQ(error.rfind("line 2,", 0), 0u) << error;
    // The depth limit is inclusive: kMaxDepth levels parse, one more is refused in the table
    // above.
    EXPECT_TRUE(json::parse(nested(json::kMaxDepth), out, &error)) << error;
}

// A value that cannot be written takes its key with it, and an array closes up: null, 1, NaN
// becomes [1]. A float is written with the digits of a float, so 0.99f gives 0.99 and not its
// widened value 0.9900000095.
TEST(JsonWrite, WritesCompactJsonAndLeavesOutWhatItCannotHold) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* label;
        Value value;
        const char* expected;
    } cases[] = {
        {"message",
         Value(ValueMap{{"calling_method_name", Value("doTransaction")},
                        {"calling_method_params", Value(ValueMap{{"chips_to_credit", Value(25000)},
                                                                 {"dollars_spent", Value(0.99f)},
                                                                 {"prod_Id", Value("coins_1")}})}}),
         "{\"calling_method_name\":\"doTransaction\",\"calling_method_params\":{\"chips_to_credit\":25000,"
         "\"dollars_spent\":0.99,\"prod_Id\":\"coins_1\"}}"},
        {"reals stay reals", Value(ValueVector{Value(2.0), Value(1e20), Value(-0.5f), Value(0.1)}),
         "[2.0,1e+20,-0.5,0.1]"},
        {"null and non-finite left out",
         Value(ValueMap{
             {"a", Value()}, {"b", Value(nan)}, {"c", Value(ValueVector{Value(), Value(1), Value(nan)})}}),
         "{\"c\":[1]}"},
        {"text that is not UTF-8 left out",
         Value(ValueMap{{"bad", Value("\xC3")}, {"\xFF", Value(1)}, {"ok", Value("fine")}}),
         "{\"ok\":\"fine\"}"},
        {"escapes", Value("q\" b\\ \n\t\x01 /"), "\"q\\\" b\\\\ \\n\\t\\u0001 /\""},
        {"non-ASCII escaped", Value("caf\xC3\xA9 \xF0\x9F\x82\xA1"), "\"caf\\u00E9 \\uD83C\\uDCA1\""},
        {"bools and ints", Value(ValueVector{Value(true), Value(false), Value(-2147483647 - 1)}),
         "[true,false,-2147483648]"},
        {"empty containers", Value(ValueMap{{"l", Value(ValueVector{})}, {"m", Value(ValueMap{})}}),
         "{\"l\":[],\"m\":{}}"},
        {"top-level null", Value(), ""},
        {"top-level infinity", Value(std::numeric_limits<double>::infinity()), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(json::write(c.value), c.expected);
    }
    EXPECT_EQ(json::write(Value("caf\xC3\xA9"), false), "\"caf\xC3\xA9\"");
}

// The tree holds no null, since writing would drop it. 5e-324 is the smallest positive double, so
// a loss of precision there would show.
TEST(JsonWrite, WrittenTextReadsBackAsTheSameTree) {
    Value tree(ValueMap{
        {"friends", Value(ValueVector{Value(ValueMap{{"id", Value("1002")}, {"name", Value("J\xC3\xB6rg")}}),
                                      Value(ValueMap{{"id", Value("1003")}, {"name", Value("\"Q\"")}})})},
        {"bonus_coins", Value(-3)},
        {"ratio", Value(1.0 / 3.0)},
        {"tiny", Value(5e-324)},
        {"flag", Value(true)}});
    EXPECT_EQ(parsed(json::write(tree)), tree);
    EXPECT_EQ(parsed(json::write(tree, false)), tree);
}

// Sorted keys make the text comparable, and JSON_ENCODE_ANY admits a root that is not a container.
// The caller owns the text from json_dumps and has to free it.
std::string dumpJansson(const Value& value) {
    json::JanssonPtr root = json::toJansson(value);
    if (!root) return "<none>";
    char* text = json_dumps(root.get(), JSON_COMPACT | JSON_ENSURE_ASCII | JSON_SORT_KEYS | JSON_ENCODE_ANY);
    std::string out = text ? text : "<dump failed>";
    std::free(text);
    return out;
}

TEST(JanssonValue, ConvertsWithTheSameMapping) {
    const Value tree(ValueMap{{"a", Value()},
                              {"b", Value(ValueVector{Value(1), Value(), Value(0.99f), Value("\xC3\xA9")})},
                              {"c", Value(ValueMap{{"d", Value(false)}})},
                              {"e", Value("\xFF")}});
    EXPECT_EQ(dumpJansson(tree), "{\"b\":[1,0.98999999999999999,\"\\u00E9\"],\"c\":{\"d\":false}}");
    // Jansson prints 0.99 with 17 digits, so the two texts differ and only the parsed trees can be
    // compared.
    EXPECT_EQ(parsed(dumpJansson(tree)), parsed(json::write(tree)));
    EXPECT_EQ(dumpJansson(Value()), "<none>");

    json_error_t error;
    json::JanssonPtr root(json_loads("{\"x\":[1,2.5,null,\"t\",true],\"big\":4294967296}", 0, &error));
    ASSERT_TRUE(root);
    // Reading keeps the null inside the array, unlike writing, and 4294967296 is past int, so it
    // arrives as a double.
    EXPECT_EQ(
        json::fromJansson(root.get()),
        Value(ValueMap{{"x", Value(ValueVector{Value(1), Value(2.5), Value(), Value("t"), Value(true)})},
                       {"big", Value(4294967296.0)}}));
    EXPECT_TRUE(json::fromJansson(nullptr).isNull());
}

}  // namespace
