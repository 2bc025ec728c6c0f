#pragma once
// The table pieces on the headless director with the game's real content: a small stand-in table
// (a TableHost with its own shoe and shoe sprite) on the running scene, the balance and table
// kind set by the test, and helpers to make cards, run frames and look at what was played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "common/GameManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "support/HeadlessFixture.h"
#include "table/SeatAnalytics.h"
#include "table/TableHost.h"

class BlackJackChip;

// What the pieces ask of a table, recorded.
class StandInTable : public engine::Layer, public TableHost {
public:
    static StandInTable* create() {
        auto* table = new StandInTable();
        table->init();
        table->autorelease();
        return table;
    }
    bool init() override {
        if (!Layer::init()) return false;
        shoe = engine::Sprite::create("card_back.png");
        shoe->setPosition(900, 650);
        shoe->setRotation(30);
        addChild(shoe);
        collector = engine::Sprite::create("card_back.png");
        collector->setPosition(120, 650);
        collector->setScale(0.6f);
        addChild(collector);
        return true;
    }

    void showCardsOnTable(int seatIndex, int pass) override { dealt.emplace_back(seatIndex, pass); }
    void openBuyCoinsLayer(int kind) override { storesOpened.push_back(kind); }
    void chipMovingCheckBetCirclePosition(const engine::Vec2& location) override {
        chipMoves.push_back(location);
    }
    void chipSetMenuItemCallBack(BlackJackChip* chip, const engine::Vec2& location) override {
        chipCalls.emplace_back(chip, location);
    }
    Deck* getTableDeck() override { return &deck; }
    engine::Node* getShoeSprite() override { return shoe; }

    Deck deck;
    engine::Sprite* shoe = nullptr;
    engine::Sprite* collector = nullptr;
    std::vector<std::pair<int, int>> dealt;
    std::vector<int> storesOpened;
    std::vector<engine::Vec2> chipMoves;
    std::vector<std::pair<BlackJackChip*, engine::Vec2>> chipCalls;
};

class TableFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
        scene = engine::Scene::create();
        table = StandInTable::create();
        scene->addChild(table);
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }

    void destroyGameSingletons() override {
        Deck::setScriptedCards({});
        SeatAnalytics::setInstance(nullptr);
    }

    static DataModel* data() { return DataModel::sharedDataModel(); }
    static uint64_t balance() { return data()->getUserTotalAmount(); }
    static void setBalance(uint64_t amount) {
        data()->updateUserTotalAmount(balance(), DataModel::kSubtractAmount, BalanceReason::Stake);
        data()->updateUserTotalAmount(amount, DataModel::kAddAmount, BalanceReason::Purchase);
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    // A card the test owns (value 1 Ace .. 13 King, suit 0..3).
    Card* card(int value, int suit = 0) {
        cards_.push_back(std::make_unique<Card>(value, suit));
        return cards_.back().get();
    }
    // The next cards the stand-in table's shoe deals, as (value, suit).
    void shoeDeals(const std::vector<std::pair<int, int>>& next) {
        Deck::setScriptedCards(next);
        table->deck.shuffle();
    }

    size_t soundsPlayed(const std::string& file) const { return audio()->count("playEffect", file); }

    static void touch(engine::TouchPhase phase, const engine::Vec2& point) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, point);
    }

    engine::Scene* scene = nullptr;
    StandInTable* table = nullptr;

private:
    std::vector<std::unique_ptr<Card>> cards_;
};
