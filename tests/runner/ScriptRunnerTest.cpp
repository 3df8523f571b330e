// The script runner on a small scene: waits, taps by path and by point, keys, dumps, bad lines.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyCode.h"
#include "engine/runner/NodeDump.h"
#include "engine/runner/RunExtensions.h"
#include "engine/runner/RunOptions.h"
#include "engine/runner/ScriptRunner.h"
#include "support/SceneFixture.h"

using eng::ScriptRunner;

namespace {
class ScriptRunnerTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        bg = eng::Node::create();
        scene->addChild(bg, 0, "bg");
        button = eng::Node::create();
        button->setContentSize({100, 40});
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(640, 100);
        bg->addChild(button, 0, "startButton");
        auto* l = eng::TouchListener::create();
        l->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            touches.push_back(t->getLocation());
            return true;
        };
        l->onTouchEnded = [this](eng::Touch*, eng::Event*) { endedAtFrame = frame; };
        eng::Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(l, button);
        auto* k = eng::KeyboardListener::create();
        k->onKeyReleased = [this](eng::KeyCode c, eng::Event*) { keys.push_back(int(c)); };
        eng::Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(k, button);
    }
    // Runs the script the way the headless loop does; returns the final status. `frame` counts the
    // frames it ran.
    ScriptRunner::Status run(ScriptRunner& s, int maxFrames = 1000) {
        for (frame = 0; frame < maxFrames;) {
            auto st = s.beforeFrame();
            if (st != ScriptRunner::Status::Running) return st;
            step();
        }
        return ScriptRunner::Status::Running;
    }
    eng::Node* bg = nullptr;
    eng::Node* button = nullptr;
    std::vector<eng::Vec2> touches;
    std::vector<int> keys;
    int endedAtFrame = -1;
};
}  // namespace

TEST_F(ScriptRunnerTest, TapsByPathAndPointAfterWaits) {
    ScriptRunner s;
    ASSERT_TRUE(
        s.loadText("# a comment\nwait 3\ntap bg/startButton\nwait 0.5s  # thirty frames\n"
                   "tap 10 20\ntap //startButton\nkey back\n"))
        << s.error();
    EXPECT_EQ(run(s), ScriptRunner::Status::Finished);
    ASSERT_EQ(touches.size(), 3u);  // the tap at (10, 20) misses nothing: the listener has no hit test
    EXPECT_NEAR(touches[0].x, 640, 1e-3);
    EXPECT_NEAR(touches[0].y, 100, 1e-3);
    EXPECT_EQ(touches[1], eng::Vec2(10, 20));
    EXPECT_EQ(endedAtFrame, 33);
    EXPECT_EQ(keys, std::vector<int>{6});
}

TEST_F(ScriptRunnerTest, KeyLearnsEveryKeyName) {
    // Every key the engine has, by its name in any case; each name leads back to its key.
    std::string script;
    std::vector<int> want;
    for (int c = 0; c < 128; ++c) {
        const auto code = static_cast<eng::KeyCode>(c);
        const std::string_view name = eng::keyCodeName(code);
        if (name.empty()) continue;
        EXPECT_EQ(eng::keyCodeNamed(name), code) << name;
        std::string upper(name);
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        script += "key " + (c % 2 ? upper : std::string(name)) + "\n";
        want.push_back(c);
    }
    EXPECT_EQ(want.size(), 26u + 10u + 7u) << "letters, digits, back, menu, enter, space, backspace, f1, f11";
    EXPECT_EQ(eng::keyCodeNamed("escape"), eng::KeyCode::Back);
    for (const char* bad : {"", "hh", "!", "f12", "back space"}) EXPECT_EQ(eng::keyCodeNamed(bad), std::nullopt) << bad;
    ScriptRunner s;
    ASSERT_TRUE(s.loadText(script + "keydown h\nkeyup 1\n")) << s.error();
    EXPECT_EQ(run(s), ScriptRunner::Status::Finished);
    want.push_back(int(eng::KeyCode::Digit1));  // the listener hears releases only: keydown h is not one
    EXPECT_EQ(keys, want);
}

TEST_F(ScriptRunnerTest, BadLinesNameTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\nfly 3 4\n", "script line 2: unknown command: fly"},
        {"wait x\n", "script line 1: bad wait: x"},
        {"\n\ntap 1\n", "no node at path 1"},
        {"key home\n", "script line 1: unknown key: home"},
        {"key 12\n", "script line 1: unknown key: 12"},
        {"down 1\n", "script line 1: 'down' takes 2 argument(s)"},
    };
    for (auto [text, want] : cases) {
        SCOPED_TRACE(text);
        ScriptRunner s;
        bool loaded = s.loadText(text);
        if (loaded) {
            EXPECT_EQ(run(s), ScriptRunner::Status::Failed);
        }
        EXPECT_NE(s.error().find(want), std::string::npos) << s.error();
    }
}

TEST_F(ScriptRunnerTest, DumpDescribesTheTree) {
    button->setVisible(false);
    auto tree = nlohmann::json::parse(eng::dumpNodeTree(scene));
    auto& node = tree["children"][0]["children"][0];
    EXPECT_EQ(node["name"], "startButton");
    EXPECT_EQ(node["visible"], false);
    EXPECT_EQ(node["worldX"], 640);
    for (const char* key : {"type", "x", "y", "worldY", "scaleX", "scaleY", "rotation", "opacity", "z", "actions"})
        EXPECT_TRUE(node.contains(key)) << key;
}

TEST(HeadlessBinary, RunsFramesAndRejectsBadScripts) {
    std::string bin = std::string(TEST_BINARY_DIR) + "/blackjack";
    char dir[] = "/tmp/bj-runner-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string data = std::string(" --data-dir ") + dir;
    EXPECT_EQ(std::system((bin + " --headless --frames 30" + data + " 2>/dev/null").c_str()), 0);
    std::string script = std::string(dir) + "/bad.txt";
    std::ofstream(script) << "wait 2\nbogus\n";
    int rc = std::system((bin + " --headless --script " + script + data + " 2>/dev/null").c_str());
    EXPECT_NE(rc, 0);
    EXPECT_NE(std::system((bin + " --no-such-flag 2>/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((bin + " --help >/dev/null").c_str()), 0);
}

// The game's own options and commands go through the runner's parsing and error reporting.
TEST_F(ScriptRunnerTest, ExtensionsAddOptionsAndCommands) {
    std::vector<std::string> seen;
    eng::addRunOption({"--deck", "FILE", "deal FILE first", [&](const std::string& v, std::string& error) {
                           if (v == "bad") {
                               error = "no such deck";
                               return false;
                           }
                           seen.push_back("deck " + v);
                           return true;
                       }});
    eng::addScriptCommand({"note", 1, 2, "note WORD [WORD]", [&](const std::vector<std::string>& args, std::string&) {
                               seen.push_back("note " + args[0] + " at frame " + std::to_string(frame));
                               return true;
                           }});
    eng::addScriptCommand({"refuse", 0, 0, "refuse", [](const std::vector<std::string>&, std::string& error) {
                               error = "not now";
                               return false;
                           }});

    std::string error;
    const char* good[] = {"blackjack", "--deck", "a.txt", "--headless"};
    auto options = eng::parseRunOptions(4, const_cast<char**>(good), error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    const char* bad[] = {"blackjack", "--deck", "bad"};
    EXPECT_FALSE(eng::parseRunOptions(3, const_cast<char**>(bad), error));
    EXPECT_EQ(error, "--deck: no such deck");
    const char* missing[] = {"blackjack", "--deck"};
    EXPECT_FALSE(eng::parseRunOptions(2, const_cast<char**>(missing), error));
    EXPECT_NE(std::string(eng::runUsage()).find("--deck FILE"), std::string::npos);

    ScriptRunner s;
    ASSERT_TRUE(s.loadText("wait 2\nnote hello\n"));
    EXPECT_EQ(run(s), ScriptRunner::Status::Finished);
    ScriptRunner wrongCount;
    EXPECT_FALSE(wrongCount.loadText("note\n"));
    EXPECT_NE(wrongCount.error().find("line 1: usage: note WORD [WORD]"), std::string::npos) << wrongCount.error();
    ScriptRunner failing;
    ASSERT_TRUE(failing.loadText("refuse\n"));
    EXPECT_EQ(run(failing), ScriptRunner::Status::Failed);
    EXPECT_NE(failing.error().find("refuse: not now"), std::string::npos) << failing.error();
    eng::clearRunExtensions();

    EXPECT_EQ(seen, (std::vector<std::string>{"deck a.txt", "note hello at frame 2"}));
}
