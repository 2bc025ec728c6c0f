/*
 * Imitates an interstitial ad plug-in inside the engine, with no network involved. Requests update
 * the cached set at once and queue their answers through later, whose timers this object owns. A
 * show leads to display, which puts up the card, and the card's end leads to closed.
 */
#include "platform/desktop/DesktopAdNetwork.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace desktop {

void DesktopAdNetwork::init(const std::string& appId, const std::string&) {
    // An empty app id leaves the plug-in uninitialised, and caching then reports a failed load.
    initialised_ = !appId.empty();
}

void DesktopAdNetwork::setListener(ChartboostListener* listener) {
    listener_ = listener;
}

void DesktopAdNetwork::later(std::function<void()> call) {
    // Timers that are done are let go; a timer added now first counts time in the next frame.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const engine::TimerHandle& timer) { return !timer.isScheduled(); }),
                   pending_.end());
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The handles die with the plug-in, and with them every call still waiting.
    pending_.push_back(scheduler->scheduleTimer([call](float) { call(); }, 0, 0, 0));
}

void DesktopAdNetwork::cacheInterstitial(const std::string& location) {
    if (!initialised_) {
        later([this, location] {
            if (listener_) listener_->onChartboostFailedToLoad(location, 0);
        });
        return;
    }
    cached_.insert(location);
    later([this, location] {
        if (listener_) listener_->onChartboostCached(location);
    });
}

void DesktopAdNetwork::showInterstitial(const std::string& location) {
    // Nothing cached: the real plug-in simply shows nothing.
    if (cached_.erase(location) == 0) return;
    // The cached copy is already spent at this point, so after a refusal by the listener the
    // location must be cached again before the next show.
    later([this, location] {
        if (listener_ && !listener_->onChartboostShouldDisplay(location)) return;
        display(location);
    });
}

void DesktopAdNetwork::display(const std::string& location) {
    ++shown_;
    engine::log("Chartboost: interstitial shown at %s", location.c_str());
    // One closing call serves the Close button and the card's other endings, so the listener hears
    // the same pair each time.
    auto gone = [this, location] { closed(location); };
    card_.show("Chartboost", "Blackjack pays 3 to 2 at every Cardoria table.", {{"Close", gone}}, gone,
               kCardSeconds, gone);
    if (listener_) listener_->onChartboostDisplay(location);
}

void DesktopAdNetwork::closed(const std::string& location) {
    engine::log("Chartboost: interstitial closed at %s", location.c_str());
    // The listener is looked up when the card goes, so one cleared in the meantime is not called.
    if (!listener_) return;
    listener_->onChartboostDismiss(location);
    listener_->onChartboostClose(location);
}

}  // namespace desktop
