// The table's coach: built by std::async on its own thread, polled by the frame.
#include "table/TableCoach.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "table/coach/CoachStrategy.h"

namespace tablecoach {
namespace {
// A few threads are plenty: the ten up cards take about a second on one, and the game keeps running
// its frames meanwhile.
constexpr int kThreads = 4;

// The future's shared state lives until exit, so a process that ends while the coach is still being
// worked out waits for it instead of tearing down what the worker reads.
std::shared_future<std::shared_ptr<const coach::Coach>>& building() {
    static std::shared_future<std::shared_ptr<const coach::Coach>> f;
    return f;
}

bool offered(const OfferedButtons& b, PlayerAction a) {
    switch (a) {
        case PlayerAction::Hit:
            return b.hit;
        case PlayerAction::Stand:
            return b.stand;
        case PlayerAction::DoubleDown:
            return b.doubleDown;
        case PlayerAction::Split:
            return b.split;
        case PlayerAction::Surrender:
            return b.surrender;
    }
    return false;
}
}  // namespace

void prepare() {
    auto& f = building();
    if (f.valid()) return;
    const int threads = std::max(1, std::min<int>(kThreads, static_cast<int>(std::thread::hardware_concurrency())));
    f = std::async(std::launch::async, [threads] {
            return std::shared_ptr<const coach::Coach>(
                std::make_shared<const coach::Coach>(RuleSet::thisGame(), threads));
        }).share();
}

const coach::Coach* ready() {
    prepare();
    auto& f = building();
    if (f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    return f.get().get();
}

bool waitUntilReady(double seconds) {
    prepare();
    return building().wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}

std::optional<PlayerAction> recommend(const coach::Coach& c, const DecisionView& view) {
    // The coach's strategy already walks its moves best first and takes the first one offered.
    coach::CoachStrategy strategy(c);
    const PlayerAction action = strategy.decide(view);
    if (!offered(view.offered, action)) return std::nullopt;
    return action;
}

}  // namespace tablecoach
