// Reads a screen's layout file (our own JSON format, docs/layout-format.md) into a tree of nodes and
// widgets. Any fault in the file is logged with the file and the JSON pointer of the bad value, and the
// load returns null; a picture that is not found is only a warning.
#pragma once

#include <string>

namespace eng {

class Node;

class LayoutReader {
public:
    /// Reads `name`.json (or `name` when it ends in .json) found through the FileUtils search paths.
    /// Returns the root, autoreleased (add it to a parent to keep it), or null.
    static Node* load(const std::string& name);
    /// Reads layout text from memory; `nameForErrors` names it in the log lines. Root or null.
    static Node* loadFromString(const std::string& text, const std::string& nameForErrors);
    /// Deepest nesting of node objects accepted (the root is depth 1).
    static constexpr int kMaxDepth = 64;
};

}  // namespace eng
