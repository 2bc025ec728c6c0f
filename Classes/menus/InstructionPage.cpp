/*
 * Shows the how-to-play pages full screen. init() empties the texture cache before
 * createComponent() loads the pictures, and removePopUp() empties the caches again after the layer
 * has left its parent. The pages lie at order 1, with the keys line and the close button above
 * them at order 2. The back key and the close button both end in removePopUp().
 */
#include "menus/InstructionPage.h"

#include <string>

#include "common/BackKeyScreen.h"
#include "common/GameManager.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

InstructionPage* InstructionPage::create() {
    return engine::finishCreate(new InstructionPage());
}

bool InstructionPage::init() {
    if (!initWithColor(Color4B(0, 0, 0, 150))) return false;
    popup_parts::makeModal(this, [this] { removePopUp(); });
    addPlists();
    createComponent();
    return true;
}

void InstructionPage::addPlists() {
    // Clears the cache for the whole game, not only for these pictures; it has to run before
    // createComponent() asks for the new ones.
    TextureCache::getInstance()->removeAllTextures();
}

void InstructionPage::createComponent() {
    GameManager* manager = GameManager::sharedGameManager();
    const Size visible = Director::getInstance()->getVisibleSize();

    Node* base = imageOrStandIn("InstructionPage/instruction_base.png", -1,
                                Vec2(visible.width / 2, visible.height / 2));
    // Stretches the background by the two screen factors separately, so it may lose its
    // proportions but follows the screen in both directions.
    base->setScale(manager->getScaleFactorX(), manager->getScaleFactorY());
    addChild(base);

    pages_ = ui::PageView::create();
    pages_->setContentSize(visible);
    pages_->setIndicatorEnabled(true);
    for (int i = 1; i <= kPageCount; ++i) {
        ui::Layout* page = ui::Layout::create();
        page->setContentSize(visible);
        const Vec2 centre(visible.width * 0.5f, visible.height * 0.47f);
        Node* panel = ui::Scale9Sprite::create("InstructionPage/instructiontext_base.png");
        // A missing nine-slice picture is replaced, so the page always has a panel to carry its
        // instruction picture.
        if (!panel) panel = imageOrStandIn("InstructionPage/instructiontext_base.png", -1, centre);
        panel->setPosition(centre);
        page->addChild(panel);
        // The files are numbered from 1, while page indexes start at 0: index 2 shows
        // instruction_3.png.
        const std::string picture = "InstructionPage/instruction_" + std::to_string(i) + ".png";
        panel->addChild(imageOrStandIn(picture, -1, pointAt(panel, 0.5f, 0.5f)));
        pages_->addPage(page);
    }
    addChild(pages_, 1);
    // Set after the loop, because the page it names must have been added first.
    pages_->setCurrentPageIndex(kFirstPageShown);

    if (Label* keys = Label::createWithTTF(kKeysText, "fonts/gadugib.ttf", 20)) {
        keys->setTag(kKeysTag);
        keys->setTextColor(Color4B(255, 235, 160, 255));
        keys->setFitWidth(visible.width * 0.94f);
        keys->setPosition(visible.width * 0.5f, visible.height * 0.065f);
        addChild(keys, 2);
    }

    if (MenuItemImage* close = MenuItemImage::create("closebutton.png", "closebutton.png",
                                                     [this](Ref* sender) { btnTapCallBack(sender); })) {
        close->setTag(kCloseButtonTag);
        close->setPosition(visible.width * 0.935f, visible.height * 0.965f);
        Menu* menu = Menu::create(close, nullptr);
        menu->setPosition(Vec2::ZERO);
        addChild(menu, 2);
    }
}

void InstructionPage::btnTapCallBack(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    auto* button = dynamic_cast<Node*>(sender);
    if (button && button->getTag() == kCloseButtonTag) removePopUp();
}

void InstructionPage::removePopUp() {
    back_key::enableOnParent(this, false);
    removeFromParent();
    // The pictures go once nothing shows them any more.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}
