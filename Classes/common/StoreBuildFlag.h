#pragma once

// The application's store-build flag as the screens read it: the running application object
// (GameApp) carries it, and the screens find it by casting engine::Application::getInstance() to
// this, without knowing the application's class.
class StoreBuildFlag {
public:
    // Whether this is the build for the Amazon app store.
    virtual bool getAmazonBuild() const = 0;

protected:
    ~StoreBuildFlag() = default;
};
