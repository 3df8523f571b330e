// The host bridge against the Java test host: every service reaches its host method with the right
// signature and argument, the log lines of each call shape, missing hosts and methods, Java
// exceptions, and the purchase callback arriving on the main thread.
#if BLACKJACK_HAVE_JNI
#include <functional>

#include "app/Manager.h"
#include "jni/JniTestSupport.h"

using jnitest::BridgeTest;
using jnitest::calls;
using jnitest::callStatic;
using jnitest::env;
using jnitest::kHost;
using jnitest::kNoListHost;
using jnitest::lastString;

extern "C" JNIEXPORT void JNICALL Java_org_blackjack_game_HostActivity_buySuccess(JNIEnv*, jobject, jint);

namespace {
constexpr const char* kGot = "正确获取到 jobj";
constexpr const char* kDone = "jni-java函数执行完毕";
constexpr const char* kToast = "toast: Buy Success!";

struct ServiceCase {
    const char* recorded;
    std::function<void(JniManager&)> call;
};

const ServiceCase kServices[] = {
    {"showList", [](JniManager& j) { j.showList(); }},
    {"showAdsInStart", [](JniManager& j) { j.showAdsInStart(); }},
    {"showAdsInGame", [](JniManager& j) { j.showAdsInGame(); }},
    {"showAdsInCloseGame", [](JniManager& j) { j.showAdsInCloseGame(); }},
    {"isExistApp:com.example.cards", [](JniManager& j) { j.isExistApp("com.example.cards"); }},
    {"openApp:com.example.cards", [](JniManager& j) { j.openApp("com.example.cards"); }},
    {"buyMoney:3", [](JniManager& j) { j.buyMoney(3); }},
    {"submitMoney:2000000000", [](JniManager& j) { j.submitMoney(2000000000); }},
    {"submitMoney:-5", [](JniManager& j) { j.submitMoney(-5); }},
    {"showVantorly", [](JniManager& j) { j.showVantorly(); }},
    {"backClick", [](JniManager& j) { j.backClick(); }},
};
}  // namespace

using JniManagerTest = BridgeTest;

TEST_F(JniManagerTest, EachServiceCallsItsHostMethodOnceWithItsArgument) {
    for (const auto& s : kServices) {
        callStatic(kHost, "reset", true);
        s.call(bridge_);
        EXPECT_EQ(calls(), s.recorded);
    }
    EXPECT_EQ(log_.count("not found"), 0) << log_.all();
}

TEST_F(JniManagerTest, IsExistAppAnswersWhatTheHostSays) {
    callStatic(kHost, "install", std::u16string(u"com.example.installed"));
    EXPECT_TRUE(bridge_.isExistApp("com.example.installed"));
    EXPECT_FALSE(bridge_.isExistApp("com.example.other"));
    EXPECT_TRUE(bridge_.JniCallFuncReturnBool("isOnline"));
    EXPECT_FALSE(bridge_.JniCallFuncReturnBool("isOffline"));
}

TEST_F(JniManagerTest, PackageNamesArriveAsTheSameCharacters) {
    const struct {
        std::string utf8;
        std::u16string java;
    } names[] = {
        {"", u""},
        {"com.example.app", u"com.example.app"},
        {"com.\xE4\xBE\x8B\xE5\xAD\x90.caf\xC3\xA9", u"com.\u4F8B\u5B50.caf\u00E9"},
        {"emoji\xF0\x9F\x83\x8F.ace", u"emoji\U0001F0CF.ace"},
    };
    for (const auto& n : names) {
        bridge_.openApp(n.utf8);
        auto got = lastString();
        EXPECT_FALSE(got.isNull);
        EXPECT_EQ(got.units, n.java) << n.utf8;

        callStatic(kHost, "reset", true);
        EXPECT_FALSE(bridge_.isExistApp(n.utf8));
        got = lastString();
        EXPECT_FALSE(got.isNull) << "an empty name is still a string";
        EXPECT_EQ(got.units, n.java) << n.utf8;
    }
}

TEST_F(JniManagerTest, LogLinesFollowTheShapeOfTheCall) {
    bridge_.showList();
    bridge_.submitMoney(10);
    EXPECT_EQ(log_.matching({kGot, kDone}), (std::vector<std::string>{kGot, kDone, kGot, kDone}));

    log_.clear();
    bridge_.openApp("com.example.app");
    bridge_.isExistApp("com.example.app");
    EXPECT_EQ(log_.matching({kGot, kDone}), (std::vector<std::string>{kGot, kGot}));
}

TEST_F(JniManagerTest, WithoutAHostObjectNothingIsCalled) {
    callStatic(kHost, "reset", false);
    bridge_.showList();
    bridge_.buyMoney(1);
    bridge_.openApp("com.example.app");
    EXPECT_FALSE(bridge_.isExistApp("com.example.app"));
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(log_.count(kGot), 0);
    EXPECT_EQ(log_.count(kDone), 0);
    EXPECT_EQ(log_.count("getInstance gave no host object"), 4) << log_.all();
}

TEST_F(JniManagerTest, HostWithoutShowListSkipsItAndServesTheRest) {
    JniManager::setHostClass(kNoListHost);
    EXPECT_FALSE(JniManager::registerNatives()) << "this host declares no buySuccess";
    bridge_.showList();
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(calls(kNoListHost), "");
    EXPECT_EQ(log_.count("showList()V not found"), 1) << log_.all();

    bridge_.showAdsInStart();
    EXPECT_TRUE(bridge_.isExistApp("com.example.app"));
    EXPECT_EQ(calls(kNoListHost), "showAdsInStart|isExistApp:com.example.app");
    EXPECT_EQ(calls(kHost), "") << "the default host is not touched";
}

TEST_F(JniManagerTest, MissingHostClassSkipsEveryCall) {
    JniManager::setHostClass("org/blackjack/NoSuchHost");
    bridge_.showList();
    EXPECT_FALSE(bridge_.isExistApp("com.example.app"));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_GE(log_.count("class org/blackjack/NoSuchHost not found"), 2) << log_.all();
}

TEST_F(JniManagerTest, JavaExceptionFromTheHostIsClearedAndLogged) {
    jnitest::setStaticBool(kHost, "throwOnAds", true);
    bridge_.showAdsInGame();
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(log_.count("IllegalStateException: ad network down"), 1) << log_.all();
    bridge_.showAdsInStart();
    EXPECT_EQ(calls(), "showAdsInGame|showAdsInStart");
}

// ---- purchase callback ----------------------------------------------------------------------

TEST_F(JniManagerTest, BuySuccessCreditsThePackOnTheNextFrame) {
    const struct {
        int pack;
        long credit;
    } packs[] = {{1, 100000}, {2, 300000}, {3, 1000000}, {0, 0}, {4, 0}, {-1, 0}};
    jnitest::setStaticInt(kHost, "buyMode", 1);  // buySuccess on the calling thread, inside buyMoney
    long expected = 0;
    for (const auto& p : packs) {
        log_.clear();
        bridge_.buyMoney(p.pack);
        EXPECT_EQ(Manager::getPlayerTemporaryMoney(), expected) << "credited before the frame, pack " << p.pack;
        EXPECT_EQ(log_.countEndingWith(kToast), 0);

        BridgeTest::runFrame();
        expected += p.credit;
        EXPECT_EQ(Manager::getPlayerTemporaryMoney(), expected) << "pack " << p.pack;
        EXPECT_EQ(log_.countEndingWith(kToast), 1) << "pack " << p.pack;
    }
    EXPECT_EQ(Manager::getPlayerMoney(), 2000) << "purchases never touch the money itself";
}

TEST_F(JniManagerTest, BuySuccessFromAJavaThreadArrivesOnTheMainThread) {
    jnitest::setStaticInt(kHost, "buyMode", 2);
    bridge_.buyMoney(2);
    EXPECT_EQ(calls(), "buyMoney:2");
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 0);

    BridgeTest::runFrame();
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 300000);
    EXPECT_EQ(log_.threadsEndingWith(kToast), std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(JniManagerTest, ExportedEntryQueuesLikeTheRegisteredOne) {
    Java_org_blackjack_game_HostActivity_buySuccess(env(), nullptr, 3);
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 0);
    BridgeTest::runFrame();
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 1000000);
}

TEST_F(JniManagerTest, CreditStopsAtTheMoneyCap) {
    Manager::setPlayerTemporaryMoney(1999500000);
    JniManager::onBuySuccess(3);
    EXPECT_EQ(Manager::getPlayerTemporaryMoney(), 2000000000);
}

#endif  // BLACKJACK_HAVE_JNI
