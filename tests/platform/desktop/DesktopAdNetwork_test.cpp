#include "platform/desktop/DesktopAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "support/HeadlessFixture.h"

namespace {
// Writes each callback as a short string with its location, so one comparison checks the order,
// the names and that nothing extra arrived. Reward amounts and error codes are not kept. Setting
// allow to false makes the listener refuse the display.
class ListenerLog : public ChartboostListener {
public:
    void onChartboostCached(const std::string& l) override { calls.push_back("cached " + l); }
    bool onChartboostShouldDisplay(const std::string& l) override {
        calls.push_back("should " + l);
        return allow;
    }
    void onChartboostDisplay(const std::string& l) override { calls.push_back("display " + l); }
    void onChartboostDismiss(const std::string& l) override { calls.push_back("dismiss " + l); }
    void onChartboostClose(const std::string& l) override { calls.push_back("close " + l); }
    void onChartboostClick(const std::string& l) override { calls.push_back("click " + l); }
    void onChartboostReward(const std::string& l, int) override { calls.push_back("reward " + l); }
    void onChartboostFailedToLoad(const std::string& l, int) override { calls.push_back("failed " + l); }
    void onChartboostFailToRecordClick(const std::string& l, int) override { calls.push_back("record " + l); }
    void onChartboostConfirmation() override { calls.push_back("confirmation"); }
    void onChartboostCompleteStore() override { calls.push_back("store"); }
    std::vector<std::string> calls;
    bool allow = true;
};

class DesktopAdNetworkTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        runFrames(1);
    }
};
}  // namespace

TEST_F(DesktopAdNetworkTest, ShowsOnlyWhatIsCachedAndCallsTheListenerBackAFrameLaterInOneOrder) {
    desktop::DesktopAdNetwork ads;
    ListenerLog listener;
    ads.setListener(&listener);
    // Before init a cache request still gets an answer, a failure, and it too arrives a frame
    // later.
    ads.cacheInterstitial("Game Screen");
    EXPECT_TRUE(listener.calls.empty()) << "never inside the call";
    runFrames(1);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"failed Game Screen"})) << "no account yet";

    listener.calls.clear();
    ads.init("app", "signature");
    ads.showInterstitial("Game Screen");
    runFrames(2);
    EXPECT_TRUE(listener.calls.empty()) << "nothing cached, nothing shows";

    ads.cacheInterstitial("Game Screen");
    // Showing in the same frame as caching works because the cache is filled at once, even though
    // its callback is still waiting. The show uses the entry up just as early.
    ads.showInterstitial("Game Screen");
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(ads.isCached("Game Screen")) << "a shown interstitial is used up";
    runFrames(1);
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"cached Game Screen", "should Game Screen", "display Game Screen"}));
    ASSERT_TRUE(ads.getCard().isShowing()) << "the card is on screen while the ad shows";
    // The extra tenth of a second carries the run past the moment when the card closes by itself.
    runFor(desktop::DesktopAdNetwork::kCardSeconds + 0.1);
    EXPECT_FALSE(ads.getCard().isShowing());
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"cached Game Screen", "should Game Screen", "display Game Screen",
                                        "dismiss Game Screen", "close Game Screen"}));

    listener.calls.clear();
    listener.allow = false;
    ads.cacheInterstitial("Home Screen");
    ads.showInterstitial("Home Screen");
    runFrames(1);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"cached Home Screen", "should Home Screen"}));
    EXPECT_FALSE(ads.getCard().isShowing());
    // The refused ad is not counted; the 1 is the earlier Game Screen.
    EXPECT_EQ(ads.getShownCount(), 1);
}

TEST_F(DesktopAdNetworkTest, TheBackKeyClosesTheCardAndNothingCallsBackAfterThePluginIsGone) {
    ListenerLog listener;
    {
        // The inner scope destroys the plug-in while the listener and the director live on, which
        // the last check needs.
        desktop::DesktopAdNetwork ads;
        ads.init("app", "signature");
        ads.setListener(&listener);
        ads.cacheInterstitial("Game Screen");
        runFrames(1);
        ads.showInterstitial("Game Screen");
        runFrames(1);
        ASSERT_TRUE(ads.getCard().isShowing());
        // The key's release is what is sent here. The card closes and the listener hears of it
        // inside this call, with no frame in between.
        engine::Director::getInstance()->getEventDispatcher()->dispatchKey(
            engine::EventKeyboard::KeyCode::KEY_BACK, false);
        EXPECT_FALSE(ads.getCard().isShowing());
        EXPECT_EQ(listener.calls.back(), "close Game Screen");

        listener.calls.clear();
        // Both requests leave callbacks waiting when the scope ends. If they outlived the plug-in,
        // one of the five frames below would deliver them.
        ads.cacheInterstitial("Home Screen");
        ads.showInterstitial("Home Screen");
    }
    runFrames(5);
    EXPECT_TRUE(listener.calls.empty()) << "calls still waiting died with the plug-in";
}
