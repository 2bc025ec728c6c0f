#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The chips drawn for an amount on the table: greedy from the largest denomination down, at most
// kMaxChips chips (the rest of the amount is simply not drawn; the money is never affected).
class ChipStack {
public:
    static constexpr size_t kMaxChips = 16;

    // 500000, 100000, 50000, 10000, 5000, 1000, 500, 100, 50, 20, 10, 5, 1.
    static const std::vector<uint64_t>& denominations();
    // Chip values from the bottom of the stack up.
    static std::vector<uint64_t> chipsFor(uint64_t amount, size_t maxChips = kMaxChips);
    // "chips" value "_s.png", e.g. "chips500_s.png".
    static std::string imageForChip(uint64_t value);
};
