#pragma once
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// The first scene: the splash artwork and a turning loader while the backgrounds of the next
// scenes load; after kHandOverDelay it switches to the lobby and starts the background music.
class SplashScreen : public engine::Layer {
public:
    static constexpr float kHandOverDelay = 0.5f;

    static engine::Scene* createScene();
    static SplashScreen* create();
    bool init() override;

protected:
    SplashScreen() = default;

private:
    void handOverToLobby();
};
