// The table: building it, and the flow of a game from the deal to the clearing of the table; the
// shop over the table, pausing, and leaving through the quit dialog.
#include "table/Game.h"

#include "app/Manager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "table/StackedMoveBy.h"
#include "table/TableCoach.h"

namespace {
eng::Node* child(eng::Node* parent, const char* name) {
    if (!parent) return nullptr;
    eng::Node* n = parent->getChildByName(name);
    if (!n) ENG_LOGE("table", "the table layout has no \"%s\" under \"%s\"", name, parent->getName().c_str());
    return n;
}
}  // namespace

Game* Game::create() { return eng::makeAutoreleased<Game>(); }

eng::Scene* Game::createScene() {
    eng::Scene* scene = eng::Scene::create();
    Game* game = Game::create();
    if (!scene || !game) return nullptr;
    scene->addChild(game);
    return scene;
}

Game::~Game() = default;

void Game::after(float seconds, std::function<void()> step) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(step))));
}

bool Game::init() {
    if (!eng::Layer::init()) return false;
    setName("game");
    gameState = GS_BETTING;
    betMoney = lastBetMoney = 0;
    winStreak = 0;
    tapTimer = dragTime = holdTime = dragDistanceX = 0;
    closeGameDialog = nullptr;
    shopLayer = nullptr;
    isSplit = false;
    isFirstSplitHand = true;
    isPaused = false;

    rootNode = eng::LayoutReader::load("gameScene");
    if (rootNode) {
        addChild(rootNode, 0);
        eng::Node* bg = child(rootNode, "bg");
        gameNode = child(bg, "gameNode");
        chipNode = child(gameNode, "chipNode");
        playerPokerCountNode = child(gameNode, "playerPokerCountNode");
        computerPokerCountSlot = dynamic_cast<eng::Sprite*>(child(gameNode, "computerPokerCountSlot"));
        betChipMoneyNumText = dynamic_cast<eng::Text*>(child(gameNode, "betChipMoneyNumText"));
        splitNode = child(gameNode, "splitNode");
        showHand = child(gameNode, "showHand");
        getAllChips = child(gameNode, "getAllChips");
        // The felt and its tray, bet spot and shoe stay put all game: one picture. What is dealt
        // on it lives in gameNode, drawn over the picture.
        if (bg && gameNode) {
            bg->setStillLayer(true);
            gameNode->setOutsideStillLayer(true);
        }
    } else {
        ENG_LOGE("table", "the table layout is missing; the table deals on an empty screen");
    }
    // Missing pieces get empty stand-ins, so that the table never has to ask whether they exist.
    if (!gameNode) {
        gameNode = eng::Node::create();
        addChild(gameNode, 0);
    }
    auto ensure = [this](eng::Node*& node, const char* name) {
        if (node) return;
        node = eng::Node::create();
        node->setName(name);
        node->setVisible(false);
        gameNode->addChild(node);
    };
    ensure(chipNode, "chipNode");
    ensure(showHand, "showHand");
    ensure(getAllChips, "getAllChips");

    functionLayer = FunctionLayer::create();
    if (!functionLayer) return false;
    addChild(functionLayer, 1);
    // The coach's glow leaves a decision the moment it is taken, not a frame later.
    functionLayer->functionButtonCallback = [this](FunctionLayer::functionButtonType b) {
        functionButtonClick(b);
        refreshCoachGlow();
    };
    functionLayer->shopCallback = [this] { showShop(); };
    functionLayer->homeCallback = [this] { showCloseGameDialog(); };
    functionLayer->insuranceCallback = [this](bool answer) {
        buyInsurance(answer);
        refreshCoachGlow();
    };

    betSpotPos = getAllChips->getPosition();
    chipTrayPos = {134, 510};
    shoePos = {1210, 440};

    chipNode->setLocalZOrder(1);
    // The rack and its chips wait still between bets (a bet moves a chip out: one new picture).
    chipNode->setStillLayer(true);
    for (eng::Node* n : {playerPokerCountNode, static_cast<eng::Node*>(computerPokerCountSlot), splitNode})
        if (n) n->setLocalZOrder(3);
    getAllChips->setLocalZOrder(4);

    // The lights of the count displays turn for ever, each its own copy; the split arrow bobs.
    auto spinLight = [](eng::Node* display) {
        if (eng::Node* light = display ? display->getChildByName("light") : nullptr)
            light->runAction(eng::RepeatForever::create(eng::RotateBy::create(3, -360)));
    };
    spinLight(playerPokerCountNode);
    spinLight(splitDisplay(true));
    spinLight(splitDisplay(false));
    // Stacked moves, so the slide to the second split hand adds to the bob.
    if (eng::Node* arrow = splitArrow())
        arrow->runAction(eng::RepeatForever::create(
            eng::Sequence::create(StackedMoveBy::create(1, {0, -30}), StackedMoveBy::create(1, {0, 30}))));

    Manager::playSoundEffect(ZRSoundCardTransitionStart);
    after(1, [] { Manager::playSoundEffect(ZRSoundCardTransitionEnd); });

    initCards();
    initChips();
    startBetChip();
    coachOn_ = Manager::getIsOpenCoach();
    // Worked out in the background from the start, so the first decision already has its advice.
    if (coachOn_) tablecoach::prepare();
    scheduleUpdate();
    return true;
}

void Game::onEnter() {
    eng::Layer::onEnter();
    if (touchListener_) return;
    auto& dispatcher = eng::Director::getInstance()->getEventDispatcher();
    touchListener_ = eng::TouchListener::create();
    touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return touchBegan(t, e); };
    touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { touchMoved(t, e); };
    touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { touchEnded(t, e); };
    dispatcher.addListenerWithSceneGraphPriority(touchListener_, this);
    keyListener_ = eng::KeyboardListener::create();
    keyListener_->onKeyReleased = [this](eng::KeyCode code, eng::Event*) {
        if (code == eng::KeyCode::Back) backKeyReleased();
    };
    // The play keys act as they go down (a held key is one press: the window drops its repeats).
    keyListener_->onKeyPressed = [this](eng::KeyCode code, eng::Event*) { keyPressed(code); };
    dispatcher.addListenerWithSceneGraphPriority(keyListener_, this);
}

void Game::update(float dt) {
    refreshCoachGlow();
    if (isPaused) return;
    Manager::addSSTotalTime(dt);
    updateBetting(dt);
}

// ---- one game ---------------------------------------------------------------------------------

void Game::startGameDeal() {
    // The deal button is only enabled while betting, but two presses can land in one frame.
    if (gameState != GS_BETTING || betChips.empty()) return;
    for (auto& chip : betChips) putChipAction(chip, true);
    gameState = GS_DEALING;
    lastBetMoney = betMoney;
    functionLayer->uploadMoney();
    functionLayer->hideAllFunctionButton();
    if (playerPokerCountNode) playerPokerCountNode->setVisible(false);
    if (computerPokerCountSlot) computerPokerCountSlot->setVisible(false);
    if (betChipMoneyNumText) betChipMoneyNumText->setVisible(false);
    chipNode->setVisible(false);
    playerCount = computerCount = 0;
    // One sequence, so the fourth card and startOperate share their frame in this order.
    runAction(eng::Sequence::create(eng::CallFunc::create([this] { deal(true, true); }), eng::DelayTime::create(0.5f),
                                    eng::CallFunc::create([this] { deal(false, true); }), eng::DelayTime::create(0.5f),
                                    eng::CallFunc::create([this] { deal(true, true); }), eng::DelayTime::create(0.5f),
                                    eng::CallFunc::create([this] { deal(false, false); }),
                                    eng::CallFunc::create([this] { startOperate(); })));
}

void Game::startOperate() {
    gameState = GS_PLAYER_TURN;
    if (betChipMoneyNumText) betChipMoneyNumText->setVisible(false);
    if (playerCount == 21) {
        // A player's blackjack always wins: the dealer's hand is shown, not compared.
        computerOpenAllCard();
        after(0.6f, [this] { gameOver(GO_BLACKJACK); });
        return;
    }
    if (computerCards.empty() || computerCards.front()->getCardPick() != CARD_A) {
        showStartOperateFunction();
        return;
    }
    if (functionLayer->getMoney() >= betMoney / 2) {
        Manager::playSoundEffect(ZRSoundDealerBlackjackInsurance);
        gameState = GS_INSURANCE;
        functionLayer->showBuyInsurance(static_cast<int>(betMoney / 2));
        return;
    }
    if (computerCount == 21) {
        computerOpenAllCard();
        after(0.6f, [this] { gameOver(GO_DEALER_BLACKJACK); });
        return;
    }
    showStartOperateFunction();
}

void Game::clearCountDisplay(eng::Node* display, float barScale, eng::Node* hideAfter) {
    if (!display) return;
    eng::Node* light = display->getChildByName("light");
    eng::Node* slot = display->getChildByName("slot");
    eng::Node* bar = display->getChildByName("bar");
    if (light) light->setVisible(false);
    if (slot) slot->setVisible(false);
    if (!bar) return;
    bar->stopAllActions();
    bar->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.2f, 0), eng::CallFunc::create([bar, slot, barScale, hideAfter] {
                                  bar->setVisible(false);
                                  bar->setScale(barScale);
                                  if (hideAfter) hideAfter->setVisible(false);
                                  if (slot) slot->setVisible(true);
                              })));
}

void Game::startNextGame() {
    if (functionLayer->getMoney() > Manager::getSSHighestCash())
        Manager::setSSHighestCash(static_cast<int>(functionLayer->getMoney()));
    gameState = GS_CLEARING;
    functionLayer->hideWinDialog();
    stopAllActions();

    if (isSplit) {
        changePokerNumberSlotSplit(true, SLOT_NORMAL);
        changePokerNumberSlotSplit(false, SLOT_NORMAL);
        clearCountDisplay(splitDisplay(true), 0.7f, splitNode);
        clearCountDisplay(splitDisplay(false), 0.7f, splitNode);
    } else {
        changePokerNumberSlot(true, SLOT_NORMAL);
        clearCountDisplay(playerPokerCountNode, 1.0f, playerPokerCountNode);
    }
    if (computerPokerCountSlot) computerPokerCountSlot->setVisible(false);
    changePokerNumberSlot(false, SLOT_NORMAL);

    Manager::playSoundEffect(ZRSoundCardsRecycle);
    auto recycle = [this](CardList& hand) {
        for (auto& c : hand) {
            c->stopAllActions();
            c->runAction(eng::Sequence::create(
                eng::Spawn::create(
                    eng::RotateTo::create(0.3f, -43),
                    eng::Sequence::create(eng::DelayTime::create(0.1f), eng::ScaleTo::create(0.2f, 0.46f)),
                    eng::MoveTo::create(0.3f, shoePos)),
                eng::RemoveSelf::create()));
        }
    };
    if (isSplit) {
        recycle(splitCards1);
        recycle(splitCards2);
    } else {
        recycle(playerCards);
    }
    recycle(computerCards);
    after(0.5f, [this] { startBetChip(); });
}

// ---- the shop, pausing and leaving ------------------------------------------------------------

void Game::showShop() {
    if (shopLayer) return;
    functionLayer->pauseGame();
    isPaused = true;
    Shop* shop = Shop::create();
    if (!shop) {
        ENG_LOGE("table", "the shop could not be built; the table carries on");
        functionLayer->resumeGame();
        isPaused = false;
        return;
    }
    shopLayer = shop;
    addChild(shop, 3);
    shop->closeCallback = [this] {
        isPaused = false;
        functionLayer->resumeGame();
        shopLayer = nullptr;
        long t = Manager::getPlayerTemporaryMoney();
        functionLayer->addMoney(t);
        Manager::addPlayerMoney(t);
        Manager::setPlayerTemporaryMoney(0);
        OrganizeStandChip();
    };
}

void Game::pauseGame() {
    isPaused = true;
    // Everything under "gameNode" freezes, not only the hands' cards and the bets' chips: a lost
    // insurance's chips, a surrender's refund, the banners, the lights and the arrow all stand where
    // they are until the table resumes. The panel runs on.
    auto& am = eng::Director::getInstance()->getActionManager();
    am.pauseTarget(this);
    std::vector<eng::Node*> open{gameNode};
    while (!open.empty()) {
        eng::Node* node = open.back();
        open.pop_back();
        if (!am.isTargetPaused(node)) {
            am.pauseTarget(node);
            pausedNodes_.emplace_back(node);  // held, so resumeGame finds exactly these
        }
        for (auto& c : node->getChildren()) open.push_back(c);
    }
}

void Game::resumeGame() {
    isPaused = false;
    auto& am = eng::Director::getInstance()->getActionManager();
    am.resumeTarget(this);
    for (auto& node : pausedNodes_) am.resumeTarget(node);
    pausedNodes_.clear();
}

void Game::showCloseGameDialog() {
    if (closeGameDialog) return;
    CloseGameDialogLayer* dialog = CloseGameDialogLayer::create();
    if (!dialog) {
        // Leaving must stay possible: without its dialog the table is left at once, as yes would.
        ENG_LOGE("table", "the quit dialog could not be built; leaving the table for Home");
        Manager::goScene(ZRSceneHome);
        return;
    }
    functionLayer->hideCloseFunction(true);
    gameNode->setVisible(false);
    pauseGame();
    closeGameDialog = dialog;
    dialog->closeCallback = [this] {
        closeGameDialog = nullptr;
        functionLayer->hideCloseFunction(false);
        gameNode->setVisible(true);
        resumeGame();
    };
    addChild(dialog, 3);
}

void Game::backKeyReleased() {
    if (shopLayer) {
        shopLayer->backClick();
        return;
    }
    if (closeGameDialog) {
        closeGameDialog->backClick();
        return;
    }
    showCloseGameDialog();
}
