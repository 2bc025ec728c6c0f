#pragma once
#include <cstdint>

#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// The first scene: the splash artwork and a turning loader while the backgrounds of the next
// scenes load; after kHandOverDelay it switches to the lobby and starts the background music.
// The splash is drawn first: the backgrounds are decoded from the next frame on, one a frame, and
// whatever is still missing at the hand-over is loaded then.
class SplashScreen : public engine::Layer {
public:
    static constexpr float kHandOverDelay = 0.5f;

    static engine::Scene* createScene();
    static SplashScreen* create();
    bool init() override;
    // The backgrounds loaded so far (tests).
    int getLoadedBackgroundCount() const { return loadedBackgrounds_; }

protected:
    SplashScreen() = default;

private:
    void handOverToLobby();
    void loadNextBackground();

    uint64_t firstFrame_ = 0;
    int loadedBackgrounds_ = 0;
};
