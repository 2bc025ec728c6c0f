/*
 * Builds a chip button with a base, a glow and a drag copy as children, then turns its touches
 * into calls on the table. A press shows the copy, a move makes it follow the finger and reports
 * the point to the table, and the end of the touch hides it again. The selected value is kept in
 * DataModel, while the glow belongs to the chip itself.
 */
#include "table/BlackJackChip.h"

#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "player/DataModel.h"
#include "table/TableHost.h"

using namespace engine;
using engine::ui::Widget;

namespace {
constexpr int kGlowPulseTag = 7301;
constexpr int kDragCopyZOrder = 10;
}  // namespace

BlackJackChip* BlackJackChip::create(const std::string& normalImage, const std::string& pressedImage,
                                     float scaleMode, const Vec2& position, int value) {
    return finishCreateWith(new BlackJackChip(), [&](BlackJackChip* chip) {
        return chip->init(normalImage, pressedImage, "", ui::TextureResType::LOCAL) &&
               chip->initializeComponent(normalImage, pressedImage, scaleMode, position, value);
    });
}

bool BlackJackChip::initializeComponent(const std::string& normalImage, const std::string& pressedImage,
                                        float scaleMode, const Vec2& position, int value) {
    (void)pressedImage;
    GameManager* manager = GameManager::sharedGameManager();
    const int mode = static_cast<int>(scaleMode);
    // The cast drops the fraction, so 1.5 becomes 1, fails this comparison and leaves the scale
    // alone instead of passing for mode 1.
    if (scaleMode == static_cast<float>(mode)) {
        if (mode == 0)
            setScale(manager->getScaleFactorX());
        else if (mode == 1)
            setScale(manager->getScaleFactorY() * 1.2f);
        else if (mode == 2)
            setScale(manager->getFittedScale());
    }
    setPosition(position);
    // The chip sinks a little under the finger.
    setPressedActionEnabled(true);
    setZoomScale(-0.05f);
    setTag(value);
    // Read after the scaling above, so it holds the chip's final scale.
    chipScale_ = getScaleX();

    const Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    // An image that does not load leaves its pointer null and the chip still works, which is why
    // later uses test the pointer first.
    if ((chipGlow_ = Sprite::create("chips_glow.png")) != nullptr) {
        chipGlow_->setPosition(centre);
        chipGlow_->setVisible(false);
        addChild(chipGlow_, -1);
    }
    if (Sprite* base = Sprite::create("chips_base.png")) {
        base->setPosition(centre);
        addChild(base, -2);
    }
    if ((dragCopy_ = MenuItemImage::spriteForImage(normalImage)) != nullptr) {
        dragCopy_->setPosition(centre);
        dragCopy_->setVisible(false);
        // Dragged over the seats it stays in sight, above the bet circles and their hints.
        dragCopy_->setDrawnOnTop(true);
        addChild(dragCopy_, kDragCopyZOrder);
    }
    addTouchEventListener([this](Ref*, Widget::TouchEventType type) { onChipTouch(type); });
    return true;
}

void BlackJackChip::onChipTouch(Widget::TouchEventType type) {
    // The table may rebuild its chip set from inside these calls.
    const RefPtr<Ref> keepAlive(this);
    TableHost* table = TableHost::findFrom(this);
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            if (dragCopy_) {
                // An earlier drag may have left the copy away from the chip.
                dragCopy_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
                dragCopy_->setVisible(true);
            }
            break;
        case Widget::TouchEventType::MOVED: {
            const Vec2 finger = getTouchMovePosition();
            // The copy is a child, so it needs the point in the chip's own space; the table gets
            // the unconverted one.
            if (dragCopy_) dragCopy_->setPosition(convertToNodeSpace(finger));
            if (table) table->chipMovingCheckBetCirclePosition(finger);
            break;
        }
        case Widget::TouchEventType::ENDED:
            if (dragCopy_) dragCopy_->setVisible(false);
            // A tap passes the zero point instead of a drop position and then selects the chip; a
            // cancelled touch passes the point where it ended.
            if (table) table->chipSetMenuItemCallBack(this, Vec2::ZERO);
            selectChipAnimation();
            break;
        case Widget::TouchEventType::CANCELED:
            if (dragCopy_) dragCopy_->setVisible(false);
            if (table) table->chipSetMenuItemCallBack(this, getTouchEndPosition());
            break;
    }
}

void BlackJackChip::selectChipAnimation() {
    DataModel::sharedDataModel()->setSelectedChipValue(getTag());
    // Ends a pulse that is still running, so selecting the same chip twice does not stack two
    // endless actions.
    stopAnimation();
    if (chipGlow_ == nullptr) return;
    chipGlow_->setVisible(true);
    auto* pulse = RepeatForever::create(
        Sequence::create(ScaleTo::create(kGlowPulseTime, 1.1f), ScaleTo::create(kGlowPulseTime, 0.95f)));
    pulse->setTag(kGlowPulseTag);
    chipGlow_->runAction(pulse);
}

void BlackJackChip::stopAnimation() {
    if (chipGlow_ == nullptr) return;
    chipGlow_->stopAllActions();
    // A stopped pulse leaves the scale wherever it was between 0.95 and 1.1.
    chipGlow_->setScale(1.0f);
    chipGlow_->setVisible(false);
}
