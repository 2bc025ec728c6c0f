#pragma once
#include <vector>

class BlackJackUserHand;
class GameScene;
class TableBalancePanel;
class TableDealRecord;

// The offer after the dealer shows an ace: insurance, or even money to a seat holding a
// blackjack. The seats in play answer one after another, the first seat first; each answer is
// drawn beside its hand (its coins moving there) and told to the deal record. The table ends the
// offer once every seat answered.
class TableInsurance {
public:
    TableInsurance(GameScene& table, const std::vector<BlackJackUserHand*>& seats, TableDealRecord& record,
                   TableBalancePanel& balancePanel)
        : table_(table), seats_(seats), record_(record), balancePanel_(balancePanel) {}

    // Points the arrow at the seat and shows its offer (even money for a blackjack); nothing for
    // an index that is not a seat.
    void offerInsurance(int seatIndex);
    // The first seat that has not answered answers: 1 insure, 2 decline, 3 even money. The offer
    // then goes to the next seat; true when the insurance offer is over.
    bool clickOnInsuranceBtn(int type);
    // Every seat in play that has not answered declines (told to the deal record).
    void declineUnanswered();

private:
    GameScene& table_;
    const std::vector<BlackJackUserHand*>& seats_;
    TableDealRecord& record_;
    TableBalancePanel& balancePanel_;
};
