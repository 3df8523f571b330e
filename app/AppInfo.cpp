// The game's name and version as one line for the log and --help.
#include "app/AppInfo.h"

namespace app {
const char* versionLine() { return "Blackjack 0.1.0"; }
}  // namespace app
