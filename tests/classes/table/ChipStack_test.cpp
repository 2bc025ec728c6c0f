/*
 * Checks how an amount is broken into chips, largest value first with at most sixteen drawn, and
 * how a chip's image name is formed from its value.
 */
#include "table/ChipStack.h"

#include <gtest/gtest.h>

namespace {

struct StackCase {
    uint64_t amount;
    std::vector<uint64_t> chips;  // bottom up
};

class ChipStackCases : public ::testing::TestWithParam<StackCase> {};

TEST_P(ChipStackCases, TakesTheLargestChipFirstUpToSixteen) {
    // The stack is a picture and may show less than the amount: the sixteen chips for 9999 add up
    // to 9997. Below the limit it is exact, as 99 = 50 + 20 + 20 + 5 + 4 x 1.
    EXPECT_EQ(ChipStack::chipsFor(GetParam().amount), GetParam().chips);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, ChipStackCases,
    ::testing::Values(StackCase{1535, {1000, 500, 20, 10, 5}}, StackCase{99, {50, 20, 20, 5, 1, 1, 1, 1}},
                      StackCase{1000000, {500000, 500000}}, StackCase{0, {}},
                      // 9999 needs 18 chips: the two last ones (1, 1) are not drawn.
                      StackCase{9999,
                                {5000, 1000, 1000, 1000, 1000, 500, 100, 100, 100, 100, 50, 20, 20, 5, 1, 1}},
                      // Eleven billion in 500000 chips: only sixteen of them.
                      StackCase{11000000000ULL, std::vector<uint64_t>(16, 500000)}));

TEST(ChipStack, NamesTheSmallImageOfAChip) {
    EXPECT_EQ(ChipStack::imageForChip(500), "chips500_s.png");
    EXPECT_EQ(ChipStack::imageForChip(1), "chips1_s.png");
}

}  // namespace
