#include "common/GameShutdown.h"

#include "engine/app/Shutdown.h"

namespace {
using Destroy = void (*)();
Destroy g_steps[GameShutdown::StepCount] = {};

void runStep(GameShutdown::Step step) {
    Destroy destroy = g_steps[step];
    g_steps[step] = nullptr;
    if (destroy) destroy();
}
}  // namespace

const char* GameShutdown::nameOf(Step step) {
    static const char* const names[StepCount] = {
        "IAPHandler", "GameManager",          "DataModel", "UserDefaultsClass",   "BonusTimer",
        "ServerData", "ZRVChartBoostHandler", "ZRVDeal",   "AppAnalyticsHandler", "NDKManager",
    };
    return step >= 0 && step < StepCount ? names[step] : "";
}

void GameShutdown::join(Step step, void (*destroy)()) {
    if (step < 0 || step >= StepCount) return;
    g_steps[step] = destroy;
    // The engine runs the newest step first: registering every joined step again, last in the exit
    // order first, keeps the exit order whatever order the singletons came in.
    for (int at = StepCount - 1; at >= 0; --at) {
        if (!g_steps[at]) continue;
        const Step joined = Step(at);
        engine::addShutdownStep(nameOf(joined), [joined] { runStep(joined); });
    }
}

void GameShutdown::run() {
    // A teardown may create a singleton that went before it; it is ended on the next pass.
    for (bool any = true; any;) {
        any = false;
        for (int at = 0; at < StepCount; ++at) {
            if (!g_steps[at]) continue;
            any = true;
            runStep(Step(at));
        }
    }
}
