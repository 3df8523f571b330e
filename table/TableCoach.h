// The strategy coach the table consults: one for this table's rules, worked out once a process on a
// background thread (about half a second of work), so that turning the coach on never stalls a frame.
#pragma once

#include <optional>

#include "table/coach/Coach.h"
#include "table/rules/PlayerStrategy.h"

namespace tablecoach {

/// Starts working the coach out, once a process; later calls do nothing. Main thread.
void prepare();
/// The coach once it is worked out, else null (and it is being worked out). Main thread.
const coach::Coach* ready();
/// Blocks until the coach is worked out, at most `seconds`; true when it is (scripts and tests).
bool waitUntilReady(double seconds);

/// The button the coach recommends at this decision, among the buttons `view.offered` holds: its best
/// move when that is offered, else the best offered one. nullopt when no offered button is one the
/// coach would take (it never names a button that is not offered).
std::optional<PlayerAction> recommend(const coach::Coach& coach, const DecisionView& view);

}  // namespace tablecoach
