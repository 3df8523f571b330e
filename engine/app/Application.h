// The application the platform loop drives: launch, background and foreground callbacks, and the
// GL context attributes asked for before the window exists.
#pragma once

namespace eng {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The running application (the one most recently constructed), or null.
    static Application* getInstance();

    /// Called before the window exists; set the attributes the window will request.
    virtual void initGLContextAttrs() {}
    /// The launch sequence; false aborts the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// Called once when the run ends, before the scene tree and the store are torn down.
    virtual void applicationWillTerminate() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();
};

}  // namespace eng
