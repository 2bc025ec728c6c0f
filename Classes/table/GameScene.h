#pragma once
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// The blackjack table; this room is still being built. The scene and its layer both carry tag 10003.
class GameScene : public engine::Layer {
public:
    static constexpr int kTag = 10003;

    static engine::Scene* createScene();
    static GameScene* create();
    bool init() override;

protected:
    GameScene() = default;
};
