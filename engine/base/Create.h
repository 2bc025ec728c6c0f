#pragma once
#include <utility>

namespace engine {

// The one way an engine object is created: a class's create() news the object, then hands it here.
// init runs with the given arguments; on success the object is autoreleased (the caller retains or
// adds it to keep it), on failure its first reference is released, which deletes it, and the result
// is nullptr.
//
//     Hand* Hand::create(int seat) { return finishCreate(new Hand(), seat); }   // calls init(seat)
//     Sprite* Sprite::create(const std::string& file) {
//         return finishCreateWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
//     }
template <typename T, typename... Args>
T* finishCreate(T* object, Args&&... args) {
    if (!object) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Hands a new object that needs no init to the pool and returns it: `return autoreleased(new Show());`.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// The same with any initialiser (initWithFile, initWithTexture, ...): a callable taking the object
// and returning whether it is ready.
template <typename T, typename Init>
T* finishCreateWith(T* object, Init&& init) {
    if (!object) return nullptr;
    if (!std::forward<Init>(init)(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
