/*
 * Keeps a plain per-object reference count, plus one atomic total that the constructor and
 * destructor adjust.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
std::atomic<long> g_liveCount{0};
}

Ref::Ref() {
    g_liveCount.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    g_liveCount.fetch_sub(1, std::memory_order_relaxed);
}

long Ref::getLiveCount() {
    return g_liveCount.load(std::memory_order_relaxed);
}

void Ref::retain() {
    assert(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0);
    // The virtual destructor makes this destroy the derived object too; no member may be touched
    // afterwards.
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace engine
