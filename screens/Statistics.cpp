// The statistics screen: built from its layout, filled from the profile with the shared statistic
// texts, faded in, and left for Home through the back button.
#include "screens/Statistics.h"

#include "app/Manager.h"
#include "app/MoneyText.h"
#include "app/StoredStatistics.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kFadeTime = 0.3f;
constexpr int kEntranceTag = 0x5747;  // an early back press replaces the entrance fade
// The knob's centre in the 84 x 40 track, off and on, and its slide (coach_switch_*.png).
constexpr float kKnobOffX = 20, kKnobOnX = 64, kKnobY = 19;
constexpr float kKnobSlide = 0.15f;
constexpr int kKnobSlideTag = 0x5748;
}  // namespace

eng::Scene* Statistics::createScene() {
    Statistics* screen = Statistics::create();
    if (!screen) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(screen);
    return scene;
}

Statistics* Statistics::create() { return eng::makeAutoreleased<Statistics>(); }

Statistics::~Statistics() = default;

std::string Statistics::getMoneyStr(int v) { return ::getMoneyStr(v); }

bool Statistics::init() {
    if (!eng::Layer::init()) return false;
    setName("statistics");

    root = eng::LayoutReader::load("statisticsScene");
    if (!root) {
        ENG_LOGE("statistics", "the layout \"statisticsScene\" could not be loaded; the screen is not shown");
        return false;
    }
    addChild(root);
    shelter_ = root->getChildByName("shelter");
    // The figures are written once: after the entrance fade the panel is one still picture.
    if (shelter_) shelter_->setStillLayer(true);
    backButton = shelter_ ? shelter_->getChildByName<eng::Button>("backButton") : nullptr;
    if (!backButton) {
        // Without its button the screen would have no way out (it takes no back key).
        ENG_LOGE("statistics", "the layout \"statisticsScene\" has no shelter/backButton; the screen is not shown");
        return false;
    }
    backButton->addTouchEventListener(
        [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonTouch(sender, type); });

    eng::Node* coachRow = shelter_->getChildByName("coachRow");
    coachSwitch = coachRow ? coachRow->getChildByName<eng::Button>("coachSwitch") : nullptr;
    if (coachSwitch) {
        // Made like the back button: the screen's one touch handler, the click sound on the press.
        coachSwitch->addTouchEventListener(
            [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonTouch(sender, type); });
        showCoachSwitch(Manager::getIsOpenCoach(), false);
    } else {
        ENG_LOGW("statistics",
                 "the layout has no shelter/coachRow/coachSwitch; the coach is switched at the table only");
    }

    for (const StatisticText& stat : statisticTexts(storedLifetimeStatistics())) {
        eng::Node* group = shelter_->getChildByName(stat.group);
        auto* text = group ? group->getChildByName<eng::Text>("numText") : nullptr;
        if (!text) {
            ENG_LOGW("statistics", "the layout has no %s/numText; \"%s\" is not shown", stat.group, stat.text.c_str());
            continue;
        }
        text->setString(stat.text);
    }

    shelter_->setOpacity(0);
    shelter_->runAction(eng::FadeIn::create(kFadeTime))->setTag(kEntranceTag);
    return true;
}

void Statistics::setPressedLook(eng::Button* button, bool pressed) {
    // The face is mirrored top to bottom to look pushed in; the icon, mirrored twice, stays upright.
    const float scaleY = pressed ? -1.0f : 1.0f;
    if (eng::Node* icon = button->getChildByName("icon")) icon->setScaleY(scaleY);
    button->setScaleY(scaleY);
}

void Statistics::showCoachSwitch(bool on, bool animate) {
    if (!coachSwitch) return;
    coachSwitch->loadTextureNormal(on ? "coach_switch_on.png" : "coach_switch_off.png");
    eng::Node* knob = coachSwitch->getChildByName("knob");
    if (!knob) return;
    knob->stopActionByTag(kKnobSlideTag);
    const eng::Vec2 to{on ? kKnobOnX : kKnobOffX, kKnobY};
    if (animate)
        knob->runAction(eng::EaseOut::create(eng::MoveTo::create(kKnobSlide, to), 2))->setTag(kKnobSlideTag);
    else
        knob->setPosition(to);
}

void Statistics::coachSwitchClick() {
    const bool on = !Manager::getIsOpenCoach();
    Manager::setOpenCoach(on);
    showCoachSwitch(on, true);
}

void Statistics::buttonTouch(eng::Ref* sender, eng::Widget::TouchEventType type) {
    auto* button = dynamic_cast<eng::Button*>(sender);
    if (!button) return;
    if (button == coachSwitch) {
        // A switch is not pushed in: it flips on the release over it, as the buttons act.
        if (type == eng::Widget::TouchEventType::BEGAN) Manager::playSoundEffect(ZRSoundButtonClick);
        if (type == eng::Widget::TouchEventType::ENDED && !leaving_) coachSwitchClick();
        return;
    }
    switch (type) {
        case eng::Widget::TouchEventType::BEGAN:
            setPressedLook(button, true);
            Manager::playSoundEffect(ZRSoundButtonClick);
            break;
        case eng::Widget::TouchEventType::ENDED:
            if (button == backButton) backClick();
            setPressedLook(button, false);
            break;
        case eng::Widget::TouchEventType::CANCELED:
            setPressedLook(button, false);
            break;
        case eng::Widget::TouchEventType::MOVED:
            break;
    }
}

void Statistics::backClick() {
    if (leaving_) return;
    leaving_ = true;
    shelter_->stopActionByTag(kEntranceTag);
    shelter_->runAction(eng::Sequence::create(eng::FadeOut::create(kFadeTime),
                                              eng::CallFunc::create([] { Manager::goScene(ZRSceneHome); })));
}
