/*
 * Runs the real blackjack table without a window, so that a benchmark can play one deal after
 * another through a TablePlayer. The constructor points the engine's singletons at a temporary
 * folder, a virtual clock and a silent sound backend, then brings the scene in and stakes the
 * first deal. After that each playOneDeal alternates step, which presses at most one button, with
 * one frame, until the table's count of finished deals goes up. The destructor takes the
 * singletons down again, so two tables must not be alive at once.
 */
#include "support/TableBench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "common/GameManager.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "table/BlackJackUserHand.h"
#include "table/GameScene.h"
#include "table/TableButtons.h"
#include "table/UserHand.h"

using namespace engine;

namespace {
// Plays nothing and keeps nothing: the recording backend of the tests keeps every call and every
// effect it was asked for, which over hundreds of thousands of deals is gigabytes.
class SilentAudioBackend : public AudioBackend {
public:
    void preloadEffect(const AudioFile&) override {}
    // Ids count up from 1, so each effect gets its own although nothing sounds.
    unsigned playEffect(const AudioFile&, bool, float, float, float) override { return ++nextId_; }
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadBackgroundMusic(const AudioFile&) override {}
    // The flag follows play and stop alone; paused music still counts as playing.
    void playBackgroundMusic(const AudioFile&, bool) override { music_ = true; }
    void stopBackgroundMusic() override { music_ = false; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return music_; }
    void setBackgroundMusicVolume(float) override {}
    void shutdown() override {}

private:
    unsigned nextId_ = 0;
    bool music_ = false;
};

constexpr float kFrame = 1.0f / 60.0f;

void frame() {
    Director::getInstance()->mainLoop(kFrame);
}

// Presses and lifts at the node's centre in world coordinates, with no frame between the two. A 40
// by 20 node is touched at its local (20, 10).
void tap(Node* node) {
    const Size& size = node->getContentSize();
    const Vec2 point = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(TouchPhase::BEGAN, point);
    events->dispatchTouch(TouchPhase::ENDED, point);
}
}  // namespace

HeadlessTable::HeadlessTable(int seats, unsigned seed)
    : HeadlessTable([&] {
          Options options;
          options.seats = seats;
          options.seed = seed;
          return options;
      }()) {}

HeadlessTable::HeadlessTable(const Options& options) : seats_(options.seats) {
    // mkdtemp writes the chosen name over the six X's, so the pattern has to be a modifiable
    // string.
    std::string pattern =
        (options.dataDir.empty() ? std::string("/tmp") : options.dataDir) + "/cardoria-bench-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    directory_ = made ? made : "/tmp";
    engine::logging::setSink([](const std::string&) {});
    Clock::instance().reset();
    Clock::instance().setVirtual(true);
    UserDefault::setStorePath(directory_ + "/settings.sqlite");
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(CARDORIA_ASSET_DIR);
    files->setWritablePath(directory_ + "/");
    files->setSearchPaths(GameApp::resourceSearchPaths());
    GameApp::registerGameParts();
    AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    // Seeded before the scene is created, so that whatever it draws from the generator already
    // follows the seed.
    random::seed(options.seed);
    // A balance that never runs dry: rebet always repeats the stake.
    UserDefault::getInstance()->setStringForKey("total_chips", std::to_string(options.balance));
    DataModel::sharedDataModel()->initiateVariables();
    DataModel::sharedDataModel()->setSelectedTable(1);
    Scene* scene = GameScene::createScene();
    Director::getInstance()->runWithScene(scene);
    // Borrowed from the scene, not owned: the pointer is of no use once the director is destroyed.
    // The cast is unchecked and relies on kTag belonging to the GameScene child.
    table_ = static_cast<GameScene*>(scene->getChildByTag(GameScene::kTag));
    // The scene change takes effect inside a frame, so one must run before the hook and the taps
    // find a running table.
    frame();
    if (options.beforeFirstDeal) options.beforeFirstDeal(table_);
    // A stake of 0 leaves the table's own chip choice alone. The value is narrowed to int, so a
    // stake has to fit one.
    if (options.stake > 0) DataModel::sharedDataModel()->setSelectedChipValue(int(options.stake));
    // Three seats mean taps on the circles of seats 0, 1 and 2, all before the deal button.
    for (int seat = 0; seat < seats_; ++seat) tap(table_->getSeat(seat)->getFirstHand()->getBetCircle());
    table_->act(kDealButton);
}

HeadlessTable::~HeadlessTable() {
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

// With 7 deals finished the target is 8. The limit of 7200 frames is two minutes of virtual time
// for one deal. It returns with the table still settled, and the next call's step presses rebet.
bool HeadlessTable::playOneDeal(TablePlayer& player) {
    const int target = table_->getFinishedDeals() + 1;
    for (int frames = 0; frames < 60 * 120; ++frames) {
        if (table_->getFinishedDeals() >= target) return true;
        step(player);
        frame();
    }
    // Goes straight to stderr because the constructor has silenced the log.
    std::fprintf(stderr, "stuck: phase %d, buttons", int(table_->getPhase()));
    for (int tag : table_->view().offered) std::fprintf(stderr, " %d", tag);
    std::fprintf(stderr, "\n");
    return false;
}

// Does nothing while an action runs, in phases that need no answer, or when no button is offered;
// the frame that follows moves the table on.
void HeadlessTable::step(TablePlayer& player) {
    if (table_->isActionRunning()) return;
    const GameScene::Phase phase = table_->getPhase();
    if (phase == GameScene::Phase::Settled) {
        table_->act(kRebetButton);
        return;
    }
    if (phase != GameScene::Phase::PlayerTurns && phase != GameScene::Phase::Insurance) return;
    const TableView view = table_->view();
    if (view.offered.empty()) return;
    table_->act(player.chooseAction(view));
}
