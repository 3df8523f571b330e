// The player profile: every lasting value of the player, read from and written to the key-value
// store on each call, with the money clamp and the daily-reward date stamp.
#include <algorithm>
#include <limits>

#include "app/Manager.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr const char* kMoneyKey = "__player__money__number__key__";
constexpr const char* kTemporaryMoneyKey = "__player__temporary__money__number__key__";
constexpr const char* kOpenSoundEffectKey = "__open__soundeffect__key__";
constexpr const char* kOpenCoachKey = "__open__coach__key__";
constexpr const char* kTotalTimeKey = "__ss__total__time__key__";
constexpr const char* kTotalBetKey = "__ss__total__bet__key__";
constexpr const char* kHighestCashKey = "__ss__highest__cash__key__";
constexpr const char* kGamesNumberKey = "__ss__games__number__key__";
constexpr const char* kHighestWinCashKey = "__ss__highest__win__cash__key__";
constexpr const char* kBestWinStreakKey = "__ss__best__win__streak__key__";
constexpr const char* kWinGameNumberKey = "__ss__win__game__number__key__";
constexpr const char* kBlackjackNumberKey = "__ss__blackjack__number__key__";
constexpr const char* kSurrenderNumberKey = "__ss__surrender__number__key__";
constexpr const char* kSplitNumberKey = "__ss__split__number__key__";
constexpr const char* kDoubledownNumberKey = "__ss__doubledown__number__key__";
// Pushes have always been counted under this name; renaming it would reset every player's count.
constexpr const char* kPushNumberKey = "__ss__trebledown__number__key__";
constexpr const char* kLevelKey = "__player__level__number__key__";
constexpr const char* kLevelExpKey = "__player__level__EXP__number__key__";
constexpr const char* kAppPushIndexKey = "__current__app__push__show__index__key__";
constexpr const char* kRewardDayKey = "__day__of__date__key__";
constexpr const char* kRewardYearKey = "__year__of__date__key__";
constexpr const char* kDailyRewardDayKey = "__daily__reward__day__key__";

constexpr int kStartMoney = 2000;

eng::KeyValueStore& store() { return eng::KeyValueStore::shared(); }

int getInt(const char* key, int def) { return store().getInt(key, def); }
void setInt(const char* key, int v) { store().setInt(key, v); }

// Counters add in 64 bits and saturate: a lifetime total must not wrap to a negative number.
void addInt(const char* key, int def, int d) {
    const long long sum = static_cast<long long>(getInt(key, def)) + d;
    const long long lo = std::numeric_limits<int>::min();
    const long long hi = std::numeric_limits<int>::max();
    setInt(key, static_cast<int>(std::clamp(sum, lo, hi)));
}

std::function<std::time_t()>& clockOverride() {
    static std::function<std::time_t()> fn;
    return fn;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int32_t Manager::clampMoney(long long v) {
    const long long lo = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::clamp(v, lo, static_cast<long long>(kMoneyCap)));
}

// ---- money ---------------------------------------------------------------------------------------
// The adders clamp before calling the setter because `long` is only 32 bits on some targets.

long Manager::getPlayerMoney() { return getInt(kMoneyKey, kStartMoney); }
void Manager::setPlayerMoney(long v) { setInt(kMoneyKey, clampMoney(v)); }
void Manager::addPlayerMoney(long d) { setPlayerMoney(clampMoney(static_cast<long long>(getPlayerMoney()) + d)); }

long Manager::getPlayerTemporaryMoney() { return getInt(kTemporaryMoneyKey, 0); }
void Manager::setPlayerTemporaryMoney(long v) { setInt(kTemporaryMoneyKey, clampMoney(v)); }
void Manager::addPlayerTemporaryMoney(long d) {
    setPlayerTemporaryMoney(clampMoney(static_cast<long long>(getPlayerTemporaryMoney()) + d));
}

// ---- sound switch --------------------------------------------------------------------------------

bool Manager::getIsOpenSoundEffect() { return store().getBool(kOpenSoundEffectKey, true); }
void Manager::setOpenSoundEffect(bool on) {
    store().setBool(kOpenSoundEffectKey, on);
    if (on) {
        resumeAllEffects();
    } else {
        pauseAllEffects();
    }
}

// ---- coach switch --------------------------------------------------------------------------------

bool Manager::getIsOpenCoach() { return store().getBool(kOpenCoachKey, false); }
void Manager::setOpenCoach(bool on) { store().setBool(kOpenCoachKey, on); }

// ---- statistics ----------------------------------------------------------------------------------

double Manager::getSSTotalTime() { return store().getDouble(kTotalTimeKey, 0.0); }
void Manager::setSSTotalTime(double seconds) { store().setDouble(kTotalTimeKey, seconds); }
void Manager::addSSTotalTime(double seconds) { setSSTotalTime(getSSTotalTime() + seconds); }

int Manager::getSSTotalBet() { return getInt(kTotalBetKey, 0); }
void Manager::setSSTotalBet(int v) { setInt(kTotalBetKey, v); }
void Manager::addSSTotalBet(int d) { addInt(kTotalBetKey, 0, d); }

int Manager::getSSHighestCash() { return getInt(kHighestCashKey, kStartMoney); }
void Manager::setSSHighestCash(int v) { setInt(kHighestCashKey, v); }

int Manager::getSSGamesNumber() { return getInt(kGamesNumberKey, 0); }
void Manager::setSSGamesNumber(int v) { setInt(kGamesNumberKey, v); }
void Manager::addSSGamesNumber(int d) { addInt(kGamesNumberKey, 0, d); }

int Manager::getSSHighestWinCash() { return getInt(kHighestWinCashKey, 0); }
void Manager::setSSHighestWinCash(int v) { setInt(kHighestWinCashKey, v); }
void Manager::addSSHighestWinCash(int d) { addInt(kHighestWinCashKey, 0, d); }

int Manager::getSSBestWinStreak() { return getInt(kBestWinStreakKey, 0); }
void Manager::setSSBestWinStreak(int v) { setInt(kBestWinStreakKey, v); }

int Manager::getSSWinGameNumber() { return getInt(kWinGameNumberKey, 0); }
void Manager::setSSWinGameNumber(int v) { setInt(kWinGameNumberKey, v); }
void Manager::addSSWinGameNumber(int d) { addInt(kWinGameNumberKey, 0, d); }

int Manager::getSSBlackjackNumber() { return getInt(kBlackjackNumberKey, 0); }
void Manager::setSSBlackjackNumber(int v) { setInt(kBlackjackNumberKey, v); }
void Manager::addSSBlackjackNumber(int d) { addInt(kBlackjackNumberKey, 0, d); }

int Manager::getSSSurrenderNumber() { return getInt(kSurrenderNumberKey, 0); }
void Manager::setSSSurrenderNumber(int v) { setInt(kSurrenderNumberKey, v); }
void Manager::addSSSurrenderNumber(int d) { addInt(kSurrenderNumberKey, 0, d); }

int Manager::getSSSplitNumber() { return getInt(kSplitNumberKey, 0); }
void Manager::setSSSplitNumber(int v) { setInt(kSplitNumberKey, v); }
void Manager::addSSSplitNumber(int d) { addInt(kSplitNumberKey, 0, d); }

int Manager::getSSDoubledownNumber() { return getInt(kDoubledownNumberKey, 0); }
void Manager::setSSDoubledownNumber(int v) { setInt(kDoubledownNumberKey, v); }
void Manager::addSSDoubledownNumber(int d) { addInt(kDoubledownNumberKey, 0, d); }

int Manager::getSSPushNumber() { return getInt(kPushNumberKey, 0); }
void Manager::setSSPushNumber(int v) { setInt(kPushNumberKey, v); }
void Manager::addSSPushNumber(int d) { addInt(kPushNumberKey, 0, d); }

// ---- level, experience, awards --------------------------------------------------------------------

int Manager::getPlayerLevel() { return getInt(kLevelKey, 1); }
void Manager::setPlayerLevel(int v) { setInt(kLevelKey, v); }
void Manager::addPlayerLevel(int d) { addInt(kLevelKey, 1, d); }

float Manager::getPlayerLevelEXP() { return store().getFloat(kLevelExpKey, 0.0f); }
void Manager::setPlayerLevelEXP(float v) { store().setFloat(kLevelExpKey, v); }
void Manager::addPlayerLevelEXP(float d) { setPlayerLevelEXP(getPlayerLevelEXP() + d); }

int Manager::getCurrentAppPushShowIndex() { return getInt(kAppPushIndexKey, 0); }
void Manager::setCurrentAppPushShowIndex(int v) { setInt(kAppPushIndexKey, v); }

int Manager::getVideoAwardMoney() { return getPlayerLevel() * 1000; }
int Manager::getFreeAwardMoney() { return getPlayerLevel() * 100; }

// ---- daily reward calendar ------------------------------------------------------------------------

DateStamp Manager::dateStampOf(const std::tm& date) {
    static constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int month = std::clamp(date.tm_mon, 0, 11);
    int day = kDaysBeforeMonth[month] + date.tm_mday - 1;
    if (month > 1 && isLeapYear(date.tm_year + 1900)) ++day;
    return {day, date.tm_year};
}

void Manager::setClockForTesting(std::function<std::time_t()> now) { clockOverride() = std::move(now); }

DateStamp Manager::getCurrentDate() {
    const std::time_t now = clockOverride() ? clockOverride()() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateStampOf(local);
}

DateStamp Manager::getDateReward() { return {getInt(kRewardDayKey, 0), getInt(kRewardYearKey, 0)}; }

void Manager::updateDateReward() {
    const DateStamp today = getCurrentDate();
    setInt(kRewardDayKey, today.day);
    setInt(kRewardYearKey, today.year);
}

int Manager::getDailyRewardDay() { return getInt(kDailyRewardDayKey, 0); }
void Manager::setDailyRewardDay(int v) { setInt(kDailyRewardDayKey, v); }
