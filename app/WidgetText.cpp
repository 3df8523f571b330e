// Text access for widgets and labels.
#include "app/WidgetText.h"

#include "engine/render/Label.h"
#include "engine/ui/Text.h"

bool setNodeText(eng::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<eng::Text*>(node)) {
        t->setString(text);
        return true;
    }
    if (auto* l = dynamic_cast<eng::Label*>(node)) {
        l->setString(text);
        return true;
    }
    return false;
}

bool setNodeTextColor(eng::Node* node, const eng::Color4B& color) {
    if (auto* t = dynamic_cast<eng::Text*>(node)) {
        t->setTextColor(color);
        return true;
    }
    if (auto* l = dynamic_cast<eng::Label*>(node)) {
        l->setTextColor(color);
        return true;
    }
    return false;
}

std::string nodeText(const eng::Node* node) {
    if (auto* t = dynamic_cast<const eng::Text*>(node)) return t->getString();
    if (auto* l = dynamic_cast<const eng::Label*>(node)) return l->getString();
    return {};
}
