// The node types a layout file may name: which properties each accepts, how it is built from its JSON
// object, and how its children join it (plain children, list items or pages). Internal to engine/layout.
#pragma once

#include <string>
#include <vector>

#include "engine/layout/LayoutParseContext.h"

namespace eng {
class Node;
}

namespace eng::layout {

struct NodeType {
    const char* name;
    /// Every property the type accepts, the common ones included.
    std::vector<std::string> properties;
    /// Makes the node (autoreleased) and applies the type's own properties; null after ctx.fail().
    Node* (*build)(const Json& obj, const std::string& path, ParseContext& ctx);
    /// Adds a built child with its z-order.
    void (*addChild)(Node* parent, Node* child, int z);
    /// Runs after the children were added (may be null).
    void (*finish)(Node* node, const Json& obj, const std::string& path, ParseContext& ctx);
};

/// The type of this name, or null.
const NodeType* findNodeType(const std::string& name);
/// The type names, for error messages.
std::string knownTypeNames();
/// Applies the properties every type has (name, tag, position, anchor, scale, ...), except children.
void applyCommonProperties(Node* node, const Json& obj, const std::string& path, ParseContext& ctx);

}  // namespace eng::layout
