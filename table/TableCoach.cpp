// The table's coach: built by std::async on its own thread, polled by the frame.
#include "table/TableCoach.h"

#include <chrono>
#include <future>
#include <memory>

#include "table/coach/CoachStrategy.h"

namespace tablecoach {
namespace {
// One thread: about half a second here, while the game keeps running its frames. More threads
// finish sooner but each leaves its own malloc arena behind, some 25 MB more resident for the rest
// of the run, to save a wait no one sees.
constexpr int kThreads = 1;

// The future's shared state lives until exit, so a process that ends while the coach is still being
// worked out waits for it instead of tearing down what the worker reads.
std::shared_future<std::shared_ptr<const coach::Coach>>& building() {
    static std::shared_future<std::shared_ptr<const coach::Coach>> f;
    return f;
}

}  // namespace

void prepare() {
    auto& f = building();
    if (f.valid()) return;
    f = std::async(std::launch::async, [] {
            return std::shared_ptr<const coach::Coach>(
                std::make_shared<const coach::Coach>(RuleSet::thisGame(), kThreads));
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
    if (!isOffered(view.offered, action)) return std::nullopt;
    return action;
}

}  // namespace tablecoach
