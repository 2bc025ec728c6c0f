#pragma once
#include <cstdint>
#include <string>

#include "common/BackKeyScreen.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerKeyboard;
class Ref;
class Scene;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

// Where the player picks the low-bet (1), medium-bet (2) or no-limit (3) table. The table suggested
// for the balance shows pressed until the first touch on a table; the table picked becomes the
// selected table of DataModel and the table scene starts. Scene and layer both carry 10002.
class TableSelection : public engine::Layer, public BackKeyScreen {
public:
    static constexpr int kTag = 10002;
    static constexpr int kPlayTag = 8;
    static constexpr int kHomeTag = 205;

    // The no-limit table's images for a balance: its band of the no-limit chip sets.
    struct TableImages {
        std::string normal;
        std::string pressed;
        bool fromSheet;  // a frame of the table-selection sprite sheet, else an image file
    };
    static TableImages noLimitTableImages(uint64_t balance);

    static engine::Scene* createScene();
    static TableSelection* create();
    bool init() override;

    static void addPlists();
    void touchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void menuCloseCallback(engine::Ref* sender);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void setKeyBackEnable(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}

    engine::ui::Button* getTableButton(int table) const;
    bool isHighlightPending() const { return highlightPending_; }

protected:
    TableSelection() = default;
    ~TableSelection() override;

private:
    void createComponent();
    void openTable();

    engine::ui::Button* tableButtons_[3] = {};
    TableImages images_[3];
    engine::RefPtr<engine::EventListenerKeyboard> backKeyListener_;
    bool highlightPending_ = false;
};
