#pragma once
#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

// Pages side by side, each the size of the page view, turned by swiping (or scrollToPage); a
// row of dots shows the current page. TURNING is reported when a turn ends on a new page.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageEventCallback = std::function<void(Ref*, EventType)>;

    static PageView* create();
    bool init() override;
    std::string getClassName() const override { return "PageView"; }

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    const std::vector<Widget*>& getItems() const { return pages_; }
    Widget* getItem(ssize_t index) const;
    size_t getPageCount() const { return pages_.size(); }

    // Slides to the page (clamped to the pages there are).
    void scrollToPage(ssize_t index);
    void scrollToPage(ssize_t index, float time);
    void scrollToItem(ssize_t index) { scrollToPage(index); }
    // Jumps without animation.
    void setCurrentPageIndex(ssize_t index);
    ssize_t getCurrentPageIndex() const { return currentPage_; }
    void addEventListener(const PageEventCallback& callback) { pageCallback_ = callback; }
    using ScrollView::addEventListener;

    void setIndicatorEnabled(bool enabled) { indicator_ = enabled; }
    bool getIndicatorEnabled() const { return indicator_; }
    // Centre of the dots in the page view's space (default: centred, 20 points from the bottom).
    void setIndicatorPosition(const Vec2& position);
    const Vec2& getIndicatorPosition() const { return indicatorPosition_; }
    void setIndicatorPositionAsAnchorPoint(const Vec2& anchor);
    void setIndicatorSpaceBetweenIndexNodes(float space) { indicatorSpace_ = space; }
    void setIndicatorSelectedIndexColor(const Color3B& color) { indicatorSelected_ = color; }
    void setIndicatorIndexNodesColor(const Color3B& color) { indicatorColor_ = color; }
    void setIndicatorIndexNodesScale(float scale) { indicatorScale_ = scale; }
    // Share of the page width a swipe must cover to turn the page (default 0.2).
    void setCustomScrollThreshold(float share) { threshold_ = share; }

    void setContentSize(const Size& size) override;
    void setDirection(Direction direction) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

protected:
    PageView() = default;
    ~PageView() override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void onAutoScrollEnded() override;
    // One step of the wheel turns one page (up: the page before).
    bool onPointerScroll(const Vec2& worldPoint, float steps) override;
    void layoutPages();
    void settleAfterDrag();
    Vec2 positionForPage(ssize_t index) const;

    std::vector<Widget*> pages_;  // retained (also children of the inner container)
    ssize_t currentPage_ = 0;
    ssize_t turningTo_ = -1;
    bool indicator_ = false;
    Vec2 indicatorPosition_;
    bool indicatorPositionSet_ = false;
    float indicatorSpace_ = 23;
    Color3B indicatorSelected_ = Color3B(100, 100, 255);
    Color3B indicatorColor_ = Color3B::WHITE;
    float indicatorScale_ = 1;
    float threshold_ = 0.2f;
    PageEventCallback pageCallback_;
};

}  // namespace ui
}  // namespace engine
