// The control panel: building it, its buttons (by touch and by key), the money and its counter, and
// experience.
#include "table/FunctionLayer.h"

#include "app/Keyboard.h"
#include "app/Manager.h"
#include "app/MoneyText.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "platform/JniManager.h"
#include "table/rules/Levels.h"
#include "table/rules/MoneyCounter.h"

namespace {
// By functionButtonType value.
constexpr const char* kButtonNames[FunctionLayer::kFunctionButtonCount] = {
    "doubleButton", "hitButton", "dealButton", "splitButton", "surrenderButton", "standButton"};

eng::Node* lookUp(eng::Node* parent, const char* name) {
    if (!parent) return nullptr;
    eng::Node* n = parent->getChildByName(name);
    if (!n)
        ENG_LOGE("panel", "the panel layout has no \"%s\" under \"%s\"; that part stays off", name,
                 parent->getName().c_str());
    return n;
}
template <class T>
T* lookUpAs(eng::Node* parent, const char* name) {
    eng::Node* n = lookUp(parent, name);
    T* t = dynamic_cast<T*>(n);
    if (n && !t)
        ENG_LOGE("panel", "\"%s\" in the panel layout is a %s, not the widget the panel needs", name, n->typeName());
    return t;
}
}  // namespace

FunctionLayer* FunctionLayer::create() { return eng::makeAutoreleased<FunctionLayer>(); }

FunctionLayer::~FunctionLayer() = default;

bool FunctionLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("functionLayer");
    // Credits earned away from the table join the money before it is read.
    Manager::addPlayerMoney(Manager::getPlayerTemporaryMoney());
    Manager::setPlayerTemporaryMoney(0);
    money = Manager::getPlayerMoney();
    displayMoney = money;
    moneyChange = 0;
    isPaused = false;

    rootNode = eng::LayoutReader::load("functionLayer");
    if (!rootNode) {
        ENG_LOGE("panel", "the panel layout is missing; the table runs without its panel");
        rootNode = eng::Node::create();
    }
    addChild(rootNode);
    eng::Node* topBar = lookUp(rootNode, "topBar");
    // The bar and the row of play buttons change with the money, the level and the phase, and are
    // still in between: each is one picture, made again when something in it changes.
    if (topBar) topBar->setStillLayer(true);
    homeButton = lookUpAs<eng::Button>(topBar, "homeButton");
    shopButton = lookUpAs<eng::Button>(topBar, "shopButton");
    soundButton = lookUpAs<eng::Button>(topBar, "soundButton");
    moneyBar = lookUpAs<eng::ImageView>(topBar, "moneyBar");
    moneyText = lookUpAs<eng::Text>(moneyBar, "numText");
    levelText = lookUpAs<eng::Text>(topBar, "levelText");
    gameButtonNode = lookUp(rootNode, "gameButtonNode");
    if (gameButtonNode) gameButtonNode->setStillLayer(true);
    for (int i = 0; i < kFunctionButtonCount; ++i) buttons_[i] = lookUpAs<eng::Button>(gameButtonNode, kButtonNames[i]);
    buyInsuranceNode = lookUp(rootNode, "buyInsuranceNode");
    yesButton = lookUpAs<eng::Button>(buyInsuranceNode, "yesButton");
    noButton = lookUpAs<eng::Button>(buyInsuranceNode, "noButton");
    winNode = lookUp(rootNode, "winNode");
    levelUpBar = lookUp(rootNode, "levelUpBar");
    noBlackjackBar = lookUp(rootNode, "noBlackjackBar");

    eng::Button* all[] = {homeButton,  shopButton,  soundButton, buttons_[0], buttons_[1], buttons_[2],
                          buttons_[3], buttons_[4], buttons_[5], yesButton,   noButton};
    for (eng::Button* b : all)
        if (b) b->addTouchEventListener([this](eng::Ref* s, eng::Widget::TouchEventType e) { buttonTouch(s, e); });

    if (eng::Node* light = winNode ? winNode->getChildByName("light") : nullptr)
        light->runAction(eng::RepeatForever::create(eng::RotateBy::create(2, 360)));

    showMoneyText();
    showSoundBan();

    if (eng::Sprite* fill = eng::Sprite::createWithSpriteFrameName("function_level_loadingbar.png")) {
        levelBar = eng::ProgressTimer::create(fill);
        levelBar->setType(eng::ProgressType::Bar);
        levelBar->setMidpoint({0, 0.5f});
        levelBar->setBarChangeRate({1, 0});
        levelBar->setAnchorPoint({0, 0.5f});
        levelBar->setName("levelBar");
        if (eng::Node* pos = lookUp(topBar, "progressBarPosNode")) levelBar->setPosition(pos->getPosition());
        if (topBar)
            topBar->addChild(levelBar);
        else
            addChild(levelBar);
    }
    int level = Manager::getPlayerLevel();
    if (levelBar) levelBar->setPercentage(levelBarPercent(level, Manager::getPlayerLevelEXP()));
    if (levelText) levelText->setString(std::to_string(level > kMaxLevel - 1 ? kMaxLevel : level));

    hideAllFunctionButton();
    showKeyCaptions(keyboard::wasUsed());
    scheduleUpdate();
    return true;
}

// ---- buttons ------------------------------------------------------------------------------------

void FunctionLayer::buttonTouch(eng::Ref* sender, eng::Widget::TouchEventType event) {
    if (isPaused) return;
    auto* button = dynamic_cast<eng::Button*>(sender);
    if (!button) return;
    using T = eng::Widget::TouchEventType;
    switch (event) {
        case T::BEGAN:
            Manager::playSoundEffect(ZRSoundButtonClick);
            button->runAction(eng::FadeTo::create(0.05f, 150));
            return;
        case T::MOVED:
            return;
        case T::CANCELED:
            button->runAction(eng::FadeIn::create(0.3f));
            return;
        case T::ENDED:
            break;
    }
    // The press may replace the scene (home): keep the button alive, and fade it back only if it is
    // still on the screen.
    eng::RefPtr<eng::Button> keep(button);
    if (button == homeButton) {
        if (homeCallback) homeCallback();
    } else if (button == shopButton) {
        if (shopCallback) shopCallback();
    } else if (button == soundButton) {
        Manager::setOpenSoundEffect(!Manager::getIsOpenSoundEffect());
        showSoundBan();
    } else if (button == yesButton || button == noButton) {
        if (insuranceCallback) insuranceCallback(button == yesButton);
        if (buyInsuranceNode) buyInsuranceNode->setVisible(false);
    } else {
        // Tested in the panel's order: double, hit, split, stand, surrender, deal.
        for (functionButtonType t : {FB_DOUBLE, FB_HIT, FB_SPLIT, FB_STAND, FB_SURRENDER, FB_DEAL}) {
            if (button != buttons_[t]) continue;
            if (functionButtonCallback) functionButtonCallback(t);
            break;
        }
    }
    if (button->isRunning()) button->runAction(eng::FadeIn::create(0.3f));
}

bool FunctionLayer::pressByKey(eng::Button* button) {
    if (isPaused) return false;
    return keyboard::tapButton(button, [this](eng::Ref* s, eng::Widget::TouchEventType e) { buttonTouch(s, e); });
}

void FunctionLayer::showKeyCaptions(bool show) {
    keyCaptionsShown_ = show;
    for (eng::Button* b :
         {buttons_[0], buttons_[1], buttons_[2], buttons_[3], buttons_[4], buttons_[5], yesButton, noButton})
        if (eng::Node* caption = b ? b->getChildByName("keyText") : nullptr) caption->setVisible(show);
}

eng::Button* FunctionLayer::functionButton(functionButtonType type) const {
    int i = static_cast<int>(type);
    return i >= 0 && i < kFunctionButtonCount ? buttons_[i] : nullptr;
}

void FunctionLayer::showFunctionButton(functionButtonType type) {
    eng::Button* b = functionButton(type);
    if (!b) return;
    b->stopAllActions();
    b->setEnabled(true);
    b->setVisible(true);
    b->setOpacity(0);
    b->runAction(eng::FadeIn::create(0.2f));
}

void FunctionLayer::hideFunctionButton(functionButtonType type) {
    eng::Button* b = functionButton(type);
    if (!b) return;
    b->stopAllActions();
    b->setEnabled(false);
    b->setOpacity(255);
    b->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::Hide::create()));
}

void FunctionLayer::hideAllFunctionButton() {
    for (int i = 0; i < kFunctionButtonCount; ++i) hideFunctionButton(static_cast<functionButtonType>(i));
}

bool FunctionLayer::getFunctionButtonEnable(functionButtonType type) const {
    eng::Button* b = functionButton(type);
    return b && b->isEnabled();
}

void FunctionLayer::hideCloseFunction(bool hide) {
    if (gameButtonNode) gameButtonNode->setVisible(!hide);
}

void FunctionLayer::showSoundBan() {
    if (eng::Node* ban = soundButton ? soundButton->getChildByName("ban") : nullptr)
        ban->setVisible(!Manager::getIsOpenSoundEffect());
}

// ---- money --------------------------------------------------------------------------------------

void FunctionLayer::addMoney(long delta) {
    money = addCappedMoney(money, delta);
    moneyChange = money - displayMoney;
}

void FunctionLayer::uploadMoney() { Manager::setPlayerMoney(money); }

void FunctionLayer::endGame() {
    uploadMoney();
    JniManager().submitMoney(static_cast<int>(money));
}

void FunctionLayer::update(float dt) {
    if (displayMoney == money) return;
    displayMoney = nextDisplayMoney(displayMoney, money, moneyChange, dt);
    showMoneyText();
}

void FunctionLayer::showMoneyText() {
    if (moneyText) moneyText->setString(getStandardNumber(displayMoney));
    updateMoneyBar();
}

void FunctionLayer::updateMoneyBar() {
    if (!moneyBar || !moneyText) return;
    float width = moneyBarWidth(moneyText->getContentSize().width);
    eng::Size bar = moneyBar->getContentSize();
    if (bar.width == width) return;
    moneyBar->setContentSize({width, bar.height});
    moneyText->setPositionX(moneyTextX(width));
}

// ---- experience ---------------------------------------------------------------------------------

long FunctionLayer::getLevelUpAwardMoney() const { return levelUpAward(Manager::getPlayerLevel()); }

void FunctionLayer::addPlayerEXP(float exp) {
    ExperienceStep step = addExperience(Manager::getPlayerLevel(), Manager::getPlayerLevelEXP(), exp);
    if (!step.changed) return;
    if (!step.levelUp) {
        if (levelBar) levelBar->runAction(eng::ProgressTo::create(0.6f, step.experience));
        Manager::setPlayerLevelEXP(step.experience);
        return;
    }
    Manager::setPlayerLevelEXP(step.experience);
    Manager::addPlayerLevel(1);
    const float rest = step.experience;
    if (levelBar) {
        levelBar->stopAllActions();
        if (step.level >= kMaxLevel) {
            levelBar->runAction(eng::Sequence::create(eng::ProgressTo::create(0.3f, 100),
                                                      eng::CallFunc::create([this] { levelUp(); })));
        } else {
            levelBar->runAction(eng::Sequence::create(eng::ProgressTo::create(0.3f, 100), eng::CallFunc::create([this] {
                                                          levelBar->setPercentage(0);
                                                          levelUp();
                                                      }),
                                                      eng::ProgressTo::create(0.3f, rest)));
        }
    } else {
        runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), eng::CallFunc::create([this] { levelUp(); })));
    }
    if (levelText) {
        levelText->stopAllActions();
        const int newLevel = step.level;
        levelText->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.3f),
            eng::CallFunc::create([this, newLevel] { levelText->setString(std::to_string(newLevel)); }),
            eng::ScaleTo::create(0.2f, 1.5f), eng::ScaleTo::create(0.1f, 1.0f)));
    }
}
