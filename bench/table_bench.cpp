// The table's busiest frame: a 42-chip all-in in flight, ten cards flying into their fans and the
// panel's money rolling, as one Director::mainLoop(1/60) (scheduler, actions, the table's and the
// panel's updates with the playing time written to a real profile file; no drawing). The flights
// are restarted every half second, outside the timing, so every measured frame has all of them
// moving. Beside it, the frame of a player's decision with the strategy coach on (its advice looked up
// and its glow pulsing every frame) and off, the same table otherwise.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Manager.h"
#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/SilentAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "table/Game.h"
#include "table/Motion.h"
#include "table/TableCoach.h"
#include "table/rules/ShoePreset.h"

namespace {

void loadAssets() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* p : {"res", "res/armature", "res/csb", "res/fonts", "res/plist", "res/texture", "res/music"})
        eng::FileUtils::getInstance().addSearchPath(std::string(BLACKJACK_SOURCE_DIR) + "/" + p);
    for (const char* sheet : {"dialog_material", "function_material", "game_material"})
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist");
}

void step() { eng::Director::getInstance()->mainLoop(1.0f / 60); }

void relaunch(Game* game, long& delta) {
    for (auto& chip : game->betChips) {
        chip->setPosition(eng::random::floatInRange(256, 1024), -56);
        game->putChipAction(chip, false);
    }
    int i = 0;
    for (Game::CardList* hand : {&game->playerCards, &game->computerCards}) {
        for (auto& c : *hand) {
            c->stopAllActions();
            c->setPosition(game->shoePos);
            c->setRotation(-43);
            c->setScale(0.46f);
            eng::Vec2 target{500.0f + 60 * static_cast<float>(i % 5), i < 5 ? 150.0f : 410.0f};
            c->runAction(eng::Spawn::create(eng::RotateTo::create(0.5f, 0), SlowDown2(c->getPosition(), target, 0.5f),
                                            eng::ScaleTo::create(0.1f, 1.0f)));
            ++i;
        }
    }
    game->functionLayer->addMoney(delta);  // a quarter-second roll, back and forth
    delta = -delta;
}

void BM_TableBusiestFrame(benchmark::State& state) {
    eng::log::setSink([](eng::LogLevel, const std::string&) {});
    loadAssets();
    eng::SilentAudioBackend::install();
    eng::random::seed(1);
    // Arg 1: the profile in a real file (the game's case); 0: in memory, to show the frame without it.
    std::string dir = (std::filesystem::temp_directory_path() / "table-bench-XXXXXX").string();
    if (state.range(0) == 1 && (!::mkdtemp(dir.data()) || !eng::KeyValueStore::shared().open(dir))) {
        state.SkipWithError("no profile file");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    Manager::setPlayerMoney(999999);
    eng::Scene* scene = Game::createScene();
    auto* game = static_cast<Game*>(scene->getChildByName("game"));
    director->runWithScene(scene);
    for (int i = 0; i < 40; ++i) step();
    // The all-in: a fast swipe away from the rack and the bet spot.
    auto& events = director->getEventDispatcher();
    events.dispatchTouchBegan(0, {300, 420});
    for (int i = 1; i <= 15; ++i) {
        step();
        events.dispatchTouchMoved(0, {300.0f + 200.0f * static_cast<float>(i) / 15, 420});
    }
    events.dispatchTouchEnded(0, {500, 420});
    for (int i = 0; i < 5; ++i) game->deal(game->playerCards, true, {640, -50}, false);
    for (int i = 0; i < 5; ++i) game->deal(game->computerCards, true, {640, 210}, false);
    long delta = 13000;
    relaunch(game, delta);
    int frame = 0;
    for (auto _ : state) {
        step();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            relaunch(game, delta);
            state.ResumeTiming();
        }
    }
    state.counters["chips"] = static_cast<double>(game->betChips.size());
    state.counters["actions"] = static_cast<double>(director->getActionManager().totalActions());
    director->reset();
    if (state.range(0) == 1) {
        eng::KeyValueStore::shared().close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    eng::log::setSink({});
}
BENCHMARK(BM_TableBusiestFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Arg 1: the coach on, 0: off. 11 against a 6 waiting for its decision, the profile in memory.
void BM_DecisionFrame(benchmark::State& state) {
    eng::log::setSink([](eng::LogLevel, const std::string&) {});
    loadAssets();
    eng::SilentAudioBackend::install();
    eng::random::seed(1);
    if (!tablecoach::waitUntilReady(60)) {
        state.SkipWithError("the coach was not worked out");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    Manager::setPlayerMoney(2000);
    Manager::setOpenCoach(state.range(0) == 1);
    std::vector<CardCode> shoe;
    std::string error;
    parseShoeText("5S 6H 6D 9C", shoe, error);
    Game::presetNextShoe(shoe);
    eng::Scene* scene = Game::createScene();
    auto* game = static_cast<Game*>(scene->getChildByName("game"));
    director->runWithScene(scene);
    for (int i = 0; i < 40; ++i) step();
    game->tapRackChip(game->rackChipAt(3));
    game->startGameDeal();
    for (int i = 0; i < 120; ++i) step();
    if (game->gameState != Game::GS_PLAYER_TURN || (state.range(0) == 1) != (game->coachGlowButton != nullptr)) {
        state.SkipWithError("the table is not at its decision as expected");
        director->reset();
        return;
    }
    for (auto _ : state) step();
    state.counters["glow"] = game->coachGlowButton ? 1 : 0;
    director->reset();
    eng::log::setSink({});
}
BENCHMARK(BM_DecisionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
