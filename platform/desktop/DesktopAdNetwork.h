#pragma once
#include <set>
#include <string>

#include "services/AdNetworkPlugin.h"

namespace desktop {

// The ad-network plug-in of the desktop game: it keeps one cached interstitial per location, as the
// real one does, and calls the listener back the same way. Its interstitial is a log line; it is
// dismissed and closed at once.
class DesktopAdNetwork : public AdNetworkPlugin {
public:
    void init(const std::string& appId, const std::string& appSignature) override;
    void setListener(ChartboostListener* listener) override;
    void cacheInterstitial(const std::string& location) override;
    void showInterstitial(const std::string& location) override;

    bool isInitialised() const { return initialised_; }
    bool isCached(const std::string& location) const { return cached_.count(location) > 0; }
    int getShownCount() const { return shown_; }

private:
    ChartboostListener* listener_ = nullptr;
    std::set<std::string> cached_;
    bool initialised_ = false;
    int shown_ = 0;
};

}  // namespace desktop
