#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// A snapshot of a list of engine objects that holds a reference to each of them for as long as it
// lives: walk it while callbacks add, remove or even free what the live list holds. Whatever
// was removed meanwhile is still valid here (check its parent or registration before using it).
//
//     for (Node* child : node->getChildren())   // a RetainedList<Node>
//         if (child->getTag() == kStale) child->removeFromParent();
template <typename T>
class RetainedList {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;
    using const_reverse_iterator = typename std::vector<T*>::const_reverse_iterator;

    RetainedList() = default;
    explicit RetainedList(std::vector<T*> items) : items_(std::move(items)) { retainAll(); }
    RetainedList(const RetainedList& other) : items_(other.items_) { retainAll(); }
    RetainedList(RetainedList&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    RetainedList& operator=(RetainedList other) noexcept {
        items_.swap(other.items_);
        return *this;
    }
    ~RetainedList() {
        for (T* item : items_) item->release();
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return items_.rend(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t index) const { return items_[index]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    // A plain copy of the pointers (valid while this list, or their owners, hold them).
    const std::vector<T*>& pointers() const { return items_; }

private:
    void retainAll() {
        for (T* item : items_) item->retain();
    }
    std::vector<T*> items_;
};

}  // namespace engine
