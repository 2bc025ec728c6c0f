#include "services/OutsideGrant.h"

using engine::Value;

bool OutsideGrant::isAcceptable(const Value& amount, uint64_t& coins) {
    // Integers outside the int range arrive as reals and are refused with every other kind.
    if (amount.getType() != Value::Type::INTEGER) return false;
    const int value = amount.asInt();
    if (value < 1) return false;
    coins = uint64_t(value);
    return true;
}
