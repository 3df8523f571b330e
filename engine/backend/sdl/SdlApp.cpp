// Placeholder until the window back end lands: reports that no window can be opened.
#include "engine/backend/sdl/SdlApp.h"

#include "engine/base/Log.h"

namespace eng::sdl {
int runWindowed(Application&, const RunOptions&) {
    ENG_LOGW("window", "this build has no window back end yet");
    return -1;
}
}  // namespace eng::sdl
