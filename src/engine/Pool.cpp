#include "engine/Pool.h"

namespace engine {

namespace {
void* fromHeap(std::size_t size, std::size_t align) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(size, std::align_val_t(align));
    return ::operator new(size);
}
// The unsized forms: not every compiler declares the sized ones.
void toHeap(void* p, std::size_t align) noexcept {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        ::operator delete(p, std::align_val_t(align));
    } else {
        ::operator delete(p);
    }
}
}  // namespace

void* BlockPool::allocate(std::size_t size, std::size_t align) {
    if (!pooled(size, align)) return fromHeap(size, align);
    std::size_t cls = classOf(size);
    void* p;
    if (FreeBlock* b = free_[cls]) {
        free_[cls] = b->next;
        --freeCount_[cls];
        p = b;
    } else {
        p = refill(cls);
    }
    ++blocksOut_;
    ++out_[cls];
    return p;
}

void BlockPool::keepSpare() {
    if (!pooling() || retiring_) return;
    // Only the sizes of the things a frame makes (up to 1 KB) get spares of their own; the
    // larger blocks are the scene's long lists, which a scene built again takes back from the
    // free lists (spares of every size up to 4 KB would hold megabytes a phone never uses).
    // Promised room is made at any size.
    for (std::size_t cls = 0; cls < kClasses; ++cls) {
        // A size none of the scene's things has yet (a sequence's frame, say) gets a few.
        std::size_t want = cls >= kSpareClasses ? 0 : out_[cls] == 0 ? 16 : out_[cls] / 4 + 64;
        want += promised_[cls];
        promised_[cls] = 0;
        while (freeCount_[cls] < want) {
            FreeBlock* b = static_cast<FreeBlock*>(refill(cls));
            b->next = free_[cls];
            free_[cls] = b;
            ++freeCount_[cls];
        }
    }
}

// Blocks of a cache line or more start on a line of their own and take whole lines, so that
// what a frame reads of an object or a component at its start (a walker's placement, a
// volume's shape) lies on as few lines as it can.
std::size_t BlockPool::strideOf(std::size_t cls) {
    std::size_t block = (cls + 1) * kGrain;
    return block < kLine ? block : (block + kLine - 1) / kLine * kLine;
}

void* BlockPool::refill(std::size_t cls) {
    std::size_t stride = strideOf(cls);
    if (!bump_[cls] || stride > static_cast<std::size_t>(bumpEnd_[cls] - bump_[cls])) {
        // A new slab for this size; what is left of the last one stays unused until the
        // pool lets its slabs go.
        std::size_t bytes = kHeader + kLine + (stride * 8 > kSlabBytes ? stride * 8 : kSlabBytes);
        char* raw = static_cast<char*>(::operator new(bytes));
        Slab* s = reinterpret_cast<Slab*>(raw);
        s->next = slabList_;
        slabList_ = s;
        ++slabs_;
        ++slabsMade_;
        char* first = raw + kHeader;
        if (stride >= kLine) first += (kLine - reinterpret_cast<std::uintptr_t>(first) % kLine) % kLine;
        bump_[cls] = first;
        bumpEnd_[cls] = raw + bytes;
    }
    void* p = bump_[cls];
    bump_[cls] += stride;
    return p;
}

void BlockPool::deallocate(void* p, std::size_t size, std::size_t align) noexcept {
    if (!p) return;
    if (!pooled(size, align)) {
        toHeap(p, align);
        return;
    }
    std::size_t cls = classOf(size);
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = free_[cls];
    free_[cls] = b;
    ++freeCount_[cls];
    --out_[cls];
    --blocksOut_;
    if (retiring_ && blocksOut_ == 0) release();
}

bool BlockPool::release() {
    if (blocksOut_ != 0) return false;
    while (Slab* s = slabList_) {
        slabList_ = s->next;
        ::operator delete(static_cast<void*>(s));
    }
    slabs_ = 0;
    for (std::size_t i = 0; i < kClasses; ++i) {
        free_[i] = nullptr;
        freeCount_[i] = 0;
        bump_[i] = bumpEnd_[i] = nullptr;
    }
    return true;
}

void BlockPool::retire() {
    retiring_ = true;
    release();
}

BlockPool& BlockPool::shared() {
    // Built in place and never destroyed, so that blocks returned late in the end of the
    // process (by objects destroyed after this function's statics) find it whole; the
    // guard below gives its slabs back at the end.
    alignas(BlockPool) static unsigned char storage[sizeof(BlockPool)];
    static BlockPool* pool = new (storage) BlockPool;
    struct Guard {
        ~Guard() { pool->retire(); }
    };
    static Guard guard;
    return *pool;
}

}  // namespace engine
