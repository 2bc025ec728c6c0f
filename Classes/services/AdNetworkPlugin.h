#pragma once
#include <string>

// The listener interface of the Chartboost ad-network plug-in, callbacks in the plug-in's order.
class ChartboostListener {
public:
    virtual ~ChartboostListener() = default;
    virtual void onChartboostCached(const std::string& location) = 0;
    // Asked before an interstitial shows; false keeps it off the screen.
    virtual bool onChartboostShouldDisplay(const std::string& location) = 0;
    virtual void onChartboostDisplay(const std::string& location) = 0;
    virtual void onChartboostDismiss(const std::string& location) = 0;
    virtual void onChartboostClose(const std::string& location) = 0;
    virtual void onChartboostClick(const std::string& location) = 0;
    virtual void onChartboostReward(const std::string& location, int reward) = 0;
    virtual void onChartboostFailedToLoad(const std::string& location, int error) = 0;
    virtual void onChartboostFailToRecordClick(const std::string& location, int error) = 0;
    virtual void onChartboostConfirmation() = 0;
    virtual void onChartboostCompleteStore() = 0;
};

// The operations of the ad-network plug-in the game uses. On a device it is the plug-in itself; the
// desktop game and the tests install stand-ins with the same callbacks.
class AdNetworkPlugin {
public:
    // The ad network's standard locations.
    static constexpr const char* kHomeScreen = "Home Screen";
    static constexpr const char* kGameScreen = "Game Screen";

    virtual ~AdNetworkPlugin() = default;
    // The ad account (application id and signature, plug-in settings).
    virtual void init(const std::string& appId, const std::string& appSignature) = 0;
    // Not owned; nullptr stops the callbacks.
    virtual void setListener(ChartboostListener* listener) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;
    // Shows the interstitial cached for the location; with none cached nothing shows.
    virtual void showInterstitial(const std::string& location) = 0;

    // The plug-in in use (not owned); nullptr until one is installed, and then nothing shows.
    static AdNetworkPlugin* get();
    static void install(AdNetworkPlugin* plugin);
};
