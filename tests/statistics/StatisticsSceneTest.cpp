// The statistics screen over a real profile store: the twelve texts as the quit dialog writes them,
// read once; the fade in; the back button's look while held, slid off and released; the way Home.
#include <string>
#include <vector>

#include "StatisticsFixture.h"

using stattest::StatisticsTest;

namespace {
struct Profile {
    const char* name;
    void (*store)();
    std::vector<std::string> expected;  // in the groups' order below
};

const char* const kGroups[] = {"totalTime",       "totalBet",       "highestCash",    "averageBet",
                               "winRatio",        "blackjackRatio", "surrenderRatio", "splitRatio",
                               "doubledownRatio", "pushRatio",      "bestWinStreak",  "highestWinCash"};

const Profile kProfiles[] = {
    {"fresh", [] {}, {"00:00:00", "$0", "$2.0K", "$0", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0.0%", "0", "$0"}},
    {"thirty games",
     [] {
         Manager::setSSGamesNumber(30);
         Manager::setSSWinGameNumber(12);
         Manager::setSSBlackjackNumber(3);
         Manager::setSSSurrenderNumber(1);
         Manager::setSSSplitNumber(2);
         Manager::setSSDoubledownNumber(4);
         Manager::setSSPushNumber(5);
         Manager::setSSTotalTime(59.99);
         Manager::setSSTotalBet(25000);
         Manager::setSSHighestCash(1234567);
         Manager::setSSHighestWinCash(1500);
         Manager::setSSBestWinStreak(7);
     },
     {"00:00:59", "$25.0K", "$1.2M", "$833", "40.0%", "10.0%", "3.3%", "6.7%", "13.3%", "16.7%", "7", "$1.5K"}},
};
}  // namespace

TEST_F(StatisticsTest, ShowsTheStoredStatisticsAsTheQuitDialogWritesThem) {
    for (const Profile& p : kProfiles) {
        SCOPED_TRACE(p.name);
        p.store();
        Statistics* screen = open();
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> texts;
        for (const char* g : kGroups) texts.push_back(shown(screen, g));
        EXPECT_EQ(texts, p.expected);
    }
}

TEST_F(StatisticsTest, ASnapshotThatChangesNothing) {
    Manager::setSSGamesNumber(4);
    Manager::setSSWinGameNumber(1);
    Statistics* screen = open();
    ASSERT_NE(screen, nullptr);
    Manager::setSSWinGameNumber(3);
    step(30);
    EXPECT_EQ(shown(screen, "winRatio"), "25.0%") << "read once, when the screen is built";
    EXPECT_EQ(Manager::getSSGamesNumber(), 4);
    EXPECT_EQ(Manager::getSSWinGameNumber(), 3);
}

TEST_F(StatisticsTest, ThePanelFadesIn) {
    Statistics* screen = open();
    ASSERT_NE(screen, nullptr);
    eng::Node* shelter = screen->root->getChildByName("shelter");
    EXPECT_EQ(shelter->getOpacity(), 0);
    step(9);
    EXPECT_GT(shelter->getOpacity(), 0);
    EXPECT_LT(shelter->getOpacity(), 255);
    step(9);
    EXPECT_EQ(shelter->getOpacity(), 255);
}

TEST_F(StatisticsTest, TheBackButtonKeepsItsLookOffItAndLeavesOnlyOnARelease) {
    Statistics* screen = open();
    ASSERT_NE(screen, nullptr);
    step(18);
    eng::Button* back = screen->backButton;
    eng::Node* icon = back->getChildByName("icon");
    const eng::Vec2 at = back->getWorldBoundingBox().center();

    events().dispatchTouchBegan(0, at);
    EXPECT_EQ(back->getScaleY(), -1);
    EXPECT_EQ(icon->getScaleY(), -1) << "mirrored twice, the icon stays upright";
    int clicks = 0;
    for (const auto& call : eng::SilentAudioBackend::current()->calls())
        clicks += call.path.find("button_click.mp3") != std::string::npos;
    EXPECT_EQ(clicks, 1);

    events().dispatchTouchMoved(0, {640, 360});
    step();
    EXPECT_EQ(back->getScaleY(), -1) << "sliding off changes nothing until the release";
    events().dispatchTouchEnded(0, {640, 360});
    EXPECT_EQ(back->getScaleY(), 1);
    EXPECT_EQ(icon->getScaleY(), 1);
    step(30);
    ASSERT_EQ(running(), screen) << "released off the button: still here";

    events().dispatchKey(eng::KeyCode::Back, true);
    events().dispatchKey(eng::KeyCode::Back, false);
    step(30);
    ASSERT_EQ(running(), screen) << "the back key does nothing here";

    events().dispatchTouchBegan(0, at);
    events().dispatchTouchEnded(0, at);
    EXPECT_EQ(back->getScaleY(), 1);
    eng::Node* shelter = screen->root->getChildByName("shelter");
    step(17);
    EXPECT_EQ(running(), screen) << "fading out";
    EXPECT_LT(shelter->getOpacity(), 255);
    step();
    EXPECT_EQ(running(), nullptr) << "Home after 0.3 s";
    EXPECT_EQ(Manager::getCurrentRunningScene(), ZRSceneHome);
}

TEST_F(StatisticsTest, TheCoachSwitchTurnsTheStoredCoachOnAndOffOnARelease) {
    Statistics* screen = open();
    ASSERT_NE(screen, nullptr);
    step(18);
    eng::Button* sw = screen->coachSwitch;
    ASSERT_NE(sw, nullptr);
    eng::Node* knob = sw->getChildByName("knob");
    const eng::Vec2 at = sw->getWorldBoundingBox().center();
    auto look = [&] { return sw->debugFrame().value_or("") + " @" + std::to_string(int(knob->getPositionX())); };
    EXPECT_EQ(look(), "coach_switch_off.png @20") << "a fresh profile: off";

    events().dispatchTouchBegan(0, at);
    events().dispatchTouchEnded(0, {640, 360});
    step(12);
    EXPECT_FALSE(Manager::getIsOpenCoach()) << "released off the switch: nothing changes";
    EXPECT_EQ(look(), "coach_switch_off.png @20");

    events().dispatchTouchBegan(0, at);
    events().dispatchTouchEnded(0, at);
    EXPECT_TRUE(Manager::getIsOpenCoach());
    step(12);
    EXPECT_EQ(look(), "coach_switch_on.png @64") << "the knob has slid to the right";

    // Built again over the stored value, the switch starts on; a second release turns it off.
    screen = open();
    ASSERT_NE(screen, nullptr);
    step(18);
    sw = screen->coachSwitch;
    knob = sw->getChildByName("knob");
    EXPECT_EQ(look(), "coach_switch_on.png @64");
    events().dispatchTouchBegan(0, sw->getWorldBoundingBox().center());
    events().dispatchTouchEnded(0, sw->getWorldBoundingBox().center());
    step(12);
    EXPECT_FALSE(Manager::getIsOpenCoach());
    EXPECT_EQ(look(), "coach_switch_off.png @20");
    EXPECT_EQ(running(), screen) << "the switch never leaves the screen";
}
