/*
 * Builds the daily-challenge board from the day's counters and keeps its clock running.
 * createComponent() counts the listed tasks to size the scroll area, then adds a row for each
 * through addElementOnScrollView(), which moves nextRowY_ down and raises shownCount_ and
 * completedCount_. The overall bar and the "done/shown" label use those two counts, so they are
 * made after the rows. A one-second timer then renews only the time label; the rows stay as they
 * were built.
 */
#include "menus/DaliyChallenge.h"

#include <algorithm>
#include <cstdio>

#include "common/BackKeyScreen.h"
#include "common/GameManager.h"
#include "common/StoredKeys.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "player/BonusTimer.h"
#include "player/DaliyChallengeTasks.h"
#include "player/DataModel.h"
#include "player/ModalPopup.h"
#include "player/PopupParts.h"
#include "player/UserDefaultsClass.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
const char* kFont = "fonts/gadugib.ttf";
const char* kClockKey = "daily_challenge_clock";
constexpr int kNoScale = -1;

// A bar image with its fill on top, filled to percent (clamped to 0..100).
Node* progressBar(const std::string& track, const std::string& fill, int percent, const Vec2& position) {
    Node* bar = imageOrStandIn(track, kNoScale, position);
    if (ui::LoadingBar* filled = ui::LoadingBar::create(fill, std::clamp(percent, 0, 100))) {
        filled->setPosition(pointAt(bar, 0.5f, 0.5f));
        bar->addChild(filled);
    }
    return bar;
}

bool playerIsBuyer() {
    return isBuyer();
}
}  // namespace

DaliyChallenge* DaliyChallenge::create() {
    return engine::finishCreate(new DaliyChallenge());
}

bool DaliyChallenge::init() {
    if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
    shownCount_ = completedCount_ = 0;
    bonusTimer_ = BonusTimer::getInstance();
    popup_parts::makeModal(this, [this] { removePopUp(); });
    createComponent();
    return true;
}

// Rounds down: 2 of 6 tasks give 200 / 6 = 33. The first test also keeps a day without tasks from
// dividing by zero.
int DaliyChallenge::overallPercent(int completed, int shown) {
    if (shown <= 0 || completed <= 0) return 0;
    return std::min(100, completed * 100 / shown);
}

// Loads the row image just to measure it and adds 5 percent as a gap, so a row 100 high takes a
// block of 105. Gives 0 when the image is missing.
float DaliyChallenge::findOneBlockSizeOfScrollView() const {
    Sprite* row = Sprite::create("baseOfList.png");
    return row ? row->getContentSize().height * 1.05f : 0.0f;
}

void DaliyChallenge::createComponent() {
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();
    // Taken by reference, and the same counters are read again for each row, so the list and its
    // rows describe the same day.
    const DailyChallengeCounters& day = UserDefaultsClass::getInstance()->getDailyCounters();

    Node* base =
        imageOrStandIn("Daliy_base.png", GameManager::kScaleFitted, Vec2(win.width / 2, win.height / 2));
    addChild(base);
    const Size baseSize = base->getContentSize();

    Node* scoreBar =
        imageOrStandIn(playerIsBuyer() ? "buyer_scorebar_base.png" : "non_buyer_scorebar_base.png", kNoScale,
                       pointAt(base, 0.5f, 0.74f));
    base->addChild(scoreBar);

    MenuItemImage* close = MenuItemImage::create("closebutton.png", "closebutton.png",
                                                 [this](Ref* sender) { btnTapCallBack(sender); });
    if (close) {
        close->setTag(kCloseButtonTag);
        close->setAnchorPoint(Vec2(0.75f, 0.5f));
        close->setPosition(pointAt(base, 1.0f, 0.93f));
        Menu* menu = Menu::create(close, nullptr);
        menu->setPosition(Vec2::ZERO);
        base->addChild(menu, 2);
    }

    // Counted ahead of the rows, because the content height must be known before the first row can
    // be placed at its top.
    int listed = 0;
    for (int task = 1; task <= kLastTaskNumber; ++task)
        if (isTaskInDailyList(day.taskList, task)) ++listed;

    scrollView_ = ui::ScrollView::create();
    scrollView_->setDirection(ui::ScrollView::Direction::VERTICAL);
    scrollView_->setBounceEnabled(true);
    scrollView_->setScrollBarEnabled(true);
    scrollView_->setScrollBarAutoHideEnabled(false);
    // Gold and wide enough to be seen on the navy board: six tasks must not look like four and a half.
    scrollView_->setScrollBarColor(Color3B(240, 200, 90));
    scrollView_->setScrollBarOpacity(235);
    scrollView_->setScrollBarWidth(7);
    scrollView_->setScrollBarPositionFromCorner(Vec2(3, 6));
    const Size viewSize(baseSize.width * 0.98f, baseSize.height * 0.57f);
    scrollView_->setContentSize(viewSize);
    scrollView_->setAnchorPoint(Vec2(0.5f, 0.5f));
    scrollView_->setPosition(pointAt(base, 0.5f, 0.31f));
    const float block = findOneBlockSizeOfScrollView();
    scrollView_->setInnerContainerSize(Size(viewSize.width, block * listed));
    base->addChild(scrollView_, 1);

    // Rows go from the top of the scrolled content downwards, one block each.
    nextRowY_ = scrollView_->getInnerContainerSize().height - block / 2;
    for (int task = 1; task <= kLastTaskNumber; ++task)
        if (isTaskInDailyList(day.taskList, task)) addElementOnScrollView(task);

    // Must follow the row loop: before it both counts are still 0 and the bar would stay empty.
    Node* overall = progressBar("upperbar.png", "upperbar_fill.png",
                                overallPercent(completedCount_, shownCount_), pointAt(scoreBar, 0.5f, 0.30f));
    scoreBar->addChild(overall);

    timeLabel_ = manager->createLabelAndSetPosition("00:00:00", kFont, 40, Color3B::WHITE,
                                                    pointAt(scoreBar, 0.55f, 1.07f), kNoScale, -1);
    if (timeLabel_) {
        timeLabel_->setAnchorPoint(Vec2(0.0f, 0.0f));
        scoreBar->addChild(timeLabel_);
    }
    char count[32];
    std::snprintf(count, sizeof count, "%d/%d", completedCount_, shownCount_);
    if (Label* done = manager->createLabelAndSetPosition(count, kFont, 30, Color3B::WHITE,
                                                         pointAt(scoreBar, 0.15f, 0.48f), kNoScale, -1))
        scoreBar->addChild(done);

    manager->setMunnalScaleAcceptRadio(base);
    // Fills in the time at once; the timer's first call comes a second later and the label would
    // show 00:00:00 until then.
    updatorForTime(0);
    schedule([this](float dt) { updatorForTime(dt); }, 1.0f, kClockKey);
}

// Relies on scrollView_ and nextRowY_ being set up. Each call takes the current row position,
// moves it one block down and updates the counts, so calling it twice for a task would list and
// count that task twice.
void DaliyChallenge::addElementOnScrollView(int index) {
    GameManager* manager = GameManager::sharedGameManager();
    const DailyChallengeCounters& day = UserDefaultsClass::getInstance()->getDailyCounters();
    const float width = scrollView_->getInnerContainerSize().width;

    Node* row = imageOrStandIn("baseOfList.png", kNoScale, Vec2(width / 2, nextRowY_));
    scrollView_->addChild(row);
    nextRowY_ -= findOneBlockSizeOfScrollView();
    ++shownCount_;

    const bool complete = isDaliyChallengeTaskComplete(index, day);
    if (complete) ++completedCount_;
    row->addChild(
        imageOrStandIn(complete ? "squarewith_tick.png" : "square.png", kNoScale, pointAt(row, 0.08f, 0.5f)));
    if (Label* text =
            manager->createLabelAndSetPosition(getDaliyChallengeTaskText(index, playerIsBuyer()), kFont, 50,
                                               Color3B::WHITE, pointAt(row, 0.18f, 0.67f), kNoScale, -1)) {
        text->setAnchorPoint(Vec2(0.0f, 0.5f));
        row->addChild(text);
    }
    const int target = getDaliyChallengeTaskTarget(index);
    // Progress beyond the target is cut off, so 7 of 5 is shown as 5/5.
    const int progress = std::min(getDaliyChallengeTaskProgress(index, day), target);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%d/%d", progress, target);
    if (Label* label = manager->createLabelAndSetPosition(shown, kFont, 50, Color3B::WHITE,
                                                          pointAt(row, 0.95f, 0.67f), kNoScale, -1)) {
        // The right edge is the anchor, so longer figures grow to the left and stay inside the
        // row.
        label->setAnchorPoint(Vec2(1.0f, 0.5f));
        row->addChild(label);
    }
    row->addChild(progressBar("lowerBar.png", "lowerbar_fill.png",
                              getDaliyChallengeTaskBarPercent(index, day), pointAt(row, 0.55f, 0.27f)));
}

void DaliyChallenge::updatorForTime(float) {
    // Asked for on each tick even if the label is missing, since the call also brings the
    // challenge day up to date.
    const std::string left = bonusTimer_->updateTimeForDaliyChanllenge();
    if (timeLabel_) timeLabel_->setString(left);
}

void DaliyChallenge::btnTapCallBack(Ref* sender) {
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    auto* button = dynamic_cast<Node*>(sender);
    if (button && button->getTag() == kCloseButtonTag) removePopUp();
}

void DaliyChallenge::removePopUp() {
    // Needs the parent, so it has to run before the popup leaves it.
    back_key::enableOnParent(this, false);
    removeFromParent();
}
