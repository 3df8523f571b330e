// The blackjack table: owns the shoe, the hands and the count displays, and deals the cards.
// This first version builds the table and deals demonstration hands; betting, decisions and
// settlement join it next.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "table/Card.h"

class Game : public eng::Layer {
public:
    /// The phases of one game; only GS_BETTING places chips and only GS_PLAYER_TURN acts.
    enum { GS_BETTING = 0, GS_DEALING, GS_INSURANCE, GS_PLAYER_TURN, GS_BUSY, GS_SETTLING, GS_SETTLED, GS_CLEARING };

    /// Looks of a count display.
    enum pokerNumberSlotState { SLOT_NORMAL = 0, SLOT_SOFT = 1, SLOT_BUST = 2, SLOT_PUSH = 3, SLOT_PERFECT = 4 };

    using CardList = std::vector<eng::RefPtr<Card>>;

    static Game* create();
    static eng::Scene* createScene();
    bool init() override;
    void onEnter() override;
    ~Game() override;
    const char* typeName() const override { return "Game"; }

    // ---- the shoe -------------------------------------------------------------------------
    /// Appends two new decks to the shoe and shuffles the whole shoe.
    void initCards();
    /// The same as initCards; the deal calls it when the shoe is empty.
    void refreshCards();

    // ---- dealing --------------------------------------------------------------------------
    /// Draws a card into `hand` and lays the whole hand out as a fan around `center`.
    Card* deal(CardList& hand, bool faceUp, eng::Vec2 center, bool byMultiplicity);
    /// To the player's hand (around (640, -50)) or the dealer's (around (640, 210)).
    Card* deal(bool isPlayer, bool faceUp);
    /// Turns every face-down card of the dealer face up, then refreshes the dealer's count.
    void computerOpenAllCard();

    // ---- hand values and count displays ---------------------------------------------------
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

    // ---- the demonstration round of this version -------------------------------------------
    /// Deals two cards each (the dealer's second face down), turns it after a pause, then clears.
    void startDemoRound();

    // ---- state (public for the table's tests) ---------------------------------------------
    CardList cards;  // the shoe; the next card is the last
    CardList playerCards, splitCards1, splitCards2, computerCards;
    int playerCount = 0, splitCount1 = 0, splitCount2 = 0, computerCount = 0;
    int gameState = GS_BETTING;
    eng::Vec2 chipTrayPos{134, 510};
    eng::Vec2 shoePos{1210, 440};

    eng::Node* rootNode = nullptr;
    eng::Node* gameNode = nullptr;
    eng::Node* playerPokerCountNode = nullptr;
    eng::Sprite* computerPokerCountSlot = nullptr;
    eng::Node* splitNode = nullptr;

private:
    eng::RefPtr<eng::KeyboardListener> keyListener_;
    void clearTable();
    /// The count display's slot and light of a hand.
    eng::Node* slotOf(bool isPlayer, bool isSplitHand, bool isFirst) const;
    const CardList& handOf(bool isPlayer, bool isSplitHand, bool isFirst) const;
};
