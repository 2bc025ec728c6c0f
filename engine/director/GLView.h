#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

// The view the game draws into: the window size in pixels (frame size) and the design resolution
// that the scene graph works in. The backend sets the frame size; the game reads it for its scale factors.
class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect,
                                  float frameZoomFactor = 1.0f);

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The part of the design area that is on screen (all of it except with NO_BORDER).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design point, horizontally and vertically.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setViewName(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }
    void setFrameZoomFactor(float zoom) { frameZoomFactor_ = zoom; }
    float getFrameZoomFactor() const { return frameZoomFactor_; }

private:
    GLView() = default;
    void updateScale();
    std::string viewName_;
    Size frameSize_{1024, 768};
    Size designSize_{1024, 768};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1, scaleY_ = 1;
    float frameZoomFactor_ = 1;
};

}  // namespace engine
