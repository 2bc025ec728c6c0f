/*
 * Gives each stored key its typed access to the settings store. A read hands the key's name and
 * fallback to the engine getter of the same type, and a write hands over the name and the new
 * value. The store is chosen again on each call.
 */
#include "common/StoredKeys.h"

#include "engine/storage/UserDefault.h"

using engine::UserDefault;

namespace {
// Null stands for the engine's own store, so the constexpr keys need not hold a store pointer.
UserDefault* storeOr(UserDefault* store) {
    return store != nullptr ? store : UserDefault::getInstance();
}
}  // namespace

int IntKey::read(UserDefault* store) const {
    return storeOr(store)->getIntegerForKey(name, fallback);
}

void IntKey::write(int value, UserDefault* store) const {
    storeOr(store)->setIntegerForKey(name, value);
}

bool BoolKey::read(UserDefault* store) const {
    return storeOr(store)->getBoolForKey(name, fallback);
}

void BoolKey::write(bool value, UserDefault* store) const {
    storeOr(store)->setBoolForKey(name, value);
}

float FloatKey::read(UserDefault* store) const {
    return storeOr(store)->getFloatForKey(name, fallback);
}

void FloatKey::write(float value, UserDefault* store) const {
    storeOr(store)->setFloatForKey(name, value);
}

double DoubleKey::read(UserDefault* store) const {
    return storeOr(store)->getDoubleForKey(name, fallback);
}

void DoubleKey::write(double value, UserDefault* store) const {
    storeOr(store)->setDoubleForKey(name, value);
}

std::string TextKey::read(UserDefault* store) const {
    return storeOr(store)->getStringForKey(name, fallback);
}

void TextKey::write(const std::string& value, UserDefault* store) const {
    storeOr(store)->setStringForKey(name, value);
}

// Passes no store, so the engine's store answers; an absent entry reads as false.
bool isBuyer() {
    return AnalyticsKeys::kIsBuyer.read();
}
