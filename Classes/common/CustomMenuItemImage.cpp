/*
 * Implements an image button whose picture swap, zoom and callback are timed separately. A press
 * and a release each start a tagged zoom towards a size derived from baseScale_, while activate
 * holds the callback back in an action of its own.
 */
#include "common/CustomMenuItemImage.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

using namespace engine;

namespace {
constexpr int kZoomTag = 7501;
constexpr int kDelayedTapTag = 7502;
}  // namespace

CustomMenuItemImage* CustomMenuItemImage::create(const std::string& normal, const std::string& selected,
                                                 const MenuCallback& callback) {
    return finishCreateWith(new CustomMenuItemImage(), [&](CustomMenuItemImage* item) {
        return item->initWithNormalImage(normal, selected, callback);
    });
}

bool CustomMenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                              const MenuCallback& callback) {
    if (!MenuItemImage::initWithNormalImage(normal, selected, "", callback)) return false;
    // Goes through the override below, so baseScale_ is set along with the node's scale.
    setScale(1.0f);
    swapOnPress_ = true;
    pressAnimationEnabled_ = true;
    return true;
}

void CustomMenuItemImage::setScale(float scale) {
    Node::setScale(scale);
    baseScale_ = scale;
}

void CustomMenuItemImage::showSelectedImage(bool on) {
    if (!enabled_ || selectedImage_ == nullptr) {
        updateImagesVisibility();
        return;
    }
    if (normal_) normal_->setVisible(!on);
    selectedImage_->setVisible(on);
    if (disabled_) disabled_->setVisible(false);
}

void CustomMenuItemImage::selected() {
    MenuItem::selected();
    if (swapOnPress_) showSelectedImage(true);
    if (pressAnimationEnabled_) {
        stopActionByTag(kZoomTag);
        // Worked out from baseScale_, not from the scale of the moment: a button with base 0.5
        // zooms to 0.55.
        Action* zoom = ScaleTo::create(kZoomTime, kPressZoom * baseScale_);
        zoom->setTag(kZoomTag);
        runAction(zoom);
    }
}

void CustomMenuItemImage::unselected() {
    MenuItem::unselected();
    // Runs even with swapOnPress_ off, so a release also ends a picture chosen with
    // setSelected(true).
    showSelectedImage(false);
    if (pressAnimationEnabled_) {
        stopActionByTag(kZoomTag);
        Action* back = ScaleTo::create(kZoomTime, baseScale_);
        back->setTag(kZoomTag);
        runAction(back);
    }
}

void CustomMenuItemImage::activate() {
    if (!pressAnimationEnabled_) {
        MenuItemImage::activate();
        return;
    }
    // The zoom plays out before the button acts; a disabled item no longer acts when the time comes.
    Action* later = Sequence::create(DelayTime::create(kCallbackDelay),
                                     CallFunc::create([this] { MenuItemImage::activate(); }));
    // A tag different from kZoomTag keeps the stopActionByTag calls in selected and unselected
    // from cancelling the waiting tap.
    later->setTag(kDelayedTapTag);
    runAction(later);
}

void CustomMenuItemImage::setSelected(bool on) {
    showSelectedImage(on);
}
