/*
 * Shows a popup listing further apps, fetched over HTTP when it opens. createComponent draws the
 * frame and a loader and sends the request; moreAppsDataCB checks the answer, keeps its text in
 * response_ and has showApps build one row per app. A download button carries its app's index as
 * tag, and moreAppsmenuCB reads the kept text again to find the store link. The popup can close
 * before the answer arrives, so the request holds a shared cell, self_, which is set to null on
 * closing and checked before the popup is touched.
 */
#include "menus/MoreAppPop.h"

#include <algorithm>

#include "common/BackKeyScreen.h"
#include "common/BuildSettings.h"
#include "common/GameManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/json/Json.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Device.h"
#include "engine/ui/ScrollView.h"
#include "menus/RemoteSprite.h"
#include "menus/UrlQuery.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"
#include "services/ServiceWire.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
const char* kFont = "fonts/gadugib.ttf";

// The fallback covers a missing key and a value that is not text. An empty text in the answer is
// returned as it is, so callers that need content must check for it.
std::string textOf(const ValueMap& app, const char* key, const std::string& fallback) {
    auto found = app.find(key);
    if (found == app.end() || found->second.getType() != Value::Type::STRING) return fallback;
    return found->second.asString();
}

// The answer's apps; false when it is not a JSON list.
bool readApps(const std::string& body, ValueVector& apps) {
    Value parsed;
    // On failure apps is left untouched, so a caller that ignores the result works with whatever
    // it passed in.
    if (body.empty() || !json::parse(body, parsed) || parsed.getType() != Value::Type::VECTOR) return false;
    apps = parsed.asValueVector();
    return true;
}
}  // namespace

MoreAppPop* MoreAppPop::create() {
    return engine::finishCreate(new MoreAppPop());
}

MoreAppPop::~MoreAppPop() {
    // Covers a popup destroyed without removePopUp. The cell itself is missing if init failed
    // before creating it.
    if (self_) *self_ = nullptr;
}

bool MoreAppPop::init() {
    if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
    // Has to exist before createComponent, which copies it into the request's callback.
    self_ = std::make_shared<MoreAppPop*>(this);
    popup_parts::makeModal(this, [this] { removePopUp(); });
    createComponent();
    return true;
}

std::string MoreAppPop::requestUrl() {
    BuildSettings* settings = BuildSettings::getInstance();
    return url_query::withQuery(settings->getConfigServiceUrl(), wire::kMoreAppsPath, wire::kAppIdQueryKey,
                                settings->getMakerAppId());
}

std::string MoreAppPop::storePageUrl(const std::string& packageId) {
    return url_query::withQuery(BuildSettings::getInstance()->getGooglePlayBaseUrl(), "/store/apps/details",
                                "id", packageId);
}

void MoreAppPop::createComponent() {
    GameManager* manager = GameManager::sharedGameManager();
    const Size visible = Director::getInstance()->getVisibleSize();
    content_ = LayerColor::create(Color4B(0, 0, 0, 255), visible.width, visible.height);
    addChild(content_);

    Node* background =
        imageOrStandIn("moreapps/moreappsbg.png", -1, Vec2(visible.width / 2, visible.height / 2));
    background->setScale(manager->getScaleFactorX(), manager->getScaleFactorY());
    content_->addChild(background);
    content_->addChild(imageOrStandIn("moreapps/gamedevelopvelmoro_bar.png", GameManager::kScaleY,
                                      Vec2(visible.width / 2, visible.height * 0.8f)));
    loader_ = DataModel::sharedDataModel()->setupLoaderOnScreen(this, Vec2::ZERO);

    if (MenuItemImage* close = MenuItemImage::create("closebutton.png", "closebutton.png",
                                                     [this](Ref* sender) { menuCB(sender); })) {
        close->setTag(kCloseButtonTag);
        close->setPosition(visible.width * 0.935f, visible.height * 0.965f);
        Menu* menu = Menu::create(close, nullptr);
        menu->setPosition(Vec2::ZERO);
        addChild(menu, 3);
    }

    auto* request = new network::HttpRequest();
    request->setUrl(requestUrl());
    request->setRequestType(network::HttpRequest::Type::GET);
    // The callback owns a share of the cell rather than of the popup, so the cell outlives a
    // closed popup and reads null, and a late answer is dropped.
    std::shared_ptr<MoreAppPop*> alive = self_;
    request->setResponseCallback([alive](network::HttpClient* client, network::HttpResponse* response) {
        if (*alive) (*alive)->moreAppsDataCB(client, response);
    });
    network::HttpClient::getInstance()->send(request);
    // Gives up the reference that came with new; from here on the request belongs to the HTTP
    // client.
    request->release();
}

void MoreAppPop::moreAppsDataCB(network::HttpClient*, network::HttpResponse* response) {
    if (loader_) {
        // The loader goes first, whatever the outcome, so it does not stay behind an error
        // message. Clearing the pointer keeps removePopUp from removing it a second time.
        loader_->removeFromParent();
        loader_ = nullptr;
    }
    if (!response || !response->isSucceed()) {
        Device::messageBox(kSorryTitle, kNoConnectionText);
        return;
    }
    const std::vector<char>& data = *response->getResponseData();
    // Built from the whole range because the data is a plain run of characters with no terminating
    // zero promised.
    const std::string body(data.begin(), data.end());
    engine::log("server More Apps response %s = ", body.c_str());
    ValueVector apps;
    if (!readApps(body, apps)) {
        Device::messageBox(kSorryTitle, kNoServerText);
        return;
    }
    // Kept so that a later tap can look its app up by index in the same list the rows were built
    // from.
    response_ = body;
    showApps(body);
}

void MoreAppPop::showApps(const std::string& body) {
    ValueVector apps;
    readApps(body, apps);
    const Size visible = Director::getInstance()->getVisibleSize();

    ui::ScrollView* scroll = ui::ScrollView::create();
    scroll->setDirection(ui::ScrollView::Direction::VERTICAL);
    scroll->setBounceEnabled(true);
    scroll->setContentSize(Size(visible.width, visible.height * 0.65f));
    scroll->setPosition(Vec2::ZERO);
    content_->addChild(scroll, 1);

    // Loaded just to measure the height of a row; 100 stands in when the picture is missing.
    Sprite* sample = Sprite::create("moreapps/morenamebase.png");
    const float rowHeight = sample ? sample->getContentSize().height : 100.0f;
    int shownApps = 0;
    for (const Value& app : apps)
        if (app.getType() == Value::Type::MAP) ++shownApps;
    const float step = rowHeight * 1.1f;
    scroll->setInnerContainerSize(Size(visible.width, step * shownApps));

    // Built from the last app up, so the first app of the answer hangs at the top; a short list
    // starts right under the top of the view rather than at its bottom.
    const float spare = std::max(0.0f, scroll->getContentSize().height - step * shownApps);
    // Say rows are 100 high and the view is 468. Three apps give a step of 110 and 330 in total,
    // so spare is 138 and the top edges lie at 243, 353 and 463, 5 below the top of the view. Six
    // apps need 660, so spare is 0 and the tops run from 105 to 655.
    float top = spare + step * 0.05f + rowHeight;
    for (int index = static_cast<int>(apps.size()) - 1; index >= 0; --index) {
        if (apps[index].getType() != Value::Type::MAP) continue;
        const ValueMap& app = apps[index].asValueMap();
        Node* row = imageOrStandIn("moreapps/morenamebase.png", -1, Vec2::ZERO);
        if (row->getContentSize().height <= 0) row->setContentSize(Size(visible.width * 0.85f, rowHeight));
        // Anchored at its top edge, because top holds the upper edge of the row.
        row->setAnchorPoint(Vec2(0.5f, 1.0f));
        row->setPosition(visible.width / 2, top);
        top += step;
        scroll->addChild(row);
        ++appRows_;

        // The icon shows the placeholder until its picture has been downloaded.
        const std::string icon = textOf(app, "server_app_image", "default");
        Node* iconSprite = RemoteSprite::createWithURL(icon, "moreapps/default_appicon.png");
        if (!iconSprite) iconSprite = imageOrStandIn("moreapps/default_appicon.png", -1, Vec2::ZERO);
        iconSprite->setPosition(pointAt(row, 0.09f, 0.5f));
        row->addChild(iconSprite);
        if (Label* title = Label::createWithTTF(textOf(app, "server_app_title", "default"), kFont, 28)) {
            title->setAnchorPoint(Vec2(0.0f, 0.5f));
            title->setPosition(pointAt(row, 0.18f, 0.5f));
            row->addChild(title);
        }
        MenuItemImage* download =
            MenuItemImage::create("moreapps/downloadbutton.png", "moreapps/downloadbutton_tap.png",
                                  [this](Ref* sender) { moreAppsmenuCB(sender); });
        if (download) {
            if (Node* pressed = download->getSelectedImage()) pressed->setColor(Color3B(166, 166, 166));
            // The index counts skipped entries too, so it fits the full list that moreAppsmenuCB
            // parses again.
            download->setTag(index);
            download->setPosition(pointAt(row, 0.83f, 0.5f));
            Menu* rowMenu = Menu::create(download, nullptr);
            rowMenu->setPosition(Vec2::ZERO);
            row->addChild(rowMenu, 1);
        }
    }
    scroll->jumpToTop();
}

void MoreAppPop::moreAppsmenuCB(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    ValueVector apps;
    const int index = button->getTag();
    if (readApps(response_, apps) && index >= 0 && index < static_cast<int>(apps.size()) &&
        apps[index].getType() == Value::Type::MAP) {
        const std::string link = textOf(apps[index].asValueMap(), "server_app_link", "");
        // An empty link opens nothing, but the popup closes in either case.
        if (!link.empty()) Device::openURL(storePageUrl(link));
    }
    removePopUp();
}

void MoreAppPop::menuCB(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (button && button->getTag() == kCloseButtonTag) removePopUp();
}

void MoreAppPop::removePopUp() {
    stopAllActions();
    back_key::enableOnParent(this, false);
    if (loader_) {
        loader_->removeFromParent();
        loader_ = nullptr;
    }
    // Cleared before the removal, which may destroy this object; nothing may use the popup's
    // members after the last call.
    if (self_) *self_ = nullptr;
    removeFromParent();
}
