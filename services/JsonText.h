#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace services {

// A JSON value as the service reads it: strict (RFC 8259), a key given twice in one object is an
// error, nesting is bounded. Numbers keep whether they were written as integers.
class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };

    Kind kind() const { return kind_; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isString() const { return kind_ == Kind::String; }
    bool isInteger() const { return kind_ == Kind::Integer; }

    bool boolean() const { return bool_; }
    int64_t integer() const { return integer_; }
    double real() const { return kind_ == Kind::Integer ? double(integer_) : real_; }
    const std::string& text() const { return text_; }
    const std::vector<JsonValue>& items() const { return items_; }
    // Members in the order written.
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
    // The member named `key`, nullptr when there is none (or this is not an object).
    const JsonValue* find(const std::string& key) const;
    // The member's text, or `absent` when there is none or it is not a string.
    std::string textOf(const std::string& key, const std::string& absent = "") const;
    // A scalar as text: strings as they are, integers in decimal, true/false; "" for the rest.
    std::string scalarText() const;

    // Parses a whole text (surrounding white space allowed); false with the reason in `error`.
    static bool parse(const std::string& text, JsonValue& out, std::string& error);

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    int64_t integer_ = 0;
    double real_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// {"key": N} as compact text.
std::string jsonObjectWithInteger(const std::string& key, int64_t value);

}  // namespace services
