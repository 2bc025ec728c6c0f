/*
 * Stores a tagged value: type_ says which of number_, text_, vector_ or map_ holds the content,
 * and every reader switches on it first. Scalar readers share readLeadingNumber for text and
 * clampToInt for reals. Copies clone the whole tree, while moves hand over the storage and leave
 * the source null. getDescription() walks the tree through the recursive describe().
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/JsonString.h"

namespace engine {
namespace {

// The number text starts with: optional spaces, sign, digits, fraction and exponent. Hex, "inf" and
// "nan" are not numbers here.
struct LeadingNumber {
    bool found = false;
    // Cleared by a fraction digit or an exponent, so "12." stays whole while "12.0" and "1e3" do
    // not.
    bool whole = true;
    double real = 0;
    // Usable only when whole is true and integerOverflow is false; real is filled in for every
    // number found.
    long long integer = 0;
    bool integerOverflow = false;
};

// Measures the number by hand first and passes only that prefix to strtod, which would otherwise
// accept hex, "inf" and "nan". "0x10" thus stops after "0" and reads as 0.
LeadingNumber readLeadingNumber(const std::string& text) {
    LeadingNumber number;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        size_t fraction = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++fraction;
        if (fraction > 0) number.whole = false;
        digits += fraction;
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, while "", "-" and "." end
    // here with found still false and real 0.
    if (digits == 0) return number;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t exponentDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++exponentDigits;
        // The exponent counts only when it has digits. "3e+2" reads as 300, but "3e+" leaves i at
        // the 'e' and reads as 3.
        if (exponentDigits > 0) {
            i = j;
            number.whole = false;
        }
    }
    std::string prefix = text.substr(start, i - start);
    number.found = true;
    number.real = std::strtod(prefix.c_str(), nullptr);
    if (number.whole) {
        const char* begin = prefix.c_str();
        // from_chars rejects a leading plus sign, unlike strtod.
        if (*begin == '+') ++begin;
        const char* end = prefix.c_str() + prefix.size();
        // "12." is whole too: read the digits before the point.
        const char* point = std::find(begin, end, '.');
        auto result = std::from_chars(begin, point, number.integer);
        // The digits were checked above, so the only possible error is a value outside the long
        // long range; integer then stays 0 and real must be used.
        number.integerOverflow = result.ec != std::errc();
    }
    return number;
}

int clampToInt(double value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it. The
    // range tests protect the cast in the same way for values too large for int.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value));
}

// to_chars without a precision writes the fewest digits that read back to the same T. Keeping T
// matters: the float 0.2f gives "0.2", but widened to double it would give "0.20000000298023224".
template <typename T>
std::string shortestText(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return std::string();
    return std::string(buffer, result.ptr);
}

// Appends depth first to one shared buffer. Text and map keys go through appendJsonString, so
// quotes and control characters come out escaped and the result stays on one line.
void describe(const Value& value, std::string* out) {
    switch (value.getType()) {
        case Value::Type::NONE:
            out->append("null");
            break;
        case Value::Type::BOOLEAN:
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            out->append(value.asString());
            break;
        case Value::Type::STRING:
            appendJsonString(value.asString(), false, out);
            break;
        case Value::Type::VECTOR: {
            out->push_back('[');
            bool first = true;
            for (const Value& item : value.asValueVector()) {
                if (!first) out->append(", ");
                first = false;
                describe(item, out);
            }
            out->push_back(']');
            break;
        }
        case Value::Type::MAP: {
            out->push_back('{');
            bool first = true;
            for (const auto& [key, item] : value.asValueMap()) {
                if (!first) out->append(", ");
                first = false;
                appendJsonString(key, false, out);
                out->append(": ");
                describe(item, out);
            }
            out->push_back('}');
            break;
        }
    }
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(bool value) : type_(Type::BOOLEAN) {
    number_.boolean = value;
}
Value::Value(int value) : type_(Type::INTEGER) {
    number_.integer = value;
}
Value::Value(float value) : type_(Type::FLOAT) {
    number_.single = value;
}
Value::Value(double value) : type_(Type::DOUBLE) {
    number_.real = value;
}
// Building a std::string from a null pointer is undefined, hence the substitution.
Value::Value(const char* value) : type_(Type::STRING), text_(value ? value : "") {}
Value::Value(const std::string& value) : type_(Type::STRING), text_(value) {}
Value::Value(std::string&& value) : type_(Type::STRING), text_(std::move(value)) {}
// The container sits behind a pointer because a Value cannot hold a container of Values by value
// while its own class is still incomplete.
Value::Value(const ValueVector& value) : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(value)) {}
Value::Value(ValueVector&& value)
    : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(value))) {}
Value::Value(const ValueMap& value) : type_(Type::MAP), map_(std::make_unique<ValueMap>(value)) {}
Value::Value(ValueMap&& value) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(value))) {}

Value::Value(const Value& other) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept {
    moveFrom(std::move(other));
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: other may live inside this value's own list or map.
        Value copy(other);
        clear();
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    // Without this test a self-move would park the content in old, then move the emptied value
    // onto itself and lose everything.
    if (this != &other) {
        // Hold the old content until the move is done, for the same reason as above.
        Value old;
        // Only the pointer to the list or map moves, so its elements keep their addresses and
        // other stays readable even when it is one of them. The old tree is freed when old goes
        // out of scope.
        old.moveFrom(std::move(*this));
        moveFrom(std::move(other));
    }
    return *this;
}

Value::~Value() = default;

void Value::clear() {
    type_ = Type::NONE;
    number_ = {};
    text_.clear();
    vector_.reset();
    map_.reset();
}

// Copying the list or map runs the copy constructor of each element, which comes back here, so the
// two trees share nothing afterwards.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    number_ = other.number_;
    text_ = other.text_;
    vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
    map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
}

// Expects other to be a different object, since its last step empties the source.
void Value::moveFrom(Value&& other) noexcept {
    type_ = other.type_;
    number_ = other.number_;
    text_ = std::move(other.text_);
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    // Moving the pointers out leaves the source's tag unchanged. Without this reset it could still
    // say VECTOR with a null vector_, which asValueVector() would dereference.
    other.clear();
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return number_.boolean;
        case Type::INTEGER:
            return number_.integer != 0;
        case Type::FLOAT:
            return number_.single != 0.0f;
        case Type::DOUBLE:
            return number_.real != 0.0;
        case Type::STRING: {
            if (text_.empty()) return false;
            std::string lower;
            for (char c : text_)
                lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            if (lower == "false") return false;
            if (lower == "true") return true;
            LeadingNumber number = readLeadingNumber(text_);
            // Text with no leading number, such as "no" or a single space, is true. "0.0" and
            // "0abc" both read as 0 and are false.
            return !number.found || number.real != 0.0;
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::BOOLEAN:
            return number_.boolean ? 1 : 0;
        case Type::INTEGER:
            return number_.integer;
        case Type::FLOAT:
            return clampToInt(number_.single);
        case Type::DOUBLE:
            return clampToInt(number_.real);
        case Type::STRING: {
            LeadingNumber number = readLeadingNumber(text_);
            if (!number.found) return 0;
            // Whole numbers take the long long path and are clamped there: "2147483648" gives
            // 2147483647. Fractions, exponents and longer digit strings go through the double, so
            // "1e3" gives 1000.
            if (number.whole && !number.integerOverflow) {
                if (number.integer < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
                if (number.integer > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
                return static_cast<int>(number.integer);
            }
            return clampToInt(number.real);
        }
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return number_.boolean ? 1.0 : 0.0;
        case Type::INTEGER:
            return number_.integer;
        case Type::FLOAT:
            return number_.single;
        case Type::DOUBLE:
            return number_.real;
        case Type::STRING:
            // When no number is found, real keeps its initial 0.
            return readLeadingNumber(text_).real;
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    // Returns the stored float directly, with no detour through double.
    if (type_ == Type::FLOAT) return number_.single;
    double value = asDouble();
    // Out of float range saturates to infinity rather than being undefined.
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    // NaN also arrives here, because it fails the comparison above, and stays NaN.
    return static_cast<float>(value);
}

std::string Value::asString() const {
    switch (type_) {
        case Type::STRING:
            return text_;
        case Type::BOOLEAN:
            return number_.boolean ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(number_.integer);
        case Type::FLOAT:
            return shortestText(number_.single);
        case Type::DOUBLE:
            return shortestText(number_.real);
        default:
            return std::string();
    }
}

ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) {
        // clear() resets the tag to NONE, so it must run before the new tag is set. The tag and
        // the pointer change together: VECTOR always comes with a non-null vector_.
        clear();
        type_ = Type::VECTOR;
        vector_ = std::make_unique<ValueVector>();
    }
    return *vector_;
}

const ValueVector& Value::asValueVector() const {
    // Being static, it outlives the call, so the returned reference stays valid; reading a value
    // of another kind leaves that value untouched.
    static const ValueVector empty;
    return type_ == Type::VECTOR ? *vector_ : empty;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        // Whatever the value held before is lost here, so check getType() first if the old content
        // matters.
        clear();
        type_ = Type::MAP;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return type_ == Type::MAP ? *map_ : empty;
}

bool Value::operator==(const Value& other) const {
    // Once the tags match, the cases below read the same union member on both sides and can
    // dereference both pointers. Lists and maps compare element by element through this operator;
    // a NaN inside makes a value unequal even to its own copy.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return number_.boolean == other.number_.boolean;
        case Type::INTEGER:
            return number_.integer == other.number_.integer;
        case Type::FLOAT:
            return number_.single == other.number_.single;
        case Type::DOUBLE:
            return number_.real == other.number_.real;
        case Type::STRING:
            return text_ == other.text_;
        case Type::VECTOR:
            return *vector_ == *other.vector_;
        case Type::MAP:
            return *map_ == *other.map_;
    }
    // Every enumerator returns above, so this only gives the function a result for a tag outside
    // the enum.
    return false;
}

std::string Value::getDescription() const {
    std::string out;
    describe(*this, &out);
    return out;
}

}  // namespace engine
