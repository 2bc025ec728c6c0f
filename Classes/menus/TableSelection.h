#pragma once
#include "engine/nodes/Layer.h"

namespace engine {
class Scene;
}

// The table selection, where the player picks a table; this room is still being built. The scene and its
// layer both carry tag 10002.
class TableSelection : public engine::Layer {
public:
    static constexpr int kTag = 10002;

    static engine::Scene* createScene();
    static TableSelection* create();
    bool init() override;

protected:
    TableSelection() = default;
};
