// Memory the engine reuses: small blocks of the sizes the scene keeps making and removing
// (objects, components, their lists, timed sequences' frames) come from free lists by size
// instead of the heap, so a frame that makes a pedestrian or starts a sequence does not
// reach the heap once the street has been walked for a while.
//
// Blocks are handed out from slabs taken from the heap; a freed block goes back on the
// free list of its size and is handed out again. Large or over-aligned requests go to
// the heap. Under AddressSanitizer every request goes straight to the heap, so that a use
// after free is still caught. The game runs on one thread: a pool is not shared between
// threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define NS_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NS_POOL_PASSTHROUGH 1
#endif
#endif
#ifndef NS_POOL_PASSTHROUGH
#define NS_POOL_PASSTHROUGH 0
#endif

namespace engine {

class BlockPool {
public:
    // Sizes are rounded up to a multiple of the grain; each size has its own free list.
    static constexpr std::size_t kGrain = 16;
    // Larger requests go to the heap. A scene's longest lists (the children of a district,
    // the chain's tables while the city is built) fit, so that a scene built again takes them
    // from the pool too.
    static constexpr std::size_t kLargest = 4096;
    static constexpr std::size_t kSlabBytes = 16 * 1024;
    // The strictest alignment a block has (blocks lie at multiples of the grain in slabs
    // that the heap aligns for any ordinary type).
    static constexpr std::size_t kAlign =
        __STDCPP_DEFAULT_NEW_ALIGNMENT__ < kGrain ? __STDCPP_DEFAULT_NEW_ALIGNMENT__ : kGrain;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Returns the slabs to the heap; every block must have come back first (slabs with a
    // block still out are kept, not freed under it). The process's pool is never
    // destroyed: it waits for its last block instead.
    ~BlockPool() { release(); }

    // False when the pool passes every request to the heap (under AddressSanitizer).
    static constexpr bool pooling() { return !NS_POOL_PASSTHROUGH; }
    // Whether a request of this size and alignment is served from the free lists.
    static constexpr bool pooled(std::size_t size, std::size_t align) {
        return pooling() && size <= kLargest && align <= kAlign;
    }

    void* allocate(std::size_t size, std::size_t align = __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // `size` and `align` as they were asked for.
    void deallocate(void* p, std::size_t size, std::size_t align = __STDCPP_DEFAULT_NEW_ALIGNMENT__) noexcept;

    // Blocks handed out and not returned, slabs held, and slabs taken from the heap so far.
    std::size_t blocksOut() const { return blocksOut_; }
    std::size_t slabs() const { return slabs_; }
    std::uint64_t slabsMade() const { return slabsMade_; }
    // Gives every slab back to the heap if no block is handed out; false if some are.
    bool release();
    // Room made ahead, when a scene has been built: every size up to 1 KB that has blocks
    // out gets spare blocks for a quarter as many again (and some), so that a street whose
    // life comes and goes does not take a new slab in the middle of play each time a little
    // more is alive at once than ever before.
    void keepSpare();
    // Room that a part of the scene being built will take in its frames, on top of what
    // keepSpare() keeps anyway (a crowd spawner's walkers, as many as walk at once): the next
    // keepSpare() makes `count` more spare blocks of this size, then forgets the promise.
    void promise(std::size_t size, std::size_t count) {
        if (pooled(size, kAlign) && size > 0) promised_[classOf(size)] += count;
    }
    // Releases now, or as soon as the last block handed out comes back.
    void retire();

    // The process's pool, which the engine's objects, components, lists and sequences
    // use. It is never destroyed before the blocks it handed out: at the end of the
    // process it returns its slabs once the last block is back.
    static BlockPool& shared();

private:
    static constexpr std::size_t kClasses = kLargest / kGrain;
    static constexpr std::size_t kSpareClasses = 1024 / kGrain;  // the sizes keepSpare() fills
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    void* refill(std::size_t cls);
    static constexpr std::size_t kLine = 64;  // a cache line
    static std::size_t strideOf(std::size_t cls);

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Slab {
        Slab* next;
    };
    static constexpr std::size_t kHeader = (sizeof(Slab) + kGrain - 1) / kGrain * kGrain;

    FreeBlock* free_[kClasses] = {};
    std::size_t freeCount_[kClasses] = {};  // blocks on each free list
    std::size_t out_[kClasses] = {};        // blocks of each size handed out
    std::size_t promised_[kClasses] = {};   // spares promised for the scene being built
    char* bump_[kClasses] = {};  // the untouched rest of the newest slab of each size
    char* bumpEnd_[kClasses] = {};
    Slab* slabList_ = nullptr;
    std::size_t blocksOut_ = 0;
    std::size_t slabs_ = 0;
    std::uint64_t slabsMade_ = 0;
    bool retiring_ = false;
};

// A standard allocator drawing from the process's pool, for the engine's small lists.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(BlockPool::shared().allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::shared().deallocate(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// Class-wide operator new and delete from the process's pool; a class that derives from
// this (the scene's objects, every component) is made and freed through it.
struct PoolAllocated {
    static void* operator new(std::size_t size) { return BlockPool::shared().allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return BlockPool::shared().allocate(size, static_cast<std::size_t>(align));
    }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::shared().deallocate(p, size); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        BlockPool::shared().deallocate(p, size, static_cast<std::size_t>(align));
    }
};

}  // namespace engine
