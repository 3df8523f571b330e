// The game's static facade: navigation, the player profile in the key-value store, sound effects,
// and the toast and loading indicator. Everything here runs on the main thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "app/SceneId.h"
#include "app/SoundEffect.h"

namespace eng {
class Node;
struct StoreNotice;
}  // namespace eng

/// A calendar day as the daily reward keeps it.
struct DateStamp {
    int day = 0;   ///< day of the year: 0 for 1 January up to 365 (31 December of a leap year)
    int year = 0;  ///< calendar year minus 1900 (2024 is 124)
    friend bool operator==(const DateStamp&, const DateStamp&) = default;
};

class Manager {
public:
    // ---- navigation ----------------------------------------------------------------------------
    /// Builds the screen `id` and makes it the running scene at once. An unknown id builds nothing
    /// and keeps the running scene.
    static void goScene(ZRSceneManage id);
    /// The id most recently passed to goScene (0 before any call).
    static int getCurrentRunningScene();
    /// The id that was current before the most recent goScene (0 before the second call).
    static int getLastRunningScene();
    /// Forgets the navigation history (tests; a new process starts at 0 anyway).
    static void resetNavigationForTesting();

    // ---- player profile --------------------------------------------------------------------------
    // Every getter reads the store (passing its default) and every setter writes it at once; nothing
    // is cached. Money takes `long` at the interface but is stored as a 32-bit integer: setters cap
    // it at kMoneyCap and, since `long` is 64-bit here, also floor it at INT32_MIN so the stored value
    // is exactly what a getter returns. Adders form their sum in 64 bits before clamping.

    static constexpr long kMoneyCap = 2000000000;
    /// The stored form of a money amount: min(v, kMoneyCap), never below INT32_MIN.
    static int32_t clampMoney(long long v);

    static long getPlayerMoney();  ///< 2000 on a fresh profile
    static void setPlayerMoney(long v);
    static void addPlayerMoney(long d);

    /// Credits earned away from the table (packs, videos, the free bonus) waiting to join the money.
    static long getPlayerTemporaryMoney();
    static void setPlayerTemporaryMoney(long v);
    static void addPlayerTemporaryMoney(long d);

    static bool getIsOpenSoundEffect();  ///< true on a fresh profile
    /// Stores the switch and pauses (off) or resumes (on) every playing effect.
    static void setOpenSoundEffect(bool on);

    /// The strategy coach at the table: off on a fresh profile, and off when the stored value is
    /// missing or unreadable (a string under the key).
    static bool getIsOpenCoach();
    static void setOpenCoach(bool on);

    // Lifetime statistics. Integer adders saturate at the 32-bit range instead of wrapping.
    static double getSSTotalTime();  ///< seconds at the table
    static void setSSTotalTime(double seconds);
    static void addSSTotalTime(double seconds);
    static int getSSTotalBet();
    static void setSSTotalBet(int v);
    static void addSSTotalBet(int d);
    static int getSSHighestCash();  ///< 2000 on a fresh profile
    static void setSSHighestCash(int v);
    static int getSSGamesNumber();
    static void setSSGamesNumber(int v);
    static void addSSGamesNumber(int d);
    static int getSSHighestWinCash();
    static void setSSHighestWinCash(int v);
    static void addSSHighestWinCash(int d);
    static int getSSBestWinStreak();
    static void setSSBestWinStreak(int v);
    static int getSSWinGameNumber();
    static void setSSWinGameNumber(int v);
    static void addSSWinGameNumber(int d);
    static int getSSBlackjackNumber();
    static void setSSBlackjackNumber(int v);
    static void addSSBlackjackNumber(int d);
    static int getSSSurrenderNumber();
    static void setSSSurrenderNumber(int v);
    static void addSSSurrenderNumber(int d);
    static int getSSSplitNumber();
    static void setSSSplitNumber(int v);
    static void addSSSplitNumber(int d);
    static int getSSDoubledownNumber();
    static void setSSDoubledownNumber(int v);
    static void addSSDoubledownNumber(int d);
    static int getSSPushNumber();  ///< pushes (ties)
    static void setSSPushNumber(int v);
    static void addSSPushNumber(int d);

    // Level and experience. Adding experience never changes the level (the table's panel does).
    static int getPlayerLevel();  ///< 1 on a fresh profile
    static void setPlayerLevel(int v);
    static void addPlayerLevel(int d);
    static float getPlayerLevelEXP();  ///< experience within the current level
    static void setPlayerLevelEXP(float v);
    static void addPlayerLevelEXP(float d);

    /// Which promoted app the app-push dialog shows next.
    static int getCurrentAppPushShowIndex();
    static void setCurrentAppPushShowIndex(int v);

    static int getVideoAwardMoney();  ///< level × 1000, the rewarded-video credit
    static int getFreeAwardMoney();   ///< level × 100, the shop's free bonus

    // Daily reward calendar.
    /// Today in local time.
    static DateStamp getCurrentDate();
    /// The stamp of a broken-down date, from its year, month and day of month (tm_yday is ignored).
    static DateStamp dateStampOf(const std::tm& date);
    /// Replaces the clock behind getCurrentDate (an empty function restores the system clock).
    static void setClockForTesting(std::function<std::time_t()> now);
    /// The day the reward was last collected; {0, 0} when never.
    static DateStamp getDateReward();
    /// Stores today as the collection day.
    static void updateDateReward();
    static int getDailyRewardDay();  ///< the streak counter
    static void setDailyRewardDay(int v);

    // ---- sound effects -----------------------------------------------------------------------
    /// Plays the effect once; the play id, or -1 when the sound switch is off.
    static int playSoundEffect(ZRSoundEffect effect);
    static int playSoundEffect(ZRSoundEffect effect, bool loop);
    static void stopSoundEffect(unsigned int playId);
    static void preloadEffect(ZRSoundEffect effect);
    static void pauseAllEffects();
    static void resumeAllEffects();

    // ---- toast and loading indicator ------------------------------------------------------------
    /// Shows a 1.4 s toast in `parent` at z-order 999; without a parent, in the running scene's
    /// first child (the screen's main layer).
    static void displayMessage(const std::string& text, eng::Node* parent = nullptr);
    /// Shows the spinner in `parent` (the running scene when null); at most one exists.
    static void showLoading(eng::Node* parent);
    static void showLoading();
    /// Removes the spinner if there is one.
    static void hideLoading();
    /// True while a spinner is shown (tests).
    static bool isLoadingShown();

    // ---- what the player is told about saving ----------------------------------------------------
    /// The toast for a notice of the store (a damaged save set aside, saving stopped or working again).
    static std::string storeNoticeText(const eng::StoreNotice& notice);
    /// From now on shows the store's notices as toasts on the running screen, one at a time, each after
    /// the last one has gone. Idempotent; navigation calls it for every screen.
    static void watchStoreNotices();
};
