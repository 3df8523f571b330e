// Runs an application from the command line: options, data directory and store, then the window
// loop or the headless fixed-step loop.
#pragma once

#include <cstdint>

namespace eng {

class Application;
struct RunOptions;

/// The whole run; returns the process exit code.
int runApplication(Application& app, int argc, char** argv);

/// Sets up the data directory, the store and the generator for `options` (tests use it too).
bool prepareRun(const RunOptions& options);

/// The headless loop: launches `app` on an offscreen view and steps frames at a fixed 1/60 s as
/// fast as possible, feeding the script if one is given. Returns the exit code.
int runHeadless(Application& app, const RunOptions& options);

/// Ends a run: drops the scene tree and closes the store.
void finishRun();

}  // namespace eng
