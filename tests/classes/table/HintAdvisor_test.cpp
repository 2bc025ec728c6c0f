#include "table/HintAdvisor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(HintAdvisor, KeepsItsRandomChoiceUntilCleared) {
    std::vector<std::pair<int, int>> ranges;
    int next = 3;
    HintAdvisor hint([&](int min, int max) {
        ranges.emplace_back(min, max);
        return next;
    });
    // A hand of 10 with double offered: hit or double, drawn once.
    EXPECT_EQ(hint.suggest(10, true), HintAdvisor::kDouble);
    next = 2;
    EXPECT_EQ(hint.suggest(10, true), HintAdvisor::kDouble);
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{2, 3}}));

    // After an action the next decision (14, double no longer offered) draws over stand and hit.
    hint.clear();
    EXPECT_EQ(hint.suggest(14, false), HintAdvisor::kHit);
    EXPECT_EQ(ranges.back(), std::make_pair(1, 2));
    hint.clear();
    hint.suggest(12, true);
    EXPECT_EQ(ranges.back(), std::make_pair(1, 3));
}

TEST(HintAdvisor, FixedAdviceNeedsNoDraw) {
    int draws = 0;
    HintAdvisor hint([&](int, int) { return ++draws, 1; });
    EXPECT_EQ(hint.suggest(17, true), HintAdvisor::kStand);
    EXPECT_EQ(hint.getChoice(), HintAdvisor::kNone);  // a stand on 17 or more is not kept
    EXPECT_EQ(hint.suggest(9, false), HintAdvisor::kHit);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(HintAdvisor::buttonOf(HintAdvisor::kDouble), 14);
    EXPECT_EQ(HintAdvisor::buttonOf(HintAdvisor::kNone), 0);
}
