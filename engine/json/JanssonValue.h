#pragma once
#include <jansson.h>

#include <memory>

#include "engine/base/Value.h"

namespace engine {
namespace json {

// Owns one reference to a jansson value and drops it when it goes out of scope.
struct JanssonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};
using JanssonPtr = std::unique_ptr<json_t, JanssonRelease>;

// The value tree as a jansson value, with the mapping of write(); nullptr when the value cannot be
// held in JSON at all.
JanssonPtr toJansson(const Value& value);

// A jansson value as a value tree, with the mapping of parse(); null for nullptr, and nesting
// beyond kMaxDepth is cut off (those parts become null).
Value fromJansson(const json_t* value);

}  // namespace json
}  // namespace engine
