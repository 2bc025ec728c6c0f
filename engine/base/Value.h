#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Keys in sorted order, so a map always writes out (and describes itself) the same way.
using ValueMap = std::map<std::string, Value>;

// The engine's generic value: null, bool, int, float, double, text, list or string-keyed map. It
// carries bridge parameters and parsed JSON. The as...() readers convert between the scalar kinds
// (numbers to text, "true"/"false", text to number) and never fail: what cannot convert gives
// 0, false or empty text.
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    static const Value Null;

    Value();
    Value(bool value);
    Value(int value);
    Value(float value);
    Value(double value);
    Value(const char* value);  // nullptr gives empty text
    Value(const std::string& value);
    Value(std::string&& value);
    Value(const ValueVector& value);
    Value(ValueVector&& value);
    Value(const ValueMap& value);
    Value(ValueMap&& value);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    // Numbers: non-zero is true. Text: empty, "0", "false" (any case) and text of the number zero are
    // false, any other text is true. Null, lists and maps are false.
    bool asBool() const;
    // Reals are truncated toward zero and clamped to the int range; text is read as the number it
    // starts with ("12abc" gives 12, "abc" gives 0).
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers in the shortest text that reads back the same ("0.2", "12"); bools as "true"/"false";
    // null, lists and maps as empty text.
    std::string asString() const;

    // The list of a list value. On any other kind, the mutable form first turns the value into an
    // empty list; the const form gives a shared empty list.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    // The same for maps.
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;

    // Same kind and same content (1 and 1.0 are different values; so are int 1 and text "1").
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Readable one-line text of the whole tree, e.g. {"a": [1, 2.5, "x", null]}.
    std::string getDescription() const;

private:
    void clear();
    void copyFrom(const Value& other);
    void moveFrom(Value&& other) noexcept;

    Type type_ = Type::NONE;
    union {
        bool boolean;
        int integer;
        float single;
        double real;
    } number_{};
    std::string text_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
