// The player's seat in a game played by the rules alone: what a strategy sees at each decision and
// what it answers. A simulator, a coach or a test supplies one.
#pragma once

#include "table/rules/Decisions.h"
#include "table/rules/HandValue.h"

/// The table's five action buttons as decisions.
enum class PlayerAction { Hit, Stand, DoubleDown, Split, Surrender };

/// Whether the table offers the button of `action` among `buttons`.
inline bool isOffered(const OfferedButtons& buttons, PlayerAction action) {
    switch (action) {
        case PlayerAction::Hit:
            return buttons.hit;
        case PlayerAction::Stand:
            return buttons.stand;
        case PlayerAction::DoubleDown:
            return buttons.doubleDown;
        case PlayerAction::Split:
            return buttons.split;
        case PlayerAction::Surrender:
            return buttons.surrender;
    }
    return false;
}

/// Everything the table shows at one decision.
struct DecisionView {
    HandTotals hand;    // the hand being played
    int firstRank = 0;  // the ranks of its first two cards (a split hand: the split card first)
    int secondRank = 0;
    int computerUpRank = 0;  // the dealer's face-up card
    bool isSplitHand = false;
    OfferedButtons offered;  // the buttons the table offers now; none when insurance is asked
    long money = 0;          // what the player still holds, the bets taken off
    long bet = 0;            // the bet of the hand being played
};

class PlayerStrategy {
public:
    virtual ~PlayerStrategy() = default;
    /// One of the offered buttons; an action that is not offered is taken as a hit (always offered).
    virtual PlayerAction decide(const DecisionView& view) = 0;
    /// The answer to the insurance prompt (the dealer shows an ace, the money covers half the bet).
    virtual bool buyInsurance(const DecisionView& view) = 0;
};
