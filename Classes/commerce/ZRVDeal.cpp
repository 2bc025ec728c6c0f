/*
 * Runs a time-limited coin offer: it fills the deal's contents and time window, shows the popup
 * with its countdown and passes a buy tap on to the purchase code. The deal itself lives as text
 * in the analytics record, the decisions come from deal_rules, and this class applies them.
 * Setting the deal data refreshes the record, showing the deal builds the popup and starts a
 * one-second tick, and the tick hides the popup and clears the record once no time is left. Hiding
 * has to come before clearing, because a deal still marked as on screen is not reset.
 */
#include "commerce/ZRVDeal.h"

#include <cinttypes>

#include "commerce/CoinPacks.h"
#include "commerce/DealRules.h"
#include "common/BackKeyScreen.h"
#include "common/CustomMenuItemImage.h"
#include "common/GameManager.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "services/AppAnalyticsHandler.h"
#include "services/ServerData.h"

using namespace engine;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
namespace dr = deal_rules;

namespace {
ZRVDeal* g_instance = nullptr;
// Until a starter is set, a tap on the buy button plays its sound and starts nothing.
ZRVDeal::PurchaseStarter g_purchaseStarter = nullptr;
const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = -1;
const char* kTickKey = "deal_tick";
constexpr float kHideTime = 0.2f;

long long now() {
    return (long long)Clock::instance().wallTime();
}

AppAnalyticsHandler* record() {
    return AppAnalyticsHandler::getInstance();
}

std::string text(long long value) {
    return std::to_string(value);
}
}  // namespace

// The reference from new belongs to g_instance, so the popup can leave its parent and be shown
// again later without being destroyed. Joining the shutdown is what gets that reference released
// at the end.
ZRVDeal* ZRVDeal::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new ZRVDeal();
        g_instance->init();
        GameShutdown::join(GameShutdown::ZRVDeal, &ZRVDeal::destroyInstance);
    }
    return g_instance;
}

ZRVDeal* ZRVDeal::getInstanceIfCreated() {
    return g_instance;
}

void ZRVDeal::setPurchaseStarter(PurchaseStarter starter) {
    g_purchaseStarter = starter;
}

void ZRVDeal::followConfiguration() {
    // The first mode that arrives creates the deal if it does not exist yet, so the configuration
    // may come in before any screen has asked for the deal.
    ServerData::setDealModeListener([](int mode) { ZRVDeal::getInstance()->setDealData(mode); });
}

void ZRVDeal::destroyInstance() {
    ZRVDeal* deal = g_instance;
    // Cleared before the teardown, so that code reaching for the deal through getInstanceIfCreated
    // meanwhile finds none instead of one half taken down.
    g_instance = nullptr;
    if (!deal) return;
    deal->setKeyBackEnable(false);
    if (deal->getParent()) deal->removeFromParent();
    deal->release();
}

ZRVDeal::~ZRVDeal() {
    releaseTextures();
}

void ZRVDeal::releaseTextures() {
    for (const RefPtr<Texture>& texture : textures_) {
        // The cache entry goes only if it still holds this very texture; a different one stored
        // under the key since then stays.
        if (TextureCache::getInstance()->getTextureForKey(kImageKey) == texture.get())
            TextureCache::getInstance()->removeTextureForKey(kImageKey);
    }
    textures_.clear();
}

bool ZRVDeal::init() {
    if (!initWithColor(Color4B(0, 0, 0, 160))) return false;
    // Modal while it shows: nothing under the popup takes a touch.
    DataModel::setTouchSwallowing(this);
    return true;
}

void ZRVDeal::onEnter() {
    LayerColor::onEnter();
    // The back key listener lives exactly as long as the popup is in a running scene: on after the
    // base class has entered, off before it exits.
    setKeyBackEnable(true);
}

void ZRVDeal::onExit() {
    setKeyBackEnable(false);
    LayerColor::onExit();
}

bool ZRVDeal::isBuyer() const {
    // The leading :: calls the free function; without it the method would call itself without end.
    return ::isBuyer();
}

int ZRVDeal::getDealProductIndex() const {
    return dr::productIndexOf(record()->getdeal_product_id(), isBuyer());
}

long long ZRVDeal::getDealRewardCoins() const {
    return dr::rewardCoinsOf(record()->getdeal_reward_chips(), isBuyer());
}

std::string ZRVDeal::getTimeString(long seconds) {
    return dr::timeString(seconds);
}

// Gives the remaining time as text while the deal runs and nothing otherwise, so callers use it
// both as a test and as the label's text. It is not a pure query: in the switched-off case it
// writes the end time in the record.
std::optional<std::string> ZRVDeal::getDealStatus() {
    AppAnalyticsHandler* deal = record();
    ServerData* server = ServerData::getInstance();
    const bool buyer = isBuyer();
    const std::string& flag =
        buyer ? server->getserver_deal_buyer_flag() : server->getserver_deal_nonbuyer_flag();
    const long long end = dr::timeOf(deal->getdeal_end_time());
    long long left = 0;
    switch (dr::status(end, now(), buyer, flag, &left)) {
        case dr::Status::Running:
            return dr::timeString(left);
        case dr::Status::SwitchedOff:
            // A window opened while the configuration has the deal off never shows as running.
            deal->updateDealEndTime(text(end + 1));
            return std::nullopt;
        case dr::Status::Over:
            break;
    }
    return std::nullopt;
}

// Mode 5 is the closing of the store, which may open a new window. Any other mode refreshes the
// deal from the configuration, with -1 meaning that the built-in default contents are used.
void ZRVDeal::setDealData(int mode) {
    AppAnalyticsHandler* deal = record();
    log("refresh = %s and startTime = %s endTime = %s and how may day %ld",
        deal->getbuyer_deal_reflush_time().c_str(), deal->getdeal_start_time().c_str(),
        deal->getdeal_end_time().c_str(), 2L);
    const bool buyer = isBuyer();
    const long long time = now();
    const long long end = dr::timeOf(deal->getdeal_end_time());
    if (mode == 5) {
        const dr::Opening opening =
            dr::openOnStoreClose(buyer, time, end, dr::timeOf(deal->getbuyer_deal_reflush_time()));
        // If no window opens, nothing changes: the record, the session count and the last mode all
        // stay as they were.
        if (opening.opens) {
            deal->updateDealStartTime(text(opening.start));
            deal->updateDealEndTime(text(opening.end));
            if (opening.movesRefresh) deal->updateDealReflushTime(text(opening.refresh));
            offerSessionCount_ = 0;
            // Evaluated after the times are stored, because getDealStatus reads the end time back
            // from the record.
            canSetDeal_ = getDealStatus().has_value();
        }
        return;
    }
    lastDealData_ = mode;
    ServerData* server = ServerData::getInstance();
    const std::string& buyerFlag = server->getserver_deal_buyer_flag();
    const bool buyerDeal = dr::usesBuyerDeal(buyer, buyerFlag);
    switch (dr::choose(buyer, buyerFlag, time, end, deal->getbuyer_deal_reflush_time(),
                       deal->getdeal_start_time())) {
        case dr::Choice::StartRefresh:
            // Only the refresh time is set here; the product, the coins and the window stay
            // untouched.
            deal->updateDealReflushTime(text(time + dr::kBuyerRefreshSeconds));
            break;
        case dr::Choice::SetContents: {
            dr::Contents contents = dr::defaultContents(buyerDeal);
            // Defaults are kept for mode -1; otherwise the buyer or the non-buyer set of the
            // configuration replaces them as a whole, so product, coins and picture belong
            // together.
            if (mode != -1) {
                contents =
                    buyerDeal
                        ? dr::contentsFromConfiguration(true, server->getserver_deal_buyer_product(),
                                                        server->getserver_deal_buyer_coins(),
                                                        server->getserver_deal_buyer_image())
                        : dr::contentsFromConfiguration(false, server->getserver_deal_nonbuyer_product(),
                                                        server->getserver_deal_nonbuyer_coins(),
                                                        server->getserver_deal_nonbuyer_image());
            }
            deal->updateInDealProductId(text(contents.productIndex));
            deal->updateDealRewardChips(text(contents.coins));
            // The picture arrives later. A popup built before then shows the picture stored
            // earlier, or the bundled one if none is stored.
            if (!contents.imageUrl.empty()) callBGImage(contents.imageUrl);
            break;
        }
        case dr::Choice::Nothing:
            break;
    }
    // Runs for all three choices, even when nothing was changed, so each refresh allows the
    // unforced showings anew.
    offerSessionCount_ = 0;
    canSetDeal_ = getDealStatus().has_value();
    log("after set refresh = %s and startTime = %s endTime = %s", deal->getbuyer_deal_reflush_time().c_str(),
        deal->getdeal_start_time().c_str(), deal->getdeal_end_time().c_str());
}

// Builds the popup's nodes once; they are kept over a plain hide and reused. On false
// dealBackground_ is still null, so the next flushDeal tries again.
bool ZRVDeal::buildPopup() {
    GameManager* manager = GameManager::sharedGameManager();
    const Size size = getContentSize();
    const std::vector<unsigned char> stored =
        UserDefault::getInstance()->getDataForKey(PurchaseKeys::kDealBackground.name);
    Sprite* background = nullptr;
    // The pictures of a popup built before are no longer shown: a new popup does not keep them.
    releaseTextures();
    if (!stored.empty()) {
        // Through the engine's one decoder, which checks the header and the picture's size first.
        TextureCache* cache = TextureCache::getInstance();
        // All downloaded pictures share one key, so the old entry is dropped before the new bytes
        // go in under it.
        cache->removeTextureForKey(kImageKey);
        Texture* texture =
            cache->addImageFromData(kImageKey, std::vector<uint8_t>(stored.begin(), stored.end()));
        if (!texture) {
            log("ZRVDeal: the stored deal background is not an image; no deal popup");
            // There is no fall-back to the bundled picture here: flushDeal returns false as well
            // and the showing is not counted.
            return false;
        }
        textures_.emplace_back(texture);
        background = Sprite::createWithTexture(texture);
    } else {
        background = manager->createSpriteAndSetPosition(
            isBuyer() ? "deal_default_bg_buyer.png" : "deal_default_bg_nonBuyer.png", kNoScale, Vec2::ZERO,
            -1);
    }
    if (!background) return false;
    background->setPosition(size.width / 2, size.height / 2);
    manager->setMunnalScaleAcceptRadio(background);
    addChild(background, 1);
    dealBackground_ = background;
    const Size bg = background->getContentSize();

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    background->addChild(menu, 2);
    MenuCallback tapped = [this](Ref* sender) { menuCB(sender); };
    if (CustomMenuItemImage* close = manager->createMenuItemAndPosition(
            "IAPcrossbutton.png", "IAPcrossbutton_tap.png", kNoScale, Vec2::ZERO, tapped, kCloseTag)) {
        const Size button = close->getContentSize();
        // Puts the button's top edge at 93% of the background: with a height of 1000 and a button
        // 80 high, its centre is at 930 - 40 = 890.
        close->setPosition(bg.width * 0.92f, bg.height * 0.93f - button.height / 2);
        menu->addChild(close);
    }
    if (CustomMenuItemImage* buy =
            manager->createMenuItemAndPosition("deal_buy_btn.png", "deal_buy_btn_tap.png", kNoScale,
                                               Vec2(bg.width / 2, bg.height * 0.28f), tapped, kBuyTag))
        menu->addChild(buy);
    Label* offer =
        manager->createLabelAndSetPosition("OFFER EXPIRES IN", kFont, 35, Color3B::WHITE,
                                           Vec2(bg.width * 0.45f, bg.height * 0.46f), kNoScale, -1);
    if (offer) background->addChild(offer, 1);
    dealTimeLabel_ = manager->createLabelAndSetPosition(
        "00:00:00", kFont, 35, Color3B::WHITE, Vec2(bg.width * 0.45f, bg.height * 0.46f), kNoScale, -1);
    if (dealTimeLabel_) {
        // Anchored at its left edge, so the text grows to the right only. With the offer label
        // centred at 450 and 300 wide at scale 1, the time starts at 450 + 150 + 10 = 610.
        dealTimeLabel_->setAnchorPoint(Vec2(0.0f, 0.5f));
        // Right of the label, a space apart.
        if (offer)
            dealTimeLabel_->setPositionX(offer->getPositionX() +
                                         offer->getContentSize().width * offer->getScaleX() / 2 + 10);
        background->addChild(dealTimeLabel_, 1);
    }
    // Fills in the real time at once; otherwise "00:00:00" would stand until the first tick a
    // second later.
    updator(0);
    return dealBackground_ != nullptr;
}

// Readies the popup for showing, but does not add it to a parent. Unforced calls are limited by
// the frequency: with a frequency of 2, two succeed and the third returns false until the count is
// reset. Forced calls neither obey nor use up that limit.
bool ZRVDeal::flushDeal(bool force) {
    if (!(offerSessionCount_ < offerFrequency_ || force)) {
        dealOnScreen_ = false;
        return false;
    }
    if (!dealBackground_ && !buildPopup()) return false;
    // Undoes what the last hide left behind: the layer shrunk, moved and fully transparent, its
    // background faded to 150. The 160 is the alpha the layer was created with.
    setOpacity(160);
    dealBackground_->setOpacity(255);
    setScale(1.0f);
    setPosition(Vec2::ZERO);
    // A hide that keeps the popup leaves the tick scheduled, hence the check before scheduling it
    // again.
    if (!isScheduled(kTickKey)) schedule([this](float dt) { updator(dt); }, 1.0f, kTickKey);
    if (!force) ++offerSessionCount_;
    dealOnScreen_ = true;
    return true;
}

void ZRVDeal::updator(float) {
    if (std::optional<std::string> left = getDealStatus()) {
        if (dealTimeLabel_) dealTimeLabel_->setString(*left);
        return;
    }
    // Hidden first: a deal whose popup still shows could not be reset.
    dealHiding(true);
    resetDealData();
}

// With remove true the popup's nodes are thrown away after the animation and the tick stops; with
// false both are kept for the next showing.
void ZRVDeal::dealHiding(bool remove) {
    // Dropped before the animation starts, so a back key press during it does not begin a second
    // hide.
    dealOnScreen_ = false;
    Vec2 target = Vec2::ZERO;
    Size targetSize = Size(0, 0);
    Node* table = nullptr;
    if (Director* director = Director::getInstanceIfCreated()) {
        if (Scene* scene = director->getRunningScene()) table = scene->getChildByTag(back_key::kTableTag);
    }
    // The popup flies into the table's deal button only while the deal still runs. In all other
    // cases target and size stay zero and it shrinks to nothing at the origin.
    if (table && getDealStatus()) {
        if (auto* host = dynamic_cast<DealButtonHost*>(table)) {
            if (Node* button = host->getDealButton()) {
                const Size size = button->getContentSize();
                target = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
                targetSize = Size(size.width * button->getScaleX(), size.height * button->getScaleY());
            }
        }
    }
    // Without a background there is nothing to animate, so the layer leaves its parent at once.
    if (!dealBackground_) {
        if (remove) unschedule(kTickKey);
        if (getParent()) removeFromParent();
        return;
    }
    const Size size = getContentSize();
    // A hide begun earlier is cut off together with its finish step; the one set up below takes
    // its place, along with its own remove choice.
    stopAllActions();
    dealBackground_->stopAllActions();
    dealBackground_->runAction(FadeTo::create(kHideTime, 150));
    auto finish = CallFunc::create([this, remove] {
        setOpacity(0);
        // The parent is read before the removal, which clears it, and the extra reference keeps
        // this object alive through the steps that follow.
        Node* parent = getParent();
        RefPtr<ZRVDeal> self(this);
        if (parent) removeFromParent();
        // Comes after the removal, in which onExit has switched off the popup's own listener; the
        // table then takes the back key again.
        if (parent && parent->getTag() == back_key::kTableTag) {
            if (auto* screen = dynamic_cast<BackKeyScreen*>(parent)) screen->setKeyBackEnable(true);
        }
        if (remove) {
            unschedule(kTickKey);
            if (dealBackground_) dealBackground_->removeFromParent();
            // With both pointers null the next showing builds a new popup, which picks up a
            // picture downloaded meanwhile or a changed buyer status.
            dealBackground_ = nullptr;
            dealTimeLabel_ = nullptr;
        }
    });
    // A button 128 wide against a layer 1280 wide gives 0.9 * 128 / 1280 = 0.09. The checks avoid
    // a division by zero for an empty layer.
    const float scaleX = size.width > 0 ? 0.9f * targetSize.width / size.width : 0.0f;
    const float scaleY = size.height > 0 ? targetSize.height / size.height : 0.0f;
    runAction(Sequence::create(
        Spawn::create(ScaleTo::create(kHideTime, scaleX, scaleY),
                      MoveTo::create(kHideTime, Vec2(target.x - size.width / 2, target.y - size.height / 2)),
                      nullptr),
        finish, nullptr));
}

void ZRVDeal::resetDealData() {
    // A popup on screen still needs its product and end time, so the record is left alone until it
    // has been hidden.
    if (dealOnScreen_) return;
    AppAnalyticsHandler* deal = record();
    deal->updateDealEndTime("");
    deal->updateDealStartTime("");
    deal->updateInDealProductId("");
    deal->updateDealRewardChips("");
    canSetDeal_ = false;
    offerSessionCount_ = 0;
    unschedule(kTickKey);
}

void ZRVDeal::menuCB(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    if (item->getTag() == kCloseTag) {
        // Closing keeps the popup and the running deal, so it can be shown again.
        dealHiding(false);
        return;
    }
    if (item->getTag() != kBuyTag) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    // While the purchase loader is up a further tap is ignored, so one purchase cannot be started
    // on top of another.
    if (scene && scene->getChildByTag(DataModel::kPurchaseLoaderTag)) return;
    // The deal's product index is added to the first pack tag, so with a first tag of 101 index 3
    // goes out as 104. The index is read at the tap and follows the record as it is then.
    if (g_purchaseStarter) g_purchaseStarter(coin_packs::kFirstTag + getDealProductIndex(), buyPageDeal);
}

void ZRVDeal::callBGImage(const std::string& url) {
    auto* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    request->setTag("deal_background");
    request->setResponseCallback([](HttpClient* client, HttpResponse* response) {
        // Looks the deal up instead of capturing it: an answer that comes after destroyInstance is
        // dropped and does not create a new deal.
        if (ZRVDeal* deal = getInstanceIfCreated()) deal->onImageReceivedCB(client, response);
    });
    HttpClient::getInstance()->send(request);
    // Gives back the reference from new; from here on the request is the client's concern.
    request->release();
}

void ZRVDeal::onImageReceivedCB(HttpClient*, HttpResponse* response) {
    // A failed download leaves the picture stored earlier in use.
    if (!response || !response->isSucceed()) return;
    const std::vector<char>& body = *response->getResponseData();
    const std::vector<uint8_t> bytes(body.begin(), body.end());
    // Only bytes the engine's decoder takes (header checked, size limited) are kept.
    RefPtr<Texture> decoded(Texture::createWithImageData(bytes));
    if (!decoded) {
        log("ZRVDeal: the downloaded deal background is not an image; ignored");
        return;
    }
    lastImage_.assign(bytes.begin(), bytes.end());
    UserDefault::getInstance()->setDataForKey(PurchaseKeys::kDealBackground.name, lastImage_);
}

void ZRVDeal::setKeyBackEnable(bool enable) {
    // Without a director there is no listener to add or remove, and asking for one with
    // getInstance could create it again during shutdown.
    if (!Director::getInstanceIfCreated()) return;
    if (enable && keyListener_) return;  // already listening: keep its place among the listeners
    back_key::resetListener(keyListener_, this, enable,
                            [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); });
}

void ZRVDeal::onKeyReleased(EventKeyboard::KeyCode key, Event*) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    // Other pop-ups get the key first; if one of them takes it, the deal stays open. Otherwise the
    // deal hides as with its close button, keeping the popup.
    if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
    if (dealOnScreen_) dealHiding(false);
}
