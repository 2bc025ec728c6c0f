#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "commerce/BlackjackMarket.h"
#include "commerce/IAPHandler.h"
#include "commerce/ZRVDeal.h"
#include "common/GameManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "menus/CardoriaKey.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "support/HeadlessFixture.h"
#include "table/BlackJackChip.h"
#include "table/BlackJackUserHand.h"
#include "table/DealerHand.h"
#include "table/DrawCard.h"
#include "table/GameScene.h"
#include "table/SeatAnalytics.h"
#include "table/UserHand.h"

// The real table on the headless director with the game's own content, a stacked shoe and the
// player's balance set before it opens. Taps go through the event dispatcher at the centre of
// the nodes, as a finger would; the action buttons' handlers run 0.3 s after their tap.
class TableSceneFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
        engine::random::seed(11);
        Deck::setScriptedCards({});
        engine::logging::setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        engine::logging::setSink(nullptr);
        Deck::setScriptedCards({});
        HeadlessFixture::TearDown();
    }

    // Opens the table of that kind for a player holding `coins`.
    void openTable(uint64_t coins, int tableKind = 1) {
        engine::UserDefault::getInstance()->setStringForKey("total_chips", std::to_string(coins));
        DataModel* data = DataModel::sharedDataModel();
        data->initiateVariables();
        data->setSelectedTable(tableKind);
        engine::Scene* scene = GameScene::createScene();
        engine::Director::getInstance()->runWithScene(scene);
        table = static_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
        runFrames(1);
    }

    // Today's challenges hold the coins-bet task (call before openTable).
    static void betTaskToday() {
        engine::UserDefault::getInstance()->setStringForKey("daily_Chanllenge_Points", "#13,");
    }

    // The next cards of the shoe, as "10S", "AH", "KD", "7C".
    static void stack(std::initializer_list<const char*> cards) {
        std::vector<std::pair<int, int>> valueSuit;
        for (std::string card : cards) {
            const char suit = card.back();
            card.pop_back();
            int value = card == "A"   ? 1
                        : card == "J" ? 11
                        : card == "Q" ? 12
                        : card == "K" ? 13
                                      : std::stoi(card);
            valueSuit.emplace_back(value, std::string("SHDC").find(suit));
        }
        Deck::setScriptedCards(valueSuit);
    }

    static void tapAt(const engine::Vec2& point) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::BEGAN, point);
        events->dispatchTouch(engine::TouchPhase::ENDED, point);
    }

    BlackJackUserHand* seat(int index) const { return table->getSeat(index); }
    UserHand* first(int index) const { return seat(index)->getFirstHand(); }
    UserHand* second(int index) const { return seat(index)->getSecondHand(); }
    DealerHand* dealer() const { return table->getDealer(); }
    static uint64_t balance() { return DataModel::sharedDataModel()->getUserTotalAmount(); }

    // The selected chip (chip 1 when the table opens) on the seat's circle, `times` times.
    void tapCircle(int seatIndex, int times = 1) {
        closeCommercePopups();
        for (int i = 0; i < times; ++i) {
            tapAt(centreOf(first(seatIndex)->getBetCircle()));
            runFrames(1);
        }
    }
    // Taps the chip of that value in the chip set (selects it).
    void selectChip(int value) {
        for (BlackJackChip* chip : table->getChipSet())
            if (chip->getTag() == value) tapAt(centreOf(chip));
        runFrames(1);
    }
    // The player closes what the commerce put over the table: the coin store and the deal popup that
    // may follow it. True when something was closed.
    bool closeCommercePopups() {
        bool closed = false;
        for (engine::Node* child : table->getChildren()) {
            if (auto* store = dynamic_cast<BlackjackMarket*>(child)) {
                store->removePopUp(true);
                closed = true;
            }
        }
        ZRVDeal* deal = ZRVDeal::getInstance();
        if (deal->getParent() == table && deal->getDealOnScreen()) {
            deal->dealHiding(false);
            closed = true;
        }
        if (closed) runFor(0.3);
        return closed;
    }
    // A tap on an action button (the store and the deal popup closed first), then enough time for
    // its handler and any card flights.
    void press(int tag, double settle = 2.0) {
        closeCommercePopups();
        CardoriaKey* key = table->getActionButton(tag);
        ASSERT_NE(key, nullptr);
        tapAt(centreOf(key));
        runFor(settle);
    }
    // Taps the table's menu button and lets the side menu open.
    void openSideMenu() {
        engine::Node* button = nullptr;
        for (engine::Node* child : table->getChildren())
            if (dynamic_cast<engine::Menu*>(child) && child->getChildByTag(GameScene::kMenuButtonTag))
                button = child->getChildByTag(GameScene::kMenuButtonTag);
        ASSERT_NE(button, nullptr);
        tapAt(centreOf(button));
        runFrames(1);
    }
    // The side menu's home item; null when it is missing.
    engine::Node* sideMenuHome() const {
        return table->getSideMenuPanel()->getChildren()[0]->getChildByTag(GameScene::kSideHomeTag);
    }
    std::vector<int> shownButtons() const {
        std::vector<int> shown;
        for (int tag = kSplitButton; tag <= kHintButton; ++tag)
            if (table->getPlayingMenuItemVisible(tag)) shown.push_back(tag);
        return shown;
    }
    // Card values of a hand, Ace 1 .. King 13.
    static std::vector<int> values(const Hand* hand) {
        std::vector<int> out;
        for (Card* card : hand->getCards()) out.push_back(card->getValue());
        return out;
    }
    bool holeCardShown() const {
        std::vector<DrawCard*> cards = dealer()->getCardSprites();
        return cards.size() > 1 && cards[1]->getImageName() != "card_back.png";
    }
    size_t logged(const std::string& part) const {
        return size_t(std::count_if(log.begin(), log.end(), [&part](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    size_t soundsPlayed(const std::string& file) const { return audio()->count("playEffect", file); }

    GameScene* table = nullptr;
    std::vector<std::string> log;
};
