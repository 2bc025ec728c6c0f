/*
 * Pins down how the variant type converts, copies, compares and prints itself. Scalar conversions
 * run from one table, a row for each input with the expected result of every getter. The other
 * tests build small trees of lists and maps and check that copies share nothing, that reading a
 * container from the wrong kind is harmless, and that equality and the description reach down to
 * the leaves.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

struct ScalarCase {
    const char* label;
    Value value;
    Value::Type type;
    bool asBool;
    int asInt;
    // A float is compared by its widened value, static_cast<double>(0.2f), which is not 0.2, while
    // its text is still "0.2".
    double asDouble;
    const char* asString;
};

TEST(Value, ScalarsConvertBetweenKinds) {
    const int kMax = std::numeric_limits<int>::max();
    const int kMin = std::numeric_limits<int>::min();
    // The rules behind the rows: a number is true unless it is zero, so NaN is true. Conversion to
    // int cuts toward zero, -2.75 giving -2, clamps at the int limits and turns NaN into 0. Text
    // is read as a number from its leading part, so "12abc" gives 12 and "abc" gives 0, yet "abc"
    // is true, while empty text, "0" and "FALSE" are false. Containers give false, 0 and empty
    // text.
    const std::vector<ScalarCase> cases = {
        {"null", Value(), Value::Type::NONE, false, 0, 0.0, ""},
        {"true", Value(true), Value::Type::BOOLEAN, true, 1, 1.0, "true"},
        {"false", Value(false), Value::Type::BOOLEAN, false, 0, 0.0, "false"},
        {"int", Value(-42), Value::Type::INTEGER, true, -42, -42.0, "-42"},
        {"int zero", Value(0), Value::Type::INTEGER, false, 0, 0.0, "0"},
        {"float", Value(0.2f), Value::Type::FLOAT, true, 0, static_cast<double>(0.2f), "0.2"},
        {"double", Value(-2.75), Value::Type::DOUBLE, true, -2, -2.75, "-2.75"},
        {"whole double", Value(3.0), Value::Type::DOUBLE, true, 3, 3.0, "3"},
        {"huge double clamps", Value(1e20), Value::Type::DOUBLE, true, kMax, 1e20, "1e+20"},
        {"huge negative clamps", Value(-1e20), Value::Type::DOUBLE, true, kMin, -1e20, "-1e+20"},
        {"nan", Value(std::numeric_limits<double>::quiet_NaN()), Value::Type::DOUBLE, true, 0,
         std::numeric_limits<double>::quiet_NaN(), "nan"},
        {"text number", Value("12"), Value::Type::STRING, true, 12, 12.0, "12"},
        {"text real", Value(" 2.5e1xyz"), Value::Type::STRING, true, 25, 25.0, " 2.5e1xyz"},
        {"text leading digits", Value("12abc"), Value::Type::STRING, true, 12, 12.0, "12abc"},
        {"text beyond int", Value("99999999999"), Value::Type::STRING, true, kMax, 99999999999.0,
         "99999999999"},
        {"text zero", Value("0"), Value::Type::STRING, false, 0, 0.0, "0"},
        {"text false", Value("FALSE"), Value::Type::STRING, false, 0, 0.0, "FALSE"},
        {"text true", Value("true"), Value::Type::STRING, true, 0, 0.0, "true"},
        {"plain text", Value("abc"), Value::Type::STRING, true, 0, 0.0, "abc"},
        {"empty text", Value(""), Value::Type::STRING, false, 0, 0.0, ""},
        {"hex is not a number", Value("0x1A"), Value::Type::STRING, false, 0, 0.0, "0x1A"},
        {"null pointer text", Value(static_cast<const char*>(nullptr)), Value::Type::STRING, false, 0, 0.0,
         ""},
        {"list", Value(ValueVector{Value(1)}), Value::Type::VECTOR, false, 0, 0.0, ""},
        {"map", Value(ValueMap{{"a", Value(1)}}), Value::Type::MAP, false, 0, 0.0, ""},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_EQ(c.value.isNull(), c.type == Value::Type::NONE);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // NaN equals nothing, itself included, so an equality check would fail on a correct
        // result.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        } else {
            EXPECT_EQ(c.value.asDouble(), c.asDouble);
            EXPECT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        }
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // Outside its range a float becomes infinity, whereas asInt stops at the int limit.
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::infinity());
}

TEST(Value, CopiesAreDeepAndAssignmentFromOwnChildIsSafe) {
    Value tree(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}, {"n", Value(3)}});
    Value copy = tree;
    // Reaches into the copy's own list; if the two trees shared it, the size read through tree
    // would be 3 as well.
    copy.asValueMap()["list"].asValueVector().push_back(Value(true));
    EXPECT_EQ(tree.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);

    // Replacing a value by one of its own children must not read freed memory.
    Value nested = tree;
    // The right side refers into the map that this assignment discards, so the child has to be
    // secured before the old content goes.
    nested = nested.asValueMap().at("list");
    ASSERT_EQ(nested.getType(), Value::Type::VECTOR);
    EXPECT_EQ(nested.asValueVector()[1].asString(), "two");
    Value moved = tree;
    // The same with a move, from two levels down: the list's second element replaces the whole
    // tree.
    moved = std::move(moved.asValueMap().at("list").asValueVector()[1]);
    EXPECT_EQ(moved, Value("two"));

    Value source(ValueVector{Value(5)});
    Value target = std::move(source);
    // A moved-from value is null, not an empty list.
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(target.asValueVector().at(0).asInt(), 5);
}

TEST(Value, ContainerAccessOnOtherKinds) {
    // Being const, it gets the read-only accessors, which hand out an empty container and leave
    // the text as it is.
    const Value constText("abc");
    EXPECT_TRUE(constText.asValueVector().empty());
    EXPECT_TRUE(constText.asValueMap().empty());
    EXPECT_EQ(constText.getType(), Value::Type::STRING);

    // The mutable form turns the value into an empty container that can be filled.
    Value params;
    params.asValueMap()["Rewards"] = Value(500);
    EXPECT_EQ(params.getType(), Value::Type::MAP);
    EXPECT_EQ(params.asValueMap().at("Rewards").asInt(), 500);
    Value list(7);
    // The 7 is lost: the value becomes a list that holds just "x".
    list.asValueVector().push_back(Value("x"));
    EXPECT_EQ(list, Value(ValueVector{Value("x")}));
}

TEST(Value, EqualityComparesKindAndContent) {
    EXPECT_EQ(Value(), Value::Null);
    EXPECT_EQ(Value(1), Value(1));
    // The kind has to match before the content counts, so an int 1 differs from a double 1.0, and
    // a float 1.0 from a double 1.0.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(1.0f), Value(1.0));
    // NaN keeps its usual rule inside a Value: it differs even from another NaN.
    EXPECT_NE(Value(std::numeric_limits<double>::quiet_NaN()),
              Value(std::numeric_limits<double>::quiet_NaN()));
    Value a(ValueMap{{"x", Value(ValueVector{Value(1), Value()})}});
    Value b(ValueMap{{"x", Value(ValueVector{Value(1), Value()})}});
    EXPECT_EQ(a, b);
    // Null and false both convert to false, but as different kinds they make the whole trees
    // unequal.
    b.asValueMap()["x"].asValueVector()[1] = Value(false);
    EXPECT_NE(a, b);
    EXPECT_NE(Value(ValueVector{}), Value(ValueMap{}));
}

TEST(Value, DescriptionShowsTheWholeTree) {
    // The keys go in as b, a, c and come out sorted, so the text can be compared as a whole.
    Value tree(ValueMap{{"b", Value(ValueVector{Value(1), Value(2.5), Value("say \"hi\"\n"), Value()})},
                        {"a", Value(true)},
                        {"c", Value(ValueMap{})}});
    EXPECT_EQ(tree.getDescription(),
              "{\"a\": true, \"b\": [1, 2.5, \"say \\\"hi\\\"\\n\", null], \"c\": {}}");
}

}  // namespace
