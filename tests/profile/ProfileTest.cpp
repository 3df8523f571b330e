// The player profile over a real SQLite store in a temporary directory: defaults of a fresh
// profile, the money clamps, keys as stored, level awards, and the daily-reward date stamp.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <string>

#include "app/Manager.h"
#include "engine/store/KeyValueStore.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(store().open(dir_));
        ASSERT_TRUE(store().isPersistent());
    }
    void TearDown() override {
        Manager::setClockForTesting({});
        store().close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static eng::KeyValueStore& store() { return eng::KeyValueStore::shared(); }
    /// Closes and re-opens the file, so a read afterwards comes from disk.
    void reopen() { ASSERT_TRUE(store().open(dir_)); }

    std::string dir_;
};

// Local noon of a calendar day, far from any daylight-saving edge.
std::time_t localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

}  // namespace

TEST_F(ProfileTest, FreshProfileHasTheStartingValues) {
    EXPECT_EQ(Manager::getPlayerMoney(), 2000);
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 0);
    EXPECT_EQ(Manager::getPlayerLevel(), 1);
    EXPECT_EQ(Manager::getPlayerLevelEXP(), 0.0f);
    EXPECT_TRUE(Manager::getIsOpenSoundEffect());
    EXPECT_FALSE(Manager::getIsOpenCoach());
    EXPECT_EQ(Manager::getSSHighestCash(), 2000);
    EXPECT_EQ(Manager::getSSTotalTime(), 0.0);
    for (int v : {Manager::getSSTotalBet(), Manager::getSSGamesNumber(), Manager::getSSHighestWinCash(),
                  Manager::getSSBestWinStreak(), Manager::getSSWinGameNumber(), Manager::getSSBlackjackNumber(),
                  Manager::getSSSurrenderNumber(), Manager::getSSSplitNumber(), Manager::getSSDoubledownNumber(),
                  Manager::getSSPushNumber(), Manager::getCurrentAppPushShowIndex(), Manager::getDailyRewardDay()}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(Manager::getDateReward(), (DateStamp{0, 0}));
}

TEST_F(ProfileTest, MoneyIsCappedAboveAndStoredAsIsBelow) {
    const struct {
        long requested;
        long stored;
    } cases[] = {
        {2000000001L, 2000000000L},
        {2000000000L, 2000000000L},
        {1999999999L, 1999999999L},
        {-5, -5},
        {0, 0},
        {5000000000L, 2000000000L},
        // `long` is 64-bit here but the store keeps 32 bits: far-negative values floor at INT32_MIN.
        {-5000000000L, INT32_MIN},
    };
    for (const auto& c : cases) {
        Manager::setPlayerMoney(c.requested);
        Manager::setPlayerTemporaryMoney(c.requested);
        EXPECT_EQ(Manager::getPlayerMoney(), c.stored) << c.requested;
        EXPECT_EQ(Manager::getPlayerTemporaryMoney(), c.stored) << c.requested;
    }
}

TEST_F(ProfileTest, MoneyAddersSumWithoutWrapThenClamp) {
    Manager::setPlayerTemporaryMoney(1999500000);
    Manager::addPlayerTemporaryMoney(1000000);
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 2000000000);

    // Both at the cap: the 32-bit sum would wrap negative.
    Manager::setPlayerMoney(2000000000);
    Manager::addPlayerMoney(Manager::getPlayerTemporaryMoney());
    EXPECT_EQ(Manager::getPlayerMoney(), 2000000000);

    Manager::setPlayerMoney(100);
    Manager::addPlayerMoney(-250);
    EXPECT_EQ(Manager::getPlayerMoney(), -150) << "no lower bound";

    Manager::setPlayerMoney(INT32_MIN);
    Manager::addPlayerMoney(-1);
    EXPECT_EQ(Manager::getPlayerMoney(), INT32_MIN) << "saturates instead of wrapping to the top";
}

TEST_F(ProfileTest, SettersTouchOnlyTheirOwnKey) {
    Manager::setPlayerMoney(5000000);
    EXPECT_EQ(Manager::getSSHighestCash(), 2000);
    Manager::addPlayerLevelEXP(1e6f);
    EXPECT_EQ(Manager::getPlayerLevel(), 1);
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 0);
}

TEST_F(ProfileTest, PushesAreCountedUnderTheTrebledownKey) {
    Manager::setSSDoubledownNumber(4);
    Manager::addSSPushNumber(1);
    Manager::addSSPushNumber(2);
    EXPECT_EQ(store().getInt("__ss__trebledown__number__key__", -1), 3);
    EXPECT_EQ(store().getInt("__ss__doubledown__number__key__", -1), 4);
    EXPECT_EQ(Manager::getSSPushNumber(), 3);
}

TEST_F(ProfileTest, EveryValueIsStoredUnderItsKeyAndSurvivesReopening) {
    Manager::setPlayerMoney(12345);
    Manager::addPlayerTemporaryMoney(300000);
    Manager::setOpenSoundEffect(false);
    Manager::setOpenCoach(true);
    Manager::addSSTotalTime(1.25);
    Manager::addSSTotalTime(0.5);
    Manager::addSSTotalBet(700);
    Manager::setSSHighestCash(99999);
    Manager::addSSGamesNumber(3);
    Manager::addSSHighestWinCash(250);
    Manager::setSSBestWinStreak(6);
    Manager::addSSWinGameNumber(2);
    Manager::addSSBlackjackNumber(1);
    Manager::addSSSurrenderNumber(1);
    Manager::addSSSplitNumber(2);
    Manager::addSSDoubledownNumber(3);
    Manager::addPlayerLevel(4);
    Manager::addPlayerLevelEXP(12.5f);
    Manager::setCurrentAppPushShowIndex(2);
    Manager::setDailyRewardDay(5);
    reopen();

    auto& s = store();
    EXPECT_EQ(s.getInt("__player__money__number__key__", 0), 12345);
    EXPECT_EQ(s.getInt("__player__temporary__money__number__key__", 0), 300000);
    EXPECT_FALSE(s.getBool("__open__soundeffect__key__", true));
    EXPECT_TRUE(s.getBool("__open__coach__key__", false));
    EXPECT_DOUBLE_EQ(s.getDouble("__ss__total__time__key__", 0), 1.75);
    EXPECT_EQ(s.getInt("__ss__total__bet__key__", 0), 700);
    EXPECT_EQ(s.getInt("__ss__highest__cash__key__", 0), 99999);
    EXPECT_EQ(s.getInt("__ss__games__number__key__", 0), 3);
    EXPECT_EQ(s.getInt("__ss__highest__win__cash__key__", 0), 250);
    EXPECT_EQ(s.getInt("__ss__best__win__streak__key__", 0), 6);
    EXPECT_EQ(s.getInt("__ss__win__game__number__key__", 0), 2);
    EXPECT_EQ(s.getInt("__ss__blackjack__number__key__", 0), 1);
    EXPECT_EQ(s.getInt("__ss__surrender__number__key__", 0), 1);
    EXPECT_EQ(s.getInt("__ss__split__number__key__", 0), 2);
    EXPECT_EQ(s.getInt("__ss__doubledown__number__key__", 0), 3);
    EXPECT_EQ(s.getInt("__player__level__number__key__", 0), 5);
    EXPECT_FLOAT_EQ(s.getFloat("__player__level__EXP__number__key__", 0), 12.5f);
    EXPECT_EQ(s.getInt("__current__app__push__show__index__key__", 0), 2);
    EXPECT_EQ(s.getInt("__daily__reward__day__key__", 0), 5);
    EXPECT_FALSE(Manager::getIsOpenSoundEffect());
    EXPECT_TRUE(Manager::getIsOpenCoach());
}

TEST_F(ProfileTest, TheCoachSwitchReadsOffUnlessABoolSaysOn) {
    // Each case writes the key (or not), closes the file and reads the switch back from disk.
    const struct {
        const char* name;
        void (*write)(eng::KeyValueStore&);
        bool on;
    } cases[] = {
        {"never set", [](eng::KeyValueStore&) {}, false},
        {"on", [](eng::KeyValueStore&) { Manager::setOpenCoach(true); }, true},
        {"on, then off", [](eng::KeyValueStore&) { Manager::setOpenCoach(true), Manager::setOpenCoach(false); }, false},
        {"removed", [](eng::KeyValueStore& s) { Manager::setOpenCoach(true), s.remove("__open__coach__key__"); },
         false},
        {"a string under the key", [](eng::KeyValueStore& s) { s.setString("__open__coach__key__", "true"); }, false},
    };
    for (const auto& c : cases) {
        store().remove("__open__coach__key__");
        c.write(store());
        reopen();
        EXPECT_EQ(Manager::getIsOpenCoach(), c.on) << c.name;
    }
}

TEST_F(ProfileTest, CountersSaturateInsteadOfWrapping) {
    Manager::setSSTotalBet(INT_MAX - 10);
    Manager::addSSTotalBet(100);
    EXPECT_EQ(Manager::getSSTotalBet(), INT_MAX);
}

TEST_F(ProfileTest, AwardsFollowTheLevel) {
    EXPECT_EQ(Manager::getVideoAwardMoney(), 1000);
    EXPECT_EQ(Manager::getFreeAwardMoney(), 100);
    Manager::setPlayerLevel(7);
    EXPECT_EQ(Manager::getVideoAwardMoney(), 7000);
    EXPECT_EQ(Manager::getFreeAwardMoney(), 700);
}

TEST(DateStamp, DayOfYearCountsFromZeroAndKnowsLeapYears) {
    const struct {
        int year, month, day;
        DateStamp stamp;
    } cases[] = {
        {2023, 1, 1, {0, 123}},     {2023, 12, 31, {364, 123}}, {2024, 1, 1, {0, 124}},
        {2024, 12, 31, {365, 124}}, {2024, 2, 29, {59, 124}},   {2024, 3, 1, {60, 124}},
        {2023, 3, 1, {59, 123}},    {1900, 12, 31, {364, 0}},   {2000, 12, 31, {365, 100}},
    };
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        EXPECT_EQ(Manager::dateStampOf(t), c.stamp) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(ProfileTest, DailyRewardStampsTheLocalDate) {
    const struct {
        int year, month, day;
        DateStamp stamp;
    } days[] = {{2023, 1, 1, {0, 123}}, {2023, 12, 31, {364, 123}}, {2024, 1, 1, {0, 124}}, {2024, 12, 31, {365, 124}}};
    for (const auto& d : days) {
        const std::time_t noon = localNoon(d.year, d.month, d.day);
        Manager::setClockForTesting([noon] { return noon; });
        EXPECT_EQ(Manager::getCurrentDate(), d.stamp);
        Manager::updateDateReward();
        EXPECT_EQ(Manager::getDateReward(), d.stamp);
        EXPECT_EQ(store().getInt("__day__of__date__key__", -1), d.stamp.day);
        EXPECT_EQ(store().getInt("__year__of__date__key__", -1), d.stamp.year);
    }
}

TEST_F(ProfileTest, CurrentDateUsesTheSystemClockByDefault) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const DateStamp today = Manager::getCurrentDate();
    // A midnight between the two reads would move the day by one; the year stays unless it is New Year.
    EXPECT_TRUE(today.day == local.tm_yday || today.day == local.tm_yday + 1 || today.day == 0);
    EXPECT_GE(today.year, local.tm_year);
}
