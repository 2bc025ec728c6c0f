#pragma once
#include <map>
#include <string>

namespace engine {

class Animation;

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
    std::map<std::string, Animation*> animations_;
};

}  // namespace engine
