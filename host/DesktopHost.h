// The desktop stand-in for the host activity: what JniManager calls when there is no Java VM.
// Ads and the list screens are only logged, no app is ever installed, and a coin-pack purchase
// always succeeds after a short sandbox delay.
#pragma once

#include <chrono>
#include <functional>
#include <string>

class DesktopHost {
public:
    static void showList();
    static void showAdsInStart();
    static void showAdsInGame();
    static void showAdsInCloseGame();
    static bool isExistApp(const std::string& packageName);  ///< always false on the desktop
    static void openApp(const std::string& packageName);
    /// Sandbox purchase: after the purchase delay a worker posts buySuccess(pack) to the main thread.
    static void buyMoney(int pack);
    static void submitMoney(int money);
    static void showVantorly();
    /// Runs the quit handler (the window wires it to ending the game); logged when none is set.
    static void backClick();

    static void setQuitHandler(std::function<void()> handler);
    /// Time from buyMoney to the callback; 800 ms unless changed (tests shorten it).
    static void setPurchaseDelay(std::chrono::milliseconds delay);
    /// Drops purchases still waiting and stops the worker; call before the director goes away.
    static void cancelPendingPurchases();
    /// Purchases started and not yet posted.
    static int pendingPurchases();
};
