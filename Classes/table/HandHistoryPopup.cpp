/*
 * Builds the popup that lists recorded deals as text, newest at the top, in a scrolling list on a
 * board over a dimmed screen. The deals come in as finished data: each record is turned into one
 * block of text, which becomes a label on a coloured stripe, and the stripes are stacked by their
 * measured heights. The records are read only while the popup is set up, so deals played later do
 * not appear in an open popup. Closing gives the back key back to the parent before the popup
 * leaves it.
 */
#include "table/HandHistoryPopup.h"

#include <algorithm>

#include "common/BackKeyScreen.h"
#include "common/GameManager.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"
#include "table/HandTypes.h"

using namespace engine;

namespace {
const char* kFont = "fonts/gadugib.ttf";
constexpr float kRowFont = 22.0f;
constexpr float kRowGap = 10.0f;
// Indexed by the seat number of the record, so it needs one entry for each of
// DealRecord::kSeatCount seats, in the table's order: 0 is the player's right.
const char* const kSeatNames[] = {"Right", "Centre", "Left"};

std::string coins(uint64_t amount) {
    return DataModel::getNumString(amount);
}

// Joins the cards with single spaces; an empty list gives "-", so the text after a hand's colon is
// never blank.
std::string cards(const std::vector<DealRecord::CardCode>& list) {
    std::string text;
    for (const DealRecord::CardCode& card : list) {
        if (!text.empty()) text += ' ';
        text += DealRecord::cardText(card);
    }
    return text.empty() ? "-" : text;
}

// Spells out the recorded action letters in the order played: "HHS" becomes "hit, hit, stand". No
// letters give an empty string, which rowText uses to leave out the brackets.
std::string actions(const std::string& letters) {
    std::string text;
    for (char letter : letters) {
        if (!text.empty()) text += ", ";
        switch (letter) {
            case 'H':
                text += "hit";
                break;
            case 'S':
                text += "stand";
                break;
            case 'D':
                text += "double";
                break;
            case 'P':
                text += "split";
                break;
            case 'R':
                text += "surrender";
                break;
            default:
                break;
        }
    }
    return text;
}

// Returns nullptr for an answer outside 1 to 4, which tells rowText to add no insurance text at
// all.
const char* insuranceText(int answer) {
    switch (answer) {
        case 1:
            return "insured";
        case 2:
            return "insurance declined";
        case 3:
            return "even money";
        case 4:
            return "even money declined";
        default:
            return nullptr;
    }
}
}  // namespace

HandHistoryPopup* HandHistoryPopup::create(const std::vector<DealRecord>& deals) {
    return finishCreateWith(new HandHistoryPopup(),
                            [&](HandHistoryPopup* made) { return made->initWithDeals(deals); });
}

const char* HandHistoryPopup::resultName(int status) {
    switch (status) {
        case kCardStatusBlackjack:
            return "Blackjack";
        case kCardStatusBust:
            return "Bust";
        case kCardStatusPush:
            return "Push";
        case kCardStatusWin:
            return "Win";
        case kCardStatusLose:
            return "Lose";
        case kCardStatusSurrender:
            return "Surrender";
        default:
            return "no result";
    }
}

// Builds one heading line, then a line per hand and one for the dealer if he has cards. The
// heading adds 1 to the sequence, so sequence 0 reads "#1". An unfinished deal shows how it ended
// and its refund in place of the staked and returned totals.
std::string HandHistoryPopup::rowText(const DealRecord& deal) {
    std::string text = "#" + std::to_string(deal.sequence + 1) + "  Table " + std::to_string(deal.table);
    if (deal.isFinished())
        text += "  staked " + coins(deal.totalStaked()) + ", back " + coins(deal.totalReturned());
    else
        text +=
            "  UNFINISHED (" + std::string(DealRecord::endName(deal.end)) + "), refund " + coins(deal.refund);
    text += "  balance " + coins(deal.balanceAfter);
    bool anySeat = false;
    for (int i = 0; i < DealRecord::kSeatCount; ++i) {
        const DealRecord::SeatRecord& seat = deal.seats[size_t(i)];
        // A seat with neither stake nor hands took no part and gets no line.
        if (seat.stake == 0 && seat.hands.empty()) continue;
        anySeat = true;
        for (size_t h = 0; h < seat.hands.size(); ++h) {
            const DealRecord::HandRecord& hand = seat.hands[h];
            // Hands are numbered only when the seat holds more than one: "Right" alone, but "Right
            // 1" and "Right 2" after a split.
            text += "\n  " + std::string(kSeatNames[i]) +
                    (seat.hands.size() > 1 ? " " + std::to_string(h + 1) : "");
            text += ": " + cards(hand.cards);
            const std::string played = actions(hand.actions);
            if (!played.empty()) text += "  (" + played + ")";
            // Status 0 means the hand was never settled, so only its stake is shown; a payout
            // would read as a result.
            if (hand.status == 0)
                text += "  no result, " + coins(hand.stake) + " at stake";
            else
                text += "  " + std::string(resultName(hand.status)) + "  " + coins(hand.stake) + " -> " +
                        coins(hand.payout);
            // Insurance belongs to the seat, not to a hand, so it goes on the first hand's line
            // only and a split does not repeat it. Amounts follow only if something was paid: a
            // cost of 50 and a payout of 150 read "insured 50 -> 150".
            if (h == 0)
                if (const char* insurance = insuranceText(seat.insurance)) {
                    text += "  " + std::string(insurance);
                    if (seat.insuranceCost > 0)
                        text += " " + coins(seat.insuranceCost) + " -> " + coins(seat.insurancePayout);
                }
        }
    }
    if (!anySeat) text += "\n  left before the deal: the stakes went back";
    if (!deal.dealer.empty()) {
        std::vector<DealRecord::CardCode> shown = deal.dealer;
        // The hole card stays hidden in the list as it stayed on the table.
        if (!deal.holeCardShown && shown.size() > 1) shown.erase(shown.begin() + 1);
        text += "\n  Dealer: " + cards(shown) +
                (!deal.holeCardShown && deal.dealer.size() > 1 ? " + hidden" : "");
    }
    return text;
}

bool HandHistoryPopup::initWithDeals(const std::vector<DealRecord>& deals) {
    if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
    setTag(kTag);
    popup_parts::makeModal(this, [this] { close(); });
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();

    const Size boardSize(win.width * 0.8f, win.height * 0.84f);
    LayerColor* board = LayerColor::create(Color4B(18, 70, 40, 245), boardSize.width, boardSize.height);
    board->setPosition(Vec2((win.width - boardSize.width) / 2, (win.height - boardSize.height) / 2));
    addChild(board);

    if (Label* title =
            manager->createLabelAndSetPosition(kTitle, kFont, 56, Color3B(255, 220, 120),
                                               Vec2(boardSize.width / 2, boardSize.height - 36), -1, -1))
        board->addChild(title);

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    board->addChild(menu, 2);
    if (MenuItemImage* closeButton =
            MenuItemImage::create("closebutton.png", "closebutton.png", [this](Ref*) {
                GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
                close();
            })) {
        closeButton->setTag(kCloseTag);
        closeButton->setPosition(Vec2(boardSize.width - 40, boardSize.height - 36));
        menu->addChild(closeButton);
    }

    // Leaves 24 units at the left, right and bottom, and 76 at the top for the title and the close
    // button.
    const Size area(boardSize.width - 48, boardSize.height - 100);
    list_ = ui::ScrollView::create();
    list_->setDirection(ui::ScrollView::Direction::VERTICAL);
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(true);
    list_->setContentSize(area);
    list_->setPosition(Vec2(24, 24));
    board->addChild(list_, 1);

    if (deals.empty()) {
        if (Label* note = Label::createWithTTF(kEmptyNote, kFont, 30, Size::ZERO, TextHAlignment::CENTER)) {
            note->setPosition(Vec2(area.width / 2, area.height / 2));
            list_->addChild(note);
        }
        // With only the note to show, scrolling is switched off and no rows are built.
        list_->setDirection(ui::ScrollView::Direction::NONE);
        return true;
    }

    // Rows from the newest down; each is a stripe behind its text.
    std::vector<std::pair<Node*, float>> rows;  // with its height
    float total = 0;
    for (auto deal = deals.rbegin(); deal != deals.rend(); ++deal) {
        // The width is fixed so that long lines wrap, and height 0 lets the label grow with its
        // text; the stripe's height is then taken from the result.
        Label* label = Label::createWithTTF(rowText(*deal), kFont, kRowFont, Size(area.width - 16, 0));
        if (!label) continue;
        label->setAnchorPoint(Vec2(0, 1));
        const float height = label->getContentSize().height + kRowGap;
        // Counts the rows made so far, not the deals, so a label that could not be created does
        // not break the alternating shades.
        const bool odd = rows.size() % 2 == 1;
        LayerColor* stripe =
            LayerColor::create(deal->isFinished() ? (odd ? Color4B(255, 255, 255, 18) : Color4B(0, 0, 0, 40))
                                                  : Color4B(120, 30, 20, 120),
                               area.width, height);
        label->setPosition(Vec2(8, height - kRowGap / 2));
        if (!deal->isFinished()) label->setTextColor(Color4B(255, 200, 170, 255));
        stripe->addChild(label);
        list_->addChild(stripe);
        rows.emplace_back(stripe, height);
        total += height;
    }
    rows_ = rows.size();
    // The content is at least as tall as the visible area, so a short list starts at the top
    // instead of the bottom. With an area of 500 and rows of 60 and 90, height is 500 and the
    // stripes sit at 440 and 350.
    const float height = std::max(total, area.height);
    float top = height;
    for (auto& [stripe, rowHeight] : rows) {
        top -= rowHeight;
        stripe->setPosition(Vec2(0, top));
    }
    list_->setInnerContainerSize(Size(area.width, height));
    // Comes after the inner size is set, because the top position depends on it.
    list_->jumpToTop();
    return true;
}

void HandHistoryPopup::close() {
    // Must run before the removal, which cuts the link to the parent. The removal may also destroy
    // this popup, so nothing may use its members afterwards.
    back_key::enableOnParent(this, true);
    removeFromParent();
}
