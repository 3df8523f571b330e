// The key codes the game reacts to, and their names (the script runner's `key` command, captions).
#pragma once

#include <optional>
#include <string_view>

namespace eng {

// One line a run of keys reads better than one line a key.
// clang-format off
/// Key codes. Back is 6: the phone's back key, Escape on the desktop. The values are this engine's
/// own and are never stored; letters and digits each form one run, so that arithmetic on them holds.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Backspace = 8,
    Menu = 15,
    Enter = 35,
    F1 = 47,
    F11 = 57,
    Space = 59,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0 = 100, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};
// clang-format on

/// The key of letter `c` ('a' to 'z' or 'A' to 'Z'); None for anything else.
constexpr KeyCode letterKey(char c) {
    if (c >= 'a' && c <= 'z') return KeyCode(int(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return KeyCode(int(KeyCode::A) + (c - 'A'));
    return KeyCode::None;
}
/// The key of digit `d` (0 to 9); None for anything else.
constexpr KeyCode digitKey(int d) { return d >= 0 && d <= 9 ? KeyCode(int(KeyCode::Digit0) + d) : KeyCode::None; }
/// The digit a key stands for, or nullopt when it is no digit key.
constexpr std::optional<int> digitOf(KeyCode k) {
    const int d = int(k) - int(KeyCode::Digit0);
    return d >= 0 && d <= 9 ? std::optional<int>(d) : std::nullopt;
}

/// The key a name stands for, in lower case: "back" (or "escape"), "menu", "enter", "space",
/// "backspace", "f1", "f11", a letter "a" to "z", a digit "0" to "9". nullopt for any other name.
std::optional<KeyCode> keyCodeNamed(std::string_view name);
/// The name keyCodeNamed takes for `code` ("back" for Back); "" for None.
std::string_view keyCodeName(KeyCode code);

}  // namespace eng
