/*
 * Tears down the engine's singletons in a fixed order. Code above the engine registers keyed
 * steps, which shutdown() runs newest first before it touches the engine itself. The list ends up
 * empty, so a later setup can register afresh.
 */
#include "engine/app/Shutdown.h"

#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, std::function<void()>>>& steps() {
    // Created on first use, so a step can be registered even while other static objects are still
    // being initialised.
    static std::vector<std::pair<std::string, std::function<void()>>> registered;
    return registered;
}
}  // namespace

void addShutdownStep(const std::string& key, std::function<void()> step) {
    auto& list = steps();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == key) {
            // Erasing and appending again moves the key to the newest position. A key occurs at
            // most once, and the erase invalidates the iterator, so the loop ends here.
            list.erase(it);
            break;
        }
    }
    list.emplace_back(key, std::move(step));
}

void shutdown() {
    // A step may create or register another singleton; those run too.
    while (!steps().empty()) {
        // Taken out of the list before it runs, so the step can call addShutdownStep() without
        // disturbing the entry in use.
        auto step = std::move(steps().back());
        steps().pop_back();
        if (step.second) step.second();
    }
    Director::destroyInstance();
    // Lets go of objects autoreleased so far while the caches still exist.
    AutoreleasePool::getInstance()->drain();
    network::HttpClient::destroyInstance();
    AudioEngine::end();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    FontCache::destroyInstance();
    UserDefault::destroyInstance();
    Device::setMessageBoxHandler(nullptr);
    Device::setOpenURLHandler(nullptr);
    FileUtils::destroyInstance();
    MainThreadQueue::getInstance().clear();
    // Catches what was autoreleased during the teardown since the first drain.
    AutoreleasePool::getInstance()->drain();
}

}  // namespace engine
