// The application delegate: the launch sequence and the background/foreground reactions.
#pragma once

#include "engine/app/Application.h"

class AppDelegate : public eng::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
};
