// The keyboard at the table, beside the touches: each key takes the path of its touch or button, so
// it acts exactly when that touch would and does nothing when it would not.
//
//   1 to 6          a tap on the rack chip at that place, from the left
//   Backspace       a tap on the bet spot: the last chip comes back
//   A               the double tap on an empty table: the last game's bet again
//   Enter, Space    the deal button; once the hands are settled, the tap that starts the next game
//   H S D P R       the hit, stand, double, split and surrender buttons
//   Y N             the insurance prompt's answers
//   F1              the strategy coach on or off (GameCoach.cpp)
//   Escape          the back key (the table's key listener, Game.cpp)
//   Enter           over the quit dialog: its default answer, no
//
// The A key is the double tap of the betting only: during the player's turn the double tap hits, and
// a key called "again" that drew a card would surprise; H hits.
#include <optional>

#include "app/Keyboard.h"
#include "table/Game.h"

namespace {
std::optional<FunctionLayer::functionButtonType> actionButtonFor(eng::KeyCode code) {
    switch (code) {
        case eng::KeyCode::H:
            return FunctionLayer::FB_HIT;
        case eng::KeyCode::S:
            return FunctionLayer::FB_STAND;
        case eng::KeyCode::D:
            return FunctionLayer::FB_DOUBLE;
        case eng::KeyCode::P:
            return FunctionLayer::FB_SPLIT;
        case eng::KeyCode::R:
            return FunctionLayer::FB_SURRENDER;
        case eng::KeyCode::Enter:
        case eng::KeyCode::Space:
            return FunctionLayer::FB_DEAL;
        default:
            return std::nullopt;
    }
}
}  // namespace

bool Game::takesTouches() const {
    if (isPaused) return false;
    // A quit dialog's dim swallows every touch until the dialog has faded out and gone.
    for (const auto& child : getChildren())
        if (dynamic_cast<const CloseGameDialogLayer*>(child.get())) return false;
    return true;
}

void Game::keyPressed(eng::KeyCode code) {
    if (keyboard::notePressed(code)) functionLayer->showKeyCaptions(true);
    if (closeGameDialog) {
        if (code == eng::KeyCode::Enter) closeGameDialog->defaultClick();
        return;
    }
    if (!takesTouches()) return;

    if (std::optional<int> digit = eng::digitOf(code)) {
        tapRackChip(rackChipAt(*digit - 1));
        return;
    }
    switch (code) {
        case eng::KeyCode::Backspace:
            tapBetSpot();
            return;
        case eng::KeyCode::A:
            betLastBetAgain();
            return;
        case eng::KeyCode::F1:
            toggleCoach();
            return;
        case eng::KeyCode::Y:
            functionLayer->pressByKey(functionLayer->yesButton);
            return;
        case eng::KeyCode::N:
            functionLayer->pressByKey(functionLayer->noButton);
            return;
        case eng::KeyCode::Enter:
        case eng::KeyCode::Space:
            // After the settlement a tap anywhere goes on; there is no deal button to press then.
            if (tapToNextGame()) return;
            break;
        default:
            break;
    }
    if (std::optional<FunctionLayer::functionButtonType> button = actionButtonFor(code))
        functionLayer->pressByKey(*button);
}
