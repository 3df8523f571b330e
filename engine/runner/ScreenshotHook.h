// The hook through which the runner asks the renderer for a screenshot of the running scene.
#pragma once

#include <functional>
#include <string>

namespace eng {

/// Set by the renderer; writes a PNG of the running scene to the path and returns success.
std::function<bool(const std::string&)>& screenshotHandler();

}  // namespace eng
