#pragma once
// The root of what is on the screen: a window-sized node that the scene
// runner runs, replaces and draws. Scenes ignore their anchor for
// positioning (position (0, 0) puts the scene on the screen).

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
