// The desktop window loop: opens the window, feeds input to the director and paces the frames.
#pragma once

namespace eng {

class Application;
struct RunOptions;

namespace sdl {
/// Runs `app` in a window until it is closed. Returns the process exit code, or -1 when no window
/// can be opened (no display); the caller then explains and may fall back to --headless.
int runWindowed(Application& app, const RunOptions& options);
}  // namespace sdl
}  // namespace eng
