// Storage for action objects: one region carved in creation order, with a free list per size, so
// the actions a scene starts together lie together and are stepped with few cache misses each
// frame. Thread-safe. Objects larger than the pool's largest size, and every object in sanitizer
// builds (so use-after-free of an action is still caught), come from the general heap.
#pragma once

#include <cstddef>
#include <vector>

namespace stage::detail {

// Memory for one action object of `size` bytes, aligned for any type.
void* allocateAction(std::size_t size);
// Returns memory from allocateAction(size) (the same `size`).
void freeAction(void* memory, std::size_t size) noexcept;

// Allocator that keeps a container's storage in the pool, beside the action that owns it, so
// stepping a composite action does not reach into the general heap.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateAction(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { freeAction(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace stage::detail
