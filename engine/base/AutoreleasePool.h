#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Objects whose first reference was handed over by autorelease(). The Director drains the pool at
// the end of every frame; whatever nobody retained by then is deleted.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far (objects autoreleased while draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
