// The toast: a short message in a box that fades in, stays 0.8 s, fades out and removes itself.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

class MessageDialogLayer : public eng::Layer {
public:
    static MessageDialogLayer* create(const std::string& text);
    bool init(const std::string& text);
    const char* typeName() const override { return "MessageDialogLayer"; }
};
