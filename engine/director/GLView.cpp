/*
 * Relates the window's pixels to the design area of the scene graph. Changing the frame size or
 * the design resolution runs updateScale, which stores the two scale factors and, for the fixed
 * policies, recomputes one design dimension. The visible area is worked out from these on demand.
 */
#include "engine/director/GLView.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The view comes back autoreleased, so a caller that keeps it must retain it.
GLView* GLView::create(const std::string& viewName) {
    GLView* view = new GLView();
    view->viewName_ = viewName;
    view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    GLView* view = create(viewName);
    view->frameZoomFactor_ = frameZoomFactor;
    view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

void GLView::updateScale() {
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0)
        return;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        // With a 1920 x 1080 frame and a 1024 x 768 design the raw scales are 1.875 and 1.40625.
        // NO_BORDER takes 1.875 and crops the height; SHOW_ALL takes 1.40625.
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_;
            // In the same example the width becomes ceil(1920 / 1.40625) = 1366; rounding up keeps
            // the frame covered.
            designSize_.width = std::ceil(frameSize_.width / scaleX_);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY_ = scaleX_;
            designSize_.height = std::ceil(frameSize_.height / scaleY_);
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

// The cropping is split evenly: 576 of 768 points are visible in the example, so the origin is (0,
// 96).
Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

}  // namespace engine
