/*
 * Builds the banner out of image and label nodes, parks it just above the top of the screen and
 * hands the rest to one action sequence. The holder owns the banner from addChild until the last
 * step of that sequence removes it, and its tag there is what blocks a second banner. Nothing is
 * kept in static state.
 */
#include "menus/TaskBanner.h"

#include <algorithm>
#include <cstdio>

#include "app/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/LoadingBar.h"
#include "player/DaliyChallengeTasks.h"
#include "player/DataModel.h"
#include "player/PopupParts.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = -1;
// Must stay the number of the pack row in the task table.
constexpr int kPackTask = 11;
}  // namespace

Node* TaskBanner::holder() {
    Director* director = Director::getInstance();
    if (Node* notification = director->getNotificationNode()) return notification;
    return director->getRunningScene();
}

Node* TaskBanner::show(int task, int progress) {
    Node* parent = holder();
    // A task that moves while a banner is up is dropped, not queued.
    if (!parent || parent->getChildByTag(kTag)) return nullptr;
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();

    Node* banner = imageOrStandIn("baseOfList.png", GameManager::kScaleFitted, Vec2::ZERO);
    const float height = banner->getBoundingBox().size.height;
    // Half a height above the top edge puts the banner just out of sight; hiddenAt reads this
    // position back later.
    banner->setPosition(win.width / 2, win.height + height / 2);
    banner->setTag(kTag);
    parent->addChild(banner, 10);

    const int target = getDaliyChallengeTaskTarget(task);
    const bool buyer = UserDefault::getInstance()->getBoolForKey("is_buyer", false);
    banner->addChild(imageOrStandIn(progress >= target ? "squarewith_tick.png" : "square.png", kNoScale,
                                    pointAt(banner, 0.08f, 0.5f)));
    if (Label* text =
            manager->createLabelAndSetPosition(getDaliyChallengeTaskText(task, buyer), kFont, 35,
                                               Color3B::WHITE, pointAt(banner, 0.15f, 0.8f), kNoScale, -1)) {
        text->setAnchorPoint(Vec2(0.0f, 0.5f));
        banner->addChild(text);
    }
    char shown[32];
    // Progress arrives uncapped, so 12 wins of 10 show as "10/10".
    std::snprintf(shown, sizeof shown, "%d/%d", std::min(progress, target), target);
    if (Label* count = manager->createLabelAndSetPosition(shown, kFont, 35, Color3B::WHITE,
                                                          pointAt(banner, 0.95f, 0.8f), kNoScale, -1)) {
        // Anchored at its right end, the count grows towards the middle, as the task text grows
        // from its left end.
        count->setAnchorPoint(Vec2(1.0f, 0.5f));
        banner->addChild(count);
    }
    Node* bar = imageOrStandIn("lowerBar.png", kNoScale, pointAt(banner, 0.55f, 0.4f));
    banner->addChild(bar);
    // Multiplied as long long because a large progress times 100 can overflow int. An unknown task
    // has target 0 and gets an empty bar instead of a division by zero. 2 of 3 gives 66.
    const int percent =
        target > 0 && progress > 0
            ? static_cast<int>(std::min<long long>(100, static_cast<long long>(progress) * 100 / target))
            : 0;
    if (ui::LoadingBar* fill = ui::LoadingBar::create("lowerbar_fill.png", percent)) {
        fill->setPosition(pointAt(bar, 0.5f, 0.5f));
        bar->addChild(fill);
    }

    // The centre stops 0.55 of a height below the top edge, leaving a gap of 0.05 above the
    // banner.
    const Vec2 shownAt(win.width / 2, win.height - height * 0.55f);
    const Vec2 hiddenAt = banner->getPosition();
    banner->runAction(Sequence::create(MoveTo::create(kSlideTime, shownAt), DelayTime::create(kShowTime),
                                       MoveTo::create(kSlideTime, hiddenAt),
                                       CallFunc::create([banner, task]() {
                                           banner->removeFromParent();
                                           if (task != kPackTask)
                                               DataModel::sharedDataModel()->isMileStoneAchived();
                                       }),
                                       nullptr));
    return banner;
}
