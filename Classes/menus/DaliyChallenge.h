#pragma once
#include "engine/nodes/LayerColor.h"

namespace engine {
class Label;
class Ref;
namespace ui {
class ScrollView;
}
}  // namespace engine
class BonusTimer;

// The lobby's daily-challenge popup: today's tasks in task order with their progress and bars, the
// share of them completed on the prize ladder, and the time left in the challenge day, refreshed every
// second (a day that ends while it is open rolls over; the list shows it at the next opening). Modal.
class DaliyChallenge : public engine::LayerColor {
public:
    static constexpr int kCloseButtonTag = 205;
    static constexpr int kLastTaskNumber = 15;

    static DaliyChallenge* create();
    bool init() override;

    // Completed share in whole percent, 0..100; 0 when no task is shown.
    static int overallPercent(int completed, int shown);

    // Adds the row of that task number at the next row position.
    void addElementOnScrollView(int index);
    // Height of one row block: the row image and a little space.
    float findOneBlockSizeOfScrollView() const;
    void updatorForTime(float dt);
    void btnTapCallBack(engine::Ref* sender);
    // Gives the lobby its back key back when it is the parent, then leaves it.
    void removePopUp();

    int getShownCount() const { return shownCount_; }
    int getCompletedCount() const { return completedCount_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }

private:
    DaliyChallenge() = default;
    void createComponent();

    BonusTimer* bonusTimer_ = nullptr;
    engine::ui::ScrollView* scrollView_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    float nextRowY_ = 0;
    int shownCount_ = 0;
    int completedCount_ = 0;
};
