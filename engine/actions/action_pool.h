// Storage for action objects: one region carved in creation order, with a free list per size, so
// the actions a scene starts together lie together and are stepped with few cache misses each
// frame. Thread-safe. Objects larger than the pool's largest size, and every object in sanitizer
// builds (so use-after-free of an action is still caught), come from the general heap.
#pragma once

#include <cstddef>

namespace stage::detail {

// Memory for one action object of `size` bytes, aligned for any type.
void* allocateAction(std::size_t size);
// Returns memory from allocateAction(size) (the same `size`).
void freeAction(void* memory, std::size_t size) noexcept;

}  // namespace stage::detail
