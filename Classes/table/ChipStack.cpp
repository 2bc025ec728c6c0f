/*
 * Turns an amount of money into the chip values to draw for it, from a fixed table sorted high to
 * low, and builds the image name of one value.
 */
#include "table/ChipStack.h"

const std::vector<uint64_t>& ChipStack::denominations() {
    static const std::vector<uint64_t> values = {500000, 100000, 50000, 10000, 5000, 1000, 500,
                                                 100,    50,     20,    10,    5,    1};
    return values;
}

std::vector<uint64_t> ChipStack::chipsFor(uint64_t amount, size_t maxChips) {
    std::vector<uint64_t> chips;
    for (uint64_t value : denominations()) {
        // With room for 16 chips, 1675 gives 1000, 500, 100, 50, 20 and 5; an amount of 0 gives an
        // empty list.
        while (amount >= value && chips.size() < maxChips) {
            chips.push_back(value);
            amount -= value;
        }
        if (chips.size() >= maxChips) break;
    }
    return chips;
}

std::string ChipStack::imageForChip(uint64_t value) {
    return "chips" + std::to_string(value) + "_s.png";
}
