// A host activity from an older build: everything except "showList", and no native buySuccess.
package org.blackjack.test;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public class NoListHost {
    private static final NoListHost instance = new NoListHost();
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    public static Object getInstance() { return instance; }
    public static void reset() { calls.clear(); }
    public static String calls() { return String.join("|", calls); }

    public void showAdsInStart() { calls.add("showAdsInStart"); }
    public void showAdsInGame() { calls.add("showAdsInGame"); }
    public void showAdsInCloseGame() { calls.add("showAdsInCloseGame"); }
    public boolean isExistApp(String packageName) { calls.add("isExistApp:" + packageName); return true; }
    public void openApp(String packageName) { calls.add("openApp:" + packageName); }
    public void buyMoney(int pack) { calls.add("buyMoney:" + pack); }
    public void submitMoney(int money) { calls.add("submitMoney:" + money); }
    public void showVantorly() { calls.add("showVantorly"); }
    public void backClick() { calls.add("backClick"); }
}
