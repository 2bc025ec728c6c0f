#pragma once

namespace engine {

// The graphics surface the game asks for before the view exists.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The application object: the backend creates exactly one, calls it at launch, on pause and
// resume, and destroys it last (its destructor is the game's exit sequence).
class Application {
public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    // Called before the graphics surface exists.
    virtual void initGLContextAttrs() {}
    // Launch finished: set up the view and show the first scene. Returns false to abort.
    virtual bool applicationDidFinishLaunching() = 0;
    // The application is sent to the background.
    virtual void applicationDidEnterBackground() = 0;
    // The application is back in the foreground.
    virtual void applicationWillEnterForeground() = 0;

    void setSurfaceAttributes(const SurfaceAttributes& attributes) { surface_ = attributes; }
    const SurfaceAttributes& getSurfaceAttributes() const { return surface_; }

private:
    SurfaceAttributes surface_;
};

}  // namespace engine
