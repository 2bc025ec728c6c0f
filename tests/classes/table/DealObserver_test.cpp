#include "table/DealObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Writes its name into a shared list at every deal end and may act on the list from there.
class NamedObserver : public DealObserver {
public:
    NamedObserver(std::string name, std::vector<std::string>& heard)
        : name_(std::move(name)), heard_(heard) {}
    void dealEnded(uint64_t) override {
        heard_.push_back(name_);
        if (onEnd) onEnd();
    }
    std::function<void()> onEnd;

private:
    std::string name_;
    std::vector<std::string>& heard_;
};

}  // namespace

// Observers come and go from inside a call: a removed one hears nothing more (not even the rest of
// the call in progress), an added one hears from the next call on, and nobody hears twice.
TEST(DealObservers, MayBeAddedAndRemovedFromInsideACall) {
    std::vector<std::string> heard;
    DealObservers observers;
    NamedObserver a("a", heard), b("b", heard), c("c", heard), d("d", heard);
    observers.add(&a);
    observers.add(&b);
    observers.add(&c);
    observers.add(&a);  // once only
    a.onEnd = [&] {
        observers.remove(&b);
        observers.add(&d);
        a.onEnd = nullptr;
    };
    c.onEnd = [&] { observers.remove(&c); };
    observers.notify([](DealObserver& o) { o.dealEnded(0); });
    EXPECT_EQ(heard, std::vector<std::string>({"a", "c"}));

    heard.clear();
    observers.notify([](DealObserver& o) { o.dealEnded(0); });
    EXPECT_EQ(heard, std::vector<std::string>({"a", "d"}));

    observers.remove(&a);
    observers.remove(&d);
    observers.remove(&d);
    EXPECT_TRUE(observers.empty());
    heard.clear();
    observers.notify([](DealObserver& o) { o.dealEnded(0); });
    EXPECT_TRUE(heard.empty());
}
