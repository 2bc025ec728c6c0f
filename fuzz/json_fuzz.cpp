// Configuration answers and bridge messages arrive as JSON text from outside the game.
// Whatever parses must write back out as JSON that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/json/Json.h"

namespace {
void checkRoundTrip(const engine::Value& value, bool ensureAscii) {
    std::string written = engine::json::write(value, ensureAscii);
    if (value.isNull()) return;  // a top-level null has no JSON text of its own here
    if (written.empty()) std::abort();
    engine::Value again;
    std::string error;
    if (!engine::json::parse(written, again, &error)) std::abort();
    if (engine::json::write(again, ensureAscii) != written) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Value value;
    std::string error;
    if (!engine::json::parse(text, value, &error)) {
        if (!value.isNull() || error.empty()) std::abort();
        return 0;
    }
    checkRoundTrip(value, true);
    checkRoundTrip(value, false);
    return 0;
}
