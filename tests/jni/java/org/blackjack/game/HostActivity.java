// Test stand-in for the host activity: records every call the native bridge makes, with its
// arguments, and can report a purchase back through the native buySuccess.
package org.blackjack.game;

import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

public class HostActivity {
    /** How buyMoney answers: no callback, buySuccess on the calling thread, or on a new Java thread. */
    public static final int BUY_SILENT = 0;
    public static final int BUY_SAME_THREAD = 1;
    public static final int BUY_OTHER_THREAD = 2;

    private static HostActivity instance = new HostActivity();
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private static final Set<String> installed = new HashSet<>();
    public static String lastString;
    public static int buyMode = BUY_SILENT;
    public static boolean throwOnAds = false;

    public static native void buySuccess(int pack);

    public static Object getInstance() { return instance; }

    public static void reset(boolean withInstance) {
        instance = withInstance ? new HostActivity() : null;
        calls.clear();
        installed.clear();
        lastString = null;
        buyMode = BUY_SILENT;
        throwOnAds = false;
    }

    public static void install(String packageName) { installed.add(packageName); }

    public static String calls() { return String.join("|", calls); }

    public void showList() { calls.add("showList"); }
    public void showAdsInStart() { calls.add("showAdsInStart"); }
    public void showAdsInGame() {
        calls.add("showAdsInGame");
        if (throwOnAds) throw new IllegalStateException("ad network down");
    }
    public void showAdsInCloseGame() { calls.add("showAdsInCloseGame"); }

    public boolean isExistApp(String packageName) {
        lastString = packageName;
        calls.add("isExistApp:" + packageName);
        return installed.contains(packageName);
    }

    public void openApp(String packageName) {
        lastString = packageName;
        calls.add("openApp:" + packageName);
    }

    public void buyMoney(int pack) throws InterruptedException {
        calls.add("buyMoney:" + pack);
        if (buyMode == BUY_SAME_THREAD) {
            buySuccess(pack);
        } else if (buyMode == BUY_OTHER_THREAD) {
            Thread store = new Thread(() -> buySuccess(pack), "store-callback");
            store.start();
            store.join();
        }
    }

    public void submitMoney(int money) { calls.add("submitMoney:" + money); }
    public void showVantorly() { calls.add("showVantorly"); }
    public void backClick() { calls.add("backClick"); }

    /** A "()Z" method for the bool helper without argument. */
    public boolean isOnline() {
        calls.add("isOnline");
        return true;
    }
}
