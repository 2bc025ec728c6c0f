/*
 * Checks which button tags are shown after numbered sets are applied in show or hide mode. Sets
 * build on what is already shown, so the first test isolates each set and the second follows
 * sequences. The tag lists are compared whole and in ascending order, so an extra button fails
 * too.
 */
#include "table/TableButtons.h"

#include <gtest/gtest.h>

TEST(TableButtons, EachSetShowsItsButtonsOnAnEmptyTable) {
    struct Case {
        int set;
        bool hideMode;
        std::vector<int> shown;
    } cases[] = {
        {kInsuranceOfferSet, false, {20, 21, 23}},
        {kAfterDealSet, false, {17, 18, 19}},
        {kBetsOnTableSet, false, {15, 16}},
        {kFirstDecisionSet, false, {11, 12, 13, 14, 24}},
        {kFreshHandSet, false, {11, 12, 13, 14}},
        {kSplitAllowedSet, false, {10}},
        {kHitAndStandSet, false, {11, 12}},
        {kEvenMoneyOfferSet, false, {20, 22}},
        // Sets without a rule for that mode do nothing.
        {kHideSurrenderSet, false, {}},
        {kAfterDealSet, true, {}},
        {11, false, {}},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, because shown buttons would otherwise carry over into the
        // next one.
        TableButtons buttons;
        buttons.apply(c.set, c.hideMode);
        EXPECT_EQ(buttons.shownTags(), c.shown) << "set " << c.set;
    }
}

TEST(TableButtons, SetsOnlyAddExceptWhereTheyHide) {
    TableButtons buttons;
    buttons.apply(kFirstDecisionSet, false);
    buttons.apply(kSplitAllowedSet, false);
    buttons.apply(kActionRunningSet, true);
    EXPECT_EQ(buttons.shownTags(), std::vector<int>({24}));  // the hint stays through the turns

    buttons.apply(kHitAndStandSet, false);
    buttons.apply(kHideSurrenderSet, true);
    EXPECT_EQ(buttons.shownTags(), std::vector<int>({11, 12, 24}));

    // The insurance offer and the even-money offer replace each other's special buttons.
    buttons.hideAll();
    buttons.apply(kInsuranceOfferSet, false);
    buttons.apply(kEvenMoneyOfferSet, false);
    // Tag 20 belongs to both offers and stays, while 21 and 23 give way to 22.
    EXPECT_EQ(buttons.shownTags(), std::vector<int>({20, 22}));
    buttons.apply(kInsuranceOfferSet, false);
    EXPECT_EQ(buttons.shownTags(), std::vector<int>({20, 21, 23}));
    // Tags just outside the 10 to 24 used here count as not shown.
    EXPECT_FALSE(buttons.isShown(9));
    EXPECT_FALSE(buttons.isShown(25));
}
