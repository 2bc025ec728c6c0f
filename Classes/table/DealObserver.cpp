#include "table/DealObserver.h"

#include <algorithm>

void DealObservers::add(DealObserver* observer) {
    if (!observer || std::find(list_.begin(), list_.end(), observer) != list_.end()) return;
    list_.push_back(observer);
}

void DealObservers::remove(DealObserver* observer) {
    auto found = std::find(list_.begin(), list_.end(), observer);
    if (found == list_.end()) return;
    // While a call walks the list, the entry is only emptied: the walk goes by index.
    if (depth_ > 0)
        *found = nullptr;
    else
        list_.erase(found);
}

bool DealObservers::empty() const {
    return std::none_of(list_.begin(), list_.end(),
                        [](DealObserver* observer) { return observer != nullptr; });
}

void DealObservers::compact() {
    list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
}
