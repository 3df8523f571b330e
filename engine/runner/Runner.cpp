// The command-line run of the game: set-up shared by the window and headless loops, and the frame
// hook handed to whichever runs.
#include "engine/runner/Runner.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MemoryTuning.h"
#include "engine/base/Random.h"
#include "engine/runner/FrameStepper.h"
#include "engine/runner/RunOptions.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"

namespace eng {
namespace {
// A directory the player named must be usable; "" when it is, else why not.
std::string checkDataDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (fs::exists(st) && !fs::is_directory(st)) return dir + " is not a directory";
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec))
        return "cannot make the directory " + dir + (ec ? ": " + ec.message() : std::string());
    return {};
}
}  // namespace

bool prepareRun(const RunOptions& options, std::string& error) {
    if (options.seed) random::seed(*options.seed);
    const bool chosen = !options.dataDir.empty();
    if (chosen) {
        if (std::string why = checkDataDir(options.dataDir); !why.empty()) {
            error = "--data-dir: " + why;
            return false;
        }
    }
    std::string dir = chosen ? options.dataDir : KeyValueStore::defaultDataDirectory();
    FileUtils::getInstance().setWritablePath(dir);
    if (!KeyValueStore::shared().open(dir)) {
        // The store has logged why and tells the player; what it could read is played on, and what
        // is set waits in memory until the profile can be written.
        ENG_LOGW("runner",
                 "the saved game in %s is not open for saving; the store's lines above say why and what it does",
                 dir.c_str());
    }
    return true;
}

void finishRun() {
    Director::getInstance()->reset();
    KeyValueStore::shared().close();
}

int runHeadless(Application& app, const RunOptions& options) {
    FrameStepper stepper;
    if (!stepper.load(options)) {
        std::fprintf(stderr, "%s\n", stepper.error().c_str());
        return 2;
    }
    return headless::runHeadless(app, stepper.hook());
}

int runWindowed(Application& app, const RunOptions& options) {
    FrameStepper stepper;
    if (!stepper.load(options)) {
        std::fprintf(stderr, "%s\n", stepper.error().c_str());
        return 2;
    }
    return sdl::runWindowed(app, stepper.hook());
}

int runApplication(Application& app, int argc, char** argv) {
    // Past a file-size limit a write fails (EFBIG) and is reported like a full disk; the default
    // action would kill the game instead.
    std::signal(SIGXFSZ, SIG_IGN);
    keepLargeBlocksReturnable();
    std::string error;
    auto options = parseRunOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "blackjack: %s\n%s", error.c_str(), runUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(runUsage(), stdout);
        return 0;
    }
    // The script first: a run that cannot start touches neither the data directory nor the store.
    FrameStepper stepper;
    if (!stepper.load(*options)) {
        std::fprintf(stderr, "%s\n", stepper.error().c_str());
        return 2;
    }
    if (!prepareRun(*options, error)) {
        std::fprintf(stderr, "blackjack: %s\n", error.c_str());
        return 2;
    }
    int code;
    if (options->headless) {
        code = headless::runHeadless(app, stepper.hook());
    } else {
        code = sdl::runWindowed(app, stepper.hook());
        if (code == -1) {
            std::fprintf(stderr,
                         "blackjack: no display to open a window on; run with --headless to play without one\n");
            code = 1;
        }
    }
    app.applicationWillTerminate();
    finishRun();
    return code;
}

}  // namespace eng
