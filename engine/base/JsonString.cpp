/*
 * Writes text as a quoted JSON string, decoding the UTF-8 as it goes. decodeUtf8() does the strict
 * reading of one character and reports its byte length, with 0 for a malformed sequence; the
 * validity check and the writer both step through the text by that length. The writer appends to
 * the output, so earlier content stays.
 */
#include "engine/base/JsonString.h"

#include <cstdio>

namespace engine {
namespace {

// Takes one 16-bit unit: a larger value would print more than four digits, and a JSON reader would
// take the extra ones as ordinary text. The six characters and the terminator fit the buffer.
void appendEscape(uint32_t unit, std::string* out) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
    out->append(buffer);
}

}  // namespace

// The index must lie inside the text. On a return of 0 the code point is left unset.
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
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes. C0 80 decodes to 0 in two
    // bytes, below 0x80, and is refused as overlong; surrogates and values past 0x10FFFF are
    // refused too.
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *codePoint = value;
    return length;
}

bool isValidUtf8(const std::string& text) {
    uint32_t codePoint;
    for (size_t i = 0; i < text.size();) {
        size_t length = decodeUtf8(text, i, &codePoint);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void appendJsonString(const std::string& text, bool ensureAscii, std::string* out) {
    out->push_back('"');
    for (size_t i = 0; i < text.size();) {
        uint32_t codePoint;
        size_t length = decodeUtf8(text, i, &codePoint);
        if (length == 0) {
            // A byte that starts no valid sequence is copied unchanged, even with ensureAscii, and
            // reading resumes at the next one. Callers that need valid output can test the input
            // with isValidUtf8() first.
            out->push_back(text[i]);
            ++i;
            continue;
        }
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
                        // Code points beyond 16 bits become a surrogate pair. For 0x1F600 the
                        // offset is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
                        // 0x200, give DE00.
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
}

}  // namespace engine
