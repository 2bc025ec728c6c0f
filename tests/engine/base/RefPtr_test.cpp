/*
 * Checks the reference-counting types by counting deaths: each Probe raises a counter owned by the
 * fixture when it is destroyed. Probes are born autoreleased, so the tests drain the pool to be
 * left with the references under test, then watch the count and the deaths. RefPtr, RetainedList
 * and RefMap each take a turn as the remaining owner.
 */
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/RefMap.h"
#include "engine/base/RetainedList.h"

using namespace engine;

namespace {
// Counts its deaths; init fails on request.
class Probe : public Ref {
public:
    // The pool owns the result, so a caller that needs it after the next drain must hold a
    // reference. With initSucceeds false the result is null and the counter has already gone up.
    static Probe* create(int* deaths, bool initSucceeds = true) {
        return finishCreate(new Probe(deaths), initSucceeds);
    }
    bool init(bool succeed) { return succeed; }
    ~Probe() override { ++*deaths_; }

private:
    explicit Probe(int* deaths) : deaths_(deaths) {}
    int* deaths_;
};

class RefPtrTest : public ::testing::Test {
protected:
    // Drains while the counter still exists, because probes left in the pool write to it as they
    // die.
    void TearDown() override { AutoreleasePool::getInstance()->drain(); }
    int deaths = 0;
};
}  // namespace

TEST_F(RefPtrTest, HoldsItsObjectThroughTheDrainAndLetsGoOnce) {
    // Two references at first, the pool's and this pointer's; the drain takes the pool's and
    // leaves one.
    RefPtr<Probe> held = Probe::create(&deaths);
    AutoreleasePool::getInstance()->drain();
    ASSERT_EQ(deaths, 0);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    {
        RefPtr<Probe> copy = held;
        // A move hands the reference over without raising the count: held and moved make 2, and
        // copy is empty.
        RefPtr<Probe> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(held->getReferenceCount(), 2u);
        moved = held;  // the same object: no release in between
        held = moved.get();
        EXPECT_EQ(held->getReferenceCount(), 2u);
    }
    EXPECT_EQ(held->getReferenceCount(), 1u);
    held = nullptr;
    EXPECT_EQ(deaths, 1);
    held.reset();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefPtrTest, ReplacingReleasesTheOldObject) {
    RefPtr<Probe> slot = Probe::create(&deaths);
    // The first probe still has its pool reference here, so it dies at the drain and not at this
    // assignment.
    slot = Probe::create(&deaths);
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 1);
    RefPtr<Ref> base = slot;  // converts to a base class and shares the object
    slot.reset();
    EXPECT_EQ(deaths, 1);
    base.reset();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefPtrTest, CreationAutoreleasesOnSuccessAndFreesOnFailure) {
    Probe* made = Probe::create(&deaths);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(made));
    EXPECT_EQ(Probe::create(&deaths, false), nullptr);
    EXPECT_EQ(deaths, 1);  // the failed one, at once and not through the pool
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 1u);
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefPtrTest, RetainedListKeepsItsObjectsAliveUntilItGoes) {
    std::vector<Probe*> live = {Probe::create(&deaths), Probe::create(&deaths)};
    // This reference carries the probes through the drain and is the one given back below, once
    // the lists hold their own.
    for (Probe* probe : live) probe->retain();
    AutoreleasePool::getInstance()->drain();
    {
        RetainedList<Probe> snapshot(live);
        RetainedList<Probe> copy = snapshot;
        for (Probe* probe : live) probe->release();  // the live owner lets go
        live.clear();
        EXPECT_EQ(deaths, 0);
        ASSERT_EQ(copy.size(), 2u);
        // One reference for each list, since copying a list retains its objects again.
        EXPECT_EQ(copy[0]->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 2);
}

// The caches' one map: holds what it lists, replacing the same object is harmless, and an object
// let go finds the map without it already (a texture's destructor may ask the cache).
TEST_F(RefPtrTest, RefMapHoldsByNameAndLetsGoOnlyAfterUnlisting) {
    RefMap<Probe> map;
    Probe* chip = Probe::create(&deaths);
    map.insert("chip", chip);
    map.insert("chip", chip);
    AutoreleasePool::getInstance()->drain();
    ASSERT_EQ(map.find("chip"), chip);
    EXPECT_EQ(chip->getReferenceCount(), 1u);

    struct Asker : Ref {
        RefMap<Ref>* map = nullptr;
        bool* sawItself = nullptr;
        ~Asker() override { *sawItself = map->contains("asker"); }
    };
    // Starts true, so the check below also fails if the destructor never runs.
    bool sawItself = true;
    RefMap<Ref> owners;
    auto* asker = new Asker();
    asker->map = &owners;
    asker->sawItself = &sawItself;
    owners.insert("asker", asker);
    // A new object starts with one reference; giving it up leaves the map as sole owner, so erase
    // destroys the asker.
    asker->release();
    EXPECT_TRUE(owners.erase("asker"));
    EXPECT_FALSE(sawItself);

    map.insert("chip", Probe::create(&deaths));  // replaces: the old chip goes
    EXPECT_EQ(deaths, 1);
    // The pool still holds this chip after it is unlisted, so the second death comes with the
    // drain.
    EXPECT_TRUE(map.eraseObject(map.find("chip")));
    EXPECT_FALSE(map.erase("chip"));
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 2);
    map.insert("a", Probe::create(&deaths));
    map.insert("b", Probe::create(&deaths));
    AutoreleasePool::getInstance()->drain();
    map.clear();
    EXPECT_EQ(deaths, 4);
    EXPECT_TRUE(map.empty());
}
