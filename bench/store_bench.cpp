// Cost of one store write against a real file: the typical set, the worst single set in a run of 10,000
// (the one that would stall a frame; checkpoints on the worker and, for comparison, inline), and sets
// paced like the game's frames, where the worker's checkpoints run between them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The profile's keys: the set cycles over them like the table does over money and statistics.
std::vector<std::string> profileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("__ss__stat" + std::to_string(i) + "__key__");
    return keys;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void reportSpread(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["worst_us"] = us.back();
    state.counters["sets_over_1ms"] = static_cast<double>(us.end() - std::upper_bound(us.begin(), us.end(), 1000.0));
}

bool openStore(benchmark::State& state, eng::KeyValueStore& store, const BenchDir& dir) {
    if (dir.path().empty() || !store.open(dir.path())) {
        state.SkipWithError("could not open a store in a temporary directory");
        return false;
    }
    return true;
}

// One set, timed one by one; the median is the figure to watch.
void BM_StoreSet(benchmark::State& state) {
    BenchDir dir;
    eng::KeyValueStore store;
    if (!openStore(state, store, dir)) return;
    const auto keys = profileKeys();
    std::vector<double> us;
    us.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<size_t>(i) % keys.size()];
        auto t0 = Clock::now();
        store.setInt(key, ++i);
        us.push_back(micros(Clock::now() - t0));
    }
    reportSpread(state, us);
}
BENCHMARK(BM_StoreSet);

// One read, for scale: the game reads far more often than it writes.
void BM_StoreGet(benchmark::State& state) {
    BenchDir dir;
    eng::KeyValueStore store;
    if (!openStore(state, store, dir)) return;
    const auto keys = profileKeys();
    for (size_t k = 0; k < keys.size(); ++k) store.setInt(keys[k], static_cast<int>(k));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(keys[i++ % keys.size()], 0));
}
BENCHMARK(BM_StoreGet);

// 10,000 consecutive sets on a fresh profile per iteration; worst_us is the longest single set.
void runOfSets(benchmark::State& state, eng::KeyValueStore::Options options) {
    constexpr int kSets = 10000;
    const auto keys = profileKeys();
    std::vector<double> us;
    us.reserve(static_cast<size_t>(kSets) * 8);
    for (auto _ : state) {
        state.PauseTiming();
        BenchDir dir;
        eng::KeyValueStore store(options);
        if (!openStore(state, store, dir)) return;
        state.ResumeTiming();
        for (int i = 0; i < kSets; ++i) {
            auto t0 = Clock::now();
            store.setInt(keys[static_cast<size_t>(i) % keys.size()], i);
            us.push_back(micros(Clock::now() - t0));
        }
        state.PauseTiming();
        store.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSets);
    reportSpread(state, us);
}

void BM_StoreSetRun10k(benchmark::State& state) { runOfSets(state, {}); }
BENCHMARK(BM_StoreSetRun10k)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StoreSetRun10k_InlineCheckpoint(benchmark::State& state) {
    eng::KeyValueStore::Options options;
    options.checkpointOnWorker = false;
    runOfSets(state, options);
}
BENCHMARK(BM_StoreSetRun10k_InlineCheckpoint)->Iterations(5)->Unit(benchmark::kMillisecond);

// The game's pattern at its busiest: a clump of sets in each 60 Hz frame, then a pause. Here the worker
// does checkpoint (in the pauses) and restarts the log, so this is where its work could reach a set.
void BM_StoreSetFramePaced(benchmark::State& state) {
    constexpr int kFrames = 120;
    const int setsPerFrame = static_cast<int>(state.range(0));
    const auto keys = profileKeys();
    std::vector<double> us;
    std::uintmax_t walBytes = 0;
    std::uint64_t checkpoints = 0;
    for (auto _ : state) {
        BenchDir dir;
        eng::KeyValueStore store;
        if (!openStore(state, store, dir)) return;
        auto frameStart = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            for (int i = 0; i < setsPerFrame; ++i) {
                auto t0 = Clock::now();
                store.setInt(keys[static_cast<size_t>(i) % keys.size()], f);
                us.push_back(micros(Clock::now() - t0));
            }
            frameStart += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frameStart);
            std::error_code ec;
            walBytes = std::max(walBytes, std::filesystem::file_size(store.path() + "-wal", ec));
        }
        checkpoints += store.checkpointCount();
    }
    reportSpread(state, us);
    state.counters["checkpoints"] = static_cast<double>(checkpoints);
    state.counters["max_wal_kb"] = static_cast<double>(walBytes / 1024);
}
BENCHMARK(BM_StoreSetFramePaced)->Arg(20)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
