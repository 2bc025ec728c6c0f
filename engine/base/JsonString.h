#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Length of the UTF-8 sequence starting at text[i] and its code point; 0 when it is not valid
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
size_t decodeUtf8(const std::string& text, size_t i, uint32_t* codePoint);
bool isValidUtf8(const std::string& text);

// Appends the text in double quotes as JSON writes a string: quote and backslash escaped, control
// characters as \b \f \n \r \t or \u00XX. With ensureAscii every character past U+007F becomes a
// \u escape (a surrogate pair past U+FFFF); without it such characters are copied as they are.
// Bytes that are not UTF-8 are copied as they are: callers that must write valid JSON check the
// text with isValidUtf8 first.
void appendJsonString(const std::string& text, bool ensureAscii, std::string* out);

}  // namespace engine
