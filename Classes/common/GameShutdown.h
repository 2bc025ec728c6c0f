#pragma once

// The game's singletons in the one shutdown of the engine (engine::addShutdownStep), in the game's
// exit order whatever order they were created in. Each singleton joins when it is created; its step
// then runs in engine::shutdown(), or earlier when the game's exit sequence ends them all with
// run(). It sits with the records because every folder of the game may reach down to them.
class GameShutdown {
public:
    // The engine custom event the game's exit sequence announces before anything ends: a running
    // table closes its accounts when it hears it.
    static constexpr const char* kExitEvent = "game_exit";

    // The exit order: the store's purchase handler first, the bridge last.
    enum Step : int {
        IAPHandler,
        GameManager,
        DataModel,
        UserDefaultsClass,
        BonusTimer,
        ServerData,
        ZRVChartBoostHandler,
        ZRVDeal,
        AppAnalyticsHandler,
        NDKManager,
        StepCount
    };

    // Registers (again) the singleton's teardown; a destroy that finds no instance does nothing.
    static void join(Step step, void (*destroy)());
    // Runs every joined step, in the exit order; a singleton one of them creates goes too.
    static void run();
    // The name each step carries in the engine's shutdown.
    static const char* nameOf(Step step);
};
