#pragma once
#include <string>
#include <vector>

#include "common/GameShutdown.h"
#include "common/StoreBuildFlag.h"
#include "engine/app/Application.h"

// The game's application object: the engine creates it first and destroys it last. It sets up the
// view and the resource search paths, counts launches, shows the splash and brings the services up
// in their fixed order; it stops and restarts the frame loop and the music around pauses, and its
// destructor runs the exit sequence.
class GameApp : public engine::Application, public StoreBuildFlag {
public:
    // The engine custom event the exit sequence announces first: a running table closes its
    // accounts when it hears it.
    static constexpr const char* kExitEvent = GameShutdown::kExitEvent;
    // Registers with the folders below the application what they hand up without naming it:
    // GameManager's scene makers, the store's purchase callbacks on the bridge, the deal offer
    // that follows the configuration and the purchase its buy button starts. Kept for the whole process, so
    // calling it again changes nothing; the constructor calls it, and so does anything that runs the game's
    // parts without an application object (test fixtures, benchmarks, fuzzers).
    static void registerGameParts();

    GameApp();
    ~GameApp() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Marks a build for the Amazon app store; start-up sets it to false.
    bool getAmazonBuild() const override { return amazonBuild_; }
    void setAmazonBuild(bool amazonBuild) { amazonBuild_ = amazonBuild; }

    // The resource folders, in lookup order; images and sounds are named by bare file name.
    static const std::vector<std::string>& resourceSearchPaths();
    // The sound effects loaded at start-up.
    static const std::vector<std::string>& preloadedEffects();

    // The game's exit sequence: a table's standing stakes are settled, the audio ends and every game
    // singleton goes in the game's fixed order (GameShutdown), while the engine is still up. The
    // destructor runs it; without it engine::shutdown() ends the same singletons in the same order.
    static void exitSequence();

private:
    void serviceStageA();
    void serviceStageB();
    void serviceStageC();
    void servicePauseStage();
    void serviceResumeStage();

    bool amazonBuild_ = false;
};
