// The strategy coach at the table: F1 turns it on and off, and while it is on the button it
// recommends for the decision on the table glows. The advice comes from table/coach for exactly what
// the table shows (the hand's total, soft or hard, its cards, a pair or a split hand, the dealer's up
// card) and only ever names a button that is enabled now.
#include "app/Manager.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Text.h"
#include "table/CoachGlow.h"
#include "table/Game.h"
#include "table/TableCoach.h"

namespace {
constexpr const char* kCaptionName = "coachCaption";
constexpr int kCaptionZ = 2;  // over the table and its panel (1), under the shop (3)
// Between the player's cards and the action buttons; above the rack's plate while it is out.
constexpr float kCaptionX = 640, kCaptionY = 124, kCaptionOverRackY = 180;

FunctionLayer::functionButtonType buttonOf(PlayerAction a) {
    switch (a) {
        case PlayerAction::Hit:
            return FunctionLayer::FB_HIT;
        case PlayerAction::Stand:
            return FunctionLayer::FB_STAND;
        case PlayerAction::DoubleDown:
            return FunctionLayer::FB_DOUBLE;
        case PlayerAction::Split:
            return FunctionLayer::FB_SPLIT;
        case PlayerAction::Surrender:
            return FunctionLayer::FB_SURRENDER;
    }
    return FunctionLayer::FB_HIT;
}

bool canPress(const eng::Button* b) { return b && b->isEnabled() && b->isVisible(); }
}  // namespace

void Game::toggleCoach() {
    coachOn_ = !coachOn_;
    Manager::setOpenCoach(coachOn_);
    if (coachOn_) tablecoach::prepare();
    refreshCoachGlow();

    // A quiet word where the eyes are, gone in a little over a second; a second press replaces it.
    if (eng::Node* old = getChildByName(kCaptionName)) old->removeFromParent();
    eng::Text* caption = eng::Text::create(coachOn_ ? "Coach on" : "Coach off", "aparajb.ttf", 22);
    if (!caption) return;
    caption->setName(kCaptionName);
    caption->setTextColor({255, 244, 214, 255});
    caption->enableOutline({20, 40, 28, 255}, 2);
    caption->setPosition({kCaptionX, chipNode && chipNode->isVisible() ? kCaptionOverRackY : kCaptionY});
    caption->setOpacity(0);
    addChild(caption, kCaptionZ);
    caption->runAction(eng::Sequence::create({eng::FadeTo::create(0.15f, 220), eng::DelayTime::create(0.8f),
                                              eng::FadeOut::create(0.35f), eng::RemoveSelf::create()}));
}

eng::Button* Game::coachRecommendedButton() const {
    if (!coachOn_ || !functionLayer) return nullptr;
    const bool insurance = gameState == GS_INSURANCE;
    if (!insurance && gameState != GS_PLAYER_TURN) return nullptr;
    const coach::Coach* coach = tablecoach::ready();
    if (!coach) return nullptr;

    const CardList& hand = !isSplit ? playerCards : isFirstSplitHand ? splitCards1 : splitCards2;
    if (hand.size() < (isSplit ? 1u : 2u) || computerCards.empty()) return nullptr;
    DecisionView view;
    for (const auto& card : hand) addCard(view.hand, card->getCardPick());
    view.firstRank = hand[0]->getCardPick();
    view.secondRank = hand.size() > 1 ? hand[1]->getCardPick() : 0;
    view.computerUpRank = computerCards[0]->getCardPick();
    view.isSplitHand = isSplit;

    if (insurance) {
        if (!functionLayer->buyInsuranceNode || !functionLayer->buyInsuranceNode->isVisible()) return nullptr;
        eng::Button* answer =
            coach->buysInsurance(view.firstRank, view.secondRank) ? functionLayer->yesButton : functionLayer->noButton;
        return canPress(answer) ? answer : nullptr;
    }

    using FB = FunctionLayer;
    view.offered.doubleDown = functionLayer->getFunctionButtonEnable(FB::FB_DOUBLE);
    view.offered.hit = functionLayer->getFunctionButtonEnable(FB::FB_HIT);
    view.offered.stand = functionLayer->getFunctionButtonEnable(FB::FB_STAND);
    view.offered.split = functionLayer->getFunctionButtonEnable(FB::FB_SPLIT);
    view.offered.surrender = functionLayer->getFunctionButtonEnable(FB::FB_SURRENDER);
    view.money = functionLayer->getMoney();
    view.bet = !isSplit ? betMoney : isFirstSplitHand ? splitBetMoney1 : splitBetMoney2;
    const std::optional<PlayerAction> action = tablecoach::recommend(*coach, view);
    if (!action) return nullptr;
    eng::Button* button = functionLayer->functionButton(buttonOf(*action));
    return canPress(button) ? button : nullptr;
}

void Game::refreshCoachGlow() {
    eng::Button* target = coachRecommendedButton();
    if (target == coachGlowButton && coachglow::isOn(target)) return;
    coachglow::detach(coachGlowButton);
    coachGlowButton = target;
    coachglow::attach(target);
}
