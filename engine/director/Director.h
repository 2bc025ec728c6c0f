#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class Node;
class Renderer;
class Scene;

// Runs the game's frames: the running scene, scene changes, the notification node, the scheduler,
// the event dispatcher and the frame loop. One frame is mainLoop(dt):
//   1. the virtual clock (when virtual) moves on by dt;
//   2. tasks posted to MainThreadQueue run;
//   3. actions and schedules of running nodes tick;
//   4. a pending scene change is applied (old scene onExit, then new scene onEnter);
//   5. the running scene, then the notification node, are drawn when a renderer is set;
//   6. the autorelease pool is drained.
class Director {
public:
    static Director* getInstance();
    // Exits the scenes and drops them, the notification node and every listener; the next
    // getInstance starts afresh.
    static void destroyInstance();
    // The director if one exists (nodes dying at exit use it so as not to create a new one).
    static Director* getInstanceIfCreated();

    // The first scene enters at once; when a scene already runs this is replaceScene.
    void runWithScene(Scene* scene);
    // The scene replaces the running one at the end of the current frame (step 4).
    void replaceScene(Scene* scene);
    // Like replaceScene, but the running scene is kept (exited, not cleaned up) under the new one.
    void pushScene(Scene* scene);
    // Back to the scene under the running one at the end of the frame; nothing when there is none.
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }
    // The scene that becomes the running one at the end of this frame, if any.
    Scene* getNextScene() const { return nextScene_; }
    size_t getSceneStackSize() const { return sceneStack_.size(); }

    // Design size (1024 x 768 unless the view says otherwise).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Retained. nullptr until one is set; without a view the design size is 1024 x 768.
    void setView(GLView* view);
    GLView* getView() const { return view_; }
    void setOpenGLView(GLView* view) { setView(view); }
    GLView* getOpenGLView() const { return view_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // Pauses / resumes the frame loop: while stopped, mainLoop does nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // While paused, frames are drawn but nothing ticks.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Drawn above every scene, kept across scene changes, hears touches first. Retained; nullptr removes it.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }

    Scheduler* getScheduler() { return &scheduler_; }
    EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }
    // Not owned; nullptr draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    const Color4B& getClearColor() const { return clearColor_; }

    // One frame of dt seconds (see the class comment).
    void mainLoop(float dt);
    // One frame of the animation interval.
    void mainLoop() { mainLoop(float(animationInterval_)); }
    // Draws the running scene and the notification node with the renderer (step 5 alone).
    void drawScene();

    // Asks the backend to quit; what the stored settings hold commits at once.
    void end();
    bool isEnded() const { return ended_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

private:
    Director();
    ~Director();
    void teardown();
    void applyPendingScene();

    enum class PendingChange { NONE, REPLACE, PUSH, POP };
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    PendingChange pending_ = PendingChange::NONE;
    std::vector<Scene*> sceneStack_;  // retained, running scene last
    Node* notificationNode_ = nullptr;
    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    EventDispatcher eventDispatcher_;
    Color4B clearColor_{0, 0, 0, 255};
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool animating_ = true;
    bool paused_ = false;
    bool ended_ = false;
    uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
};

}  // namespace engine
