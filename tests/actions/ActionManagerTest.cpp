// The action manager's stepping order and counts while actions start, stop and end during a frame and
// between frames; its node index; and that a warm frame allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "ActionFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/TargetIndex.h"
#include "support/AllocationCount.h"

using namespace eng;

namespace {

/// An action that writes its name into a log on every step, ends after `life` steps (never with 0),
/// and may act on a given step of its own (its count starts at 1).
class Probe : public Action {
public:
    static Probe* create(std::string name, int life, std::vector<std::string>* log,
                         std::function<void(int)> onStep = {}) {
        return makeAutoreleased<Probe>(std::move(name), life, log, std::move(onStep));
    }
    bool init(std::string name, int life, std::vector<std::string>* log, std::function<void(int)> onStep) {
        name_ = std::move(name);
        life_ = life;
        log_ = log;
        onStep_ = std::move(onStep);
        return true;
    }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        steps_ = 0;
    }
    float step(float) override {
        ++steps_;
        log_->push_back(name_);
        if (onStep_) onStep_(steps_);
        return 0;
    }
    bool isDone() const override { return life_ > 0 && steps_ >= life_; }

private:
    std::string name_;
    int life_ = 0;
    std::vector<std::string>* log_ = nullptr;
    std::function<void(int)> onStep_;
    int steps_ = 0;
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

}  // namespace

/// Four nodes, A to D, in the scene, and a log the probes write to.
class ManagerOrderTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        for (auto& n : nodes) n = addNode();
    }
    Node* node(char name) { return nodes[name - 'A']; }
    /// Starts a probe called `name` on the node named by its first letter, upper-cased.
    Probe* run(const std::string& name, int life = 0, std::function<void(int)> onStep = {}) {
        Probe* p = Probe::create(name, life, &log, std::move(onStep));
        node(static_cast<char>(name[0] - 'a' + 'A'))->runAction(p);
        return p;
    }
    std::string counts() {
        std::string out;
        for (char c = 'A'; c <= 'D'; ++c)
            out += std::string(out.empty() ? "" : " ") + c + ":" + std::to_string(node(c)->getNumberOfRunningActions());
        return out;
    }
    Node* nodes[4] = {};
    std::vector<std::string> log;
};

TEST_F(ManagerOrderTest, StartsStopsAndEndsKeepTheSteppingOrder) {
    struct OrderCase {
        const char* name;
        std::function<void()> arrange;                // before the first frame
        std::function<void(int frame)> between = {};  // before each frame
        std::vector<std::string> frames;              // each frame's steps in order
        std::string counts;                           // running actions per node afterwards
    };
    auto& am = Director::getInstance()->getActionManager();
    Probe* self = nullptr;
    const std::vector<OrderCase> cases = {
        {"targets in the order of their first action, actions in the order started",
         [&] {
             run("a1");
             run("b1");
             run("a2");
             run("c1");
         },
         {},
         {"a1 a2 b1 c1", "a1 a2 b1 c1"},
         "A:2 B:1 C:1 D:0"},
        {"an action that ends leaves the others in their order",
         [&] {
             run("a1", 1);
             run("a2");
             run("b1");
             run("c1");
         },
         {},
         {"a1 a2 b1 c1", "a2 b1 c1", "a2 b1 c1"},
         "A:1 B:1 C:1 D:0"},
        {"a target whose last action ended steps last when started again",
         [&] {
             run("a1");
             run("b1", 1);
             run("c1");
         },
         [&](int f) {
             if (f == 2) run("b2");
         },
         {"a1 b1 c1", "a1 c1 b2", "a1 c1 b2"},
         "A:1 B:1 C:1 D:0"},
        {"an action ending by starting its successor: the target keeps its place, the successor waits a frame",
         [&] {
             run("a1");
             run("b1", 1, [&](int) { run("b2"); });
             run("c1");
         },
         {},
         {"a1 b1 c1", "a1 b2 c1"},
         "A:1 B:1 C:1 D:0"},
        {"stopped by an earlier step, it misses that frame",
         [&] {
             run("a1", 0, [&](int n) {
                 if (n == 2) node('C')->stopAllActions();
             });
             run("b1");
             run("c1");
         },
         {},
         {"a1 b1 c1", "a1 b1", "a1 b1"},
         "A:1 B:1 C:0 D:0"},
        {"stopped by a later step, after its own",
         [&] {
             Probe* a2 = nullptr;
             run("a1");
             a2 = run("a2");
             run("c1", 0, [&, a2](int n) {
                 if (n == 2) node('A')->stopAction(a2);
             });
         },
         {},
         {"a1 a2 c1", "a1 a2 c1", "a1 c1"},
         "A:1 B:0 C:1 D:0"},
        {"an action stopping itself",
         [&] {
             self = run("a1", 0, [&](int) { node('A')->stopAction(self); });
             run("a2");
             run("b1");
         },
         {},
         {"a1 a2 b1", "a2 b1"},
         "A:1 B:1 C:0 D:0"},
        {"stop all and start one in the same step: the target keeps its place",
         [&] {
             run("a1", 0, [&](int n) {
                 if (n != 2) return;
                 node('A')->stopAllActions();
                 run("a3");
             });
             run("a2");
             run("b1");
         },
         {},
         {"a1 a2 b1", "a1 b1", "a3 b1"},
         "A:1 B:1 C:0 D:0"},
        {"a target started in a step steps last, from the next frame",
         [&] {
             run("a1", 0, [&](int n) {
                 if (n == 1) run("d1");
             });
             run("b1");
         },
         {},
         {"a1 b1", "a1 b1 d1"},
         "A:1 B:1 C:0 D:1"},
        {"a pause in a step holds the rest of that target until resumed",
         [&] {
             run("a1", 0, [&](int n) {
                 if (n == 1) am.pauseTarget(node('A'));
             });
             run("a2");
             run("b1");
         },
         [&](int f) {
             if (f == 3) am.resumeTarget(node('A'));
         },
         {"a1 b1", "b1", "a1 a2 b1"},
         "A:2 B:1 C:0 D:0"},
        {"two targets end together and come back: the others keep their order, the two step last",
         [&] {
             run("a1");
             run("b1", 1);
             run("c1", 1);
             run("d1");
         },
         [&](int f) {
             if (f != 3) return;
             run("c2");
             run("b2");
         },
         {"a1 b1 c1 d1", "a1 d1", "a1 d1 c2 b2", "a1 d1 c2 b2"},
         "A:1 B:1 C:1 D:1"},
        {"the director's reset in a step: everything stops, nothing more steps",
         [&] {
             run("a1", 0, [&](int n) {
                 if (n == 2) am.removeAll();
             });
             run("b1");
         },
         {},
         {"a1 b1", "a1", ""},
         "A:0 B:0 C:0 D:0"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            if (c.between) c.between(static_cast<int>(f) + 1);
            log.clear();
            step();
            EXPECT_EQ(joined(log), c.frames[f]) << "frame " << f + 1;
        }
        EXPECT_EQ(counts(), c.counts);
        am.removeAll();
        step();
    }
}

// Hundreds of starts, stops and ends between frames over a pool of nodes, checked every frame against
// a plain model: targets in the order of their first action since they last had none, actions in the
// order started; whatever ended or was stopped is gone, and a node with nothing left leaves the order.
TEST_F(ActionTest, ManyTargetsComingAndGoingStepAsAPlainModelSays) {
    struct Running {
        Probe* action;
        std::string name;
        int life, steps, tag;
    };
    struct Target {
        Node* node;
        std::vector<Running> actions;
    };
    std::vector<Target> model;
    std::vector<std::string> log;
    std::vector<Node*> pool;
    for (int i = 0; i < 64; ++i) pool.push_back(addNode());
    std::mt19937 rng(1234);
    auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    auto targetOf = [&](Node* n) {
        return std::find_if(model.begin(), model.end(), [n](const Target& t) { return t.node == n; });
    };
    auto dropIfEmpty = [&](std::vector<Target>::iterator t) {
        if (t->actions.empty()) model.erase(t);
    };
    int named = 0;
    for (int frameNo = 1; frameNo <= 400; ++frameNo) {
        SCOPED_TRACE("frame " + std::to_string(frameNo));
        for (int op = 0; op < 6; ++op) {
            size_t kind = pick(10);
            if (kind < 5 || model.empty()) {  // start one
                Node* n = pool[pick(pool.size())];
                std::string name = "p" + std::to_string(++named);
                int life = static_cast<int>(pick(6));  // 0: never ends
                int tag = static_cast<int>(pick(3));
                Probe* p = Probe::create(name, life, &log);
                p->setTag(tag);
                n->runAction(p);
                auto t = targetOf(n);
                if (t == model.end()) {
                    model.push_back({n, {}});
                    t = model.end() - 1;
                }
                t->actions.push_back({p, name, life, 0, tag});
            } else if (kind < 7) {  // stop one
                auto t = model.begin() + static_cast<std::ptrdiff_t>(pick(model.size()));
                size_t a = pick(t->actions.size());
                t->node->stopAction(t->actions[a].action);
                t->actions.erase(t->actions.begin() + static_cast<std::ptrdiff_t>(a));
                dropIfEmpty(t);
            } else if (kind < 9) {  // stop the first with a tag
                Node* n = pool[pick(pool.size())];
                int tag = static_cast<int>(pick(3));
                n->stopActionByTag(tag);
                auto t = targetOf(n);
                if (t == model.end()) continue;
                auto a = std::find_if(t->actions.begin(), t->actions.end(),
                                      [tag](const Running& r) { return r.tag == tag; });
                if (a != t->actions.end()) t->actions.erase(a);
                dropIfEmpty(t);
            } else {  // stop all of a node
                auto t = model.begin() + static_cast<std::ptrdiff_t>(pick(model.size()));
                t->node->stopAllActions();
                model.erase(t);
            }
        }
        std::vector<std::string> expected;
        for (Target& t : model)
            for (Running& r : t.actions) {
                expected.push_back(r.name);
                ++r.steps;
            }
        for (Target& t : model)
            std::erase_if(t.actions, [](const Running& r) { return r.life > 0 && r.steps >= r.life; });
        std::erase_if(model, [](const Target& t) { return t.actions.empty(); });

        log.clear();
        step();
        ASSERT_EQ(joined(log), joined(expected));
        for (Node* n : pool) {
            auto t = targetOf(n);
            size_t count = t == model.end() ? 0 : t->actions.size();
            ASSERT_EQ(n->getNumberOfRunningActions(), count);
            for (int tag = 0; tag < 3; ++tag) {
                Action* first = nullptr;
                if (t != model.end())
                    for (const Running& r : t->actions)
                        if (r.tag == tag) {
                            first = r.action;
                            break;
                        }
                ASSERT_EQ(n->getActionByTag(tag), first) << "tag " << tag;
            }
        }
    }
    size_t total = 0;
    for (const Target& t : model) total += t.actions.size();
    EXPECT_EQ(Director::getInstance()->getActionManager().totalActions(), total);
}

TEST(TargetIndex, AgreesWithAHashMapThroughInsertsMovesAndErases) {
    // Keys are only hashed and compared, never followed: made-up addresses, 16-byte aligned as heap
    // blocks are, scattered so that runs of colliding cells form and erases must close them up. Many
    // rounds of a few keys each keep the table small, so that some runs wrap past its end.
    struct Round {
        size_t keys;
        int rounds, ops;
    };
    std::mt19937 rng(99);
    for (Round r : {Round{12, 300, 100}, Round{700, 1, 20000}}) {
        SCOPED_TRACE(std::to_string(r.keys) + " keys");
        for (int round = 0; round < r.rounds; ++round) {
            std::vector<const Node*> keys;
            for (size_t i = 0; i < r.keys; ++i)
                keys.push_back(
                    reinterpret_cast<const Node*>(uintptr_t{0x10000} + uintptr_t{16} * (rng() % (1u << 24))));
            TargetIndex index;
            std::unordered_map<const Node*, size_t> expected;
            auto agree = [&] {
                for (const Node* k : keys) {
                    auto it = expected.find(k);
                    ASSERT_EQ(index.find(k), it == expected.end() ? TargetIndex::kNone : it->second);
                }
            };
            for (int op = 0; op < r.ops; ++op) {
                const Node* k = keys[std::uniform_int_distribution<size_t>(0, r.keys - 1)(rng)];
                if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
                    index.erase(k);
                    expected.erase(k);
                } else {
                    size_t slot = std::uniform_int_distribution<size_t>(0, 1000)(rng);
                    index.set(k, slot);
                    expected[k] = slot;
                }
                ASSERT_EQ(index.size(), expected.size());
                if (r.keys < 100 || op % 1000 == 0) {
                    ASSERT_NO_FATAL_FAILURE(agree()) << "round " << round << ", op " << op;
                }
            }
            ASSERT_NO_FATAL_FAILURE(agree());
            EXPECT_EQ(index.find(nullptr), TargetIndex::kNone) << "null is no key, not an empty cell";
            index.clear();
            EXPECT_EQ(index.find(keys[0]), TargetIndex::kNone);
            EXPECT_EQ(index.size(), 0u);
        }
    }
}

// Once it has run as many actions on as many nodes as a scene needs, a frame allocates nothing in the
// manager: not when actions end and nodes drop out, and not when kept actions are started again.
TEST(ActionManagerAllocations, AWarmManagerAllocatesNothingToStepOrTidyUp) {
    ActionManager am;
    std::vector<RefPtr<Node>> nodes;
    std::vector<RefPtr<Action>> endless, shortOnes, chained;
    for (int i = 0; i < 40; ++i) {
        nodes.emplace_back(Node::create());
        endless.emplace_back(RepeatForever::create(RotateBy::create(0.5f, 90)));
        shortOnes.emplace_back(MoveBy::create(0.05f * static_cast<float>(1 + i % 4), {10, 0}));
    }
    // The chained actions: each ends by starting its node's other one, as the table's moves chain.
    for (int i = 0; i < 40; ++i)
        for (int k = 0; k < 2; ++k) {
            Node* n = nodes[static_cast<size_t>(i)].get();
            size_t other = static_cast<size_t>(i * 2 + (1 - k));
            chained.emplace_back(Sequence::create(
                ScaleTo::create(0.02f * static_cast<float>(1 + i % 3), 2.0f),
                CallFunc::create([&am, &chained, n, other] { am.addAction(chained[other].get(), n, false); })));
        }
    uint64_t frame = 0;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            am.beginFrame(++frame);
            am.update(1.0f / 60, frame);
        }
    };
    auto startAll = [&] {
        for (size_t i = 0; i < 40; ++i) {
            // Half the nodes also run something endless, so some keep a slot when their short one ends.
            if (i % 2 == 0 && am.getNumberOfRunningActionsInTarget(nodes[i].get()) == 0)
                am.addAction(endless[i].get(), nodes[i].get(), false);
            am.addAction(shortOnes[i].get(), nodes[i].get(), false);
        }
    };
    startAll();
    frames(20);  // every short one ends: the first tidy-ups grow their lists
    startAll();
    const long before = allocationCount();
    frames(20);
    EXPECT_EQ(allocationCount() - before, 0) << "short actions ending, slots dying";
    EXPECT_EQ(am.totalActions(), 20u);

    for (size_t i = 0; i < 40; ++i) am.addAction(chained[i * 2].get(), nodes[i].get(), false);
    frames(30);  // the chains have each swapped a few times
    const long chainedBefore = allocationCount();
    frames(60);
    EXPECT_EQ(allocationCount() - chainedBefore, 0) << "kept actions ending and started again";
    EXPECT_EQ(am.totalActions(), 60u);

    std::vector<int> counted(10);  // the counter is live: an allocation shows
    EXPECT_GT(allocationCount() - chainedBefore, 0);
    am.removeAll();
}

// A kept action may be started again in the very frame it ended or was stopped in; tidying up the old
// run must not stop the new one (stopping it would cut it off from its node).
TEST_F(ActionTest, AnActionThatEndedOrWasStoppedInAStepRunsAgainFromTheSameFrame) {
    enum class Before { Stopped, Ended, StoppedTwice };
    struct AgainCase {
        const char* name;
        Before before;
        float x1, x2;    // the node's x after the first frame and the second
        size_t running;  // the node's actions after the first frame
    };
    const AgainCase cases[] = {
        {"stopped and started again", Before::Stopped, 1, 2, 1},
        {"ended, started again", Before::Ended, 60, 120, 1},
        {"stopped, started and stopped again", Before::StoppedTwice, 1, 1, 0},
    };
    for (const AgainCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        Node* other = addNode();
        RefPtr<Action> move = MoveBy::create(c.before == Before::Ended ? 1.0f / 60 : 1.0f, {60, 0});
        std::vector<std::string> log;
        n->runAction(move);
        // On its first step, after the move's first step, the probe on the later node starts the
        // move again, stopping it first (and after) where the case says.
        other->runAction(Probe::create("again", 1, &log, [&](int) {
            if (c.before != Before::Ended) n->stopAction(move);
            n->runAction(move);
            if (c.before == Before::StoppedTwice) n->stopAction(move);
        }));
        step();
        EXPECT_EQ(n->getPositionX(), c.x1);
        EXPECT_EQ(n->getNumberOfRunningActions(), c.running);
        EXPECT_EQ(move->getTarget(), c.running ? n : nullptr);
        step();  // a new run's first step: from where the last one left the node
        EXPECT_EQ(n->getPositionX(), c.x2);
        EXPECT_EQ(move->getTarget(), c.before == Before::Stopped ? n : nullptr);
        n->stopAllActions();
    }
}
