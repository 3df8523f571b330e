// The help screen: building it from its layout, the demonstrations, the page fading and settling,
// and leaving for Home.
#include "screens/Help.h"

#include <array>
#include <string>

#include "app/Manager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "screens/HelpPaging.h"
#include "table/Motion.h"

namespace {
constexpr float kFadeTime = 0.3f;
constexpr int kFadeTag = 0x4E1F;  // the entrance and exit fades, so an early exit replaces the entrance
constexpr const char* kHandNormal = "help_hand_normal.png";
constexpr const char* kHandClick = "help_hand_click.png";
constexpr const char* kDotSelected = "help_dot_select.png";
constexpr const char* kDot = "help_dot.png";

eng::Node* child(eng::Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    eng::Node* n = parent->getChildByName(name);
    if (!n)
        ENG_LOGE("help", "the help layout has no \"%s\" under \"%s\"; that part stays still", name.c_str(),
                 parent->getName().c_str());
    return n;
}

eng::Action* forever(std::initializer_list<eng::Action*> steps) {
    return eng::RepeatForever::create(eng::Sequence::create(steps));
}

/// The hand shows its pressing picture with the ring, or its resting picture without.
void press(eng::Sprite* hand, eng::Node* circle, bool down) {
    if (circle) circle->setVisible(down);
    hand->setSpriteFrame(down ? kHandClick : kHandNormal);
}
}  // namespace

eng::Scene* Help::createScene() {
    Help* help = Help::create();
    if (!help) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(help);
    return scene;
}

Help* Help::create() { return eng::makeAutoreleased<Help>(); }

bool Help::init() {
    if (!eng::Layer::init()) return false;
    setName("help");
    currentPage = 0;
    lastPageIndex = 0;

    root = eng::LayoutReader::load("helpScene");
    if (!root) {
        ENG_LOGE("help", "the help layout \"helpScene\" could not be loaded; the help screen is not shown");
        return false;
    }
    addChild(root);
    bg = child(root, "bg");
    backButton = dynamic_cast<eng::Button*>(child(bg, "backButton"));
    dotNode = child(bg, "dotNode");
    pageView = dynamic_cast<eng::PageView*>(child(bg, "pageView"));
    // The backdrop, title and back button are one picture; the pages (animated, scrolled) and the
    // dots after them are drawn over it.
    if (bg && pageView) {
        bg->setStillLayer(true);
        pageView->setOutsideStillLayer(true);
    }
    if (backButton)
        backButton->addTouchEventListener(
            [this](eng::Ref* sender, eng::Widget::TouchEventType type) { buttonTouch(sender, type); });

    initAction();
    startAction();
    scheduleUpdate();
    update(0);
    return true;
}

void Help::onEnter() {
    eng::Layer::onEnter();
    // The back key leaves like the back button. A screen may enter more than once: one listener.
    auto& events = eng::Director::getInstance()->getEventDispatcher();
    if (keyListener_) events.removeListener(keyListener_);
    keyListener_ = eng::KeyboardListener::create();
    keyListener_->onKeyReleased = [this](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::Back) backClick();
    };
    events.addListenerWithSceneGraphPriority(keyListener_, this);
}

void Help::update(float) { pageViewChange(); }

// ---- pages and dots ---------------------------------------------------------------------------

eng::Node* Help::page(int index) const {
    return pageView ? pageView->getChildByName("page" + std::to_string(index + 1)) : nullptr;
}

eng::Node* Help::dot(int index) const {
    return dotNode ? dotNode->getChildByName("dot" + std::to_string(index + 1)) : nullptr;
}

void Help::pageViewChange() {
    if (!pageView) return;
    const int old = currentPage;
    const float windowWidth = eng::Director::getInstance()->getVisibleSize().width;
    std::array<float, kPageCount> visibility{};
    for (int i = 0; i < kPageCount; ++i) {
        eng::Node* p = page(i);
        if (!p) continue;
        float x = pageView->convertToWorldSpace(p->getPosition()).x;
        visibility[size_t(i)] = helpPageVisibility(x, windowWidth);
        p->setOpacity(helpPageOpacity(visibility[size_t(i)]));
    }
    currentPage = mostVisibleHelpPage(visibility, old);

    if (currentPage != old) {
        if (auto* d = dynamic_cast<eng::Sprite*>(dot(currentPage))) d->setSpriteFrame(kDotSelected);
        if (auto* d = dynamic_cast<eng::Sprite*>(dot(old))) d->setSpriteFrame(kDot);
    }

    int viewIndex = int(pageView->getCurrentPageIndex());
    if (viewIndex != lastPageIndex) {
        if (auto target = helpSnapTarget(viewIndex, lastPageIndex, currentPage))
            pageView->scrollToPage(size_t(*target));
        lastPageIndex = int(pageView->getCurrentPageIndex());
    }
}

// ---- demonstrations ---------------------------------------------------------------------------

void Help::initAction() {
    initFirstPageAction(page(0));
    initSecondPageAction(page(1));
}

void Help::initFirstPageAction(eng::Node* page) {
    if (!page) return;
    // A swipe across the table, a hold on the bet while "get" grows, then a tap in the rack; the
    // chips gather on the bet during the hold. Every piece repeats every 4 s.
    if (auto* hand = dynamic_cast<eng::Sprite*>(child(page, "hand"))) {
        eng::Node* circle = child(hand, "circle");
        if (circle) circle->setLocalZOrder(-1);
        auto placed = [hand, circle](eng::Vec2 at, bool opaque) {
            return eng::CallFunc::create([hand, circle, at, opaque] {
                hand->setPosition(at);
                if (opaque) hand->setOpacity(255);
                press(hand, circle, false);
                hand->setRotation(20);
            });
        };
        auto pressed = [hand, circle] { return eng::CallFunc::create([hand, circle] { press(hand, circle, true); }); };
        hand->runAction(forever({
            eng::MoveTo::create(1, {574, 242}),
            eng::FadeOut::create(0.5f),
            eng::DelayTime::create(0.3f),
            eng::FadeIn::create(0),
            placed({408, 451}, false),
            eng::RotateTo::create(0.2f, 0),
            pressed(),
            eng::DelayTime::create(1),
            eng::FadeOut::create(0.3f),
            eng::DelayTime::create(0.5f),
            placed({209, 242}, true),
            eng::RotateTo::create(0.2f, 0),
            pressed(),
        }));
    }
    if (eng::Node* get = child(page, "get"))
        get->runAction(forever({eng::DelayTime::create(2), eng::ScaleTo::create(1, 1.0f), eng::ScaleTo::create(0, 0),
                                eng::DelayTime::create(1)}));
    if (eng::Node* arrow = child(page, "arrow"))
        arrow->runAction(forever({eng::FadeIn::create(0.5f), eng::DelayTime::create(0.5f), eng::FadeOut::create(0.5f),
                                  eng::DelayTime::create(2.5f)}));
    if (eng::Node* line = child(page, "line"))
        line->runAction(forever({eng::DelayTime::create(1), eng::FadeIn::create(0), eng::FadeOut::create(0.5f),
                                 eng::DelayTime::create(2.5f)}));
    eng::Node* slot = child(page, "slot");
    if (!slot) return;
    for (int k = 1; k <= 6; ++k) {
        eng::Node* chip = child(page, "chip" + std::to_string(k));
        if (!chip) continue;
        eng::Vec2 start = chip->getPosition();
        eng::Vec2 target = slot->getPosition() + GetVec2ForAngleAndDistance(float(60 * (k - 1)), 10);
        chip->runAction(forever({eng::DelayTime::create(1), SlowDown(start, target, 1), eng::DelayTime::create(1),
                                 eng::MoveTo::create(0.5f, start), eng::DelayTime::create(0.5f)}));
    }
}

void Help::initSecondPageAction(eng::Node* page) {
    if (!page) return;
    auto* hand = dynamic_cast<eng::Sprite*>(child(page, "hand"));
    if (!hand) return;
    // A double tap, then a rest.
    eng::Node* circle = child(hand, "circle");
    if (circle) circle->setLocalZOrder(-1);
    auto tap = eng::Sequence::create({
        eng::RotateTo::create(0.15f, 0),
        eng::CallFunc::create([hand, circle] { press(hand, circle, true); }),
        eng::DelayTime::create(0.1f),
        eng::CallFunc::create([hand, circle] { press(hand, circle, false); }),
        eng::RotateTo::create(0.15f, 35),
    });
    hand->runAction(forever({eng::Repeat::create(tap, 2), eng::DelayTime::create(1.5f)}));
}

// ---- entering and leaving ---------------------------------------------------------------------

void Help::startAction() {
    if (!bg) return;
    for (const auto& c : bg->getChildren()) {
        c->setOpacity(0);
        eng::Action* fade = eng::FadeIn::create(kFadeTime);
        fade->setTag(kFadeTag);
        c->runAction(fade);
    }
}

void Help::backClick() {
    // The button and the back key can both ask while the screen fades out: leave once.
    if (leaving_) return;
    leaving_ = true;
    if (bg)
        for (const auto& c : bg->getChildren()) {
            c->stopAllActionsByTag(kFadeTag);
            eng::Action* fade = eng::FadeOut::create(kFadeTime);
            fade->setTag(kFadeTag);
            c->runAction(fade);
        }
    runAction(eng::Sequence::create(eng::DelayTime::create(kFadeTime),
                                    eng::CallFunc::create([] { Manager::goScene(ZRSceneHome); })));
}

void Help::setBackButtonFlipped(bool flipped) {
    if (!backButton) return;
    // Flipped twice, the icon stays upright while the button's picture turns upside down.
    float y = flipped ? -1.0f : 1.0f;
    backButton->setScaleY(y);
    if (eng::Node* icon = backButton->getChildByName("icon")) icon->setScaleY(y);
}

void Help::buttonTouch(eng::Ref* sender, eng::Widget::TouchEventType type) {
    bool isBack = sender == backButton && backButton;
    switch (type) {
        case eng::Widget::TouchEventType::BEGAN:
            Manager::playSoundEffect(ZRSoundButtonClick);
            if (isBack) setBackButtonFlipped(true);
            break;
        case eng::Widget::TouchEventType::ENDED:
            if (isBack) {
                backClick();
                setBackButtonFlipped(false);
            }
            break;
        case eng::Widget::TouchEventType::CANCELED:
            if (isBack) setBackButtonFlipped(false);
            break;
        case eng::Widget::TouchEventType::MOVED:
            break;
    }
}
