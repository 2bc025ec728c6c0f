#include "player/UserStats.h"

#include <algorithm>
#include <cstdio>

#include "common/GameManager.h"
#include "common/StoredKeys.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"
#include "player/UserDefaultsClass.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = -1;
constexpr int kOverallRow = 5;
// Share of the board's height at which the lowest row is centred; the reset button sits on the
// board's bottom edge under it.
constexpr float kFirstRowHeight = 0.13f;

// Row names from the top down; the values of the first five are the counters in this order.
const char* const kRowNames[6] = {"Games Played", "Games Won",      "BlackJack Wins",
                                  "Double Wins",  "Insurance Wins", "Overall Score"};

}  // namespace

UserStats* UserStats::create() {
    return engine::finishCreate(new UserStats());
}

bool UserStats::init() {
    if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
    createComponent();
    popup_parts::makeModal(this, [this] { removePopUp(); });
    return true;
}

std::string UserStats::overallScoreText(int gamesWon, int gamesPlayed) {
    if (gamesWon < 1 || gamesPlayed < 1) return "0.0%";
    char text[48];
    std::snprintf(text, sizeof text, "%4.2f%s", gamesWon * 100.0 / gamesPlayed, "%");
    return text;
}

void UserStats::createComponent() {
    GameManager* manager = GameManager::sharedGameManager();
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    Size win = Director::getInstance()->getWinSize();

    Node* base =
        imageOrStandIn("stat_base.png", GameManager::kScaleFitted, Vec2(win.width / 2, win.height / 2));
    addChild(base);

    const int counters[5] = {records->getGamesPlayed(), records->getGamesWon(), records->getBlackjackWins(),
                             records->getDoubleWins(), records->getInsuranceWins()};
    // Rows are laid from the bottom up: the overall score first, the games played last.
    float y = base->getContentSize().height * kFirstRowHeight;
    float columnShare = 1.0f;
    for (int row = kOverallRow; row >= 0; --row) {
        Node* strip = imageOrStandIn("nametab_base.png", kNoScale, Vec2(base->getContentSize().width / 2, y));
        base->addChild(strip);
        y += strip->getContentSize().height * 1.07f;

        Label* name = manager->createLabelAndSetPosition(kRowNames[row], kFont, 65, Color3B::WHITE,
                                                         pointAt(strip, 0.10f, 0.5f), kNoScale, -1);
        if (name) {
            name->setAnchorPoint(Vec2(0.0f, 0.5f));
            strip->addChild(name);
        }
        std::string value =
            row == kOverallRow ? overallScoreText(counters[1], counters[0]) : std::to_string(counters[row]);
        if (Label* label = manager->createLabelAndSetPosition(value, kFont, 65, Color3B::WHITE,
                                                              pointAt(strip, 0.92f, 0.5f), kNoScale, -1)) {
            label->setAnchorPoint(Vec2(1.0f, 0.5f));
            strip->addChild(label);
            valueLabels_[row] = label;
            // A long count (up to ten digits) shrinks to the room right of its name instead of
            // running over it; the column shrinks as one (below).
            const float nameEnd =
                name ? name->getPositionX() + name->getContentSize().width * name->getScaleX() : 0.0f;
            const float room = label->getPositionX() - nameEnd - strip->getContentSize().width * 0.03f;
            const float width = label->getContentSize().width * label->getScaleX();
            if (width > room && room > 0.0f) columnShare = std::min(columnShare, room / width);
        }
    }
    // One size for the whole column of numbers: the smallest any of them needs, so the counts stay
    // aligned digit under digit instead of each shrinking by its own amount.
    for (Label* label : valueLabels_)
        if (label) label->setScale(label->getScaleX() * columnShare);

    MenuCallback callback = [this](Ref* sender) { menuCB(sender); };
    MenuItemImage* close = MenuItemImage::create("closebutton.png", "closebutton.png", callback);
    resetButton_ = MenuItemImage::create("resetbutton.png", "resetbutton_tap.png", callback);
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    if (close) {
        close->setTag(kCloseButtonTag);
        close->setAnchorPoint(Vec2(0.75f, 0.5f));
        close->setPosition(pointAt(base, 0.99f, 0.92f));
        menu->addChild(close);
    }
    if (resetButton_) {
        resetButton_->setTag(kResetButtonTag);
        resetButton_->setPosition(pointAt(base, 0.5f, 0.0f));
        menu->addChild(resetButton_);
        if (counters[0] < 1) showResetDisabled();
    }
    base->addChild(menu, 1);
    manager->setMunnalScaleAcceptRadio(base);

    // The analytics counters, which a reset leaves alone.
    UserDefault* store = UserDefault::getInstance();
    engine::log("total_games_loose %d ", AnalyticsKeys::kGamesLost.read(store));
    engine::log("uncomplete_games %d ", AnalyticsKeys::kUncompleteGames.read(store));
    engine::log("total_games_win %d ", AnalyticsKeys::kGamesWon.read(store));
    engine::log("total_games_played %d ", AnalyticsKeys::kGamesPlayed.read(store));
}

void UserStats::showResetDisabled() {
    if (!resetButton_) return;
    resetButton_->setEnabled(false);
    resetButton_->setNormalImage(std::string("resetbutton_tap.png"));
    resetButton_->setSelectedImage(std::string("resetbutton.png"));
}

void UserStats::menuCB(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    Node* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    if (button->getTag() == kResetButtonTag) {
        UserDefaultsClass::getInstance()->resetUserAllStats();
        showResetDisabled();
        // The short texts fit at full size again, whatever a long count had shrunk them to.
        const float fullSize = GameManager::sharedGameManager()->getScaleForType(kNoScale);
        for (int row = 0; row <= kOverallRow; ++row) {
            if (!valueLabels_[row]) continue;
            valueLabels_[row]->setString(row == kOverallRow ? "0.0%" : "0");
            valueLabels_[row]->setScale(fullSize);
        }
    } else if (button->getTag() == kCloseButtonTag) {
        removePopUp();
    }
}

void UserStats::removePopUp() {
    // The screen that opened the popup turns its back key on again.
    if (closed_) closed_();
    removeFromParent();
}
