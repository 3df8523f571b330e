// Node tree to JSON.
#include "engine/runner/NodeDump.h"

#include <nlohmann/json.hpp>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {
nlohmann::ordered_json describe(const Node* n) {
    nlohmann::ordered_json j;
    j["name"] = n->getName();
    j["type"] = n->typeName();
    j["visible"] = n->isVisible();
    j["x"] = n->getPositionX();
    j["y"] = n->getPositionY();
    Vec2 w = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    j["worldX"] = w.x;
    j["worldY"] = w.y;
    j["scaleX"] = n->getScaleX();
    j["scaleY"] = n->getScaleY();
    j["rotation"] = n->getRotation();
    j["opacity"] = n->getOpacity();
    j["z"] = n->getLocalZOrder();
    if (auto t = n->debugText()) j["text"] = *t;
    if (auto f = n->debugFrame()) j["frame"] = *f;
    if (auto e = n->debugEnabled()) j["enabled"] = *e;
    auto actions = nlohmann::ordered_json::array();
    for (const Action* a : Director::getInstance()->getActionManager().actionsOf(n)) actions.push_back(a->typeName());
    j["actions"] = actions;
    auto kids = nlohmann::ordered_json::array();
    for (const auto& c : n->getChildren()) kids.push_back(describe(c.get()));
    j["children"] = kids;
    return j;
}
}  // namespace

std::string dumpNodeTree(const Node* root, bool pretty) {
    if (!root) return "null";
    return describe(root).dump(pretty ? 1 : -1);
}

}  // namespace eng
