/*
 * Declares one shared store of animations by name; its private constructor and destructor leave
 * getInstance and destroyInstance as the way to make and free it.
 */
#pragma once
#include <string>

#include "engine/actions/Animate.h"
#include "engine/base/RefMap.h"

namespace engine {

// Animations kept by name (retained).
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);

private:
    AnimationCache() = default;
    ~AnimationCache();
    RefMap<Animation> animations_;
};

}  // namespace engine
