// The game's entry point: hands the command line to the runner.
#include "engine/runner/Runner.h"
#include "app/AppDelegate.h"

int main(int argc, char** argv) {
    AppDelegate app;
    return eng::runApplication(app, argc, argv);
}
