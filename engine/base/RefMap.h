#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "engine/base/RefPtr.h"

namespace engine {

// Engine objects kept by name, each held (retained) while it is in the map: the one form of the
// engine's name -> object caches (textures, sprite frames, animations). An object is let go only
// after the map no longer lists it, so whatever its destructor reaches finds the map consistent.
template <typename T>
class RefMap {
public:
    // Holds object under name, replacing (and letting go of) what was there; nullptr is ignored.
    void insert(const std::string& name, T* object) {
        if (!object) return;
        RefPtr<T> held = object;
        auto it = items_.find(name);
        if (it == items_.end()) {
            items_.emplace(name, std::move(held));
        } else {
            std::swap(it->second, held);  // the old object goes when `held` does, below
        }
    }
    // The object under name; nullptr when none.
    T* find(const std::string& name) const {
        auto it = items_.find(name);
        return it != items_.end() ? it->second.get() : nullptr;
    }
    bool contains(const std::string& name) const { return items_.count(name) > 0; }
    // Lets go of the object under name; false when there was none.
    bool erase(const std::string& name) {
        auto it = items_.find(name);
        if (it == items_.end()) return false;
        RefPtr<T> held = std::move(it->second);
        items_.erase(it);
        return true;
    }
    // Lets go of the first name that holds object; false when none does.
    bool eraseObject(const T* object) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (it->second.get() != object) continue;
            RefPtr<T> held = std::move(it->second);
            items_.erase(it);
            return true;
        }
        return false;
    }
    void clear() {
        std::map<std::string, RefPtr<T>> removed;
        removed.swap(items_);
    }
    // Calls visit(name, object) for every entry, in name order; visit must not change the map.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (const auto& [name, object] : items_) visit(name, object.get());
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    std::map<std::string, RefPtr<T>> items_;
};

}  // namespace engine
