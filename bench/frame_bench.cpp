// CPU cost of one frame (scheduler, actions, autorelease; no drawing) of a scene full of animated nodes,
// and the allocations that frame makes.
//
// Three ways the same animation runs, so their costs can be set side by side:
// - NeverEnding: every node runs a repeat-forever sequence of move, scale, fade, rotate, a spawn,
//   delay and call; no action ever ends.
// - Replaced: every node runs the same steps as one-shot actions, one after another: each ends with a
//   call that starts the node's next one, as the table's cards and chips chain their moves. About a
//   seventh of the nodes end an action and start another on any frame; the node never goes idle.
// - Restarted: the same one-shots without the call; the bench starts a node's next step between frames
//   once the last one ended, so the node has no action for a moment and its slot comes and goes.
// The one-shots are made once and restarted (runAction again on the same object), so the frames
// themselves create no action: every allocation counted is the engine's own.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/AllocationCount.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kWarmFrames = 120;  // past the start-up allocations

float stepDuration(int i) { return 0.1f + 0.01f * static_cast<float>(i % 7); }

eng::Action* busyLoop(int i, int* calls) {
    using namespace eng;
    float d = stepDuration(i);
    return RepeatForever::create(
        Sequence::create({DelayTime::create(0.005f * static_cast<float>(i % 13)), MoveBy::create(d, {40, -20}),
                          ScaleTo::create(d, 1.2f), FadeTo::create(d, 120), RotateBy::create(d, 90),
                          Spawn::create(MoveBy::create(d, {-40, 20}), ScaleTo::create(d, 1.0f), FadeIn::create(d)),
                          DelayTime::create(0.05f), CallFunc::create([calls] { ++*calls; })}));
}

/// One node and the one-shot steps it runs in turn, kept for restarting.
struct Runner {
    static constexpr int kSteps = 6;
    eng::Node* node = nullptr;
    eng::RefPtr<eng::Action> steps[kSteps];
    int at = 0;

    eng::Action* current() const { return steps[at].get(); }
    void runNext() {
        at = (at + 1) % kSteps;
        node->runAction(steps[at]);
    }
};

/// The busy loop's steps as one-shot actions; with `ends`, each ends by starting the next.
void makeSteps(Runner& r, int i, int* ends) {
    using namespace eng;
    float d = stepDuration(i);
    Action* steps[Runner::kSteps] = {
        MoveBy::create(d, {40, -20}),
        ScaleTo::create(d, 1.2f),
        FadeTo::create(d, 120),
        RotateBy::create(d, 90),
        Spawn::create(MoveBy::create(d, {-40, 20}), ScaleTo::create(d, 1.0f), FadeIn::create(d)),
        DelayTime::create(0.05f),
    };
    for (int k = 0; k < Runner::kSteps; ++k) {
        if (ends) {
            Runner* runner = &r;
            r.steps[k] = Sequence::create(steps[k], CallFunc::create([runner, ends] {
                                              ++*ends;
                                              runner->runNext();
                                          }));
        } else {
            r.steps[k] = steps[k];
        }
    }
    r.at = i % Runner::kSteps;  // the nodes start at different steps
}

enum class Mode { NeverEnding, Replaced, Restarted };

void runFrames(benchmark::State& state, Mode mode) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    int calls = 0;
    const int nodes = static_cast<int>(state.range(0));
    std::vector<Runner> runners(static_cast<size_t>(nodes));
    for (int i = 0; i < nodes; ++i) {
        eng::Node* n = eng::Node::create();
        n->setPosition(static_cast<float>(i % 40) * 30, static_cast<float>(i / 40) * 20);
        scene->addChild(n);
        Runner& r = runners[static_cast<size_t>(i)];
        r.node = n;
        if (mode == Mode::NeverEnding) {
            n->runAction(busyLoop(i, &calls));
        } else {
            makeSteps(r, i, mode == Mode::Replaced ? &calls : nullptr);
            n->runAction(r.current());
        }
    }
    // Between frames, the restarted case starts the next step of every node whose step ended.
    auto restartEnded = [&] {
        for (Runner& r : runners)
            if (r.current()->isDone()) {
                ++calls;
                r.runNext();
            }
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        director->mainLoop(kStep);
        if (mode == Mode::Restarted) restartEnded();
    }
    calls = 0;
    long allocationsBefore = allocationCount();
    for (auto _ : state) {
        director->mainLoop(kStep);
        if (mode == Mode::Restarted) restartEnded();
    }
    long allocations = allocationCount() - allocationsBefore;
    state.counters["actions"] = static_cast<double>(director->getActionManager().totalActions());
    state.counters[mode == Mode::NeverEnding ? "calls/frame" : "ends/frame"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    director->reset();
}

void BM_FrameNeverEnding(benchmark::State& state) { runFrames(state, Mode::NeverEnding); }
void BM_FrameReplaced(benchmark::State& state) { runFrames(state, Mode::Replaced); }
void BM_FrameRestarted(benchmark::State& state) { runFrames(state, Mode::Restarted); }

}  // namespace

BENCHMARK(BM_FrameNeverEnding)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameReplaced)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRestarted)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
