#pragma once
// A window-sized container that ignores its anchor for positioning: the
// usual parent of a screen's content inside its scene.

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
