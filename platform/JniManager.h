// The bridge to the host activity: each method calls one Java method of the host by name over JNI
// (or, with no Java VM, the desktop stand-in), and the host's purchase callback comes back here.
//
// Host class: "getInstance" "()Ljava/lang/Object;" returns the activity; the ten instance methods
// below; and the native "buySuccess" "(I)V", exported as Java_org_blackjack_game_HostActivity_buySuccess
// and also registered with RegisterNatives on whichever class is configured. The host may call
// buySuccess on any thread: it is queued onto the main thread before it touches the toast or the store.
#pragma once

#include <string>

#include "engine/jni/JniHelper.h"

class JniManager {
public:
    static constexpr const char* kDefaultHostClass = "org/blackjack/game/HostActivity";

    /// Uses `classPath` ("org/example/Host") for every call and registers buySuccess on it when a VM
    /// is present. Main thread.
    static void setHostClass(const std::string& classPath);
    static const std::string& hostClass();
    /// Hands the VM to the JNI helper and registers buySuccess on the host class (JNI_OnLoad does this).
    static void attachJavaVM(JavaVM* vm);
    /// Registers the native buySuccess on the host class; false (logged) when there is no VM, no such
    /// class, or the class declares no native buySuccess(int).
    static bool registerNatives();

    // The host's services. With no VM they go to DesktopHost.
    void showList();
    void showAdsInStart();
    void showAdsInGame();
    void showAdsInCloseGame();
    /// False when the host cannot be asked.
    bool isExistApp(const std::string& packageName);
    void openApp(const std::string& packageName);
    /// Starts a purchase of coin pack 1, 2 or 3; the credit arrives later through buySuccess, or never.
    void buyMoney(int pack);
    void submitMoney(int money);
    void showVantorly();
    void backClick();

    // Call helpers: getInstance, then method `name` of the shape in the comment, on the host object.
    void JniCallFunc(const char* name);                                    ///< "()V"
    void JniCallFunc(const char* name, int arg);                           ///< "(I)V"
    void JniCallFunc(const char* name, const std::string& arg);            ///< "(Ljava/lang/String;)V"
    bool JniCallFuncReturnBool(const char* name, const std::string& arg);  ///< "(Ljava/lang/String;)Z"
    bool JniCallFuncReturnBool(const char* name);                          ///< "()Z"

    /// The purchase callback proper: toast "Buy Success!", then credit the pack to the temporary
    /// money. Main thread only.
    static void onBuySuccess(int pack);
    /// Thread-safe: queues onBuySuccess(pack) for the start of the next frame on the main thread.
    /// The JNI entry and the desktop sandbox both come through here.
    static void postBuySuccess(int pack);
    /// Dollars credited for a coin pack: 100000, 300000, 1000000; 0 for any other number.
    static long packCredit(int pack);
};
