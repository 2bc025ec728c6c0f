#include "platform/desktop/DesktopAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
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
}  // namespace

TEST(DesktopAdNetwork, ShowsOnlyWhatIsCachedAndCallsTheListenerAsThePluginDoes) {
    desktop::DesktopAdNetwork ads;
    ListenerLog listener;
    ads.setListener(&listener);
    ads.cacheInterstitial("Game Screen");
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"failed Game Screen"})) << "no account yet";

    listener.calls.clear();
    ads.init("app", "signature");
    ads.showInterstitial("Game Screen");
    EXPECT_TRUE(listener.calls.empty()) << "nothing cached, nothing shows";

    ads.cacheInterstitial("Game Screen");
    ads.showInterstitial("Game Screen");
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"cached Game Screen", "should Game Screen", "display Game Screen",
                                        "dismiss Game Screen", "close Game Screen"}));
    EXPECT_FALSE(ads.isCached("Game Screen")) << "a shown interstitial is used up";

    listener.calls.clear();
    listener.allow = false;
    ads.cacheInterstitial("Home Screen");
    ads.showInterstitial("Home Screen");
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"cached Home Screen", "should Home Screen"}));
    EXPECT_EQ(ads.getShownCount(), 1);
}
