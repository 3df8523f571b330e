// Storage for the screenshot hook.
#include "engine/runner/ScreenshotHook.h"

namespace eng {
std::function<bool(const std::string&)>& screenshotHandler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}
}  // namespace eng
