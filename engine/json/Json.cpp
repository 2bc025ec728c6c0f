#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/json/JanssonValue.h"

namespace engine {
namespace json {
namespace {

// Converts with the depth checked; false when the nesting is too deep.
bool convert(const json_t* node, Value& out, int depth) {
    if (!node) {
        out = Value();
        return true;
    }
    switch (json_typeof(node)) {
        case JSON_OBJECT: {
            if (depth >= kMaxDepth) return false;
            ValueMap map;
            const char* key;
            size_t keyLength;
            json_t* member;
            bool ok = true;
            json_object_keylen_foreach(const_cast<json_t*>(node), key, keyLength, member) {
                Value item;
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

// Length of the UTF-8 sequence starting at text[i] and its code point; 0 when it is not valid
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
size_t decodeUtf8(const std::string& text, size_t i, uint32_t* codePoint) {
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    size_t length;
    uint32_t value;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *codePoint = value;
    return length;
}

bool validUtf8(const std::string& text) {
    uint32_t codePoint;
    for (size_t i = 0; i < text.size();) {
        size_t length = decodeUtf8(text, i, &codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void appendEscape(uint32_t unit, std::string* out) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
    out->append(buffer);
}

// Appends the string as JSON; false (and nothing appended) when it is not UTF-8.
bool writeString(const std::string& text, bool ensureAscii, std::string* out) {
    if (!validUtf8(text)) return false;
    out->push_back('"');
    for (size_t i = 0; i < text.size();) {
        uint32_t codePoint;
        size_t length = decodeUtf8(text, i, &codePoint);
        switch (codePoint) {
            case '"':
                out->append("\\\"");
                break;
            case '\\':
                out->append("\\\\");
                break;
            case '\b':
                out->append("\\b");
                break;
            case '\f':
                out->append("\\f");
                break;
            case '\n':
                out->append("\\n");
                break;
            case '\r':
                out->append("\\r");
                break;
            case '\t':
                out->append("\\t");
                break;
            default:
                if (codePoint < 0x20) {
                    appendEscape(codePoint, out);
                } else if (codePoint >= 0x80 && ensureAscii) {
                    if (codePoint >= 0x10000) {
                        uint32_t offset = codePoint - 0x10000;
                        appendEscape(0xD800 + (offset >> 10), out);
                        appendEscape(0xDC00 + (offset & 0x3FF), out);
                    } else {
                        appendEscape(codePoint, out);
                    }
                } else {
                    out->append(text, i, length);
                }
        }
        i += length;
    }
    out->push_back('"');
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

}  // namespace

bool parse(const std::string& text, Value& out, std::string* error) {
    out = Value();
    json_error_t parseError;
    JanssonPtr root(json_loadb(text.data(), text.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &parseError));
    if (!root) {
        if (error) {
            *error = "line " + std::to_string(parseError.line) + ", column " +
                     std::to_string(parseError.column) + ": " + parseError.text;
        }
        return false;
    }
    Value result;
    if (!convert(root.get(), result, 0)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    out = std::move(result);
    return true;
}

std::string write(const Value& value, bool ensureAscii) {
    std::string out;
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
                if (element) json_array_append_new(array.get(), element.release());
            }
            return array;
        }
        case Value::Type::MAP: {
            JanssonPtr object(json_object());
            for (const auto& [key, item] : value.asValueMap()) {
                JanssonPtr member = toJansson(item);
                if (member && validUtf8(key)) {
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
    convert(value, out, 0);
    return out;
}

}  // namespace json
}  // namespace engine
