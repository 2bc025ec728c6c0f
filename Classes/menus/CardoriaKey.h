#pragma once
#include <string>

#include "common/CustomMenuItemImage.h"

// The table's action buttons (split, stand, hit, surrender, double, ...): an image button with the
// press animation on.
class CardoriaKey : public CustomMenuItemImage {
public:
    // scaleType 0 horizontal screen factor, 1 vertical, 2 fitted, other scale 1. nullptr when the
    // normal image does not load.
    static CardoriaKey* create(const std::string& normal, const std::string& selected, float scaleType,
                               const engine::Vec2& position, const engine::MenuCallback& callback, int tag);
    std::string getClassName() const override { return "CardoriaKey"; }

protected:
    CardoriaKey() = default;
    std::string keyText_;
    int keyIndex_ = 0;
    int keyGroup_ = 0;
};
