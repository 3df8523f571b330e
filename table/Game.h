// The blackjack table: the layer that owns the shoe, the hands, the chips on the table and the
// count displays, and drives one game after another as a chain of timed steps. Its implementation
// is split by concern: Game.cpp (building, the flow of a game, pausing and leaving), GameDeal.cpp
// (the shoe, dealing and the dealer's play), GameCount.cpp (hand values and count displays),
// GameChips.cpp (the rack, the bet and the chips' flights), GameGestures.cpp (touches and the betting
// part of the frame), GameKeys.cpp (the keyboard), GameDecisions.cpp (the player's decisions),
// GameSettlement.cpp (settling a hand) and GameCoach.cpp (the strategy coach's glow).
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/render/RibbonTrail.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "screens/Shop.h"
#include "table/Card.h"
#include "table/Chip.h"
#include "table/CloseGameDialogLayer.h"
#include "table/FunctionLayer.h"
#include "table/rules/ShoePreset.h"

struct OfferedButtons;

namespace eng {
class Text;
}

class Game : public eng::Layer {
public:
    /// The phases of one game; only GS_BETTING places chips and only GS_PLAYER_TURN acts.
    enum {
        GS_BETTING = 0,
        GS_DEALING = 1,
        GS_INSURANCE = 2,
        GS_PLAYER_TURN = 3,
        GS_BUSY = 4,
        GS_SETTLING = 5,
        GS_SETTLED = 6,
        GS_CLEARING = 7,
    };

    /// Looks of a count display.
    enum pokerNumberSlotState { SLOT_NORMAL = 0, SLOT_SOFT = 1, SLOT_BUST = 2, SLOT_PUSH = 3, SLOT_PERFECT = 4 };

    /// The result of a settled hand.
    enum gameOverState {
        GO_WON = 0,
        GO_LOSE = 1,
        GO_PUSH = 2,
        GO_BUSTED = 3,
        GO_DEALER_BLACKJACK = 4,
        GO_DEALER_BUSTED = 5,
        GO_DEALER_FIVE_DRAGONS = 6,
        GO_BLACKJACK = 7,
        GO_INSURANCE_PAID = 8,
        GO_SURRENDERED = 9,
        GO_FIVE_DRAGONS = 10,
    };

    using CardList = std::vector<eng::RefPtr<Card>>;
    using ChipList = std::vector<eng::RefPtr<Chip>>;

    static Game* create();
    static eng::Scene* createScene();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    ~Game() override;
    const char* typeName() const override { return "Game"; }

    // ---- the flow of a game (Game.cpp) ---------------------------------------------------------
    /// The Deal button: stores the money and deals four cards at 0.5 s intervals.
    void startGameDeal();
    /// After the initial deal: blackjack, the insurance offer, or the player's turn.
    void startOperate();
    /// Clears the table and re-opens betting 0.5 s later.
    void startNextGame();
    /// Opens the shop over the table (one at a time).
    void showShop();
    /// Freeze or resume the table and everything on it, every running animation of the cards, the
    /// chips and the count displays included (the quit dialog).
    void pauseGame();
    void resumeGame();
    /// Opens the quit dialog over the hidden, frozen table (one at a time).
    void showCloseGameDialog();
    /// The back key: closes the shop first, else dismisses the quit dialog, else opens it.
    void backKeyReleased();

    // ---- the shoe, dealing and the dealer (GameDeal.cpp) ---------------------------------------
    /// Appends two new decks to the shoe and shuffles the whole shoe.
    void initCards();
    /// The same as initCards; the deal calls it when the shoe is empty.
    void refreshCards();
    /// The next shoe built deals these cards first, in this order, before its shuffled rest (the
    /// runner's --shoe); used once.
    static void presetNextShoe(std::vector<CardCode> firstCards);
    /// Draws a card into `hand` and lays the whole hand out as a fan around `center`.
    Card* deal(CardList& hand, bool faceUp, eng::Vec2 center, bool byMultiplicity);
    /// To the player's hand (around (640, -50)) or the dealer's (around (640, 210)).
    Card* deal(bool isPlayer, bool faceUp);
    /// One face-up card to the player's hand, laid sideways (a double down).
    Card* dealByMultiplicity();
    /// One face-up card to split hand 1 or 2.
    Card* dealSplit(bool isFirst);
    /// One face-up card, laid sideways, to the split hand being played.
    Card* dealSplitByMultiplicity();
    /// Turns every face-down card of the dealer face up, then refreshes the dealer's count.
    void computerOpenAllCard();
    /// The dealer draws to 16 and stands on 17, every 0.6 s, then the hands are settled.
    void computerAutoDeal();

    // ---- hand values and count displays (GameCount.cpp) ----------------------------------------
    void showCardConut(CardList& hand, bool isPlayer, bool animate, bool isSplitHand);
    void showCardConut(bool isPlayer, bool animate);
    void showCardCountSplit(bool isPlayer, bool animate);
    /// computerCount from all of the dealer's cards, the face-down ones included.
    void getComputerCardCount();
    void resetPokerNumberAndSlot(bool isPlayer, bool isSplitHand, bool isFirst);
    void resetPokerNumberAndSlot(bool isPlayer);
    void resetPokerNumberAndSlotSplit(bool isFirst);
    void changePokerNumberSlot(eng::Node* slot, pokerNumberSlotState state);
    void changePokerNumberSlot(bool isPlayer, pokerNumberSlotState state);
    void changePokerNumberSlotSplit(bool isFirst, pokerNumberSlotState state);

    // ---- chips and the bet (GameChips.cpp) -----------------------------------------------------
    /// Builds the six rack chips, once.
    void initChips();
    /// Opens betting: empties the hands and bets, shows the rack; the shop opens 0.5 s later when
    /// the money is below 1.
    void startBetChip();
    /// Betting is open, fewer than 30 chips are on the bet and the money is at least 1.
    bool canShowChip() const;
    /// Takes the chip's price from the money and puts a chip on the bet (from the rack: a new one).
    void addBetChip(Chip* chip, bool fromRack);
    /// Takes the last chip of the bet back to the player; false when there is none.
    bool reduceBetChip();
    void updateBetChipsMoneyText();
    void addBetNumber(long delta);
    void showStandChip(bool animate);
    void hideStandChip();
    void OrganizeStandChip();
    float getDefaultChipPosX(int index, int count) const;
    float getDefaultChipPosX(int index) const;
    /// New chips worth `amount`, dearest first, each a child of "gameNode" at the origin.
    ChipList getChipsByMoney(long amount);
    /// Flights: to a point (small: scaled to 0.6), next to the player's hand or onto the bet spot,
    /// next to a split hand, off to the player, off to the dealer's tray.
    void putChipAction(Chip* chip, eng::Vec2 target, bool small);
    void putChipAction(Chip* chip, bool toPlayer);
    void putChipActionSplit(Chip* chip, bool firstHand);
    void getChipAction(Chip* chip);
    void loseChipAction(Chip* chip);

    // ---- touches (GameGestures.cpp) ---------------------------------------------------------------
    bool touchBegan(eng::Touch* touch, eng::Event* event);
    void touchMoved(eng::Touch* touch, eng::Event* event);
    void touchEnded(eng::Touch* touch, eng::Event* event);
    /// The betting part of the frame: gesture timers, the swipe hint and the hold on the bet spot.
    void updateBetting(float dt);
    // What the gestures do, shared with the keys: each checks the phase its gesture acts in and does
    // nothing in any other.
    /// A tap once the hands are settled starts the next game; false in any other phase.
    bool tapToNextGame();
    /// A tap on the bet spot while betting: the chip placed last comes back.
    void tapBetSpot();
    /// A tap on a rack chip while betting: a chip of its value goes onto the bet.
    void tapRackChip(Chip* chip);
    /// The rack chip at `place` (0 the leftmost) while it is shown, else null.
    Chip* rackChipAt(int place) const;
    /// The second tap of a double tap on an empty table while betting: the last game's bet again,
    /// when the money covers it; false when nothing was bet.
    bool betLastBetAgain();

    // ---- the keyboard (GameKeys.cpp) ------------------------------------------------------------
    /// A key pressed at the table: does what the matching touch does now, and nothing when that
    /// touch would do nothing (the keys are listed in GameKeys.cpp).
    void keyPressed(eng::KeyCode code);
    /// Whether touches reach the table and its panel: not paused (the shop, the quit dialog) and no
    /// quit dialog over it, not even one still fading out.
    bool takesTouches() const;

    // ---- the player's decisions (GameDecisions.cpp) ---------------------------------------------
    /// An action button's press: Deal at any time, the others only in GS_PLAYER_TURN.
    void functionButtonClick(FunctionLayer::functionButtonType button);
    /// Offers the first decision on the main hand.
    void showStartOperateFunction();
    /// Offers the first decision on the split hand being played.
    void showStartOperateFunctionSplit();
    /// One more card; 21, a fifth card or a bust ends the hand's turn.
    void hitClick();
    /// Ends the turn of the hand being played: on to split hand 2 or to the dealer.
    void standClick();
    /// Raises the bet of the hand being played to `multiple` times and deals it exactly one card.
    void multipleClick(int multiple);
    /// Gives up the hand on its first two cards; half the bet comes back.
    void surrenderClick();
    /// Splits the first two cards into two hands, each with the bet, played in turn.
    void splitClick();
    /// The answer to the insurance prompt.
    void buyInsurance(bool buy);

    // ---- the strategy coach (GameCoach.cpp) -----------------------------------------------------
    /// F1: turns the coach on or off, stores the switch in the profile (as the statistics screen's
    /// switch does) and says "Coach on" / "Coach off" in a short caption above the buttons.
    void toggleCoach();
    bool isCoachOn() const { return coachOn_; }
    /// Puts the coach's glow on the button it recommends now, or takes it away when there is no
    /// decision, the coach is off or still being worked out. Each frame, and at once after a press.
    void refreshCoachGlow();
    /// The enabled button the coach recommends for the decision on the table now, or null.
    eng::Button* coachRecommendedButton() const;

    // ---- settlement (GameSettlement.cpp) -------------------------------------------------------
    /// Settles the main hand.
    void gameOver(gameOverState state);
    /// Settles split hand 1 or 2.
    void gameOverSplit(gameOverState state, bool isFirst);
    /// Settles one hand: pays it, counts it, flies its chips, shows its banner, asks for an ad when
    /// it is not a win; after the last hand 0.7 s later GS_SETTLED and 4 s after that the next game.
    void gameOver(gameOverState state, long bet, eng::Node* countDisplay, ChipList& chips, bool lastHand);
    /// The banner's message for a result.
    static const char* resultMessage(gameOverState state);

    // ---- state (public for the table's tests and the script's state command) ------------------
    CardList cards;  // the shoe; the next card is the last
    CardList playerCards, splitCards1, splitCards2, computerCards;
    ChipList standChips, betChips, splitChips1, splitChips2;
    FunctionLayer* functionLayer = nullptr;
    CloseGameDialogLayer* closeGameDialog = nullptr;  // the quit dialog while it is open
    Shop* shopLayer = nullptr;                        // the shop while it is open over the table
    eng::Button* coachGlowButton = nullptr;           // the button wearing the coach's glow, if any

    eng::Node* rootNode = nullptr;
    eng::Node* gameNode = nullptr;
    eng::Node* chipNode = nullptr;
    eng::Node* playerPokerCountNode = nullptr;
    eng::Sprite* computerPokerCountSlot = nullptr;
    eng::Node* splitNode = nullptr;
    eng::Text* betChipMoneyNumText = nullptr;
    eng::Node* showHand = nullptr;
    eng::Node* getAllChips = nullptr;
    eng::RefPtr<eng::RibbonTrail> streak;

    eng::Vec2 chipTrayPos{134, 510};
    eng::Vec2 shoePos{1210, 440};
    eng::Vec2 betSpotPos;

    int gameState = GS_BETTING;
    long betMoney = 0;
    long lastBetMoney = 0;
    long splitBetMoney1 = 0, splitBetMoney2 = 0;
    int playerCount = 0, splitCount1 = 0, splitCount2 = 0, computerCount = 0;
    int winStreak = 0;
    float tapTimer = 0, dragTime = 0, holdTime = 0, dragDistanceX = 0;
    bool isSplit = false;
    bool isFirstSplitHand = true;
    bool isPaused = false;
    bool isHoldingBetSpot = false;

    /// Window (design canvas) size.
    static constexpr float kWidth = 1280, kHeight = 720;

private:
    /// Runs `step` `seconds` from now as a timed action on the table (cancelled by startNextGame).
    void after(float seconds, std::function<void()> step);
    /// The count display's slot of a hand.
    eng::Node* slotOf(bool isPlayer, bool isSplitHand, bool isFirst) const;
    const CardList& handOf(bool isPlayer, bool isSplitHand, bool isFirst) const;
    eng::Node* splitDisplay(bool isFirst) const;
    /// The arrow above the split hand being played.
    eng::Node* splitArrow() const;
    /// Hides every action button, then shows the offered ones.
    void showButtons(const OfferedButtons& offered);
    /// A surrender's half, seen coming back from the dealer's tray 0.1 s after the settlement.
    void refundFromTray(long amount);
    /// The result banner of a settled hand on its count display.
    void showResultBanner(eng::Node* countDisplay, gameOverState state);
    /// Clears one count display's banner, light and slot for the next game.
    void clearCountDisplay(eng::Node* display, float barScale, eng::Node* hideAfter);
    /// Whether the touch is on the bet spot and there is a bet to hold.
    bool touchHoldsBetSpot(eng::Vec2 location) const;

    eng::RefPtr<eng::TouchListener> touchListener_;
    eng::RefPtr<eng::KeyboardListener> keyListener_;
    std::vector<eng::RefPtr<eng::Node>> pausedNodes_;  // what pauseGame froze, for resumeGame
    bool coachOn_ = false;                             // the profile's coach switch, read once at init
};
