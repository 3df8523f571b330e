// Drawing cost of the real table (Game::createScene from the game's own layouts and art: the felt
// with its tray, bet spot and shoe, the chip rack, the panel's bar and play buttons) against the
// bare felt picture alone, on every renderer this machine offers: SDL's software renderer offscreen
// always (with the CPU compositor, and without it for comparison), the accelerated one when a
// display is present (DISPLAY). Each table case runs with the still layers on and off: the table
// waiting for a bet (nothing changes between frames), the table dealing (ten cards on the felt turn
// a little every frame; they are outside the layers), and the money rolling (the cards turning and
// the panel's money changing every frame, so its bar's picture is made again each frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "app/Manager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/headless/SilentAudioBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "table/Card.h"
#include "table/FunctionLayer.h"
#include "table/Game.h"

using namespace eng;

namespace {

void step() { Director::getInstance()->mainLoop(1.0f / 60); }

struct Scenes {
    RefPtr<Scene> bare;   // the felt picture alone
    RefPtr<Scene> table;  // the running table
    Game* game = nullptr;
    bool dealt = false;
};

Scenes& scenes() {
    static Scenes s = [] {
        Scenes made;
        for (const char* p : {"res", "res/armature", "res/csb", "res/fonts", "res/plist", "res/texture", "res/music"})
            FileUtils::getInstance().addSearchPath(std::string(BLACKJACK_SOURCE_DIR) + "/" + p);
        for (const char* sheet : {"dialog_material", "function_material", "game_material"})
            SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist");
        SilentAudioBackend::install();
        random::seed(1);
        Manager::setPlayerMoney(25000);
        made.table = Game::createScene();
        made.game = static_cast<Game*>(made.table->getChildByName("game"));
        Director::getInstance()->runWithScene(made.table.get());
        for (int i = 0; i < 60; ++i) step();  // the rack has fanned out: the table waits for a bet
        made.bare = Scene::create();
        if (Sprite* felt = Sprite::create("bg_table.png")) {
            felt->setAnchorPoint({0, 0});
            made.bare->addChild(felt);
        }
        return made;
    }();
    return s;
}

// Ten cards on the felt, dealt and landed (the dealing cases; run after every waiting case).
void dealCards(Scenes& s) {
    if (s.dealt || !s.game) return;
    s.dealt = true;
    for (int i = 0; i < 5; ++i) s.game->deal(s.game->playerCards, true, {640, 150}, false);
    for (int i = 0; i < 5; ++i) s.game->deal(s.game->computerCards, true, {640, 470}, false);
    for (int i = 0; i < 90; ++i) step();
}

struct Target {
    std::string name;
    std::unique_ptr<SdlRenderer> renderer;
};

std::vector<Target>& targets() {
    static std::vector<Target> t;
    return t;
}

std::map<std::string, double>& seconds() {
    static std::map<std::string, double> m;
    return m;
}

// `dealing`: before every frame the cards turn 0.7 degrees; `rolling`: the panel's money changes too.
void drawFrames(benchmark::State& state, SdlRenderer* r, Scene* scene, bool layers, bool dealing, bool rolling) {
    const Size design{1280, 720};
    const Viewport vp = computeShowAll(r->outputSize(), design);
    r->setStillLayersEnabled(layers);
    Scenes& s = scenes();
    long count = 0;
    auto frame = [&] {
        if (dealing) {
            for (Game::CardList* hand : {&s.game->playerCards, &s.game->computerCards})
                for (auto& c : *hand) c->setRotation(c->getRotation() + 0.7f);
            Text* money = rolling ? s.game->functionLayer->moneyText : nullptr;
            if (money) money->setString("$" + std::to_string(25000 + ++count));
        }
        r->beginFrame(vp, design);
        scene->visit(*r, AffineTransform::identity(), DrawState{});
        r->endFrame();
    };
    frame();  // uploads, label textures and the layers' first pictures out of the timing
    frame();
    for (auto _ : state) frame();
    state.counters["draw_calls"] = r->stats().drawCalls;
    state.counters["layers_shown"] = r->stats().stillLayersShown;
    state.counters["layers_made"] = r->stats().stillLayersRendered;
    if (r->isSoftwareCompositing()) {
        // How the offscreen renderer's quads went out in the last frame.
        state.counters["direct"] = r->compositingStats().directQuads;
        state.counters["cached"] = r->compositingStats().cachedQuads;
        state.counters["sdl_tris"] = r->compositingStats().sdlTriangles;
    }
    r->setStillLayersEnabled(true);
}

}  // namespace

int main(int argc, char** argv) {
    targets().push_back({"software", SdlRenderer::createOffscreen(1280, 720)});
    targets().push_back({"software-sdl-only", SdlRenderer::createOffscreen(1280, 720)});
    if (targets().back().renderer) targets().back().renderer->setSoftwareCompositing(false);
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        auto acc = SdlRenderer::createWithHiddenWindow(1280, 720, true);
        if (acc && acc->kind() == SdlRenderer::Kind::Accelerated)
            targets().push_back({"accelerated(" + acc->driverName() + ")", std::move(acc)});
    }
    eng::log::setSink([](eng::LogLevel level, const std::string& line) {
        if (level >= eng::LogLevel::Error) std::fprintf(stderr, "%s\n", line.c_str());
    });
    // Every waiting case first: the dealing cases deal the cards for good.
    for (const char* which : {"bare_background", "table_still_layers", "table_still_direct", "table_dealing_layers",
                              "table_dealing_direct", "money_rolling_layers", "money_rolling_direct"}) {
        for (Target& t : targets()) {
            SdlRenderer* r = t.renderer.get();
            if (!r) continue;
            const std::string what = which;
            std::string name = "BM_Draw/" + t.name + "/" + what;
            benchmark::RegisterBenchmark(name.c_str(), [r, what](benchmark::State& st) {
                Scenes& s = scenes();
                if (!s.game) {
                    st.SkipWithError("the table could not be built (res/ missing?)");
                    return;
                }
                const bool layers = what.find("layers") != std::string::npos;
                if (what == "bare_background") {
                    drawFrames(st, r, s.bare.get(), true, false, false);
                } else if (what.rfind("table_still", 0) == 0) {
                    drawFrames(st, r, s.table.get(), layers, false, false);
                } else {
                    dealCards(s);
                    drawFrames(st, r, s.table.get(), layers, true, what.rfind("money", 0) == 0);
                }
            })->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);

    // A reporter that also keeps each run's time per frame for the ratio below.
    class Keep : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            // The median of repetitions when there are any, else the single run.
            for (const Run& run : runs) {
                const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
                const std::string name = run.run_name.str();
                if (!median && (run.run_type != Run::RT_Iteration || medians.count(name))) continue;
                if (median) medians.insert(name);
                seconds()[name] = run.GetAdjustedRealTime();
                calls[name] = run.counters.count("draw_calls") ? run.counters.at("draw_calls").value : 0;
            }
            ConsoleReporter::ReportRuns(runs);
        }
        std::map<std::string, double> calls;
        std::set<std::string> medians;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    char date[32];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    std::printf(
        "\n| renderer | bare felt (us/frame) | still table, layers (us/frame) | ratio | still table, direct "
        "(us/frame) | ratio | draw calls (bare / layers / direct) | dealing, layers | dealing, direct | money rolling, "
        "layers | money rolling, direct |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Target& t : targets()) {
        const std::string prefix = "BM_Draw/" + t.name + "/";
        auto us = [&](const char* which) {
            const std::string name = prefix + which;
            return seconds().count(name) ? seconds()[name] : 0.0;
        };
        auto calls = [&](const char* which) { return reporter.calls[prefix + which]; };
        const double bare = us("bare_background");
        if (bare <= 0) continue;
        std::printf("| %s | %.1f | %.1f | %.2f | %.1f | %.2f | %.0f / %.0f / %.0f | %.1f | %.1f | %.1f | %.1f |\n",
                    t.name.c_str(), bare, us("table_still_layers"), us("table_still_layers") / bare,
                    us("table_still_direct"), us("table_still_direct") / bare, calls("bare_background"),
                    calls("table_still_layers"), calls("table_still_direct"), us("table_dealing_layers"),
                    us("table_dealing_direct"), us("money_rolling_layers"), us("money_rolling_direct"));
    }
    std::printf("\n%s, nproc %u, 1280 x 720, goals: still table <= 1.2 x bare accelerated, <= 1.5 x bare software\n",
                date, std::thread::hardware_concurrency());
    Director::getInstance()->reset();
    targets().clear();
    benchmark::Shutdown();
    return 0;
}
