// The shop: built from its layout, the money bar and the free-bonus wait every frame, the video button
// following the video's availability, the coin packs and the more-games list, and the way out.
#include "screens/Shop.h"

#include <algorithm>
#include <cstdio>

#include "app/Manager.h"
#include "app/MoneyText.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/JniManager.h"
#include "promo/MoreGame.h"
#include "promo/WatchManager.h"

namespace {
// A new press or release replaces the look of the one before instead of fighting it.
constexpr int kPressLookTag = 0x5350;

eng::Node* child(eng::Node* parent, const char* name) {
    eng::Node* n = parent ? parent->getChildByName(name) : nullptr;
    if (!n && parent)
        ENG_LOGE("shop", "the shop layout has no \"%s\" under \"%s\"; that part is left out", name,
                 parent->getName().c_str());
    return n;
}

template <class T>
T* childAs(eng::Node* parent, const char* name) {
    return dynamic_cast<T*>(child(parent, name));
}

void scaleLook(eng::Node* button, float duration, float scale) {
    button->stopActionByTag(kPressLookTag);
    button->runAction(eng::ScaleTo::create(duration, scale))->setTag(kPressLookTag);
}
}  // namespace

eng::Scene* Shop::createScene() {
    Shop* shop = Shop::create();
    if (!shop) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(shop);
    return scene;
}

Shop* Shop::create() { return eng::makeAutoreleased<Shop>(); }

long Shop::shownTotal(long money, long temporaryMoney) {
    // Each may be up to the cap on its own; the sum is formed wide and capped like a stored amount.
    return std::min<long long>(static_cast<long long>(money) + temporaryMoney, Manager::kMoneyCap);
}

float Shop::barWidthFor(float textWidth) { return std::max(textWidth + 80, kMinBarWidth); }

bool Shop::init() {
    if (!eng::Layer::init()) return false;
    setName("shop");
    root = eng::LayoutReader::load("shopScene");
    if (root) {
        addChild(root);
        findWidgets();
    } else {
        ENG_LOGE("shop", "the layout \"shopScene\" could not be loaded; the shop is empty (the back key leaves)");
    }

    if (videoButton)
        if (auto* award = videoButton->getChildByName<eng::Text>("numText"))
            award->setString("+$" + getStandardNumber(Manager::getVideoAwardMoney()));
    if (auto* content = freeNode ? freeNode->getChildByName<eng::Text>("contentText") : nullptr)
        content->setString("Waiting      secs to get $" + getStandardNumber(Manager::getFreeAwardMoney()) + " bonus.");
    if (eng::Node* light = bg ? bg->getChildByName("videoLight") : nullptr)
        light->runAction(eng::RepeatForever::create(eng::RotateBy::create(3.0f, 360)));
    for (eng::Button* b : {closeButton, videoButton, buy1Button, buy2Button, buy3Button, moreGameButton})
        if (b) b->addTouchEventListener([this](eng::Ref* s, eng::Widget::TouchEventType t) { buttonTouch(s, t); });

    // Decided once: money that runs out while the shop is open starts no wait.
    if (Manager::getPlayerMoney() + Manager::getPlayerTemporaryMoney() <= 0) {
        freeBonusActive = true;
        freeBonusSeconds = kFreeBonusWait;
        if (freeNode) {
            freeNode->setVisible(true);
            freeNode->setScale(0);
            freeNode->runAction(
                eng::Sequence::create(eng::ScaleTo::create(0.3f, 1.05f), eng::ScaleTo::create(0.2f, 1.0f)));
        }
    } else if (timeText) {
        timeText->setVisible(false);
    }

    update(0);
    scheduleUpdate();
    startAction();

    // On the first frame, when the shop's scene is the running one: the video manager joins the
    // scene the player sees, not the one being replaced.
    scheduleOnce(
        [this](float) {
            WatchManager* watch = WatchManager::getInstance();
            if (!watch) return;
            setVideoButton(watch->getIsCacheAvailable());
            watch->cacheAvailableChanged = [this](bool available) { setVideoButton(available); };
            followingVideo_ = true;
        },
        0, "onceSchedule");
    return true;
}

void Shop::findWidgets() {
    bg = child(root, "bg");
    eng::Node* topBar = child(bg, "topBar");
    // Title, money and close button: still but for the money (the light beside turns for ever).
    if (topBar) topBar->setStillLayer(true);
    closeButton = childAs<eng::Button>(topBar, "closeButton");
    moneyBar = childAs<eng::Widget>(topBar, "moneyBar");
    moneyText = childAs<eng::Text>(moneyBar, "numText");
    videoButton = childAs<eng::Button>(bg, "videoButton");
    buy1Button = childAs<eng::Button>(bg, "buy1Button");
    buy2Button = childAs<eng::Button>(bg, "buy2Button");
    buy3Button = childAs<eng::Button>(bg, "buy3Button");
    moreGameButton = childAs<eng::Button>(bg, "moreGameButton");
    freeNode = child(bg, "freeNode");
    timeText = childAs<eng::Text>(child(freeNode, "contentText"), "timeText");
}

void Shop::setVideoButton(bool available) {
    if (!videoButton) return;
    videoButton->setEnabled(available);
    videoButton->setColor(available ? eng::Color3B{255, 255, 255} : eng::Color3B{100, 100, 100});
}

void Shop::startAction() {
    if (!bg) return;
    for (const auto& c : bg->getChildren()) {
        c->setOpacity(0);
        c->runAction(eng::FadeIn::create(kFadeTime));
    }
}

// ---- every frame ---------------------------------------------------------------------------------

void Shop::update(float dt) {
    updateMoneyBar();
    if (freeBonusActive) updateFreeBonus(dt);
}

void Shop::updateMoneyBar() {
    if (!moneyText) return;
    const long total = shownTotal(Manager::getPlayerMoney(), Manager::getPlayerTemporaryMoney());
    moneyText->setString("$" + getStandardNumber(total));
    if (!moneyBar) return;
    const float width = barWidthFor(moneyText->getContentSize().width);
    const eng::Size size = moneyBar->getContentSize();
    if (size.width == width) return;
    moneyBar->setContentSize({width, size.height});
    moneyText->setPositionX((width - 60) / 2 + 60);
}

void Shop::updateFreeBonus(float dt) {
    freeBonusSeconds -= dt;
    if (freeBonusSeconds > 0) {
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%2d", static_cast<int>(freeBonusSeconds));
        if (timeText) timeText->setString(seconds);
        return;
    }
    if (timeText) timeText->setString("0");
    freeBonusActive = false;
    const int award = Manager::getFreeAwardMoney();
    WatchManager* watch = WatchManager::getInstance();
    if (watch && watch->getIsWatching()) {
        // Paid without a word: a toast under a playing video would go unseen.
        if (freeNode) {
            freeNode->stopAllActions();
            freeNode->setScale(0);
        }
    } else {
        Manager::displayMessage("You get " + getStandardNumber(award) + " dollar!");
        if (freeNode) {
            freeNode->stopAllActions();
            freeNode->runAction(eng::ScaleTo::create(0.5f, 0));
        }
    }
    ENG_LOGI("shop", "free bonus: %d dollars to the temporary money", award);
    Manager::addPlayerTemporaryMoney(award);
}

// ---- buttons ---------------------------------------------------------------------------------------

void Shop::buttonTouch(eng::Ref* sender, eng::Widget::TouchEventType type) {
    auto* button = dynamic_cast<eng::Button*>(sender);
    if (!button) return;
    using Type = eng::Widget::TouchEventType;
    switch (type) {
        case Type::BEGAN:
            Manager::playSoundEffect(ZRSoundButtonClick);
            scaleLook(button, 0.05f, 0.9f);
            return;
        case Type::MOVED:
            return;
        case Type::CANCELED:
            scaleLook(button, 0.3f, 1.0f);
            return;
        case Type::ENDED:
            break;
    }
    if (button == closeButton) {
        backClick();
    } else if (button == buy1Button) {
        JniManager().buyMoney(1);
    } else if (button == buy2Button) {
        JniManager().buyMoney(2);
    } else if (button == buy3Button) {
        JniManager().buyMoney(3);
    } else if (button == videoButton) {
        if (WatchManager* watch = WatchManager::getInstance()) watch->run();
    } else if (button == moreGameButton) {
        if (MoreGame* list = MoreGame::create()) addChild(list, 99);
    }
    scaleLook(button, 0.3f, 1.0f);
}

// ---- the way in and out ------------------------------------------------------------------------------

void Shop::onEnter() {
    eng::Layer::onEnter();
    if (Manager::getCurrentRunningScene() != ZRSceneShop) return;
    auto& events = eng::Director::getInstance()->getEventDispatcher();
    // Entered again (taken out and put back): one listener.
    if (keyListener_) events.removeListener(keyListener_);
    keyListener_ = eng::KeyboardListener::create();
    keyListener_->onKeyReleased = [this](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::Back) backClick();
    };
    events.addListenerWithSceneGraphPriority(keyListener_, this);
}

void Shop::onExit() {
    eng::Layer::onExit();
    if (!followingVideo_) return;
    followingVideo_ = false;
    if (WatchManager* watch = WatchManager::getInstance()) watch->cacheAvailableChanged = nullptr;
}

void Shop::backClick() {
    // The close button and the back key can both ask while the shop fades: close once.
    if (closing_) return;
    closing_ = true;
    if (root)
        for (const auto& c : root->getChildren()) c->runAction(eng::FadeOut::create(kFadeTime));
    runAction(eng::Sequence::create(eng::DelayTime::create(kFadeTime), eng::CallFunc::create([this] {
                                        if (Manager::getCurrentRunningScene() != ZRSceneGame) {
                                            Manager::goScene(ZRSceneHome);
                                            return;
                                        }
                                        eng::RefPtr<Shop> keep(this);  // the callback may drop the table's hold
                                        auto done = std::move(closeCallback);
                                        closeCallback = nullptr;
                                        if (done) done();
                                        removeFromParent();
                                    })));
}
