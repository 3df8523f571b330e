// The strategy coach at the table: F1 turns it on and off and stores the switch; while it is on, the
// button it recommends for the hand on the table glows, on an enabled button only, and the glow goes
// the moment the decision is taken, the coach is turned off or the turn ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ScriptedRun.h"
#include "app/WidgetText.h"
#include "table/CoachGlow.h"
#include "table/TableCoach.h"
#include "table/TableFixture.h"

namespace {
using Names = std::vector<std::string>;

class CoachTest : public tabletest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // Worked out once for the whole test program; the table itself never waits for it.
        ASSERT_TRUE(tablecoach::waitUntilReady(120));
    }
    /// The table with `money`, `shoe` dealt first on a $100 bet, at the first decision.
    void dealt(long money, const std::string& shoe) {
        openTable(money, shoe);
        const std::vector<int> prices = rack();
        const auto at = std::find(prices.begin(), prices.end(), 100);
        ASSERT_NE(at, prices.end()) << "no $100 chip in the rack";
        ASSERT_EQ(betAndDeal(static_cast<int>(at - prices.begin())), 100);
        seconds(1.5);
        step();
    }
    /// The names of the buttons wearing a glow, anywhere in the panel.
    Names glowing() const {
        Names out;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            for (const auto& c : n->getChildren()) {
                if (c->getName() == coachglow::kName) out.push_back(n->getName());
                walk(c.get());
            }
        };
        walk(panel);
        return out;
    }
    /// At most one glow, and only on an enabled button in sight.
    void expectGlowOnlyOnAnEnabledButton() const {
        const Names g = glowing();
        ASSERT_LE(g.size(), 1u);
        if (g.empty()) return;
        eng::Button* b = game->coachGlowButton;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getName(), g[0]);
        EXPECT_TRUE(b->isEnabled()) << g[0];
        EXPECT_TRUE(b->isVisible()) << g[0];
    }
    std::string caption() const {
        eng::Node* c = game->getChildByName("coachCaption");
        return c ? nodeText(c) : "";
    }
};
}  // namespace

TEST_F(CoachTest, OffByDefaultF1TurnsItOnStoresItAndTheGlowGoesWithTheDecision) {
    dealt(2000, "5S 6H 6D 9C 10H");  // 11 against a 6: double
    EXPECT_FALSE(game->isCoachOn());
    EXPECT_EQ(glowing(), Names{}) << "a fresh profile plays without the coach";

    pressKey(eng::KeyCode::F1);
    EXPECT_TRUE(game->isCoachOn());
    EXPECT_TRUE(Manager::getIsOpenCoach());
    EXPECT_EQ(glowing(), Names{"doubleButton"}) << "at once, not a frame later";
    EXPECT_EQ(caption(), "Coach on");
    eng::Node* glow = panel->functionButton(FunctionLayer::FB_DOUBLE)->getChildByName(coachglow::kName);
    EXPECT_LT(glow->getLocalZOrder(), 0) << "behind the button's face and captions";

    step(30);
    saveShot("table-coach.png");

    // It breathes between 40 % and 90 % over 1.2 s.
    int lo = 255, hi = 0;
    for (int f = 0; f < 72; ++f) {
        step();
        lo = std::min<int>(lo, glow->getOpacity());
        hi = std::max<int>(hi, glow->getOpacity());
    }
    EXPECT_NEAR(lo, coachglow::kDimOpacity, 3);
    EXPECT_NEAR(hi, coachglow::kBrightOpacity, 3);

    press(FunctionLayer::FB_DOUBLE);
    EXPECT_EQ(glowing(), Names{}) << "the decision is taken: the glow goes at once";
    for (int f = 0; f < 240; ++f) {
        step();
        ASSERT_EQ(glowing(), Names{}) << "frame " << f << ", " << game->gameState;
    }
    EXPECT_EQ(caption(), "") << "the caption is gone after a little over a second";
    EXPECT_TRUE(Manager::getIsOpenCoach()) << "the switch stays on for the next game";
}

TEST_F(CoachTest, TurnedOffTheGlowGoesAtOnceAndTheSwitchIsStoredOff) {
    Manager::setOpenCoach(true);
    dealt(2000, "10S 10H 6D 9C");  // hard 16 against a ten: surrender
    EXPECT_TRUE(game->isCoachOn()) << "read from the profile";
    EXPECT_EQ(glowing(), Names{"surrenderButton"});
    pressKey(eng::KeyCode::F1);
    EXPECT_EQ(glowing(), Names{});
    EXPECT_FALSE(Manager::getIsOpenCoach());
    EXPECT_EQ(caption(), "Coach off");
    step(30);
    EXPECT_EQ(glowing(), Names{});
    pressKey(eng::KeyCode::F1);
    EXPECT_EQ(glowing(), Names{"surrenderButton"}) << "and back on";
}

TEST_F(CoachTest, F1IsAKeyOfTheTableOnlyAndNothingUnderTheQuitDialogOrTheShop) {
    dealt(2000, "5S 6H 6D 9C 10H");
    for (const char* over : {"quit dialog", "shop"}) {
        SCOPED_TRACE(over);
        if (std::string(over) == "shop")
            game->showShop();
        else
            game->showCloseGameDialog();
        step(30);
        pressKey(eng::KeyCode::F1);
        EXPECT_FALSE(game->isCoachOn());
        EXPECT_FALSE(Manager::getIsOpenCoach());
        EXPECT_EQ(caption(), "");
        game->backKeyReleased();  // closes what is over the table
        step(60);
    }
    ASSERT_TRUE(game->takesTouches());
    pressKey(eng::KeyCode::F1);
    EXPECT_EQ(glowing(), Names{"doubleButton"}) << "the table in front again";
}

TEST_F(CoachTest, TheGlowIsTheCoachsMoveForTheHandAmongTheEnabledButtons) {
    struct Case {
        const char* what;
        long money;
        const char* shoe;  // player, dealer, player, dealer (hidden)
        const char* glow;
    };
    const Case cases[] = {
        {"11 v 6", 2000, "5S 6H 6D 9C", "doubleButton"},
        {"11 v 6, the double not covered: the next best", 250, "5S 6H 6D 9C", "hitButton"},
        {"8,8 v 6", 2000, "8S 6H 8D 9C", "splitButton"},
        {"8,8 v 6, the split not covered: 16 stands", 150, "8S 6H 8D 9C", "standButton"},
        {"soft 18 v 4", 2000, "AS 4H 7D 9C", "doubleButton"},
        {"soft 18 v 4, the double not covered", 250, "AS 4H 7D 9C", "standButton"},
        {"15 v 7", 2000, "10S 7H 5D 9C", "hitButton"},
        {"17 v 5", 2000, "10S 5H 7D 9C", "standButton"},
        {"7,7 v ten", 2000, "7S KH 7D 9C", "surrenderButton"},
        {"insurance against an ace", 2000, "9S AH 8D 7C", "noButton"},
    };
    Manager::setOpenCoach(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dealt(c.money, c.shoe);
        EXPECT_EQ(glowing(), Names{c.glow});
        expectGlowOnlyOnAnEnabledButton();
    }
}

TEST_F(CoachTest, ASplitHandGetsTheAdviceForASplitHandAndEveryFrameKeepsToEnabledButtons) {
    Manager::setOpenCoach(true);
    // 8,8 against a 6, split; the first hand draws a 3 (8,3: 11), the second a 10 (18).
    dealt(2000, "8S 6H 8D 9C 3S 10C 10D");
    ASSERT_EQ(glowing(), Names{"splitButton"});
    press(FunctionLayer::FB_SPLIT);
    EXPECT_EQ(glowing(), Names{});
    const coach::Coach* coach = tablecoach::ready();
    ASSERT_NE(coach, nullptr);
    auto best = [&](int cards, int value) {
        coach::HandView h;
        h.upRank = 6, h.cards = cards, h.value = value, h.splitRank = 8;
        return coach->advice(h).best();
    };
    const char* names[] = {"hitButton", "standButton", "doubleButton", "splitButton", "surrenderButton"};
    for (int f = 0; f < 60; ++f) {
        step();
        expectGlowOnlyOnAnEnabledButton();
    }
    ASSERT_EQ(game->gameState, Game::GS_PLAYER_TURN);
    ASSERT_TRUE(game->isSplit && game->isFirstSplitHand);
    EXPECT_EQ(glowing(), Names{names[static_cast<int>(best(2, 11))]}) << "8,3 split from 8s against a 6";
    // Whatever the coach says, play the first hand by standing if it can, else double; then the second.
    press(panel->getFunctionButtonEnable(FunctionLayer::FB_STAND) ? FunctionLayer::FB_STAND : FunctionLayer::FB_DOUBLE);
    for (int f = 0; f < 60; ++f) {
        step();
        expectGlowOnlyOnAnEnabledButton();
    }
    ASSERT_FALSE(game->isFirstSplitHand);
    if (game->gameState == Game::GS_PLAYER_TURN) {
        EXPECT_EQ(glowing(), Names{names[static_cast<int>(best(2, 18))]}) << "8,10 split from 8s against a 6";
    }
}

namespace {
/// The names of the nodes that hold a child named `child`, anywhere in a node dump.
Names parentsOf(const scripted::json& node, const std::string& child) {
    Names out;
    for (const auto& c : node.value("children", scripted::json::array())) {
        if (c.value("name", "") == child) out.push_back(node.value("name", ""));
        for (const std::string& n : parentsOf(c, child)) out.push_back(n);
    }
    return out;
}
}  // namespace

TEST(CoachScriptedRun, F1InAHeadlessRunPutsTheGlowInTheNodeTreeAndTheActionTakesItAway) {
    // 11 against a 6; F1 at the first decision, the coach waited for without running frames.
    const std::string script = std::string(scripted::kToTable) +
                               "key 4\nwait 20\nkey enter\nwait 1.6s\nstate -\nkey f1\nwaitcoach\nwait 1\n"
                               "state -\ndump @DIR@/dump-on\nkey d\nstate -\nwait 1\ndump @DIR@/dump-off\n";
    const scripted::GameRun run = scripted::play(2000, script, "5S 6H 6D 9C 10H");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.states.size(), 3u) << run.output;
    EXPECT_EQ(run.states[0]["coach"], false);
    EXPECT_EQ(run.states[0]["coachGlow"], "");
    EXPECT_EQ(run.states[1]["coach"], true);
    EXPECT_EQ(run.states[1]["storedCoach"], true);
    EXPECT_EQ(run.states[1]["coachGlow"], "doubleButton");
    EXPECT_EQ(run.states[2]["gameStateName"], "GS_BUSY");
    EXPECT_EQ(run.states[2]["coachGlow"], "") << "gone in the frame the double was pressed";
    ASSERT_EQ(run.dumps.count("on"), 1u);
    ASSERT_EQ(run.dumps.count("off"), 1u);
    EXPECT_EQ(parentsOf(scripted::json::parse(run.dumps.at("on")), coachglow::kName), Names{"doubleButton"});
    EXPECT_EQ(parentsOf(scripted::json::parse(run.dumps.at("off")), coachglow::kName), Names{});
}
