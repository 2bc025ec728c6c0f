/*
 * Converts between JSON text, jansson trees and Value trees. Reading goes through load(), where
 * jansson parses the text, and then convert(), which walks the result recursively under a depth
 * limit. Writing text bypasses jansson: writeValue() builds the string itself, and toJansson()
 * builds a tree by the same rules. Null survives reading but not writing, since both writers drop
 * nulls, non-finite numbers and non-UTF-8 strings from the container around them.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/JsonString.h"
#include "engine/json/JanssonValue.h"

namespace engine {
namespace json {
namespace {

// Converts with the depth checked; false when the nesting is too deep.
bool convert(const json_t* node, Value& out, int depth) {
    // A missing node counts as null and succeeds, which is how fromJansson(nullptr) gives null.
    if (!node) {
        out = Value();
        return true;
    }
    switch (json_typeof(node)) {
        case JSON_OBJECT: {
            // Depth counts the containers around this node, so kMaxDepth nested ones still pass.
            // With a limit of 3, [[[1]]] would convert and [[[[1]]]] would fail at its innermost
            // array. On failure out is left untouched, which for a child is a fresh null.
            if (depth >= kMaxDepth) return false;
            ValueMap map;
            const char* key;
            size_t keyLength;
            json_t* member;
            bool ok = true;
            json_object_keylen_foreach(const_cast<json_t*>(node), key, keyLength, member) {
                Value item;
                // The call must stand before ok: the other way round, one failure would
                // short-circuit the rest and leave later members null. As it is, only the parts
                // that are too deep are lost.
                ok = convert(member, item, depth + 1) && ok;
                map[std::string(key, keyLength)] = std::move(item);
            }
            out = Value(std::move(map));
            return ok;
        }
        case JSON_ARRAY: {
            if (depth >= kMaxDepth) return false;
            ValueVector list;
            list.reserve(json_array_size(node));
            size_t index;
            json_t* element;
            bool ok = true;
            json_array_foreach(const_cast<json_t*>(node), index, element) {
                list.emplace_back();
                ok = convert(element, list.back(), depth + 1) && ok;
            }
            out = Value(std::move(list));
            return ok;
        }
        case JSON_STRING:
            out = Value(std::string(json_string_value(node), json_string_length(node)));
            return true;
        case JSON_INTEGER: {
            json_int_t number = json_integer_value(node);
            // Integers outside the int range become doubles: 2147483647 stays an int, 2147483648
            // turns into 2147483648.0. Beyond 2^53 the double may round to a neighbouring value.
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                out = Value(static_cast<int>(number));
            } else {
                out = Value(static_cast<double>(number));
            }
            return true;
        }
        case JSON_REAL:
            out = Value(json_real_value(node));
            return true;
        case JSON_TRUE:
            out = Value(true);
            return true;
        case JSON_FALSE:
            out = Value(false);
            return true;
        case JSON_NULL:
            out = Value();
            return true;
    }
    out = Value();
    return true;
}

// Appends the string as JSON; false (and nothing appended) when it is not UTF-8.
bool writeString(const std::string& text, bool ensureAscii, std::string* out) {
    if (!isValidUtf8(text)) return false;
    appendJsonString(text, ensureAscii, out);
    return true;
}

// The shortest text that reads back as the same number, marked as a real ("2.0", "1e+20").
template <typename T>
bool writeReal(T number, std::string* out) {
    if (!std::isfinite(number)) return false;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (result.ec != std::errc()) return false;
    std::string text(buffer, result.ptr);
    // Without the suffix 2.0 would be written as "2" and read back as an integer. Text with a
    // point or an exponent, such as "0.5" or "1e+20", is already real.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    out->append(text);
    return true;
}

// Appends the value as JSON; false (and nothing appended) when JSON cannot hold it.
bool writeValue(const Value& value, bool ensureAscii, std::string* out) {
    switch (value.getType()) {
        case Value::Type::BOOLEAN:
            out->append(value.asBool() ? "true" : "false");
            return true;
        case Value::Type::INTEGER:
            out->append(std::to_string(value.asInt()));
            return true;
        case Value::Type::FLOAT:
            return writeReal(value.asFloat(), out);
        case Value::Type::DOUBLE:
            return writeReal(value.asDouble(), out);
        case Value::Type::STRING:
            return writeString(value.asString(), ensureAscii, out);
        case Value::Type::VECTOR: {
            out->push_back('[');
            bool first = true;
            for (const Value& item : value.asValueVector()) {
                std::string element;
                // An item JSON cannot hold is left out, so later ones move up: {1, NaN, 2} gives
                // [1,2]. The scratch string and the late change of first keep a dropped item from
                // leaving a stray comma.
                if (!writeValue(item, ensureAscii, &element)) continue;
                if (!first) out->push_back(',');
                first = false;
                out->append(element);
            }
            out->push_back(']');
            return true;
        }
        case Value::Type::MAP: {
            out->push_back('{');
            bool first = true;
            for (const auto& [key, item] : value.asValueMap()) {
                std::string entry;
                if (!writeString(key, ensureAscii, &entry)) continue;
                entry.push_back(':');
                // The key is already in entry here, so a failing value discards both by never
                // appending entry to out.
                if (!writeValue(item, ensureAscii, &entry)) continue;
                if (!first) out->push_back(',');
                first = false;
                out->append(entry);
            }
            out->push_back('}');
            return true;
        }
        case Value::Type::NONE:
            break;
    }
    return false;
}

// The text as jansson reads it (any value, NUL characters allowed); null with the place and the
// reason in error when it is not JSON.
JanssonPtr load(const std::string& text, std::string* error) {
    json_error_t parseError;
    // Any value may be the root, not just an array or object. Duplicate keys are accepted, and the
    // last value wins.
    JanssonPtr root(json_loadb(text.data(), text.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &parseError));
    if (!root && error) {
        *error = "line " + std::to_string(parseError.line) + ", column " + std::to_string(parseError.column) +
                 ": " + parseError.text;
    }
    return root;
}

// The value converted from depth on into out; out is left alone when it nests too deep.
bool convertInto(const json_t* value, int depth, Value& out, std::string* error) {
    // Converted into a local first, so a tree cut off halfway never reaches the caller.
    Value result;
    if (!convert(value, result, depth)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace

bool parse(const std::string& text, Value& out, std::string* error) {
    // Cleared up front, so out is null after any failure.
    out = Value();
    JanssonPtr root = load(text, error);
    if (!root) return false;
    return convertInto(root.get(), 0, out, error);
}

bool parseFirstElement(const std::string& text, Value& out, std::string* error) {
    out = Value();
    // The whole text is parsed, so a syntax error after the first element still fails the call.
    JanssonPtr root = load(text, error);
    if (!root) return false;
    const json_t* first = nullptr;
    if (json_is_array(root.get())) {
        // Borrowed from root, which must outlive the conversion below. An empty array gives
        // nullptr here, while [null] gives a real null value and succeeds.
        first = json_array_get(root.get(), 0);
    } else if (json_is_object(root.get())) {
        // jansson keeps the members in the order they were read.
        if (void* member = json_object_iter(root.get())) first = json_object_iter_value(member);
    }
    if (first == nullptr) {
        if (error) *error = "no first element (not a non-empty array or object)";
        return false;
    }
    // Starts at depth 1 because the element sat inside one container, so the limit falls at the
    // same place as in parse().
    return convertInto(first, 1, out, error);
}

std::string write(const Value& value, bool ensureAscii) {
    std::string out;
    // Only a top-level value can fail here: NaN alone gives an empty string, while a list holding
    // just NaN gives [].
    if (!writeValue(value, ensureAscii, &out)) return std::string();
    return out;
}

JanssonPtr toJansson(const Value& value) {
    switch (value.getType()) {
        case Value::Type::BOOLEAN:
            return JanssonPtr(json_boolean(value.asBool()));
        case Value::Type::INTEGER:
            return JanssonPtr(json_integer(value.asInt()));
        case Value::Type::FLOAT: {
            // Through its shortest text, so 0.99f goes out as 0.99 as write() does, not as 0.9900000095.
            std::string text;
            if (!writeReal(value.asFloat(), &text)) return nullptr;
            return JanssonPtr(json_real(std::strtod(text.c_str(), nullptr)));
        }
        case Value::Type::DOUBLE:
            return JanssonPtr(std::isfinite(value.asDouble()) ? json_real(value.asDouble()) : nullptr);
        case Value::Type::STRING: {
            const std::string text = value.asString();
            return JanssonPtr(json_stringn(text.data(), text.size()));  // null when not UTF-8
        }
        case Value::Type::VECTOR: {
            JanssonPtr array(json_array());
            for (const Value& item : value.asValueVector()) {
                JanssonPtr element = toJansson(item);
                // The append takes over the reference, hence release(); keeping it in the pointer
                // as well would drop it twice.
                if (element) json_array_append_new(array.get(), element.release());
            }
            return array;
        }
        case Value::Type::MAP: {
            JanssonPtr object(json_object());
            for (const auto& [key, item] : value.asValueMap()) {
                JanssonPtr member = toJansson(item);
                // A member with a bad key stays owned by its pointer and is freed there.
                if (member && isValidUtf8(key)) {
                    json_object_setn_new(object.get(), key.data(), key.size(), member.release());
                }
            }
            return object;
        }
        case Value::Type::NONE:
            break;
    }
    return nullptr;
}

Value fromJansson(const json_t* value) {
    Value out;
    // The result is ignored on purpose: unlike parse(), this keeps a tree whose too-deep parts
    // became null.
    convert(value, out, 0);
    return out;
}

}  // namespace json
}  // namespace engine
