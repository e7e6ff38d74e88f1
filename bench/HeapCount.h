#pragma once

// Counts every heap allocation of the program, C and C++ alike: the C allocator is replaced by
// one that counts and then hands on to glibc's own, and operator new, SQLite, SDL and the C
// library itself all allocate through it. Include this in exactly one source file of a program.

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace tarn::bench {

// Every thread's allocations, and those of the calling thread alone (the thread that steps the
// game, apart from background work such as the stores' checkpoints).
inline std::atomic<long> gHeapAllocations{0};
inline constinit thread_local long tThreadHeapAllocations = 0;

inline void CountHeapAllocation() {
    gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tThreadHeapAllocations;
}

inline long HeapAllocations() {
    return gHeapAllocations.load(std::memory_order_relaxed);
}
inline long ThreadHeapAllocations() {
    return tThreadHeapAllocations;
}

}  // namespace tarn::bench

extern "C" {

void* malloc(std::size_t size) noexcept {
    tarn::bench::CountHeapAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    tarn::bench::CountHeapAllocation();
    return __libc_calloc(count, size);
}

// A resize may move the block: it counts as an allocation, a shrink to nothing does not.
void* realloc(void* block, std::size_t size) noexcept {
    if (size != 0)
        tarn::bench::CountHeapAllocation();
    return __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

void free(void* block) noexcept {
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    tarn::bench::CountHeapAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    return memalign(4096, size);
}

void* pvalloc(std::size_t size) noexcept {
    return memalign(4096, (size + 4095) & ~std::size_t{4095});
}

}  // extern "C"
