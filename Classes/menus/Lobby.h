#pragma once
#include <cstdint>

#include "commerce/IAPHandler.h"
#include "common/BackKeyScreen.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class Label;
class MenuItemImage;
class Ref;
class Scene;
}  // namespace engine
class BalancePanel;
class BonusTimer;

// The home screen: title art, the play button to the table selection and the lower panel of popup
// buttons. It runs the hourly-bonus countdown, pays the bonus with a coin flight, shows at most one
// popup on entry and leaves the game on two quick back presses. Scene and layer both carry 10001.
class Lobby : public engine::Layer, public BackKeyScreen, public PurchaseScreen {
public:
    static constexpr int kTag = 10001;
    // Lower-panel and play buttons.
    static constexpr int kBuyChipsTag = 1;
    static constexpr int kInstructionsTag = 2;
    static constexpr int kLeaderboardTag = 3;
    static constexpr int kMoreAppsTag = 5;
    static constexpr int kSettingsTag = 6;
    static constexpr int kStatisticsTag = 7;
    static constexpr int kPlayTag = 8;
    static constexpr int kBonusTag = 9;
    static constexpr int kDailyChallengeTag = 10;
    static constexpr int kFacebookTag = 12;
    // Tags of the timer label: the bonus state.
    static constexpr int kBonusReady = 1;
    static constexpr int kBonusCounting = 2;
    static constexpr int kCoinFlightFrames = 116;
    static constexpr float kCoinFlightFrameTime = 0.04f;

    // The popup shown on entering the lobby, the first that applies.
    enum class EntryPopup { None, ResendReceipt, Arrears, InviteFriends, Rater };
    struct EntryFacts {
        bool receiptPending = false;   // the profile still holds a purchase receipt
        int arrearsCoins = 0;          // stored "arear_coins"
        bool friendsAccepted = false;  // newly accepted Facebook requests
        bool raterShownThisLaunch = false;
        bool serverOffersRater = false;  // server_show_special_popup_2
        int raterCloseCount = 0;         // stored "android_close_rating" (c)
        int gamesPlayed = 0;             // g
        long raterAfterGames = 0;        // X: server_after_xgames_show_specialpopup
    };
    static EntryPopup chooseEntryPopup(const EntryFacts& facts);
    // What the game knows now (stored settings, profile, server configuration).
    static EntryFacts currentEntryFacts();

    static engine::Scene* createScene();
    static Lobby* create();
    bool init() override;

    static void addPlists();
    void menuCloseCallback(engine::Ref* sender);
    void updatorForTime(float dt);
    void horulyBonusCollectAnimation();
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void setKeyBackEnable(bool enabled) override;
    static void setTouchSwallowing(engine::Node* node);

    void openBuyCoinsLayer();
    void openDailyChallengeLayer();
    void openInstructionPageLayer();
    void openMoreAppsLayer();
    void openSettingMenuLayer();
    void openUserStatsLayer();
    void openInviteFriendsPopup();
    void showAndroidAppRatingPopUp();

    virtual bool getShowingScreen() const { return showingScreen_; }
    virtual void setShowingScreen(bool showing) { showingScreen_ = showing; }

    bool isKeyBackEnabled() const { return backKeyListener_.get() != nullptr; }
    engine::MenuItemImage* getBonusButton() const { return bonusButton_; }
    engine::Label* getTimerLabel() const { return timerLabel_; }
    // The pending receipt's verification ended (whatever its outcome): the back key works again.
    void receiptVerificationEnded() override;

protected:
    // The hourly bonus's credit flies the coins in; a Facebook login opens the invite popup.
    void listenForAnnouncements();
    Lobby() = default;
    ~Lobby() override;

private:
    void createComponent();
    void showEntryPopup();
    void collectHourlyBonus();
    void setBonusImages(bool ready);
    void addPopup(engine::Node* popup);

    uint32_t backPressCount_ = 0;
    engine::RefPtr<engine::EventListenerKeyboard> backKeyListener_;
    BonusTimer* bonusTimer_ = nullptr;
    engine::MenuItemImage* bonusButton_ = nullptr;
    engine::Label* timerLabel_ = nullptr;
    BalancePanel* balancePanel_ = nullptr;  // child
    bool showingScreen_ = false;
};
