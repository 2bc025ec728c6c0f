#pragma once
#include <set>
#include <string>

#include "engine/director/Scheduler.h"
#include "platform/desktop/DesktopOverlay.h"
#include "services/AdNetworkPlugin.h"

namespace desktop {

// The ad-network plug-in of the desktop game: it keeps one cached interstitial per location, as the
// real one does, and shows its interstitial as a full-screen card drawn by the engine for a few
// seconds. The listener hears back a frame after each call, never inside it, in one fixed order:
// cached (or failed to load); for a show, should-display, then display as the card appears, then
// dismiss and close as it goes. Nothing is called back once the plug-in is destroyed.
class DesktopAdNetwork : public AdNetworkPlugin {
public:
    void init(const std::string& appId, const std::string& appSignature) override;
    void setListener(ChartboostListener* listener) override;
    void cacheInterstitial(const std::string& location) override;
    void showInterstitial(const std::string& location) override;

    bool isInitialised() const { return initialised_; }
    bool isCached(const std::string& location) const { return cached_.count(location) > 0; }
    int getShownCount() const { return shown_; }
    const DesktopOverlay& getCard() const { return card_; }

    // How long the card stays.
    static constexpr float kCardSeconds = 3.0f;

private:
    // Runs `call` in the next frame (each call of this kind replaces nothing: they queue in order).
    void later(std::function<void()> call);
    void display(const std::string& location);
    void closed(const std::string& location);

    ChartboostListener* listener_ = nullptr;
    std::set<std::string> cached_;
    bool initialised_ = false;
    int shown_ = 0;
    DesktopOverlay card_;
    std::vector<engine::TimerHandle> pending_;
};

}  // namespace desktop
