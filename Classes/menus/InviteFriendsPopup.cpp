/*
 * Runs two different screens in one popup. With accepted invitations waiting, init() shows the
 * collect screen, where collect() pays the coins; otherwise it shows the invite screen. There
 * selection_ holds who is listed, ticked and invited, and the tiles, the counter and the coin
 * column are redrawn from it after each change. Invitations go out in batches: sendBatch() sends
 * one and fbInviteSendSucessfully() marks it and starts the next. friendButtons_ runs parallel to
 * the friends in selection_, so one index serves both.
 */
#include "menus/InviteFriendsPopup.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/BackKeyScreen.h"
#include "common/BuildSettings.h"
#include "common/CustomMenuItemImage.h"
#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "menus/RemoteSprite.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"
#include "player/UserDefaultsClass.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
const char* kFont = "fonts/gadugib.ttf";
const char* kTile = "inviteprofilebase.png";
const char* kTickedTile = "inviteprofilebase_tick.png";
const char* kPlaceholder = "profilepic.png";
// Distance from one row of tiles to the next, in tile heights; the 0.15 above 1 is the gap.
constexpr float kRowStep = 1.15f;
constexpr int kInviteDailyTask = 4;

// The size of a node as drawn in its parent.
Size drawnSize(const Node* node) {
    // The bounding box includes the node's scale, which getContentSize() leaves out.
    return node->getBoundingBox().size;
}
}  // namespace

InviteFriendsPopup* InviteFriendsPopup::create() {
    return engine::finishCreate(new InviteFriendsPopup());
}

InviteFriendsPopup::~InviteFriendsPopup() {
    // Tells a request still under way that the popup is gone. self_ is empty if init() stopped
    // before creating it.
    if (self_) *self_ = nullptr;
}

bool InviteFriendsPopup::init() {
    if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
    setTag(kTag);
    // A shared cell holding the popup's address. The network callback keeps a copy of the cell,
    // which outlives the popup, and finds null in it after closing.
    self_ = std::make_shared<InviteFriendsPopup*>(this);
    popup_parts::makeModal(this, [this] {
        engine::log("InviteFriendsPopup onKeyReleased");
        removePopUp();
    });
    if (!NDKManager::getInstance()->getAcceptedInvites().empty())
        collectCoinsAfterAcceptFacebookRequest();
    else
        createComponent();
    return true;
}

// ---- The invite screen.

void InviteFriendsPopup::createComponent() {
    GameManager* manager = GameManager::sharedGameManager();
    const Size size = Director::getInstance()->getVisibleSize();

    Node* base = imageOrStandIn("invitefriend_lowerbase.png", -1, Vec2(size.width / 2, size.height / 2));
    base->setScale(manager->getScaleFactorX(), manager->getScaleFactorY());
    addChild(base);
    addChild(imageOrStandIn("invitefriendname.png", GameManager::kScaleY,
                            Vec2(size.width / 2, size.height * 0.915f)),
             1);
    // board_ has to exist before the steps below: the coin column's toggle, the invite button, the
    // list and the loader are all placed by it.
    board_ = imageOrStandIn("invitefriend_base.png", -1, Vec2(size.width * 0.4f, size.height * 0.4f));
    manager->setMunnalScaleAcceptRadio(board_);
    addChild(board_, 1);

    setupForInviteCoinsCollect();

    MenuCallback callback = [this](Ref* sender) { menuCB(sender); };
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 3);
    if (MenuItemImage* close = manager->createMenuItemAndPosition(
            "closebutton.png", "closebutton.png", -1, Vec2(size.width * 0.94f, size.height * 0.975f),
            callback, kCloseTag))
        menu->addChild(close);
    // Read after setMunnalScaleAcceptRadio(), so the box has the board's final size; the invite
    // button is centred on its lower edge.
    const Rect boardBox = board_->getBoundingBox();
    inviteButton_ = manager->createMenuItemAndPosition("invitebutton.png", "invitebutton_tap.png", -1,
                                                       Vec2(boardBox.getMidX(), boardBox.getMinY()), callback,
                                                       kInviteTag);
    if (inviteButton_) menu->addChild(inviteButton_);

    Node* searchBar = imageOrStandIn("searchbar.png", -1, Vec2(size.width * 0.4f, size.height * 0.83f));
    addChild(searchBar, 2);
    createEditBoxOfName(searchBar);

    // A vector means the friends have arrived, even if it is empty. Any other type means there is
    // no list yet, so a login has to be started.
    if (NDKManager::getInstance()->getFriendsList().getType() == Value::Type::VECTOR)
        createFbInviteFriendsList(board_);
    else
        probeAndLogIn();
}

// Puts up the loader and sends a small request to find out whether there is a connection before
// asking for a login. The loader is taken down by createFbInviteFriendsList() when the friends
// arrive, or by removePopUp().
void InviteFriendsPopup::probeAndLogIn() {
    loader_ = DataModel::sharedDataModel()->setupLoaderOnScreen(this, board_->getPosition());
    auto* request = new network::HttpRequest();
    request->setUrl(BuildSettings::getInstance()->getReachabilityProbeUrl());
    request->setRequestType(network::HttpRequest::Type::GET);
    std::shared_ptr<InviteFriendsPopup*> alive = self_;
    request->setResponseCallback([alive](network::HttpClient*, network::HttpResponse* response) {
        // A list that came meanwhile (the Java side sends one after every login) needs no probe.
        if (!*alive || NDKManager::getInstance()->getFriendsList().getType() == Value::Type::VECTOR) return;
        if (!response || !response->isSucceed()) {
            // The loader stays until the popup is closed.
            Device::messageBox(kNoInternetTitle, kNoInternetText);
            return;
        }
        // The Java side logs in and sends the friends ("receiveFacebookFriends"), which rebuilds the list.
        NDKManager::sendMessageWithParams("loginButtonClicked");
    });
    network::HttpClient::getInstance()->send(request);
    // Gives up the reference that came with new, now that the request has been handed over.
    request->release();
}

// Lays the text field over a nine-slice background inside the bar. For a centre picture of 400 by
// 60 the background is 360 wide, the inset 60 * 0.35 = 21, and the field 360 - 42 = 318 wide.
void InviteFriendsPopup::createEditBoxOfName(Node* searchBar) {
    const Size bar = searchBar->getContentSize();
    Sprite* centre = Sprite::create("searchbar_center.png");
    const Size image = centre ? centre->getContentSize() : Size(bar.width * 0.88f, bar.height * 0.7f);
    if (centre) {
        // Only its size is used: the field draws the same picture as its nine-slice background.
        centre->setPosition(pointAt(searchBar, 0.5f, 0.5f));
        centre->setVisible(false);
        searchBar->addChild(centre);
    }
    Node* background = ui::Scale9Sprite::create("searchbar_center.png");
    // A plain node stands in for a missing picture, because the text field needs a parent with
    // this size and position.
    if (!background) background = Node::create();
    background->setContentSize(Size(image.width * 0.9f, image.height));
    background->setAnchorPoint(Vec2(0.0f, 0.5f));
    background->setPosition(bar.width * 0.06f, bar.height * 0.5f);
    searchBar->addChild(background, 15);

    searchField_ = ui::TextField::create("Enter Name", kFont, 35);
    if (!searchField_) return;
    const float inset = image.height * 0.35f;
    searchField_->setTextColor(Color4B(255, 255, 255, 255));
    searchField_->setMaxLengthEnabled(true);
    searchField_->setMaxLength(int(InviteSelection::kMaxSearchLength));
    searchField_->setAnchorPoint(Vec2(0.0f, 0.5f));
    searchField_->setContentSize(Size(background->getContentSize().width - inset * 2, image.height));
    searchField_->setPosition(inset, image.height * 0.5f);
    background->addChild(searchField_);
    ui::TextField* field = searchField_;
    searchField_->addEventListener([this, field](Ref*, ui::TextField::EventType type) {
        // Only events that change the text start a search; gaining or losing the focus does not.
        if (type == ui::TextField::EventType::INSERT_TEXT ||
            type == ui::TextField::EventType::DELETE_BACKWARD)
            editBoxTextChanged(field, field->getString());
    });
}

// Builds the column of coin slots and the select-all toggle. A slot's tag records whether it is
// filled, and refreshCoinSlots() counts these tags. All slots start empty and hidden.
void InviteFriendsPopup::setupForInviteCoinsCollect() {
    const Size size = Director::getInstance()->getVisibleSize();
    Node* column = imageOrStandIn("sendcoinbase.png", -1, Vec2::ZERO);
    column->setPosition(size.width - drawnSize(column).width / 2, size.height * 0.45f);
    addChild(column, 50);
    column->addChild(imageOrStandIn("get100coinnametab.png", -1, pointAt(column, 0.5f, 0.02f)));

    coinSlots_.clear();
    const Size columnSize = column->getContentSize();
    for (int slotIndex = 0; slotIndex < InviteSelection::kCoinSlots; ++slotIndex) {
        Sprite* slot = Sprite::create("numberWithoutCoin.png");
        // A missing picture ends the loop with fewer slots, so later code goes by the size of
        // coinSlots_.
        if (!slot) break;
        const Size slotSize = slot->getContentSize();
        // Slots stack upwards from the bottom: with a column 600 high and slots 40 high their
        // centres are at 90, 130, 170 and so on. Index 0 is the lowest.
        slot->setPosition(columnSize.width * 0.5f, columnSize.height * 0.15f + slotSize.height * slotIndex);
        slot->setTag(kEmptySlotTag);
        slot->setVisible(false);
        column->addChild(slot);
        if (Sprite* coin = Sprite::create("coin.png")) {
            coin->setPosition(slotSize.width * 0.8f, slotSize.height * 1.2f);
            coin->setTag(kSlotCoinTag);
            coin->setVisible(false);
            slot->addChild(coin);
        }
        coinSlots_.push_back(slot);
    }

    selectToggle_ = ui::Button::create("unselectbutton.png");
    if (!selectToggle_) return;
    // The toggle's tag names what the next tap will do. It starts as unselect because a new list
    // starts with everybody selected.
    selectToggle_->setTag(kUnselectAllTag);
    selectToggle_->setPressedActionEnabled(true);
    selectToggle_->setSwallowTouches(false);
    GameManager::sharedGameManager()->setMunnalScaleAcceptRadio(selectToggle_);
    const Rect boardBox = board_->getBoundingBox();
    const Size toggle = drawnSize(selectToggle_);
    selectToggle_->setPosition(boardBox.getMinX() + toggle.width / 2,
                               boardBox.getMaxY() + toggle.height * 0.4f);
    // Stays hidden until there is a list to act on; createFbInviteFriendsList() shows it.
    selectToggle_->setVisible(false);
    selectToggle_->addTouchEventListener(
        [this](Ref* sender, ui::Widget::TouchEventType type) { touchEvent(sender, type); });
    addChild(selectToggle_, 2);
}

void InviteFriendsPopup::createFbInviteFriendsList() {
    // board_ is set only by the invite screen, so a list that arrives during the collect screen
    // builds nothing.
    if (board_) createFbInviteFriendsList(board_);
}

// Rebuilds the whole list from the friends NDKManager holds. Old nodes are removed first, then
// selection_ is loaded, one button is made per friend, and last the counter, toggle and invite
// button are reset. It can be called again for each new list.
void InviteFriendsPopup::createFbInviteFriendsList(Node* board) {
    // A list that arrives later (a new login) replaces what the last one built.
    if (friendsView_) friendsView_->removeFromParent();
    friendsView_ = nullptr;
    friendButtons_.clear();
    if (noFriendsLabel_) noFriendsLabel_->removeFromParent();
    noFriendsLabel_ = nullptr;
    if (counterLabel_) counterLabel_->removeFromParent();
    counterLabel_ = nullptr;

    const Value& list = NDKManager::getInstance()->getFriendsList();
    selection_.load(list.getType() == Value::Type::VECTOR ? list.asValueVector() : ValueVector());
    // The search field survives a rebuild with its text, so the new list is filtered by it again.
    if (searchField_ && !searchField_->getString().empty()) selection_.search(searchField_->getString());

    GameManager* manager = GameManager::sharedGameManager();
    const Size boardSize = board->getContentSize();
    friendsView_ = ui::ScrollView::create();
    friendsView_->setDirection(ui::ScrollView::Direction::VERTICAL);
    friendsView_->setBounceEnabled(true);
    friendsView_->setContentSize(Size(boardSize.width, boardSize.height * 0.875f));
    friendsView_->setPosition(Vec2(0.0f, boardSize.height * 0.08f));
    board->addChild(friendsView_, 1);

    for (const InviteSelection::Friend& person : selection_.getFriends()) {
        ui::Button* button = ui::Button::create(kTile, kTickedTile);
        // Even without its picture a friend gets a button; skipping one would shift the indexes of
        // friendButtons_ against selection_.
        if (!button) button = ui::Button::create();
        button->setTag(InviteSelection::kShown);
        button->setPressedActionEnabled(false);
        // Leaves the touch to the scroll view as well, so the list can be dragged from on top of a
        // tile.
        button->setSwallowTouches(false);
        button->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { touchEvent(sender, type); });
        const Size tile = button->getContentSize();
        // A friend without a picture address keeps the placeholder; a picture that never arrives too.
        Sprite* picture = nullptr;
        if (!person.pictureUrl.empty())
            picture = RemoteSprite::createWithURL(person.pictureUrl, kPlaceholder);
        if (!picture) picture = Sprite::create(kPlaceholder);
        if (picture) {
            // A remote picture is given a size to fit because its own may change when it arrives.
            // A plain one is scaled once: in a tile 100 high a picture 144 high gets 72 / 144 =
            // 0.5.
            if (auto* remote = dynamic_cast<RemoteSprite*>(picture))
                remote->setDisplaySize(Size(tile.height * 0.72f, tile.height * 0.72f));
            else if (picture->getContentSize().height > 0)
                picture->setScale(tile.height * 0.72f / picture->getContentSize().height);
            picture->setPosition(pointAt(button, 0.3f, 0.51f));
            button->addChild(picture, 1);
        }
        if (Label* name = manager->createLabelAndSetPosition(person.firstName, kFont, 45, Color3B::WHITE,
                                                             pointAt(button, 0.43f, 0.5f), -1, -1)) {
            name->setAnchorPoint(Vec2(0.0f, 0.5f));
            button->addChild(name, 1);
        }
        friendsView_->addChild(button);
        friendButtons_.push_back(button);
    }

    const Rect boardBox = board->getBoundingBox();
    counterLabel_ = manager->createLabelAndSetPosition("", kFont, 45, Color3B::WHITE, Vec2::ZERO, -1, -1);
    if (counterLabel_) {
        const float toggleHeight = selectToggle_ ? drawnSize(selectToggle_).height : 50.0f;
        counterLabel_->setAnchorPoint(Vec2(1.0f, 0.5f));
        counterLabel_->setPosition(boardBox.getMaxX(), boardBox.getMaxY() + toggleHeight * 0.4f);
        addChild(counterLabel_, 2);
    }
    if (loader_) loader_->removeFromParent();
    loader_ = nullptr;
    if (selectToggle_) {
        selectToggle_->setTag(kUnselectAllTag);
        selectToggle_->loadTextureNormal("unselectbutton.png");
        selectToggle_->setVisible(true);
    }
    if (inviteButton_) {
        inviteButton_->setTag(kInviteTag);
        inviteButton_->setNormalImage(std::string("invitebutton.png"));
    }
    // Selects everybody first, then lays the tiles out. The layout step comes last because it may
    // hide the counter and toggle again and disable the invite button when nobody is left to
    // invite.
    updateNumberOfSelectedFriendsTxt(kSelectEverybody);
    updateOnFriendsInvitedUI(false);
}

// Places the visible tiles in two columns and sizes the scrolled content to them. afterSearch is
// true when a search caused the change; an empty result then just leaves the list empty instead of
// announcing that no friends are left.
void InviteFriendsPopup::updateOnFriendsInvitedUI(bool afterSearch) {
    if (!friendsView_) return;
    const std::vector<size_t> shown = selection_.shownFriends();
    for (size_t index = 0; index < friendButtons_.size(); ++index) showFriendState(index);

    const Size view = friendsView_->getContentSize();
    const float tileHeight = friendButtons_.empty() ? 0.0f : drawnSize(friendButtons_[0]).height;
    // Rounds up, so five tiles need three rows.
    const size_t rows = (shown.size() + 1) / 2;
    // The first row's top touches the content's top; the last row keeps a little room below it.
    const float listHeight = tileHeight * kRowStep * float(rows);
    // With tiles 100 high, three rows need 100 * 1.15 * 3 = 345. In a view 300 high the content
    // becomes 345, and the row centres lie at 295, 180 and 65. A shorter list takes the view's
    // height, so it still starts at the top.
    const float height = std::max(view.height, listHeight);
    friendsView_->setInnerContainerSize(Size(view.width, height));
    for (size_t place = 0; place < shown.size(); ++place) {
        const float x = view.width * (place % 2 == 0 ? 0.26f : 0.74f);
        const float y = height - tileHeight * 0.5f - tileHeight * kRowStep * float(place / 2);
        friendButtons_[shown[place]]->setPosition(Vec2(x, y));
    }
    friendsView_->jumpToTop();

    if (afterSearch || !shown.empty() || !selection_.everybodyInvited()) return;
    if (!noFriendsLabel_ && board_) {
        noFriendsLabel_ = GameManager::sharedGameManager()->createLabelAndSetPosition(
            kNoFriendsText, kFont, 50, Color3B::WHITE, pointAt(board_, 0.5f, 0.5f), -1, -1);
        if (noFriendsLabel_) board_->addChild(noFriendsLabel_, 2);
    }
    if (counterLabel_) counterLabel_->setVisible(false);
    if (selectToggle_) selectToggle_->setVisible(false);
    if (inviteButton_) {
        // Nobody is left: the button looks pressed and does nothing.
        inviteButton_->setNormalImage(std::string("invitebutton_tap.png"));
        inviteButton_->setTag(0);
    }
}

// Copies one friend's state from selection_ to the button with the same index: nodeTag decides
// whether it is visible, actionTag which picture it has. For any other actionTag the pictures stay
// as they are.
void InviteFriendsPopup::showFriendState(size_t index) {
    if (index >= friendButtons_.size()) return;
    const InviteSelection::Friend& person = selection_.getFriends()[index];
    ui::Button* button = friendButtons_[index];
    button->setTag(person.nodeTag);
    button->setVisible(person.nodeTag == InviteSelection::kShown);
    // The pressed picture is the opposite of the normal one, so holding a tile down already shows
    // what the tap will lead to.
    if (person.actionTag == InviteSelection::kSelected)
        button->loadTextures(kTickedTile, kTile);
    else if (person.actionTag == InviteSelection::kNotSelected)
        button->loadTextures(kTile, kTickedTile);
}

ui::Button* InviteFriendsPopup::getFriendButton(size_t index) const {
    return index < friendButtons_.size() ? friendButtons_[index] : nullptr;
}

// Serves the toggle and all friend tiles. Only a finished touch counts, so beginning a drag on a
// tile does not tick it.
void InviteFriendsPopup::touchEvent(Ref* sender, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    if (sender == selectToggle_ && selectToggle_) {
        if (selectToggle_->getTag() == kSelectAllTag) {
            selectToggle_->setTag(kUnselectAllTag);
            selectToggle_->loadTextureNormal("unselectbutton.png");
            updateNumberOfSelectedFriendsTxt(kSelectEverybody);
        } else {
            selectToggle_->setTag(kSelectAllTag);
            selectToggle_->loadTextureNormal("selectbutton.png");
            updateNumberOfSelectedFriendsTxt(kUnselectEverybody);
        }
        return;
    }
    // The sender is found by its address, and its place in friendButtons_ is the friend's index in
    // selection_.
    auto found = std::find(friendButtons_.begin(), friendButtons_.end(), sender);
    if (found == friendButtons_.end()) return;
    const size_t index = size_t(found - friendButtons_.begin());
    // The selection changes first; the tile, the coin slots and the counter are then all drawn
    // from it.
    selection_.toggle(index);
    showFriendState(index);
    refreshCoinSlots(true);
    updateNumberOfSelectedFriendsTxt(0);
}

// The two "everybody" modes change the selection and redraw all tiles and slots; any other mode,
// such as 0, only renews the counter. Returns how many friends are selected.
int InviteFriendsPopup::updateNumberOfSelectedFriendsTxt(int mode) {
    if (mode == kSelectEverybody || mode == kUnselectEverybody) {
        if (mode == kSelectEverybody)
            selection_.selectAll();
        else
            selection_.unselectAll();
        for (size_t index = 0; index < friendButtons_.size(); ++index) showFriendState(index);
        refreshCoinSlots(false);
    }
    const int selected = selection_.selectedCount();
    if (counterLabel_) {
        char text[64];
        // The second number covers the whole list, including tiles that a search has hidden.
        std::snprintf(text, sizeof text, "%d/ %zd Friends Selected", selected, friendButtons_.size());
        counterLabel_->setString(text);
    }
    return selected;
}

// Brings the coin column to the number of filled slots selection_ asks for. With 3 filled and 1
// wanted, the last is emptied twice. With 2 filled and 3 wanted, one coin drops in if animateNew
// is set. A larger jump, such as 2 to 5, fills the slots at once without animation.
void InviteFriendsPopup::refreshCoinSlots(bool animateNew) {
    const int wanted = selection_.getFilledSlots();
    const int filled = int(std::count_if(coinSlots_.begin(), coinSlots_.end(),
                                         [](Sprite* slot) { return slot->getTag() == kFilledSlotTag; }));
    if (wanted == filled) return;
    if (wanted == 0) {
        addCoinOnInviteTick(kEmptyAll);
    } else if (wanted < filled) {
        for (int slot = filled; slot > wanted; --slot) addCoinOnInviteTick(kEmptyLast);
    } else if (animateNew && wanted == filled + 1) {
        addCoinOnInviteTick(kFillOne);
    } else {
        addCoinOnInviteTick(kFillFirst, wanted);
    }
}

// Carries out one kind of change on the column; count matters only for kFillFirst. Filling starts
// at the lowest empty slot and emptying at the highest filled one, so the filled slots stay
// together at the bottom.
void InviteFriendsPopup::addCoinOnInviteTick(int kind, int count) {
    auto emptySlot = [](Sprite* slot) {
        slot->setTag(kEmptySlotTag);
        slot->setVisible(false);
        slot->setTexture(std::string("numberWithoutCoin.png"));
        if (Node* coin = slot->getChildByTag(kSlotCoinTag)) {
            // Stops a coin still dropping; otherwise the end of its animation would put the filled
            // picture on a slot that has just been emptied. The coin also goes back to its
            // starting place, as the stopped animation no longer does that.
            coin->stopAllActions();
            coin->setVisible(false);
            coin->setPosition(slot->getContentSize().width * 0.8f, slot->getContentSize().height * 1.2f);
        }
    };
    switch (kind) {
        case kFillOne:
            for (Sprite* slot : coinSlots_) {
                if (slot->getTag() != kEmptySlotTag) continue;
                // Tagged as filled before the coin lands, so a quick second tap counts this slot
                // and takes the next one.
                slot->setTag(kFilledSlotTag);
                slot->setVisible(true);
                if (Node* coin = slot->getChildByTag(kSlotCoinTag))
                    showCoinAddAnimation(slot, coin, slot->getContentSize().height * 0.5f);
                else
                    slot->setTexture(std::string("numberWithCoin.png"));
                break;
            }
            break;
        case kEmptyLast:
            for (auto slot = coinSlots_.rbegin(); slot != coinSlots_.rend(); ++slot) {
                if ((*slot)->getTag() != kFilledSlotTag) continue;
                emptySlot(*slot);
                break;
            }
            break;
        case kFillFirst:
            for (int index = 0; index < count && index < int(coinSlots_.size()); ++index) {
                Sprite* slot = coinSlots_[index];
                if (slot->getTag() != kEmptySlotTag) continue;
                slot->setTag(kFilledSlotTag);
                slot->setVisible(true);
                slot->setTexture(std::string("numberWithCoin.png"));
                // The slot's new picture already contains the coin, so the separate one is not
                // needed.
                if (Node* coin = slot->getChildByTag(kSlotCoinTag)) coin->setVisible(false);
            }
            break;
        case kEmptyAll:
            for (Sprite* slot : coinSlots_)
                if (slot->getTag() == kFilledSlotTag) emptySlot(slot);
            break;
        default:
            break;
    }
}

// Drops the coin straight down to y in 0.2 seconds. Then the coin is hidden and put back where it
// started, ready for the next time, and the slot takes over the picture with a coin in it.
void InviteFriendsPopup::showCoinAddAnimation(Node* slot, Node* coin, float y) {
    const Vec2 start = coin->getPosition();
    coin->setVisible(true);
    auto* slotSprite = dynamic_cast<Sprite*>(slot);
    coin->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(start.x, y)),
                                     CallFunc::create([coin, slotSprite, start] {
                                         coin->setVisible(false);
                                         coin->setPosition(start);
                                         if (slotSprite)
                                             slotSprite->setTexture(std::string("numberWithCoin.png"));
                                     }),
                                     nullptr));
}

std::string InviteFriendsPopup::convertStringToLowerCase(const std::string& text) {
    return InviteSelection::fold(text);
}

// Filters the friends first and then lays out those that remain, passing true so that a search
// without a match is not taken for an empty list.
void InviteFriendsPopup::editBoxTextChanged(ui::TextField*, const std::string& text) {
    selection_.search(text);
    updateOnFriendsInvitedUI(true);
}

void InviteFriendsPopup::sendBatch() {
    const ValueMap batch = selection_.nextBatch();
    // An empty batch means there is nothing to send, and this ends the chain of batches.
    if (batch.empty()) return;
    NDKManager::sendMessageWithParams("sendInvitedToUsers", Value(batch));
}

// Handles the bridge's answer to a batch. It marks those friends as invited, redraws the screen
// without them, and sends the next batch, whose confirmation leads back here until the selection
// is used up.
void InviteFriendsPopup::fbInviteSendSucessfully(const Value& params) {
    if (params.getType() != Value::Type::MAP) return;
    // A confirmation with no batch under way is not this popup's: nothing more is sent on it.
    if (selection_.getLastBatch().empty()) {
        engine::log("InviteFriendsPopup: a confirmation without invitations under way is ignored");
        return;
    }
    const int marked = selection_.markLastBatchInvited();
    // The daily task is reported once per confirmed batch, however many friends were in it, and
    // not at all if nobody was newly marked.
    if (marked > 0) UserDefaultsClass::getInstance()->updateUserDailyChallgesRecord(kInviteDailyTask, 0);
    updateNumberOfSelectedFriendsTxt(0);
    updateOnFriendsInvitedUI(false);
    refreshCoinSlots(false);
    // The rest of the selection goes out in the next batch, started by this confirmation.
    sendBatch();
    // After sendBatch() the last batch is the new one; if it is empty nothing went out and the
    // slots stay as they are. Otherwise the column shows the size of the batch under way.
    if (selection_.getLastBatch().empty()) return;
    selection_.fillSlots(int(selection_.getLastBatch().size()));
    refreshCoinSlots(false);
}

// ---- The collect screen.

void InviteFriendsPopup::collectCoinsAfterAcceptFacebookRequest() {
    GameManager* manager = GameManager::sharedGameManager();
    const Size size = Director::getInstance()->getVisibleSize();
    Node* holder = Node::create();
    holder->setContentSize(size);
    addChild(holder, 100);
    Node* background = imageOrStandIn("inviteAcceptBG.png", -1, Vec2(size.width / 2, size.height / 2));
    holder->addChild(background);
    const Size board = background->getContentSize();

    const std::vector<std::string> names = NDKManager::getInstance()->getAcceptedRequestNames();
    char coins[32];
    std::snprintf(coins, sizeof coins, "%lu",
                  static_cast<unsigned long>(AcceptedInvites::kCoinsPerRequest * names.size()));
    if (Label* earned = Label::createWithTTF(coins, kFont, 36)) {
        earned->setTextColor(Color4B(255, 240, 150, 255));
        earned->setAnchorPoint(Vec2(0.0f, 0.5f));
        earned->setPosition(pointAt(background, 0.19f, 0.12f));
        background->addChild(earned);
    }

    ui::ScrollView* area = ui::ScrollView::create();
    area->setDirection(ui::ScrollView::Direction::VERTICAL);
    area->setBounceEnabled(true);
    area->setContentSize(Size(board.width * 0.9f, board.height * 0.5f));
    area->setPosition(Vec2(board.width * 0.05f, board.height * 0.25f));
    background->addChild(area, 101);

    // Names flow left to right; a name that would reach past the area's right edge starts a new
    // line one label height further on. Lines read from the top down, as a list is read.
    std::vector<std::pair<Label*, int>> labels;  // with their line
    float x = 0, lineHeight = 0;
    int line = 0;
    for (size_t index = 0; index < names.size(); ++index) {
        // Each name but the last carries a comma.
        const std::string text = index + 1 < names.size() ? names[index] + "," : names[index];
        Label* label = Label::createWithTTF(text, kFont, 25);
        if (!label) continue;
        label->setScale(manager->getScaleFactorX());
        label->setAnchorPoint(Vec2(0.0f, 0.5f));
        const Size drawn = drawnSize(label);
        if (labels.empty()) {
            lineHeight = drawn.height;
        } else if (x + drawn.width > area->getContentSize().width) {
            x = 0;
            ++line;
        }
        label->setPositionX(x);
        x += drawn.width + lineHeight * 0.3f;
        area->addChild(label);
        labels.emplace_back(label, line);
    }
    const float linesHeight = labels.empty() ? 0.0f : lineHeight * float(line + 1);
    const float areaHeight = area->getContentSize().height;
    const float height = std::max(linesHeight, areaHeight);
    // Heights wait until all names are placed, because the lines hang from the top and the total
    // is only known now. With a height of 200 and lines of 20, the first two lie at 190 and 170.
    for (auto& [label, row] : labels) label->setPositionY(height - lineHeight * (0.5f + float(row)));
    if (linesHeight <= areaHeight) {
        // Short lists hang from the top of the area and do not scroll.
        area->setDirection(ui::ScrollView::Direction::NONE);
        area->setTouchEnabled(false);
    } else {
        area->setInnerContainerSize(Size(area->getContentSize().width, height));
        area->jumpToTop();
    }

    if (MenuItemImage* collect = manager->createMenuItemAndPosition(
            "collect_btn.png", "collect_btn_tap.png", -1, pointAt(background, 0.8f, 0.12f),
            [this](Ref* sender) { menuCB(sender); }, kCollectTag)) {
        Menu* menu = Menu::create(collect, nullptr);
        menu->setPosition(Vec2::ZERO);
        background->addChild(menu, 102);
    }
}

// Pays for the accepted invitations and forgets them. The reward is worked out against the
// recorded ids before updateFacebookFriendsId() renews them, and the list is cleared before the
// coins are added, so a second tap finds it empty and pays nothing.
void InviteFriendsPopup::collect() {
    AcceptedInvites& invites = NDKManager::getInstance()->getAcceptedInvites();
    if (invites.empty()) return;
    AppAnalyticsHandler* profile = AppAnalyticsHandler::getInstance();
    // Ids already paid for (an earlier collect of the same requests) pay nothing again.
    const uint64_t coins = invites.rewardCoins(profile->getunique_Id_fbFriends());
    profile->updateFacebookFriendsId();
    invites.clear();
    if (coins > 0)
        DataModel::sharedDataModel()->updateUserTotalAmount(coins, DataModel::kAddAmount,
                                                            BalanceReason::InviteReward);
}

// ---- Both screens.

void InviteFriendsPopup::menuCB(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case kCloseTag:
            removePopUp();
            break;
        case kInviteTag:
            // Without any friend tiles there is nothing to invite, so the tap only makes its
            // sound.
            if (!friendButtons_.empty()) sendBatch();
            break;
        case kCollectTag:
            collect();
            removePopUp();
            break;
        default:
            break;
    }
}

// Order matters: the back key is given back while the parent is still known, the loader and self_
// are cleared while the members still exist, and leaving the parent comes last because it may
// destroy this object.
void InviteFriendsPopup::removePopUp() {
    stopAllActions();
    back_key::enableOnParent(this, false);
    if (loader_) loader_->removeFromParent();
    loader_ = nullptr;
    // Cleared here as well as in the destructor, so a late network answer is ignored from the
    // moment of closing, even if something still holds the popup.
    if (self_) *self_ = nullptr;
    removeFromParent();
}
