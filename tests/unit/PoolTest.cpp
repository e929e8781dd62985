// The engine's memory pool: blocks of every size and alignment are sound, freed blocks are
// handed out again, slabs go back to the heap, and the process's pool serves engines that
// come and go (objects, components and sequences freed after their engine included).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/Pool.h"

using engine::BlockPool;

namespace {

bool alignedTo(const void* p, std::size_t align) { return reinterpret_cast<std::uintptr_t>(p) % align == 0; }

// Every size from nothing to past the largest pooled one, at every alignment up to far
// beyond the pool's: each block is aligned, writable over its whole size, and overlaps no
// other block handed out.
TEST(Pool, BlocksOfEverySizeAndAlignmentAreAlignedAndApart) {
    BlockPool pool;
    struct Block {
        unsigned char* p;
        std::size_t size, align;
    };
    std::vector<Block> blocks;
    const std::size_t aligns[] = {1, 2, 4, 8, 16, 32, 64, 4096};
    for (std::size_t align : aligns)
        for (std::size_t size : {0, 1, 7, 15, 16, 17, 31, 33, 100, 255, 511, 1000, 1023, 1024, 1025, 5000}) {
            auto* p = static_cast<unsigned char*>(pool.allocate(size, align));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(alignedTo(p, align)) << size << " at " << align;
            std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
            blocks.push_back({p, size, align});
        }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t k = 0; k < blocks[i].size; ++k)
            ASSERT_EQ(blocks[i].p[k], static_cast<unsigned char>(i & 0xff)) << "block " << i << " overwritten";
    }
    for (const Block& b : blocks) pool.deallocate(b.p, b.size, b.align);
    EXPECT_EQ(pool.blocksOut(), 0u);
}

// Only small, ordinarily aligned requests come from the free lists; the rest (and, under
// AddressSanitizer, everything) go to the heap and are never counted as handed out.
TEST(Pool, LargeAndOverAlignedRequestsGoToTheHeap) {
    BlockPool pool;
    void* big = pool.allocate(BlockPool::kLargest + 1);
    void* aligned = pool.allocate(32, 2 * BlockPool::kAlign);
    EXPECT_EQ(pool.blocksOut(), 0u);
    EXPECT_EQ(pool.slabs(), 0u);
    void* small = pool.allocate(BlockPool::kLargest);
    EXPECT_EQ(pool.blocksOut(), BlockPool::pooling() ? 1u : 0u);
    pool.deallocate(big, BlockPool::kLargest + 1);
    pool.deallocate(aligned, 32, 2 * BlockPool::kAlign);
    pool.deallocate(small, BlockPool::kLargest);
    EXPECT_EQ(pool.blocksOut(), 0u);
}

// A freed block is the next one of its size handed out; sizes that round to the same
// grain share a free list, and other sizes never get it.
TEST(Pool, FreedBlocksAreHandedOutAgain) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    BlockPool pool;
    void* a = pool.allocate(40);
    void* b = pool.allocate(40);
    EXPECT_NE(a, b);
    pool.deallocate(a, 40);
    void* other = pool.allocate(100);
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.allocate(33), a);  // 33 and 40 are both in the 48-byte blocks
    // A thousand objects made and freed over and over take no more slabs than the first time.
    std::vector<void*> many;
    for (int i = 0; i < 1000; ++i) many.push_back(pool.allocate(72));
    std::size_t slabs = pool.slabs();
    for (int round = 0; round < 20; ++round) {
        for (void* p : many) pool.deallocate(p, 72);
        std::set<void*> again;
        for (void*& p : many) {
            p = pool.allocate(72);
            again.insert(p);
        }
        EXPECT_EQ(again.size(), many.size());
    }
    EXPECT_EQ(pool.slabs(), slabs);
    EXPECT_EQ(pool.slabsMade(), slabs);
    for (void* p : many) pool.deallocate(p, 72);
    pool.deallocate(a, 33);
    pool.deallocate(b, 40);
    pool.deallocate(other, 100);
}

// Slabs go back to the heap only when no block is out: release refuses while one is, and a
// retiring pool lets them go as the last block comes back. A released pool works again.
TEST(Pool, SlabsGoBackWhenTheLastBlockDoes) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    BlockPool pool;
    void* a = pool.allocate(24);
    void* b = pool.allocate(600);
    EXPECT_EQ(pool.slabs(), 2u);
    EXPECT_FALSE(pool.release());
    EXPECT_EQ(pool.slabs(), 2u);
    pool.deallocate(a, 24);
    pool.retire();
    EXPECT_EQ(pool.slabs(), 2u);  // b is still out and must stay valid
    std::memset(b, 0x5a, 600);
    pool.deallocate(b, 600);
    EXPECT_EQ(pool.slabs(), 0u);
    void* c = pool.allocate(24);
    EXPECT_EQ(pool.slabs(), 1u);
    pool.deallocate(c, 24);
    EXPECT_TRUE(pool.release());
    EXPECT_EQ(pool.slabs(), 0u);
}

// Room made ahead when a scene is built: a size in use gets spare blocks for a quarter as
// many again and some, an unused size a few, so that a street with a little more alive
// than ever before takes no new slab; the spares are ordinary free blocks.
TEST(Pool, SpareRoomIsMadeAheadForWhatIsInUse) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "every request goes to the heap under AddressSanitizer";
    struct Row {
        std::size_t size, inUse, more;  // blocks out at the build, blocks made afterwards
        std::size_t promised = 0;       // room promised for what the scene makes in its frames
    };
    for (Row row : {Row{24, 1, 64}, Row{24, 400, 164}, Row{200, 1000, 314}, Row{600, 0, 16}, Row{1000, 3, 64},
                    Row{200, 1000, 614, 300}, Row{600, 0, 116, 100}, Row{2000, 3, 40, 40}}) {
        SCOPED_TRACE(testing::Message() << row.size << " bytes, " << row.inUse << " in use, " << row.promised
                                        << " promised");
        BlockPool pool;
        std::vector<void*> out;
        for (std::size_t i = 0; i < row.inUse; ++i) out.push_back(pool.allocate(row.size));
        pool.promise(row.size, row.promised);
        pool.keepSpare();
        std::uint64_t slabs = pool.slabsMade();
        for (std::size_t i = 0; i < row.more; ++i) out.push_back(pool.allocate(row.size));
        EXPECT_EQ(pool.slabsMade(), slabs) << "a slab was taken in play";
        std::set<void*> apart(out.begin(), out.end());
        EXPECT_EQ(apart.size(), out.size());
        pool.keepSpare();  // again, with more in use: only what is missing is made
        for (void* p : out) pool.deallocate(p, row.size);
        EXPECT_TRUE(pool.release());
    }
}

// The standard containers on the pool's allocator hold what is put in them.
TEST(Pool, ListsOnThePoolKeepTheirContents) {
    std::vector<std::uint64_t, engine::PoolAllocator<std::uint64_t>> v;
    for (std::uint64_t i = 0; i < 5000; ++i) v.push_back(i * i);  // grows past the pooled sizes
    for (std::uint64_t i = 0; i < 5000; ++i) ASSERT_EQ(v[i], i * i);
    struct alignas(64) Wide {
        char bytes[64];
    };
    std::vector<Wide, engine::PoolAllocator<Wide>> wide(3);
    for (const Wide& w : wide) EXPECT_TRUE(alignedTo(&w, 64));
}

class Marker : public engine::Component {
public:
    explicit Marker(int* alive) : alive_(alive) { ++*alive_; }
    ~Marker() override { --*alive_; }
    engine::Routine waitsLong() { co_await engine::wait(1000); }

private:
    int* alive_;
};

struct alignas(64) WideComponent : engine::Component {
    char bytes[200] = {};
};

struct Later : engine::Component {
    engine::Routine neverStarted() { co_await engine::wait(1); }
};

// Engines made one after the other share the process's pool: whatever a scene took is back
// when its engine is gone, even with sequences waiting and objects removed mid-frame, and
// a sequence kept by the caller past its engine is freed safely afterwards.
TEST(Pool, ThePoolOutlivesEngines) {
    BlockPool& pool = BlockPool::shared();
    std::size_t before = pool.blocksOut();
    int alive = 0;
    std::unique_ptr<engine::Routine> kept;
    for (int round = 0; round < 3; ++round) {
        engine::Engine e;
        for (int i = 0; i < 50; ++i) {
            engine::Object& o = e.create("Object" + std::to_string(i) + " with a long name to keep");
            o.add<Marker>(&alive);
            WideComponent& w = o.add<WideComponent>();
            EXPECT_TRUE(alignedTo(&w, 64));
            engine::Object& child = e.create("Child", &o);
            child.add<Marker>(&alive).startRoutine(child.get<Marker>()->waitsLong());
            if (i % 3 == 0) e.remove(o);
        }
        e.frame(1.0 / 60);
        EXPECT_EQ(alive, 2 * 50 - 2 * 17);
        if (BlockPool::pooling()) EXPECT_GT(pool.blocksOut(), before);
        kept = std::make_unique<engine::Routine>(Later().neverStarted());
    }
    EXPECT_EQ(alive, 0);
    kept.reset();
    EXPECT_EQ(pool.blocksOut(), before);
    engine::Engine again;
    again.create("Again").add<Marker>(&alive);
    EXPECT_EQ(alive, 1);
}

}  // namespace
