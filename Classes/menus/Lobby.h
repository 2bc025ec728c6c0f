#pragma once
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// The lobby, the game's home screen; this room is still being built. The scene and its layer both carry tag
// 10001.
class Lobby : public engine::Layer {
public:
    static constexpr int kTag = 10001;

    static engine::Scene* createScene();
    static Lobby* create();
    bool init() override;

protected:
    Lobby() = default;
};
