#pragma once
#include <array>
#include <vector>

// Tags of the fifteen action buttons of the table.
enum TableButtonTag {
    kSplitButton = 10,
    kStandButton = 11,
    kHitButton = 12,
    kSurrenderButton = 13,
    kDoubleButton = 14,
    kDealButton = 15,
    kClearBetsButton = 16,
    kRebetButton = 17,
    kRebetDoubleButton = 18,
    kNewGameButton = 19,
    kDeclineButton = 20,
    kInsuranceButton = 21,
    kEvenMoneyButton = 22,
    kDeclineAllButton = 23,
    kHintButton = 24,
};

// Groups of table buttons shown (or hidden) together.
enum ButtonTypeSet {
    kInsuranceOfferSet = 1,   // hide even money; show decline, insurance, decline all
    kAfterDealSet = 2,        // rebet, rebet x2, new game
    kBetsOnTableSet = 3,      // deal, clear bets
    kFirstDecisionSet = 4,    // hit, stand, double, surrender, hint
    kFreshHandSet = 5,        // double, surrender, hit, stand
    kSplitAllowedSet = 6,     // split
    kHideSurrenderSet = 7,    // (hide mode) surrender
    kActionRunningSet = 8,    // (hide mode) split, double, surrender, stand, hit
    kHitAndStandSet = 9,      // hit, stand
    kEvenMoneyOfferSet = 10,  // hide insurance, decline all; show even money, decline
};

// The shown flags of the action buttons and the rules of the button sets, without any sprite:
// the table mirrors every change onto its buttons.
class TableButtons {
public:
    static constexpr int kFirstTag = kSplitButton;
    static constexpr int kLastTag = kHintButton;

    struct Change {
        std::vector<int> hide;
        std::vector<int> show;
    };
    // What a set does with that hide mode, hides first; nothing for a combination without a rule.
    static Change changeOf(int set, bool hideMode);
    static bool isActionTag(int tag) { return tag >= kFirstTag && tag <= kLastTag; }

    // Applies the set; returns the change so the caller can mirror it.
    Change apply(int set, bool hideMode);
    void show(int tag);
    void hide(int tag);
    void hideAll();
    // False for a tag that is not an action button.
    bool isShown(int tag) const;
    // Tags shown now, in tag order.
    std::vector<int> shownTags() const;

private:
    std::array<bool, kLastTag - kFirstTag + 1> shown_{};
};
