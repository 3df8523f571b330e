// The node tree as JSON, for scripts and tests: what the player would see, node by node.
#pragma once

#include <string>

namespace eng {

class Node;

/// JSON text of `root` and its subtree (see docs/script-format.md for the fields).
std::string dumpNodeTree(const Node* root, bool pretty = true);

}  // namespace eng
