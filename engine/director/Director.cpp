/*
 * Keeps the scenes on a stack of retained pointers and changes them at one fixed point of the
 * frame. Replace, push and pop just record a request in nextScene_ and pending_; mainLoop carries
 * it out after the posted tasks and the scheduler have run, so a timer callback is not still
 * executing inside a scene when that scene is torn down. The first scene is the exception and
 * enters at once. runningScene_ holds no reference of its own: the stack entry keeps the scene
 * alive.
 */
#include "engine/director/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "engine/storage/UserDefault.h"

namespace engine {
namespace {
Director* g_director = nullptr;
const Size kDesignSize(1024, 768);
}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::getInstanceIfCreated() {
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    // Scenes leave while the director is still reachable: their nodes unregister from it.
    g_director->teardown();
    delete g_director;
    g_director = nullptr;
}

Director::Director() = default;

Director::~Director() = default;

// Exits whatever is still on stage before anything is released. Scenes below the top were exited
// when another was pushed over them, so they need just cleanup and release.
void Director::teardown() {
    setNotificationNode(nullptr);
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    pending_ = PendingChange::NONE;
    if (runningScene_ && runningScene_->isRunning()) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->performExit();
    }
    runningScene_ = nullptr;
    // The stack is emptied before the callbacks run, so cleanup code that looks at the director
    // finds no scenes, and the loop walks a list nobody else can change.
    std::vector<Scene*> stack;
    stack.swap(sceneStack_);
    for (Scene* scene : stack) {
        scene->cleanup();
        scene->release();
    }
    if (view_) {
        view_->release();
        view_ = nullptr;
    }
    eventDispatcher_.removeAllEventListeners();
    AutoreleasePool::getInstance()->drain();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || nextScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    sceneStack_.push_back(scene);
    // Set before onEnter, so a replaceScene or pushScene made from inside onEnter is queued
    // instead of entering a second scene at once.
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_ && !nextScene_) {
        runWithScene(scene);
        return;
    }
    // One request is held at a time. Replacing with A and then pushing B in the same frame drops A
    // and pushes B.
    assignRetained(nextScene_, scene);
    pending_ = PendingChange::REPLACE;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_ && !nextScene_) {
        runWithScene(scene);
        return;
    }
    assignRetained(nextScene_, scene);
    pending_ = PendingChange::PUSH;
}

// With a single scene left this returns early and leaves an earlier request in place. Two pops in
// one frame remove one scene, because they set the same request.
void Director::popScene() {
    if (sceneStack_.size() <= 1) return;
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    pending_ = PendingChange::POP;
}

void Director::applyPendingScene() {
    // The request is taken and cleared before any scene callback runs, so a change asked for in
    // onExit or onEnter survives and is applied in the next frame.
    PendingChange change = pending_;
    pending_ = PendingChange::NONE;
    Scene* next = nextScene_;  // the reference of nextScene_ moves to the stack
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    switch (change) {
        case PendingChange::NONE:
            return;
        case PendingChange::REPLACE:
            // Replacing the running scene with itself gives back the extra reference, and the
            // scene goes on without an exit or enter.
            if (next == old) {
                next->release();
                return;
            }
            if (old) {
                old->onExitTransitionDidStart();
                old->performExit();
                old->cleanup();
            }
            if (sceneStack_.empty())
                sceneStack_.push_back(next);
            else
                sceneStack_.back() = next;
            runningScene_ = next;
            next->onEnter();
            next->onEnterTransitionDidFinish();
            // This was the stack's reference. It is held until the new scene has entered, so old
            // stays valid through all the callbacks above.
            if (old) old->release();
            break;
        case PendingChange::PUSH:
            // The covered scene exits but keeps its stack entry and is not cleaned up, so a later
            // pop can enter it again.
            if (old) {
                old->onExitTransitionDidStart();
                old->performExit();
            }
            sceneStack_.push_back(next);
            runningScene_ = next;
            next->onEnter();
            next->onEnterTransitionDidFinish();
            break;
        case PendingChange::POP:
            if (sceneStack_.size() <= 1) return;
            // The entry goes first, but its reference lives on in old until the release below.
            sceneStack_.pop_back();
            if (old) {
                old->onExitTransitionDidStart();
                old->performExit();
                old->cleanup();
            }
            runningScene_ = sceneStack_.back();
            runningScene_->onEnter();
            runningScene_->onEnterTransitionDidFinish();
            if (old) old->release();
            break;
    }
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : kDesignSize;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : kDesignSize;
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setView(GLView* view) {
    assignRetained(view_, view);
}

void Director::setNotificationNode(Node* node) {
    if (node == notificationNode_) return;
    Node* old = notificationNode_;
    notificationNode_ = nullptr;
    if (node) {
        node->retain();
        notificationNode_ = node;
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
    // The replaced node leaves last, when getNotificationNode already returns its successor.
    if (old) {
        old->performExit();
        old->cleanup();
        old->release();
    }
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    // The stored settings set during the frame commit together at its end.
    UserDefault::frameBegins();
    deltaTime_ = dt;
    ++totalFrames_;
    Clock& clock = Clock::instance();
    if (clock.isVirtual()) clock.advance(dt);
    MainThreadQueue::getInstance().runPending();
    // Pausing holds back just the scheduler; posted tasks, scene changes and drawing carry on.
    if (!paused_) scheduler_.update(dt);
    // Applied after tasks and timers but before drawing, so a scene asked for in this frame is
    // already the one drawn.
    applyPendingScene();
    if (renderer_) drawScene();
    AutoreleasePool::getInstance()->drain();
    UserDefault::frameEnds();
}

// mainLoop does not read this flag; whoever drives the loop has to check isEnded.
void Director::end() {
    ended_ = true;
    UserDefault::commitIfOpen();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame(clearColor_);
    Node::visitTree(runningScene_, *renderer_);
    Node::visitTree(notificationNode_, *renderer_);
    renderer_->endFrame();
}

}  // namespace engine
