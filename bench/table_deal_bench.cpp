// Deals per second through the real table scene on the headless clock, one seat and three seats.
//
// A deal here is everything a player sits through from one stake to the next: the rebet button
// (after the first deal; it sweeps the table into the collector and stakes again), the four or
// eight cards of the initial deal flown from the shoe, the insurance offer when an Ace shows, the
// player's answer on every hand, the hole card turned and the dealer's draws, the settlement with
// its chips and the balance count-up. Every animation runs to its end on the virtual clock at 60
// frames a second; the buttons are tapped through the event dispatcher and run their handlers
// 0.3 s later, as on a device. Nothing is drawn (no renderer), and sounds go to the recording backend.
//
// The player is a small interface: it sees the hand under the arrow, the dealer's up card and the
// buttons offered, and answers one button. The bench's player stands on every hand and declines
// insurance; other players plug in the same way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameManager.h"
#include "cards/Card.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "menus/CardoriaKey.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "table/BlackJackUserHand.h"
#include "table/DealerHand.h"
#include "table/GameScene.h"
#include "table/TableButtons.h"
#include "table/UserHand.h"

using namespace engine;

namespace {

// What a player at the table sees when it is asked to act, and the one button it answers.
class TablePlayer {
public:
    struct View {
        std::vector<int> hand;     // card values of the hand under the arrow, Ace 1 .. King 13
        int total = 0;             // its blackjack total
        int dealerUpCard = 0;      // value of the dealer's up card
        std::vector<int> offered;  // tags of the action buttons shown
    };
    virtual ~TablePlayer() = default;
    // One of the offered tags.
    virtual int chooseAction(const View& view) = 0;
};

class StandingPlayer : public TablePlayer {
public:
    int chooseAction(const View& view) override {
        for (int tag : view.offered)
            if (tag == kStandButton) return kStandButton;
        return kDeclineButton;  // the insurance or even-money offer, seat by seat
    }
};

constexpr float kFrame = 1.0f / 60.0f;

class HeadlessTable {
public:
    explicit HeadlessTable(int seats) : seats_(seats) {
        char pattern[] = "/tmp/cardoria-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        directory_ = made ? made : "/tmp";
        engine::logging::setSink([](const std::string&) {});
        Clock::instance().reset();
        Clock::instance().setVirtual(true);
        UserDefault::setStorePath(directory_ + "/settings.sqlite");
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(CARDORIA_ASSET_DIR);
        files->setWritablePath(directory_ + "/");
        files->setSearchPaths(GameApp::resourceSearchPaths());
        AudioEngine::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
        random::seed(5);
        // A balance that never runs dry: rebet always repeats the stake.
        UserDefault::getInstance()->setStringForKey("total_chips", "900000000000");
        DataModel::sharedDataModel()->initiateVariables();
        DataModel::sharedDataModel()->setSelectedTable(1);
        Scene* scene = GameScene::createScene();
        Director::getInstance()->runWithScene(scene);
        table_ = static_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
        frame();
        for (int seat = 0; seat < seats_; ++seat) tap(table_->getSeat(seat)->getFirstHand()->getBetCircle());
        press(kDealButton);
    }
    ~HeadlessTable() {
        Director::destroyInstance();
        DataModel::destroyInstance();
        UserDefaultsClass::destroyInstance();
        GameManager::destroyInstance();
        AudioEngine::destroyInstance();
        SpriteFrameCache::destroyInstance();
        FontCache::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        UserDefault::destroyInstance();
        AutoreleasePool::getInstance()->drain();
        Clock::instance().reset();
        engine::logging::setSink(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // Plays until one more deal has been settled; false if the table stopped offering a way on.
    bool playOneDeal(TablePlayer& player) {
        const int target = table_->getFinishedDeals() + 1;
        for (int frames = 0; frames < 60 * 120; ++frames) {
            if (table_->getFinishedDeals() >= target) return true;
            step(player);
            frame();
        }
        std::fprintf(stderr, "stuck: phase %d, buttons", int(table_->getPhase()));
        for (int tag = TableButtons::kFirstTag; tag <= TableButtons::kLastTag; ++tag)
            if (table_->getPlayingMenuItemVisible(tag)) std::fprintf(stderr, " %d", tag);
        std::fprintf(stderr, "\n");
        return false;
    }

private:
    static void frame() { Director::getInstance()->mainLoop(kFrame); }

    void tap(Node* node) {
        const Size& size = node->getContentSize();
        const Vec2 point = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(TouchPhase::BEGAN, point);
        events->dispatchTouch(TouchPhase::ENDED, point);
    }
    void press(int tag) {
        tap(table_->getActionButton(tag));
        waiting_ = 0.35f;  // the handler runs 0.3 s after the tap
    }

    // Answers the table when it waits for the player.
    void step(TablePlayer& player) {
        if (waiting_ > 0) {
            waiting_ -= kFrame;
            return;
        }
        if (table_->isActionRunning()) return;
        const GameScene::Phase phase = table_->getPhase();
        if (phase == GameScene::Phase::Settled) {
            press(kRebetButton);
            return;
        }
        if (phase != GameScene::Phase::PlayerTurns && phase != GameScene::Phase::Insurance) return;
        TablePlayer::View view;
        for (int tag = TableButtons::kFirstTag; tag <= TableButtons::kLastTag; ++tag)
            if (table_->getPlayingMenuItemVisible(tag)) view.offered.push_back(tag);
        if (view.offered.empty()) return;
        const int seat = table_->getCurrentSeat() >= 0 ? table_->getCurrentSeat() : 0;
        UserHand* hand =
            table_->getCurrentHand() ? table_->getCurrentHand() : table_->getSeat(seat)->getFirstHand();
        for (Card* card : hand->getCards()) view.hand.push_back(card->getValue());
        view.total = hand->getBlackjackValue();
        if (Card* up = table_->getDealer()->getCard(0)) view.dealerUpCard = up->getValue();
        press(player.chooseAction(view));
    }

    int seats_;
    std::string directory_;
    GameScene* table_ = nullptr;
    float waiting_ = 0;
};

void runDeals(benchmark::State& state, int seats) {
    HeadlessTable table(seats);
    StandingPlayer player;
    int64_t deals = 0;
    for (auto _ : state) {
        if (!table.playOneDeal(player)) {
            state.SkipWithError("the table stopped offering a way to the next deal");
            break;
        }
        ++deals;
    }
    state.counters["deals_per_second"] = benchmark::Counter(double(deals), benchmark::Counter::kIsRate);
    state.counters["seat_deals_per_second"] =
        benchmark::Counter(double(deals * seats), benchmark::Counter::kIsRate);
}

}  // namespace

static void BM_DealOneSeat(benchmark::State& state) {
    runDeals(state, 1);
}
BENCHMARK(BM_DealOneSeat)->Unit(benchmark::kMillisecond);

static void BM_DealThreeSeats(benchmark::State& state) {
    runDeals(state, 3);
}
BENCHMARK(BM_DealThreeSeats)->Unit(benchmark::kMillisecond);
