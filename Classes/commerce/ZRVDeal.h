#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/LayerColor.h"
#include "engine/renderer/Texture.h"

namespace engine {
class Label;
class Ref;
class Sprite;
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

// The screen the deal popup hides into: the table's deal button.
class DealButtonHost {
public:
    virtual ~DealButtonHost() = default;
    virtual engine::Node* getDealButton() const = 0;
};

// The limited-time deal: one pack's price for its own, larger amount of coins, for 30 minutes from
// the closing of the coin store. The configuration chooses the contents for buyers and non-buyers
// (checked: a pack index 0..5 and 1..2,147,483,647 coins, else the built-in deal); the window, its
// countdown and the popup with its buy button live here; the table shows the countdown button and
// offers the popup once per preparation. The deal record (times, product, coins) is kept by the
// analytics record, so a window survives a restart. A singleton layer, added to the table while
// its popup shows.
class ZRVDeal : public engine::LayerColor {
public:
    static constexpr int kCloseTag = 207;
    static constexpr int kBuyTag = 209;
    static constexpr const char* kImageKey = "img";

    static ZRVDeal* getInstance();
    static ZRVDeal* getInstanceIfCreated();
    static void destroyInstance();
    // Has every configuration's deal mode (ServerData) reach setDealData, creating the offer on the
    // first one that arrives.
    static void followConfiguration();
    // The buy button starts the purchase of the deal's pack (its tag and the deal's store page)
    // through the purchase flow above the offer, which the application registers at start-up
    // (GameApp::registerGameParts); until then the button buys nothing.
    using PurchaseStarter = void (*)(int packTag, int page);
    static void setPurchaseStarter(PurchaseStarter starter);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual int getOfferFrequency() const { return offerFrequency_; }
    virtual void setOfferFrequency(int value) { offerFrequency_ = value; }
    virtual int getOfferSessionCount() const { return offerSessionCount_; }
    virtual void setOfferSessionCount(int value) { offerSessionCount_ = value; }
    virtual bool getCanSetDeal() const { return canSetDeal_; }
    virtual void setCanSetDeal(bool value) { canSetDeal_ = value; }
    virtual bool getDealOnScreen() const { return dealOnScreen_; }
    virtual void setDealOnScreen(bool value) { dealOnScreen_ = value; }

    // -1 no configuration, 0 the non-buyer deal is on, 1 the buyer deal is on, 5 the store closed.
    void setDealData(int mode);
    // The last mode a configuration load gave (-1, 0 or 1; -2 before any).
    int getLastDealData() const { return lastDealData_; }
    // The countdown while a window runs; none otherwise.
    std::optional<std::string> getDealStatus();
    static std::string getTimeString(long seconds);
    // Builds the popup and makes it ready to show; true when the caller should add it.
    bool flushDeal(bool force);
    // Hides the popup into the table's deal button; with remove it also discards the built popup.
    void dealHiding(bool remove);
    // Ends the deal (nothing while its popup shows).
    void resetDealData();
    void updator(float dt);
    void menuCB(engine::Ref* sender);
    void callBGImage(const std::string& url);
    void onImageReceivedCB(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void setKeyBackEnable(bool enable);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    // The pack index the deal is paid as (pack 101 + index) and the coins it credits.
    int getDealProductIndex() const;
    long long getDealRewardCoins() const;
    engine::Sprite* getDealBackground() const { return dealBackground_; }
    engine::Label* getDealTimeLabel() const { return dealTimeLabel_; }

private:
    ZRVDeal() = default;
    ~ZRVDeal() override;
    bool buildPopup();
    // Lets go of the pictures this popup put into the texture cache.
    void releaseTextures();
    bool isBuyer() const;

    int lastDealData_ = -2;
    int offerFrequency_ = 1;
    int offerSessionCount_ = 0;
    bool canSetDeal_ = false;
    bool dealOnScreen_ = false;
    engine::Sprite* dealBackground_ = nullptr;  // child while built
    engine::Label* dealTimeLabel_ = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    std::vector<engine::RefPtr<engine::Texture>> textures_;
    std::vector<unsigned char> lastImage_;
};
