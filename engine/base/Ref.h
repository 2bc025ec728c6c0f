#pragma once

namespace engine {

// Intrusive reference count shared by every engine object. A new object starts with one
// reference; release() deletes it when the count reaches zero. autorelease() hands that first
// reference to the AutoreleasePool, which releases it at the end of the frame.
class Ref {
public:
    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Releases this object when the pool is next drained (end of the frame). Returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }
    // Engine objects alive in the process (created and not yet deleted): what a full shutdown must
    // bring back to where it started.
    static long getLiveCount();

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

public:
    virtual ~Ref();

private:
    unsigned int referenceCount_ = 1;
};

// Retains a new value before releasing the old one (safe when both are the same object).
template <typename T>
void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace engine
