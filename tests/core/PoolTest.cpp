/*
 * Checks the life cycle of pooled objects: Get hands one out, Release clears it and puts it back,
 * and IsInPool tells which side it is on. Record uses the static pool that comes with Pooled,
 * while Base and Special go through PoolStack objects made by the test, with and without a
 * factory. A pool takes back only objects it made itself.
 */
#include <gtest/gtest.h>

#include "core/PlayerDataMgr.h"
#include "core/PoolStack.h"
#include "core/Pooled.h"
#include "tests/support/TestEnv.h"

namespace {

// Counts its clears, so a test can tell one release from two even though the value is 0 after
// both.
struct Record : Pooled<Record> {
    void OnClear() override {
        ++clears;
        value = 0;
    }
    int value = 0;
    int clears = 0;
};

struct Base : PoolBase {
    void OnClear() override {}
    virtual int Kind() const { return 0; }
};
struct Special : Base {
    int Kind() const override { return 7; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(PoolTest, ReleaseResetsAndGetReusesTheObject) {
    Record* r = Record::Get();
    EXPECT_FALSE(r->IsInPool);
    r->value = 42;
    Record::Release(r);
    EXPECT_TRUE(r->IsInPool);
    EXPECT_EQ(r->value, 0);
    EXPECT_EQ(Record::Get(), r);
    EXPECT_FALSE(r->IsInPool);
}

TEST_F(PoolTest, ADoubleReleaseKeepsOneCopy) {
    Record* r = Record::Get();
    Record::Release(r);
    Record::Release(r);
    Record::Release(nullptr);
    // The second release finds the object already in the pool and must not clear it again. Stored
    // twice, it would be handed to two users at once, which the two Gets below rule out.
    EXPECT_EQ(r->clears, 1);
    EXPECT_EQ(Record::Pool().FreeCount(), 1);
    Record* first = Record::Get();
    Record* second = Record::Get();
    EXPECT_NE(first, second);
}

TEST_F(PoolTest, AFactoryMakesSubclassesAndClearFreesOnlyFreeObjects) {
    PoolStack<Base> pool(10, [] { return new Special(); });
    Base* kept = pool.Pop();
    Base* freed = pool.Pop();
    EXPECT_EQ(kept->Kind(), 7);
    pool.Push(freed);
    // Clear deletes the object behind "freed", so that pointer must not be used from here on.
    // "kept" is still out, remains owned by the pool and can be pushed later.
    pool.Clear();
    EXPECT_EQ(pool.FreeCount(), 0);
    EXPECT_EQ(pool.OwnedCount(), 1);  // the object in use stays valid
    pool.Push(kept);
    EXPECT_EQ(pool.Pop(), kept);
}

TEST_F(PoolTest, AnObjectFromAnotherPoolIsRefused) {
    PlayerDataMgr::Instance().SetShowLogType(4);
    testenv::LogCapture log;
    PoolStack<Base> a, b;
    Base* fromA = a.Pop();
    b.Push(fromA);
    EXPECT_FALSE(fromA->IsInPool);
    EXPECT_EQ(b.FreeCount(), 0);
    EXPECT_TRUE(log.Contains("PoolStack.Push failed, the object was not made by this pool"));
}

}  // namespace
