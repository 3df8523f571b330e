// Whole games through the rules on arranged shoes: the table's flows from the deal to the payout,
// the money they move and the statistics they add, and no allocation while games are played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AllocationCount.h"
#include "table/rules/Round.h"
#include "table/rules/Settlement.h"

namespace {
constexpr int A = 1, J = 11, Q = 12, K = 13;
using P = PlayerAction;

// Plays the listed decisions in order (then stands where it can, else hits) and remembers every
// decision it was asked.
class Scripted : public PlayerStrategy {
public:
    Scripted(std::vector<PlayerAction> actions, bool insurance) : actions_(std::move(actions)), insurance_(insurance) {}
    PlayerAction decide(const DecisionView& v) override {
        seen.push_back(v);
        if (next_ < actions_.size()) return actions_[next_++];
        return v.offered.stand ? P::Stand : P::Hit;
    }
    bool buyInsurance(const DecisionView& v) override {
        ++insuranceAsked;
        return insurance_;
    }
    std::vector<DecisionView> seen;
    int insuranceAsked = 0;

private:
    std::vector<PlayerAction> actions_;
    size_t next_ = 0;
    bool insurance_;
};

CompactCard c(int rank) { return compactCard(rank, 0); }

struct Flow {
    const char* name;
    long money, bet;        // money before the bet
    std::vector<int> shoe;  // player, dealer up, player, dealer hidden, then every card drawn
    std::vector<PlayerAction> actions;
    bool buysInsurance;
    std::vector<GameOverState> results;
    long moneyAfter;
    int decisions;  // decisions asked of the player
};
}  // namespace

TEST(Round, FlowsFromTheDealToThePayout) {
    const Flow flows[] = {
        {"player blackjack against a dealer blackjack", 1000, 25, {A, A, K, K}, {}, false, {GO_BLACKJACK}, 1037, 0},
        {"dealer draws to 17", 1000, 100, {10, 10, 8, 2, 3, 2}, {P::Stand}, false, {GO_WON}, 1100, 1},
        {"hit to 21 stands by itself", 1000, 100, {5, 10, 6, 7, K}, {P::Hit}, false, {GO_WON}, 1100, 1},
        {"hit to bust settles at once", 1000, 100, {10, 10, 6, 7, K}, {P::Hit}, false, {GO_BUSTED}, 900, 1},
        {"five dragons keep the dealer's 16 from drawing",
         1000,
         100,
         {2, 10, 3, 6, 2, 4, 3},
         {P::Hit, P::Hit, P::Hit},
         false,
         {GO_FIVE_DRAGONS},
         1200,
         3},
        {"five dealer cards beat 20",
         1000,
         100,
         {K, 2, Q, 2, 3, 4, 5},
         {P::Stand},
         false,
         {GO_DEALER_FIVE_DRAGONS},
         900,
         1},
        {"double on 11", 1000, 100, {5, 10, 6, 7, 9}, {P::DoubleDown}, false, {GO_WON}, 1200, 1},
        {"double to a bust", 1000, 100, {6, 10, 6, 7, K}, {P::DoubleDown}, false, {GO_BUSTED}, 800, 1},
        {"surrender of a $1 bet hands nothing back",
         1000,
         1,
         {10, 10, 6, 7},
         {P::Surrender},
         false,
         {GO_SURRENDERED},
         999,
         1},
        {"insurance bought against a blackjack", 1000, 100, {10, A, 9, K}, {}, true, {GO_INSURANCE_PAID}, 1000, 0},
        {"insurance declined against a blackjack", 1000, 100, {10, A, 9, K}, {}, false, {GO_DEALER_BLACKJACK}, 900, 0},
        {"insurance bought and lost, then a push", 1000, 100, {10, A, 8, 7}, {P::Stand}, true, {GO_PUSH}, 950, 1},
        {"unaffordable insurance against a blackjack",
         149,
         100,
         {10, A, 9, K},
         {},
         false,
         {GO_DEALER_BLACKJACK},
         49,
         0},
        {"split: one hand wins, one loses",
         1000,
         100,
         {8, 10, 8, 7, 10, 6},
         {P::Split, P::Stand, P::Stand},
         false,
         {GO_WON, GO_LOSE},
         1000,
         3},
        {"split: two 21s send the dealer straight in",
         1000,
         100,
         {A, 9, A, 8, K, Q},
         {P::Split},
         false,
         {GO_WON, GO_WON},
         1200,
         1},
        {"split: a doubled hand busts and play moves on",
         1000,
         100,
         {8, 10, 8, 7, 5, 10, K},
         {P::Split, P::DoubleDown, P::Stand},
         false,
         {GO_BUSTED, GO_WON},
         900,
         3},
        {"split: a busted hand wins nothing when the dealer busts",
         1000,
         100,
         {8, 6, 8, 10, 5, 3, K, J, 9},
         {P::Split, P::Hit, P::Hit},
         false,
         {GO_BUSTED, GO_DEALER_BUSTED},
         1000,
         3},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(f.name);
        std::mt19937 rng(1);
        CompactShoe shoe(rng);
        std::vector<CompactCard> cards;
        for (int r : f.shoe) cards.push_back(c(r));
        shoe.dealFirst(cards.data(), static_cast<int>(cards.size()));
        Scripted player(f.actions, f.buysInsurance);
        TableState table;
        table.money = f.money;
        RoundRecord r = playRound(shoe, player, table, f.bet);

        ASSERT_EQ(r.hands, static_cast<int>(f.results.size()));
        for (int i = 0; i < r.hands; ++i) EXPECT_EQ(r.results[i], f.results[i]) << "hand " << i + 1;
        EXPECT_EQ(table.money, f.moneyAfter);
        EXPECT_EQ(table.money, f.money - r.staked + r.returned[0] + r.returned[1]);
        EXPECT_EQ(static_cast<int>(player.seen.size()), f.decisions);
        EXPECT_EQ(r.dealtCount, static_cast<int>(f.shoe.size()));
        EXPECT_EQ(table.statistics.gamesNumber, r.hands);
    }
}

TEST(Round, SplitGameCountsTwiceAndEachHandSettlesAlone) {
    std::mt19937 rng(1);
    CompactShoe shoe(rng);
    shoe.dealFirst({c(8), c(10), c(8), c(7), c(10), c(6)});
    Scripted player({P::Split, P::Stand, P::Stand}, false);
    TableState table;
    table.money = 1000;
    table.statistics.bestWinStreak = 0;
    playRound(shoe, player, table, 100);

    const LifetimeStatistics& s = table.statistics;
    EXPECT_EQ(s.gamesNumber, 2);
    EXPECT_EQ(s.totalBet, 200);
    EXPECT_EQ(s.winGameNumber, 1);
    EXPECT_EQ(s.splitNumber, 1);
    EXPECT_EQ(s.bestWinStreak, 1);  // the win, then the loss ends the streak
    EXPECT_EQ(table.winStreak, 0);
    EXPECT_FLOAT_EQ(table.experience, 29);
    // Hand 1 was offered its first decision with the money left after the second bet.
    ASSERT_GE(player.seen.size(), 2u);
    EXPECT_TRUE(player.seen[1].isSplitHand);
    EXPECT_EQ(player.seen[1].money, 800);
    EXPECT_EQ(player.seen[1].offered, (OfferedButtons{true, true, true, false, false}));
}

TEST(Round, TheFirstDecisionSeesTheMoneyLeftAfterTheBet) {
    std::mt19937 rng(1);
    CompactShoe shoe(rng);
    shoe.dealFirst({c(K), c(9), c(10), c(7)});  // the player's K and 10, a pair
    Scripted player({P::Stand}, false);
    TableState table;
    table.money = 250;
    playRound(shoe, player, table, 100);
    ASSERT_EQ(player.seen.size(), 1u);
    EXPECT_EQ(player.seen[0].money, 150);
    EXPECT_EQ(player.seen[0].offered, (OfferedButtons{false, true, true, true, true}));
}

TEST(Round, BestStreakAndHighestWinFollowTheGames) {
    std::mt19937 rng(1);
    CompactShoe shoe(rng);
    shoe.dealFirst({c(A), c(5), c(K), c(5), c(A), c(5), c(J), c(5)});  // two blackjacks in a row
    Scripted player({}, false);
    TableState table;
    table.money = 5000;
    table.statistics.bestWinStreak = 1;
    table.statistics.highestWinCash = 200;
    playRound(shoe, player, table, 100);
    EXPECT_EQ(table.statistics.bestWinStreak, 1);
    EXPECT_EQ(table.statistics.highestWinCash, 200);
    playRound(shoe, player, table, 1000);
    EXPECT_EQ(table.statistics.bestWinStreak, 2);
    EXPECT_EQ(table.statistics.highestWinCash, 1500);
    EXPECT_EQ(table.statistics.blackjackNumber, 2);
    EXPECT_EQ(table.statistics.highestCash, 6650);
}

TEST(Round, PayoutStopsAtTheMoneyCap) {
    std::mt19937 rng(1);
    CompactShoe shoe(rng);
    shoe.dealFirst({c(K), c(10), c(A), c(K)});  // the player's blackjack
    Scripted player({}, false);
    TableState table;
    table.money = kSettlementMoneyCap;
    RoundRecord r = playRound(shoe, player, table, 1500000000);
    EXPECT_EQ(r.results[0], GO_BLACKJACK);
    EXPECT_EQ(table.money, kSettlementMoneyCap);  // 500,000,000 held + a return capped
    EXPECT_EQ(table.statistics.highestWinCash, 2000000000);
}

namespace {
// Stands on 17 and above where it may, buys no insurance: allocates nothing of its own.
class StandOn17 : public PlayerStrategy {
public:
    PlayerAction decide(const DecisionView& v) override {
        return v.offered.stand && v.hand.value() >= 17 ? P::Stand : P::Hit;
    }
    bool buyInsurance(const DecisionView&) override { return false; }
};
}  // namespace

TEST(Round, GamesAllocateNothing) {
    std::mt19937 rng(7);
    CompactShoe shoe(rng);
    StandOn17 player;
    TableState table;
    table.money = 1000000000;
    const long before = allocationCount();
    for (int i = 0; i < 1000; ++i) playRound(shoe, player, table, 100);  // shoes run out and refill
    EXPECT_EQ(allocationCount() - before, 0);
    std::vector<int> counted(100);  // the counter is live: an allocation shows
    EXPECT_GT(allocationCount() - before, 0);
}
