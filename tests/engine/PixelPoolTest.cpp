#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/PixelPool.h"

using namespace eng;

namespace {

// A buffer given back goes to the smallest picture it fits, at most a quarter larger than the
// picture and within what the budget leaves; past the pool's room the oldest buffers go first.
TEST(PixelPool, BuffersGoToPicturesTheyFit) {
    PixelPool pool;
    for (size_t c : {100u, 300u, 150u}) pool.Give(std::make_unique<uint32_t[]>(c), c);
    EXPECT_EQ(pool.bytes(), 550u * 4);
    struct Case {
        size_t pixels, most, capacity;  // capacity 0: none fits
    } cases[] = {{120, 1000, 150}, {240, 1000, 300}, {80, 1000, 100}, {110, 1000, 0}, {301, 1000, 0}, {140, 149, 0}};
    for (const Case& c : cases) {
        size_t capacity = 0;
        std::unique_ptr<uint32_t[]> b = pool.Take(c.pixels, c.most, capacity);
        EXPECT_EQ(b != nullptr, c.capacity != 0) << c.pixels;
        if (!b) continue;
        EXPECT_EQ(capacity, c.capacity) << c.pixels;
        pool.Give(std::move(b), capacity);
    }
    // Filled with newer buffers: the three first ones are gone, the newest stay.
    for (int i = 0; i < PixelPool::kBuffers; ++i) pool.Give(std::make_unique<uint32_t[]>(size_t(20 + i)), size_t(20 + i));
    size_t capacity = 0;
    EXPECT_EQ(pool.Take(100, 1000, capacity), nullptr);
    EXPECT_NE(pool.Take(20 + PixelPool::kBuffers - 1, 1000, capacity), nullptr);
    EXPECT_EQ(capacity, size_t(20 + PixelPool::kBuffers - 1));
    // Never more than its bytes, however large the buffers given.
    pool.Give(std::make_unique<uint32_t[]>(PixelPool::kBytes / 4 + 1), PixelPool::kBytes / 4 + 1);
    for (int i = 0; i < 3; ++i) pool.Give(std::make_unique<uint32_t[]>(PixelPool::kBytes / 8), PixelPool::kBytes / 8);
    EXPECT_LE(pool.bytes(), PixelPool::kBytes);
}

// A picture's buffer never takes its owner past the budget, the buffers held counted with those
// in use: they are freed as far as needed, where the picture takes one of them or a new one.
TEST(PixelPool, BuffersHeldStayWithinTheBudget) {
    const size_t cap = 10000 * 4;
    struct Case {
        size_t pixels, used;
    } cases[] = {{500, 0}, {500, 30000}, {2000, 32000}, {900, 36000}, {10, 0}};
    for (const Case& c : cases) {
        PixelPool pool;
        for (size_t k : {600u, 1000u, 2500u, 4000u}) pool.Give(std::make_unique<uint32_t[]>(k), k);
        size_t capacity = 0;
        std::unique_ptr<uint32_t[]> b = pool.Get(c.pixels, c.used, cap, capacity);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(capacity, c.pixels);
        EXPECT_LE(c.used + capacity * 4 + pool.bytes(), cap) << c.pixels << " " << c.used;
        b[capacity - 1] = 1;  // the whole capacity is there (ASan)
    }
}

}  // namespace
