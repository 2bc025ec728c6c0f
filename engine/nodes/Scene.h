#pragma once
#include "engine/nodes/Node.h"

namespace engine {

// The root of a screen; its content size is the design size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getClassName() const override { return "Scene"; }

protected:
    Scene() = default;
};

}  // namespace engine
