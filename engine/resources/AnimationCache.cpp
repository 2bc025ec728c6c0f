/*
 * Creates the shared animation cache on first use and passes adds, lookups and removals on to its
 * RefMap.
 */
#include "engine/resources/AnimationCache.h"

#include "engine/actions/Animate.h"

namespace engine {
namespace {
AnimationCache* g_animationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_animationCache) g_animationCache = new AnimationCache();
    return g_animationCache;
}

void AnimationCache::destroyInstance() {
    // Deleting null does nothing, so this may run before first use or twice; clearing the pointer
    // lets getInstance build a new, empty cache.
    delete g_animationCache;
    g_animationCache = nullptr;
}

AnimationCache::~AnimationCache() = default;

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    animations_.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    return animations_.find(name);
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

}  // namespace engine
