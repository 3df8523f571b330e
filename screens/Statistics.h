// The statistics screen: the player's twelve lifetime statistics as the quit dialog shows them, read
// once when the screen is built, the strategy coach's switch, and a back button to Home.
#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace eng {
class Button;
}  // namespace eng

class Statistics : public eng::Layer {
public:
    /// A new scene holding one Statistics; null when the screen cannot be built.
    static eng::Scene* createScene();
    /// Null when init fails (the layout is missing).
    static Statistics* create();
    bool init() override;
    ~Statistics() override;
    const char* typeName() const override { return "Statistics"; }

    /// Touch handler of "backButton": mirrored while held, Home on release over it.
    void buttonTouch(eng::Ref* sender, eng::Widget::TouchEventType type);
    /// The panel fades out over 0.3 s, then Home. Only the first call counts.
    void backClick();
    /// The coach's switch: turns the coach at the table on or off in the profile (as F1 at the table
    /// does) and slides its knob.
    void coachSwitchClick();
    /// The short money text, as the quit dialog writes it.
    static std::string getMoneyStr(int v);

    // Found in the layout "statisticsScene"; public for the screen's tests.
    eng::Node* root = nullptr;
    eng::Button* backButton = nullptr;
    eng::Button* coachSwitch = nullptr;  // shelter/coachRow/coachSwitch, with its "knob"; null without it

private:
    void setPressedLook(eng::Button* button, bool pressed);
    /// The track's picture and the knob's place for `on`; the knob slides when `animate`.
    void showCoachSwitch(bool on, bool animate);

    eng::Node* shelter_ = nullptr;
    bool leaving_ = false;
};
