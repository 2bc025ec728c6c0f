/*
 * Turns JSON text into a tree of JsonValue nodes and looks values up in it. JsonValue::parse
 * resets the result and hands it to a JsonParser, whose parseValue picks a reader by the next
 * character; objects and arrays call parseValue again for their contents. The readers share one
 * cursor, pos_, and on success leave it just past what they accepted. The first failure stops the
 * whole parse, and the result may then be partly filled.
 */
#include "services/JsonText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace services {

// Deep nesting is refused before it can use up the stack of a request thread.
static constexpr int kMaxDepth = 32;

// Serves a single parse. It holds the text by reference, so the text must outlive it.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : text_(text) {}

    bool parseDocument(JsonValue& out, std::string& error) {
        skipSpace();
        // The offset counts bytes and can stand just past the offending character: the text "a\x"
        // fails with unknown escape at offset 4, after the x.
        if (!parseValue(out, 0)) {
            error = error_ + " at offset " + std::to_string(pos_);
            return false;
        }
        skipSpace();
        if (pos_ != text_.size()) {
            error = "text after the value at offset " + std::to_string(pos_);
            return false;
        }
        return true;
    }

private:
    // Returns false so that a reader can report and give up in one statement.
    bool fail(const char* why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    // Compares just the letters of the word. In truex the x is left over, and the caller rejects
    // it.
    bool literal(const char* word) {
        const std::string w(word);
        if (text_.compare(pos_, w.size(), w) != 0) return fail("unknown word");
        pos_ += w.size();
        return true;
    }

    // Callers skip white space first and pass a fresh out; the false case relies on that, as it
    // leaves bool_ at its default. The outermost value has depth 0, so 33 nested arrays are
    // accepted if the innermost is empty, while a value inside the 33rd has depth 33 and is
    // refused.
    bool parseValue(JsonValue& out, int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        if (pos_ >= text_.size()) return fail("value expected");
        const char c = text_[pos_];
        if (c == '{') return parseObject(out, depth);
        if (c == '[') return parseArray(out, depth);
        if (c == '"') {
            out.kind_ = JsonValue::Kind::String;
            return parseString(out.text_);
        }
        if (c == 't') {
            out.kind_ = JsonValue::Kind::Bool;
            out.bool_ = true;
            return literal("true");
        }
        if (c == 'f') {
            out.kind_ = JsonValue::Kind::Bool;
            return literal("false");
        }
        if (c == 'n') {
            out.kind_ = JsonValue::Kind::Null;
            return literal("null");
        }
        // Any other character ends up here, and a stray one fails as value expected.
        return parseNumber(out);
    }

    bool parseObject(JsonValue& out, int depth) {
        out.kind_ = JsonValue::Kind::Object;
        ++pos_;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        std::set<std::string> seen;
        while (true) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("member name expected");
            std::string key;
            if (!parseString(key)) return false;
            if (!seen.insert(key).second) return fail("a key is given twice");
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("':' expected");
            ++pos_;
            skipSpace();
            JsonValue member;
            if (!parseValue(member, depth + 1)) return false;
            out.members_.emplace_back(std::move(key), std::move(member));
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                // After a comma the loop demands another member, so {"a":1,} fails with member
                // name expected. That is also why the empty object is handled before the loop.
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("',' or '}' expected");
        }
    }

    bool parseArray(JsonValue& out, int depth) {
        out.kind_ = JsonValue::Kind::Array;
        ++pos_;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            skipSpace();
            JsonValue item;
            if (!parseValue(item, depth + 1)) return false;
            out.items_.push_back(std::move(item));
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                // A trailing comma fails here too: in [1,] parseValue meets the bracket and
                // reports value expected.
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("',' or ']' expected");
        }
    }

    // The length is checked up front, so the loop can read four characters without testing for the
    // end. Each digit shifts the value by four bits: 00e9 goes 0, 0, 0xE, 0xE9.
    bool hex4(uint32_t& value) {
        if (pos_ + 4 > text_.size()) return fail("short \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= uint32_t(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }

    // The first byte shows the length and the others carry six bits each: 0xE9 becomes 0xC3 0xA9,
    // and 0x20AC becomes 0xE2 0x82 0xAC. parseString has already refused lone surrogates, and the
    // largest value a pair can give, 0x10FFFF, fits in four bytes.
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        while (true) {
            if (pos_ >= text_.size()) return fail("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') return true;
            // The cast matters where char is signed: a UTF-8 byte of 0x80 or more would be
            // negative there and be taken for a control character.
            if (uint8_t(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return fail("unterminated string");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        // pos_ may equal the length of the text here; compare then sees an empty
                        // piece and reports a mismatch.
                        if (text_.compare(pos_, 2, "\\u") != 0) return fail("lone high surrogate");
                        pos_ += 2;
                        if (!hex4(low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail("lone high surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    // Raw zero bytes are refused above as control characters, so with this check
                    // no parsed string holds a NUL.
                    if (cp == 0) return fail("NUL in a string");
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return fail("unknown escape");
            }
        }
    }

    // Walks the number by hand before converting it, because strtoll and strtod also accept forms
    // that JSON does not, such as a leading plus sign.
    bool parseNumber(JsonValue& out) {
        const size_t start = pos_;
        bool integral = true;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (pos_ >= text_.size() || !isDigit(text_[pos_])) return fail("value expected");
        // A leading zero stands alone: 012 yields 0, and the caller then rejects the 12.
        if (text_[pos_] == '0') {
            ++pos_;
        } else {
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            integral = false;
            ++pos_;
            if (pos_ >= text_.size() || !isDigit(text_[pos_])) return fail("digits expected after '.'");
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            integral = false;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (pos_ >= text_.size() || !isDigit(text_[pos_])) return fail("digits expected in the exponent");
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        }
        const std::string number = text_.substr(start, pos_ - start);
        errno = 0;
        if (integral) {
            const long long value = std::strtoll(number.c_str(), nullptr, 10);
            // errno was cleared because strtoll sets it on overflow but does not reset it on
            // success. An integer too large for 64 bits falls through to a double:
            // 9223372036854775807 stays Integer, 9223372036854775808 becomes Real.
            if (errno == 0) {
                out.kind_ = JsonValue::Kind::Integer;
                out.integer_ = value;
                return true;
            }
        }
        errno = 0;
        const double value = std::strtod(number.c_str(), nullptr);
        // 1e400 overflows to infinity and is refused, while a number too small for a double is
        // accepted as zero or a value close to it.
        if (!std::isfinite(value)) return fail("number out of range");
        out.kind_ = JsonValue::Kind::Real;
        out.real_ = value;
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    const std::string& text_;
    size_t pos_ = 0;
    std::string error_;
};

// The reset comes before any reading, so nothing from an earlier parse remains. For the same
// reason text must not refer to a string inside out.
bool JsonValue::parse(const std::string& text, JsonValue& out, std::string& error) {
    out = JsonValue();
    JsonParser parser(text);
    return parser.parseDocument(out, error);
}

// Scans the members in order. The pointer leads into this value and holds only as long as the
// value exists and its members do not change.
const JsonValue* JsonValue::find(const std::string& key) const {
    for (const auto& member : members_)
        if (member.first == key) return &member.second;
    return nullptr;
}

// A member of another kind counts as absent: with {"id":5}, asking for id gives the fallback text.
std::string JsonValue::textOf(const std::string& key, const std::string& absent) const {
    const JsonValue* member = find(key);
    return member && member->isString() ? member->text() : absent;
}

std::string JsonValue::scalarText() const {
    switch (kind_) {
        case Kind::String:
            return text_;
        case Kind::Integer:
            return std::to_string(integer_);
        case Kind::Bool:
            return bool_ ? "true" : "false";
        // Real numbers land here along with null, arrays and objects, so 1.5 gives an empty text.
        default:
            return "";
    }
}

// The key is written without escaping, so it must not contain quotes, backslashes or control
// characters. The key count with 5 gives {"count":5}.
std::string jsonObjectWithInteger(const std::string& key, int64_t value) {
    return "{\"" + key + "\":" + std::to_string(value) + "}";
}

}  // namespace services
