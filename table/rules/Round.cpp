// One game through the rules: the initial deal, the insurance, the player's hands, the dealer's play
// and the settlements, each step in the order the table animates it.
#include "table/rules/Round.h"

#include <algorithm>
#include <climits>

#include "table/rules/DealerPlay.h"
#include "table/rules/Settlement.h"

namespace {

// Past the table's own panel: the common game offers stand at any total and no surrender.
OfferedButtons underRules(OfferedButtons b, const RuleSet& rules) {
    if (!rules.standOnlyAbove11) b.stand = true;
    if (!rules.surrender) b.surrender = false;
    return b;
}

// The profile's integer adders stop at the ends of the 32-bit range rather than wrap.
void addStat(int& field, long long delta) {
    field = static_cast<int>(std::clamp<long long>(field + delta, INT_MIN, INT_MAX));
}

class Round {
public:
    Round(CompactShoe& shoe, PlayerStrategy& strategy, TableState& table, const RuleSet& rules)
        : shoe_(shoe), strategy_(strategy), table_(table), rules_(rules) {}

    RoundRecord play(long bet) {
        take(bet);
        betMoney_ = bet;
        firstRank_ = rankOf(draw(player_));
        computerUpRank_ = rankOf(draw(computer_));
        secondRank_ = rankOf(draw(player_));
        draw(computer_);  // face down

        switch (startOperateOutcome(player_.value(), computerUpRank_, computer_.value(), table_.money, betMoney_)) {
            case StartOperateOutcome::Blackjack:
                // Where the dealer's hand is checked first, two blackjacks push.
                settle(!rules_.blackjackAlwaysWins && computer_.value() == 21 ? GO_PUSH : GO_BLACKJACK, betMoney_,
                       false);
                break;
            case StartOperateOutcome::DealerBlackjack:
                settle(GO_DEALER_BLACKJACK, betMoney_, false);
                break;
            case StartOperateOutcome::OfferInsurance:
                answerInsurance();
                break;
            case StartOperateOutcome::PlayerTurn:
                if (rules_.checksUnderTen && blackjackValue(computerUpRank_) == 10 && computer_.value() == 21)
                    settle(GO_DEALER_BLACKJACK, betMoney_, false);
                else
                    playMainHand();
                break;
        }
        if (table_.money > table_.statistics.highestCash)
            table_.statistics.highestCash = static_cast<int>(std::min<long>(table_.money, INT_MAX));
        return record_;
    }

private:
    CompactCard draw(HandTotals& hand) {
        CompactCard card = shoe_.draw();
        if (record_.dealtCount < kMaxRoundCards) record_.dealt[record_.dealtCount++] = card;
        addCard(hand, rankOf(card));
        return card;
    }

    void take(long long amount) {
        table_.money = static_cast<long>(table_.money - amount);
        record_.staked += amount;
    }

    DecisionView view(const HandTotals& hand, int first, int second, bool isSplitHand, OfferedButtons buttons,
                      long bet) const {
        DecisionView v;
        v.hand = hand;
        v.firstRank = first;
        v.secondRank = second;
        v.computerUpRank = computerUpRank_;
        v.isSplitHand = isSplitHand;
        v.offered = buttons;
        v.money = table_.money;
        v.bet = bet;
        return v;
    }

    PlayerAction ask(const DecisionView& v) {
        PlayerAction a = strategy_.decide(v);
        return isOffered(v.offered, a) ? a : PlayerAction::Hit;
    }

    void answerInsurance() {
        const bool buy = strategy_.buyInsurance(view(player_, firstRank_, secondRank_, false, {}, betMoney_));
        const long cost = insuranceCost(betMoney_);
        if (buy) take(cost);
        switch (insuranceOutcome(buy, computer_.value())) {
            case InsuranceOutcome::Paid:
                betMoney_ += cost;
                settle(GO_INSURANCE_PAID, betMoney_, false);
                return;
            case InsuranceOutcome::DealerBlackjack:
                settle(GO_DEALER_BLACKJACK, betMoney_, false);
                return;
            case InsuranceOutcome::Lost:
            case InsuranceOutcome::NoBlackjack:
                playMainHand();
                return;
        }
    }

    void playMainHand() {
        OfferedButtons buttons = underRules(
            startOperateButtons(table_.money, betMoney_, player_.value(), isSplittablePair(firstRank_, secondRank_)),
            rules_);
        for (;;) {
            switch (ask(view(player_, firstRank_, secondRank_, false, buttons, betMoney_))) {
                case PlayerAction::Hit:
                    draw(player_);
                    switch (afterHit(summaryOf(player_), false)) {
                        case HitOutcome::Bust:
                            settle(GO_BUSTED, betMoney_, false);
                            return;
                        case HitOutcome::Stand:
                            computerPlays();
                            return;
                        case HitOutcome::Continue:
                            buttons = underRules(buttonsAfterHit(player_.value()), rules_);
                            break;
                    }
                    break;
                case PlayerAction::Stand:
                    computerPlays();
                    return;
                case PlayerAction::DoubleDown: {
                    addStat(table_.statistics.doubledownNumber, 1);
                    const long long extra = multipleExtra(betMoney_, 2);
                    betMoney_ = static_cast<long>(betMoney_ + extra);
                    take(extra);
                    draw(player_);
                    if (doubleOutcome(summaryOf(player_), false) == HitOutcome::Bust)
                        settle(GO_BUSTED, betMoney_, false);
                    else
                        computerPlays();
                    return;
                }
                case PlayerAction::Surrender:
                    settle(GO_SURRENDERED, betMoney_, false);
                    return;
                case PlayerAction::Split:
                    playSplit();
                    return;
            }
        }
    }

    void playSplit() {
        addStat(table_.statistics.splitNumber, 1);
        addCard(split1_, firstRank_);
        addCard(split2_, secondRank_);
        splitBet1_ = betMoney_;
        splitBet2_ = splitBet1_;
        take(splitBet2_);
        const int second1 = rankOf(draw(split1_));
        const int second2 = rankOf(draw(split2_));
        const bool oneCardEach = rules_.splitAcesOneCard && firstRank_ == 1;
        if (!oneCardEach && !splitHandStandsAtOnce(split1_.value()))
            playSplitHand(split1_, splitBet1_, firstRank_, second1);
        if (!oneCardEach && !splitHandStandsAtOnce(split2_.value()))
            playSplitHand(split2_, splitBet2_, secondRank_, second2);

        if (rules_.fiveCardRule) {
            while (computerDrawsSplit(summaryOf(computer_), summaryOf(split1_), summaryOf(split2_))) draw(computer_);
            settle(splitResultAgainstComputer(summaryOf(computer_), summaryOf(split1_)), splitBet1_, true);
            settle(splitResultAgainstComputer(summaryOf(computer_), summaryOf(split2_)), splitBet2_, true);
        } else {
            while (computer_.value() <= 16) draw(computer_);
            settle(plainResult(summaryOf(computer_), summaryOf(split1_)), splitBet1_, true);
            settle(plainResult(summaryOf(computer_), summaryOf(split2_)), splitBet2_, true);
        }
    }

    void playSplitHand(HandTotals& hand, long& bet, int first, int second) {
        OfferedButtons buttons = underRules(startOperateButtonsSplit(table_.money, bet, hand.value()), rules_);
        for (;;) {
            switch (ask(view(hand, first, second, true, buttons, bet))) {
                case PlayerAction::Stand:
                    return;
                case PlayerAction::DoubleDown: {
                    addStat(table_.statistics.doubledownNumber, 1);
                    const long long extra = multipleExtra(bet, 2);
                    bet = static_cast<long>(bet + extra);
                    take(extra);
                    draw(hand);
                    return;  // a doubled split hand stands whatever it holds
                }
                default:  // a hit: split and surrender are never offered on a split hand
                    draw(hand);
                    if (afterHit(summaryOf(hand), true) == HitOutcome::Stand) return;
                    buttons = underRules(buttonsAfterHit(hand.value()), rules_);
                    break;
            }
        }
    }

    void computerPlays() {
        if (rules_.fiveCardRule) {
            while (computerDraws(summaryOf(computer_), summaryOf(player_))) draw(computer_);
            settle(resultAgainstComputer(summaryOf(computer_), summaryOf(player_)), betMoney_, false);
        } else {
            while (computer_.value() <= 16) draw(computer_);
            settle(plainResult(summaryOf(computer_), summaryOf(player_)), betMoney_, false);
        }
    }

    // Without the five-card rule a hand stops only at 21 or above.
    HitOutcome afterHit(HandSummary hand, bool isSplitHand) const {
        if (rules_.fiveCardRule) return hitOutcome(hand, isSplitHand);
        if (hand.value > 21) return isSplitHand ? HitOutcome::Stand : HitOutcome::Bust;
        return hand.value == 21 ? HitOutcome::Stand : HitOutcome::Continue;
    }

    // The common game's comparison: a busted hand loses, then a dealer bust, then the higher value.
    static GameOverState plainResult(HandSummary computer, HandSummary hand) {
        if (hand.value > 21) return GO_BUSTED;
        if (computer.value > 21) return GO_DEALER_BUSTED;
        if (computer.value == hand.value) return GO_PUSH;
        return computer.value > hand.value ? GO_LOSE : GO_WON;
    }

    void settle(GameOverState state, long bet, bool isSplit) {
        const HandSettlement h = settleHand(state, bet, table_.playerLevel, isSplit);
        table_.money = static_cast<long>(
            std::min<long long>(static_cast<long long>(table_.money) + h.returned, kSettlementMoneyCap));

        LifetimeStatistics& s = table_.statistics;
        addStat(s.gamesNumber, h.statistics.games);
        addStat(s.totalBet, h.statistics.totalBet);
        addStat(s.winGameNumber, h.statistics.wins);
        addStat(s.blackjackNumber, h.statistics.blackjacks);
        addStat(s.pushNumber, h.statistics.pushes);
        addStat(s.surrenderNumber, h.statistics.surrenders);
        table_.winStreak = winStreakAfter(table_.winStreak, state);
        if (isNewBestWinStreak(table_.winStreak, s.bestWinStreak)) s.bestWinStreak = table_.winStreak;
        if (isNewHighestWin(h.winnings, s.highestWinCash)) s.highestWinCash = static_cast<int>(h.winnings);
        table_.experience += h.experience;

        const int i = record_.hands++;
        record_.results[i] = state;
        record_.bets[i] = bet;
        record_.returned[i] = h.returned;
    }

    CompactShoe& shoe_;
    PlayerStrategy& strategy_;
    TableState& table_;
    const RuleSet& rules_;
    RoundRecord record_;
    HandTotals player_, split1_, split2_, computer_;
    long betMoney_ = 0, splitBet1_ = 0, splitBet2_ = 0;
    int firstRank_ = 0, secondRank_ = 0, computerUpRank_ = 0;
};

}  // namespace

RoundRecord playRound(CompactShoe& shoe, PlayerStrategy& strategy, TableState& table, long bet) {
    return Round(shoe, strategy, table, RuleSet::thisGame()).play(bet);
}

RoundRecord playRound(CompactShoe& shoe, PlayerStrategy& strategy, TableState& table, long bet, const RuleSet& rules) {
    return Round(shoe, strategy, table, rules).play(bet);
}
