// The game's display name and version, shown in the window title and the log.
#pragma once

namespace app {
inline constexpr const char* kAppName = "Blackjack";
inline constexpr const char* kAppVersion = "0.1.0";
const char* versionLine();
}  // namespace app
