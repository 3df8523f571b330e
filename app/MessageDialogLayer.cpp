// Toast construction and its 1.4 s life.
#include "app/MessageDialogLayer.h"

#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"

MessageDialogLayer* MessageDialogLayer::create(const std::string& text) {
    return eng::makeAutoreleased<MessageDialogLayer>(text);
}

bool MessageDialogLayer::init(const std::string& text) {
    if (!eng::Layer::init()) return false;
    setName("messageDialog");

    eng::Label* label = eng::Label::createWithTTF(text, "aparajb.ttf", 50);
    if (!label) label = eng::Label::create();
    label->setDimensions(470, 0);  // wraps at 470; the height follows the text
    label->setHorizontalAlignment(eng::TextHAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setOpacity(0);
    label->setName("messageText");

    eng::Scale9Sprite* box = eng::Scale9Sprite::createWithSpriteFrameName("dialog_bg.png", {49, 49, 2, 2});
    if (!box) box = eng::Scale9Sprite::create();
    box->setContentSize({550, 300});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setName("messageBox");
    label->setPosition(275, 150);
    box->addChild(label);
    box->setOpacity(0);
    box->setScale(0.5f);
    addChild(box);
    box->setPosition(640, 360);

    box->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeIn::create(0.3f), eng::ScaleTo::create(0.3f, 1.0f)), eng::DelayTime::create(0.8f),
        eng::FadeOut::create(0.3f), eng::CallFunc::create([this] { removeFromParent(); })));
    label->runAction(
        eng::Sequence::create(eng::FadeIn::create(0.3f), eng::DelayTime::create(0.8f), eng::FadeOut::create(0.3f)));
    return true;
}
