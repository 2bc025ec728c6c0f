#pragma once
#include <string>

#include "services/AdNetworkPlugin.h"

// The listener of the ad-network plug-in and the game's way to show one of its interstitials.
// Created at start-up: it initialises the plug-in, listens to it and caches an interstitial for
// both locations.
class ZRVChartBoostHandler : public ChartboostListener {
public:
    static ZRVChartBoostHandler* getInstance();
    static ZRVChartBoostHandler* getInstanceIfCreated();
    static void destroyInstance();

    // Shows the "Game Screen" interstitial (every place of the game uses it) and caches the next.
    void showAdv(int place);

    void onChartboostCached(const std::string& location) override;
    bool onChartboostShouldDisplay(const std::string& location) override;
    // Marks an interstitial on screen; at the table it also counts towards the session and the total.
    void onChartboostDisplay(const std::string& location) override;
    void onChartboostDismiss(const std::string& location) override;
    void onChartboostClose(const std::string& location) override;
    void onChartboostClick(const std::string& location) override;
    void onChartboostReward(const std::string& location, int reward) override;
    void onChartboostFailedToLoad(const std::string& location, int error) override;
    void onChartboostFailToRecordClick(const std::string& location, int error) override;
    void onChartboostConfirmation() override;
    void onChartboostCompleteStore() override;

private:
    ZRVChartBoostHandler();
    ~ZRVChartBoostHandler() override;
};
