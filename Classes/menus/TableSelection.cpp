/*
 * Lets the player pick one of three tables, or take the one chosen by balance, and then opens the
 * table scene. The layer builds three buttons tagged 1 to 3 and shows the suggested one in its
 * pressed art until a table is first touched. Releasing a button stores its tag as the selected
 * table, and Play asks the data model to choose instead; both end in openTable. Home and the back
 * key lead to the lobby, the latter after popups have had their chance to use the key.
 */
#include "menus/TableSelection.h"

#include "common/GameManager.h"
#include "common/StoredKeys.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "player/DataModel.h"

using namespace engine;

namespace {
// Button centres as shares of the visible width, placed evenly about the middle; index 0 belongs
// to table 1.
const float kTablePlacesX[3] = {0.165f, 0.5f, 0.835f};

// Sprite sheet frames and loose image files are loaded by different routes, so each image pair
// carries a flag and this must be asked whenever a button's texture is replaced.
ui::TextureResType resType(bool fromSheet) {
    return fromSheet ? ui::TextureResType::PLIST : ui::TextureResType::LOCAL;
}
}  // namespace

// The limits are tested from the highest down and the first match wins. A balance of exactly
// 2500000 gets the decks3_5000 pair, and 999999 falls through to the plain pair, which is the one
// taken from a sprite sheet.
TableSelection::TableImages TableSelection::noLimitTableImages(uint64_t balance) {
    if (balance >= 10000000) return {"decks3_10000.png", "decks3_10000_tap.png", false};
    if (balance >= 2500000) return {"decks3_5000.png", "decks3_5000_tap.png", false};
    if (balance >= 1000000) return {"decks3_500.png", "decks3_500_tap.png", false};
    return {"decks3.png", "decks3_tap.png", true};
}

Scene* TableSelection::createScene() {
    Scene* scene = Scene::create();
    scene->setTag(kTag);
    // If the layer cannot be created, the scene is still returned, without it.
    if (TableSelection* layer = TableSelection::create()) scene->addChild(layer, 0, kTag);
    return scene;
}

TableSelection* TableSelection::create() {
    auto* layer = new TableSelection();
    EventListenerTouchOneByOne* touches = EventListenerTouchOneByOne::create();
    // Swallowing works together with onTouchBegan returning true: the layer claims the touch and
    // it does not travel on to listeners behind it.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [layer](Touch* touch, Event* event) { return layer->onTouchBegan(touch, event); };
    touches->onTouchMoved = [layer](Touch* touch, Event* event) { layer->onTouchMoved(touch, event); };
    touches->onTouchEnded = [layer](Touch* touch, Event* event) { layer->onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
    layer->setKeyBackEnable(true);
    return engine::finishCreate(layer);
}

TableSelection::~TableSelection() {
    // The back key callback captures this layer as a bare pointer, so its listener is taken away
    // before the layer is gone.
    setKeyBackEnable(false);
}

bool TableSelection::init() {
    if (!Layer::init()) return false;
    setTag(kTag);
    createComponent();
    // Records this screen as the current one, but only once the layer has been built.
    AdvertKeys::kCurrentScene.write(kTag);
    return true;
}

void TableSelection::addPlists() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("TableSelectionPage.plist");
    frames->addSpriteFramesWithFile("LobbyRes.plist");
}

// Turns a table number into its button: 1 gives slot 0 and 3 gives slot 2. Numbers outside 1 to 3
// give nullptr, so callers test the result before using images_ with the same number.
ui::Button* TableSelection::getTableButton(int table) const {
    return table >= 1 && table <= 3 ? tableButtons_[table - 1] : nullptr;
}

void TableSelection::createComponent() {
    // The sheets must be in the frame cache before the buttons are made, since the first two
    // tables take their images from it.
    addPlists();
    highlightPending_ = true;
    GameManager* manager = GameManager::sharedGameManager();
    DataModel* data = DataModel::sharedDataModel();
    const Size size = Director::getInstance()->getVisibleSize();

    if (Sprite* background = manager->createSpriteAndSetPosition("tableselection_bg.png", -1,
                                                                 Vec2(size.width / 2, size.height / 2), -1)) {
        background->setScale(manager->getScaleFactorX(), manager->getScaleFactorY());
        addChild(background);
    }
    if (Sprite* title =
            manager->createSpriteAndSetPosition("selectyourtable_nametab.png", GameManager::kScaleY,
                                                Vec2(size.width / 2, size.height * 0.96f), -1))
        addChild(title);

    images_[0] = {"decks1.png", "decks1_tap.png", true};
    images_[1] = {"decks2.png", "decks2_tap.png", true};
    // The third table's art depends on the balance at this moment and is kept in images_, so the
    // highlight can later be undone with the same pair.
    images_[2] = noLimitTableImages(data->getUserTotalAmount());
    for (int i = 0; i < 3; ++i) {
        const TableImages& images = images_[i];
        ui::Button* button = ui::Button::create(images.normal, images.pressed, "", resType(images.fromSheet));
        if (!button) {
            engine::log(" missing image %s ", images.normal.c_str());
            // A missing image costs that one table its button; the loop goes on with the rest.
            continue;
        }
        // touchEvent stores this tag as the selected table, so it has to be the table number, one
        // more than the index.
        button->setTag(i + 1);
        button->setPressedActionEnabled(false);
        button->setPosition(Vec2(size.width * kTablePlacesX[i], size.height * 0.48f));
        manager->setMunnalScaleAcceptRadio(button);
        button->addTouchEventListener(
            [this](Ref* sender, ui::Widget::TouchEventType type) { touchEvent(sender, type); });
        addChild(button, 1);
        tableButtons_[i] = button;
    }

    MenuCallback callback = [this](Ref* sender) { menuCloseCallback(sender); };
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    if (MenuItemImage* play = MenuItemImage::create("playbutton.png", "playbutton_tap.png", callback)) {
        play->setTag(kPlayTag);
        play->setPosition(size.width * 0.5f, size.height * 0.1f);
        menu->addChild(play);
    }
    if (MenuItemImage* home = MenuItemImage::create("homebutton.png", "homebutton_tap.png", callback)) {
        home->setTag(kHomeTag);
        home->setAnchorPoint(Vec2(0.0f, 1.0f));
        home->setPosition(0, size.height);
        menu->addChild(home);
    }
    addChild(menu, 1);

    // The suggested table shows pressed until the player touches a table.
    const int suggested = data->tableSelectAccToAmount();
    if (ui::Button* highlighted = getTableButton(suggested)) {
        const TableImages& images = images_[suggested - 1];
        // The pressed image is loaded as the normal one, so the button looks held down while
        // nobody touches it. For table 2 this puts decks2_tap.png where decks2.png was.
        highlighted->loadTextureNormal(images.pressed, resType(images.fromSheet));
    }
}

bool TableSelection::onTouchBegan(Touch*, Event*) {
    engine::log("touch TableSelection");
    return true;
}

void TableSelection::touchEvent(Ref* sender, ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<ui::Button*>(sender);
    if (!button) return;
    if (type == ui::Widget::TouchEventType::BEGAN) {
        // The highlight is undone on the first touch of a table, whichever table that is; later
        // touches leave here.
        if (!highlightPending_) return;
        highlightPending_ = false;
        // The sheets are added again before a normal image is loaded, because that image may have
        // to come from the frame cache.
        addPlists();
        const int selected = DataModel::sharedDataModel()->getSelectedTable();
        if (ui::Button* highlighted = getTableButton(selected)) {
            const TableImages& images = images_[selected - 1];
            highlighted->loadTextureNormal(images.normal, resType(images.fromSheet));
        }
    } else if (type == ui::Widget::TouchEventType::ENDED) {
        // The choice is stored on release and before the scene changes. Event types other than
        // BEGAN and ENDED do nothing here, so a cancelled touch selects no table.
        DataModel::sharedDataModel()->setSelectedTable(button->getTag());
        openTable();
    }
}

// Shared by the table buttons and Play. The table must be chosen in the data model before this is
// called, as no table number is passed on.
void TableSelection::openTable() {
    GameManager* manager = GameManager::sharedGameManager();
    manager->pauseBackGroundMusic();
    manager->playEffectSound("music_table.mp3");
    manager->runScene(kSceneTable);
}

void TableSelection::menuCloseCallback(Ref* sender) {
    GameManager* manager = GameManager::sharedGameManager();
    manager->playEffectSound("button_tap.mp3");
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    if (button->getTag() == kHomeTag) {
        manager->runScene(kSceneLobby);
    } else if (button->getTag() == kPlayTag) {
        // The returned number is not used here; the data model is asked to choose by balance
        // again, and the table opens without a table button being touched.
        DataModel::sharedDataModel()->tableSelectAccToAmount();
        openTable();
    }
}

void TableSelection::setKeyBackEnable(bool enabled) {
    back_key::resetListener(backKeyListener_, this, enabled,
                            [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); });
}

void TableSelection::onKeyReleased(EventKeyboard::KeyCode key, Event*) {
    engine::log("TableSelection onKeyReleased");
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    // A true result means the key was used up there, so the screen stays; otherwise the back key
    // acts like the home button.
    if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
    GameManager::sharedGameManager()->runScene(kSceneLobby);
}
