#pragma once
#include "engine/nodes/Node.h"

namespace engine {

// A full-screen container (content size: the design size).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getClassName() const override { return "Layer"; }

protected:
    Layer() = default;
};

}  // namespace engine
