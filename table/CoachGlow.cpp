// The glow picture sized to its button, and its pulse.
#include "table/CoachGlow.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

namespace coachglow {
namespace {
// coach_glow.png (tools/art/coach_art.py) is drawn around a 176 x 78 action button; other buttons
// (the insurance answers) stretch it to their own size.
constexpr float kDrawnForWidth = 176, kDrawnForHeight = 78;
constexpr int kPulseTag = 0xC0AC;
}  // namespace

void attach(eng::Button* button) {
    if (!button || isOn(button)) return;
    eng::Sprite* glow = eng::Sprite::create("coach_glow.png");
    if (!glow) return;  // the picture is missing: the coach shows nothing rather than something wrong
    glow->setName(kName);
    const eng::Size size = button->getContentSize();
    glow->setPosition({size.width / 2, size.height / 2});
    glow->setScale(size.width / kDrawnForWidth, size.height / kDrawnForHeight);
    glow->setOpacity(kDimOpacity);
    const float half = kPulseSeconds / 2;
    // Eased both ways, so the light breathes rather than blinks.
    auto* up = eng::EaseOut::create(eng::FadeTo::create(half, kBrightOpacity), 2);
    auto* down = eng::EaseIn::create(eng::FadeTo::create(half, kDimOpacity), 2);
    glow->runAction(eng::RepeatForever::create(eng::Sequence::create({up, down})))->setTag(kPulseTag);
    button->addChild(glow, -1);
}

void detach(eng::Button* button) {
    if (!button) return;
    if (eng::Node* glow = button->getChildByName(kName)) glow->removeFromParent();
}

bool isOn(const eng::Button* button) { return button && button->getChildByName(kName) != nullptr; }

}  // namespace coachglow
