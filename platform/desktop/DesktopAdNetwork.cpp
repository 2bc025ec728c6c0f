#include "platform/desktop/DesktopAdNetwork.h"

#include "engine/base/Log.h"

namespace desktop {

void DesktopAdNetwork::init(const std::string& appId, const std::string&) {
    initialised_ = !appId.empty();
}

void DesktopAdNetwork::setListener(ChartboostListener* listener) {
    listener_ = listener;
}

void DesktopAdNetwork::cacheInterstitial(const std::string& location) {
    if (!initialised_) {
        if (listener_) listener_->onChartboostFailedToLoad(location, 0);
        return;
    }
    cached_.insert(location);
    if (listener_) listener_->onChartboostCached(location);
}

void DesktopAdNetwork::showInterstitial(const std::string& location) {
    // Nothing cached: the real plug-in simply shows nothing.
    if (cached_.erase(location) == 0) return;
    if (listener_ && !listener_->onChartboostShouldDisplay(location)) return;
    ++shown_;
    engine::log("Chartboost: interstitial shown at %s", location.c_str());
    if (listener_) {
        listener_->onChartboostDisplay(location);
        listener_->onChartboostDismiss(location);
        listener_->onChartboostClose(location);
    }
}

}  // namespace desktop
