#include "table/TableExtras.h"

#include "common/StoredKeys.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "menus/CardoriaKey.h"
#include "player/DataModel.h"
#include "player/DealHistory.h"
#include "table/BlackJackChip.h"
#include "table/GameScene.h"
#include "table/HandHistoryPopup.h"
#include "table/TableKeys.h"
#include "table/TableView.h"

using namespace engine;

namespace {
const char* kFont = "fonts/gadugib.ttf";
constexpr int kPopupZ = 200;
constexpr int kNoteZ = 40;
const char* const kHistoryWriteKey = "historyWrite";

uint64_t balanceNow() {
    return DataModel::sharedDataModel()->getUserTotalAmount();
}

// Shown on screen: the node and every parent up to the scene are visible.
bool onScreen(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}
}  // namespace

TableExtras::TableExtras(GameScene& table)
    : table_(table),
      recorder_(DataModel::sharedDataModel()->getSelectedTable(), balanceNow),
      coach_(evaluator_) {
    // The cards of a deal land a few frames apart, each in a frame that sets nothing else: writing the
    // deal in play with every one of them was a commit of the store each. They go together, at most
    // kHistoryWriteSeconds later; coins and results are still written in the frame they move.
    recorder_.deferWrites([this] {
        if (table_.isScheduled(kHistoryWriteKey)) return;
        table_.scheduleOnce([this](float) { recorder_.writePending(); }, kHistoryWriteSeconds,
                            kHistoryWriteKey);
    });
}

TableExtras::~TableExtras() = default;

void TableExtras::openHistory() {
    HandHistoryPopup* popup = HandHistoryPopup::create(DealHistory().load());
    if (!popup) return;
    table_.setKeyBackEnable(false);
    table_.addChild(popup, kPopupZ);
}

void TableExtras::keyReleased(int keyCode) {
    if (const int chip = table_keys::chipFor(keyCode)) {
        // The chip set lists chip 4 (the largest) first.
        const std::vector<BlackJackChip*>& chips = table_.getChipSet();
        if (chip > int(chips.size())) return;
        BlackJackChip* picked = chips[chips.size() - size_t(chip)];
        if (!picked || !onScreen(picked)) return;
        // What a tap on the chip does.
        table_.chipSetMenuItemCallBack(picked, Vec2::ZERO);
        picked->selectChipAnimation();
        return;
    }
    const int tag = table_keys::buttonFor(keyCode, table_.view());
    if (tag == 0) return;
    CardoriaKey* button = table_.getActionButton(tag);
    if (!button || !onScreen(button)) return;
    // A tap on the button: pressed and let go; its handler runs 0.3 s later and spends every
    // other tap still waiting.
    button->selected();
    button->unselected();
    button->activate();
}

LayerColor* TableExtras::coachNote() const {
    return dynamic_cast<LayerColor*>(table_.getChildByTag(kCoachNoteTag));
}

void TableExtras::showNote(const std::string& text) {
    if (Node* old = table_.getChildByTag(kCoachNoteTag)) old->removeFromParent();
    Label* label = Label::createWithTTF(text, kFont, 26, Size::ZERO, TextHAlignment::CENTER);
    if (!label) return;
    const Size size = label->getContentSize();
    LayerColor* note = LayerColor::create(Color4B(10, 20, 40, 215), size.width + 36, size.height + 20);
    note->setTag(kCoachNoteTag);
    label->setTextColor(Color4B(255, 235, 150, 255));
    label->setPosition(Vec2((size.width + 36) / 2, (size.height + 20) / 2));
    note->addChild(label);
    const Size win = Director::getInstance()->getWinSize();
    note->setPosition(Vec2((win.width - size.width - 36) / 2, win.height * 0.52f));
    note->runAction(Sequence::create(DelayTime::create(kNoteSeconds), RemoveSelf::create(), nullptr));
    table_.addChild(note, kNoteZ);
}

void TableExtras::dealBegan(const std::array<uint64_t, kSeatCount>& stakes, uint64_t balance) {
    recorder_.dealBegan(stakes, balance);
}

void TableExtras::cardDealt(int seat, int hand, const Card& card, bool faceUp) {
    recorder_.cardDealt(seat, hand, card, faceUp);
}

void TableExtras::holeCardTurned(const Card& card) {
    recorder_.holeCardTurned(card);
}

void TableExtras::actionTaken(int seat, int hand, int action, uint64_t cost) {
    // The coach reads the hand as it stood when the player chose (the action's cards are yet to come).
    if (CoachKeys::kCoachOn.read()) {
        BasicStrategy::Action taken;
        const TableView view = table_.view();
        if (Coach::actionOf(action, taken) && seat >= 0 && seat < kSeatCount && hand >= 0 &&
            size_t(hand) < view.seats[size_t(seat)].hands.size() && view.dealerUpCard.value > 0) {
            const TableView::SeatView& seatView = view.seats[size_t(seat)];
            const TableView::HandView& handView = seatView.hands[size_t(hand)];
            std::vector<int> values;
            for (const TableView::CardView& card : handView.cards) values.push_back(card.value);
            const bool fresh = values.size() == 2;
            // A double or split the balance could not cover was not on offer.
            const bool covered =
                view.balance + (action == kDoubleButton || action == kSplitButton ? cost : 0) >=
                seatView.stake;
            const BasicStrategy::Hand chartHand = BasicStrategy::Hand::fromCards(
                values, fresh && covered, fresh && covered && seatView.hands.size() == 1, fresh);
            const Coach::Advice advice = coach_.judge(chartHand, view.dealerUpCard.value, taken);
            if (advice.differs) showNote(Coach::note(advice, seatView.stake));
        }
    }
    recorder_.actionTaken(seat, hand, action, cost);
}

void TableExtras::insuranceAnswered(int seat, Offer offer, bool taken, uint64_t cost) {
    if (taken && CoachKeys::kCoachOn.read() && seat >= 0 && seat < kSeatCount)
        showNote(Coach::insuranceNote(offer == Offer::EvenMoney, table_.view().seats[size_t(seat)].stake));
    recorder_.insuranceAnswered(seat, offer, taken, cost);
}

void TableExtras::handSettled(const Settlement& settlement) {
    recorder_.handSettled(settlement);
}

void TableExtras::dealEnded(uint64_t balance) {
    recorder_.dealEnded(balance);
}

void TableExtras::dealInterrupted(Interruption why, uint64_t refund) {
    recorder_.dealInterrupted(why, refund);
}
