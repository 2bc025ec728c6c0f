#pragma once
#include <string>

#include "engine/base/Value.h"

namespace engine {
namespace json {

// Deepest nesting of lists and maps that parse() accepts; deeper text is refused, not recursed into.
constexpr int kMaxDepth = 512;

// Reads JSON text (any top-level value) into a value tree: object → map, array → list,
// true/false → bool, integer → int (one outside the int range → double), real → double,
// string → text, null → null. Bad text returns false with `out` null and, when `error` is given,
// a message such as "line 1, column 9: ...".
bool parse(const std::string& text, Value& out, std::string* error = nullptr);

// Reads JSON text and gives its first element: the first item of a top-level array, or the value of
// the first member of a top-level object in the order the text writes them (a map would sort them).
// False when the text does not parse or the top-level value is empty or neither kind.
bool parseFirstElement(const std::string& text, Value& out, std::string* error = nullptr);

// Compact JSON text of a value tree: map → object, list → array, bool, int → integer,
// float and double → real number (always with a fraction or exponent, so it reads back as a real),
// text → string. What JSON cannot hold (null, a non-finite number, text that is not UTF-8) is left
// out of its map or list; when the top-level value itself cannot be held the result is empty text.
// With ensureAscii every non-ASCII character is written as a \u escape.
std::string write(const Value& value, bool ensureAscii = true);

}  // namespace json
}  // namespace engine
