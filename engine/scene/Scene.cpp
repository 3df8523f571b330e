// Scene and layer: nodes that fill the design area.
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getDesignSize());
    return true;
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getDesignSize());
    return true;
}

}  // namespace eng
