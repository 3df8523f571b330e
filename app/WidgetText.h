// Text and text colour of a node that may be a text widget or a plain label (layouts use both).
#pragma once

#include <string>

#include "engine/math/Geometry.h"

namespace eng {
class Node;
}

/// Sets the text of a Text widget or a Label; false (nothing changed) for other nodes or null.
bool setNodeText(eng::Node* node, const std::string& text);
bool setNodeTextColor(eng::Node* node, const eng::Color4B& color);
/// The text shown, or empty.
std::string nodeText(const eng::Node* node);
