// Key names, both ways.
#include "engine/events/KeyCode.h"

#include <array>
#include <utility>

namespace eng {
namespace {
// The named keys that are neither letters nor digits. The first name of a key is its own.
constexpr std::array<std::pair<std::string_view, KeyCode>, 8> kNamed{{
    {"back", KeyCode::Back},
    {"escape", KeyCode::Back},
    {"menu", KeyCode::Menu},
    {"enter", KeyCode::Enter},
    {"space", KeyCode::Space},
    {"backspace", KeyCode::Backspace},
    {"f1", KeyCode::F1},
    {"f11", KeyCode::F11},
}};

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
}  // namespace

std::optional<KeyCode> keyCodeNamed(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return letterKey(c);
        if (c >= '0' && c <= '9') return digitKey(c - '0');
        return std::nullopt;
    }
    for (const auto& [n, code] : kNamed)
        if (n == name) return code;
    return std::nullopt;
}

std::string_view keyCodeName(KeyCode code) {
    const int c = int(code);
    if (c >= int(KeyCode::A) && c <= int(KeyCode::Z)) return kLetters.substr(size_t(c - int(KeyCode::A)), 1);
    if (std::optional<int> d = digitOf(code)) return kDigits.substr(size_t(*d), 1);
    for (const auto& [n, k] : kNamed)
        if (k == code) return n;
    return {};
}

}  // namespace eng
