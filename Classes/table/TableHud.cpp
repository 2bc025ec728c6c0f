/*
 * Creates the controls around the table and keeps their state afterwards. build() has to come
 * first: it stores the pointers to the menu button, the timer and the side panel, and the other
 * methods test them for null, so a piece that could not be created is left out while the rest
 * works. open_ records whether the side menu is open; toggleSideMenu() and hideSideMenu() change
 * it together with the panel's visibility and the button's pictures, and the touch listener closes
 * the menu by the same route.
 */
#include "table/TableHud.h"

#include <cstdio>
#include <optional>
#include <string>

#include "commerce/ZRVDeal.h"
#include "common/GameManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/gadugib.ttf";
}

void TableHud::build(Layer* table, int tableKind, const Tapped& tapped) {
    GameManager* manager = GameManager::sharedGameManager();
    const Size size = Director::getInstance()->getVisibleSize();

    Menu* hudMenu = Menu::create();
    table->addChild(hudMenu, 30);
    menuButton_ = MenuItemImage::create("menubutton.png", "menubutton_tap.png", tapped);
    if (menuButton_) {
        menuButton_->setScale(manager->getScaleForType(GameManager::kScaleY));
        menuButton_->setPosition(42, size.height - 42);
        menuButton_->setTag(kMenuButtonTag);
        hudMenu->addChild(menuButton_);
    }
    dealTimer_ = MenuItemImage::create("deal_timebar.png", "deal_timebar.png", tapped);
    if (dealTimer_) {
        dealTimer_->setPosition(size.width - 110, size.height - 170);
        dealTimer_->setTag(kDealTimerTag);
        const Size timerSize = dealTimer_->getContentSize();
        if (Label* time = manager->createLabelAndSetPosition(
                "00:00:00", kFont, 36, Color3B::WHITE, Vec2(timerSize.width * 0.58f, timerSize.height / 2),
                -1, 1))
            dealTimer_->addChild(time);
        // The timer of the limited-time deal shows only while a deal runs (the table starts it).
        dealTimer_->setVisible(false);
        hudMenu->addChild(dealTimer_);
    }

    panel_ = manager->createSpriteAndSetPosition("menubase.png", GameManager::kScaleY, Vec2::ZERO, -1);
    if (panel_) {
        const Size panel = panel_->getContentSize();
        // The anchor is the panel's top left corner, so the panel hangs down from its position: on
        // a screen 720 high its top edge lies at 640, below the menu button.
        panel_->setAnchorPoint(Vec2(0, 1));
        panel_->setPosition(8, size.height - 80);
        panel_->setVisible(false);
        table->addChild(panel_, 31);
        Menu* sideMenu = Menu::create();
        panel_->addChild(sideMenu);
        // Each height is a share of the panel's height measured from its bottom edge. On a panel
        // 400 high the buttons sit at 322, 234, 146 and 58, so they keep their spacing when the
        // picture changes size.
        const struct {
            int tag;
            const char* normal;
            const char* pressed;
            float height;
        } sideButtons[] = {
            {kSideHomeTag, "sidehomebutton.png", "sidehomebutton_tap.png", 0.805f},
            {kSideSettingsTag, "sidesettingbutton.png", "sidesettingbutton_tap.png", 0.585f},
            {kSideChangeTableTag, "sidechangetablebutton.png", "sidechangetablebutton_tap.png", 0.365f},
            {kSideHistoryTag, "sidehistorybutton.png", "sidehistorybutton_tap.png", 0.145f},
        };
        for (const auto& b : sideButtons) {
            MenuItemImage* item = MenuItemImage::create(b.normal, b.pressed, tapped);
            if (!item) continue;
            item->setPosition(panel.width / 2, panel.height * b.height);
            item->setTag(b.tag);
            sideMenu->addChild(item);
        }
    }

    // Table limits.
    if (Sprite* bar = manager->createSpriteAndSetPosition("maxmin_bar.png", GameManager::kScaleY,
                                                          Vec2(278, size.height - 40), -1)) {
        table->addChild(bar, 2);
        char text[64];
        // These figures are display text only and nothing in this class enforces them, so they
        // must be kept in step with the limits the betting uses. Any kind other than 1 and 2 gets
        // the no-limit text.
        if (tableKind == 1)
            std::snprintf(text, sizeof text, "MIN  $%d\nMAX  $%lld", 10, 1000LL);
        else if (tableKind == 2)
            std::snprintf(text, sizeof text, "MIN  $%d\nMAX  $%lld", 50, 5000LL);
        else  // the no-limit table says so, as its card in the table selection does
            std::snprintf(text, sizeof text, "MIN  $%d\nNO MAX", 100);
        const Size barSize = bar->getContentSize();
        if (Label* limits = manager->createLabelAndSetPosition(
                text, kFont, 30, Color3B::WHITE, Vec2(barSize.width / 2, barSize.height / 2), -1, -1)) {
            // The width is divided by the label's own scale because the label is drawn scaled: a
            // bar 300 wide and a scale of 0.5 give 540, which takes up 270, or 90% of the bar.
            limits->setFitWidth(barSize.width * 0.9f / limits->getScaleX());
            bar->addChild(limits);
        }
    }
}

void TableHud::claimTouchesOnTheFelt(Layer* table) {
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // The listener holds a bare this, so the HUD object must live as long as the listener does.
    touches->onTouchBegan = [this](Touch* touch, Event*) {
        if (open_) {
            const Vec2 point = touch->getLocation();
            engine::log("auto spin tap ::onTouchBegan = {x = %f, y = %f}", point.x, point.y);
            // A touch on the panel that misses its buttons leaves the menu open. Without a panel
            // there is nothing to hit, so any touch closes it.
            if (!panel_ || !panel_->getBoundingBox().containsPoint(point)) hideSideMenu();
        }
        return true;
    };
    table->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, table);
}

bool TableHud::showDealTimeLeft() {
    if (!dealTimer_) return false;
    if (std::optional<std::string> left = ZRVDeal::getInstance()->getDealStatus()) {
        // The time label is found by its tag 1 on the timer button. If it is absent only the text
        // is skipped; the result still says that a deal runs.
        if (auto* label = dynamic_cast<Label*>(dealTimer_->getChildByTag(1))) label->setString(*left);
        return true;
    }
    // No status means no deal. The false result is what makes TablePopups::updateDeal() stop its
    // refresh.
    dealTimer_->setVisible(false);
    return false;
}

void TableHud::toggleSideMenu() {
    if (open_) {
        hideSideMenu();
        return;
    }
    open_ = true;
    if (panel_) panel_->setVisible(true);
    showMenuButtonOpen(true);
}

void TableHud::hideSideMenu() {
    // Returning early when closed lets callers such as the settings popup hide the menu without
    // asking first.
    if (!open_) return;
    open_ = false;
    if (panel_) panel_->setVisible(false);
    showMenuButtonOpen(false);
}

void TableHud::showMenuButtonOpen(bool open) {
    // The cast also covers a menu button that was never created. While the menu is open the two
    // pictures trade places, so the button rests in its pressed look and shows the plain one when
    // touched.
    if (auto* button = dynamic_cast<MenuItemImage*>(menuButton_)) {
        button->setNormalImage(open ? "menubutton_tap.png" : "menubutton.png");
        button->setSelectedImage(open ? "menubutton.png" : "menubutton_tap.png");
    }
}
