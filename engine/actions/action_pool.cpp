// The action pool: bump allocation from 1 MiB chunks, one free list per 16-byte size class.
// Chunks are never returned: the pool lives for the whole process (it is never destroyed, so
// actions freed during static destruction still find it).
#include "engine/actions/action_pool.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define STAGE_ACTION_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STAGE_ACTION_POOL 0
#endif
#endif
#ifndef STAGE_ACTION_POOL
#define STAGE_ACTION_POOL 1
#endif

namespace stage::detail {
namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kGranule + 1;
constexpr std::size_t kChunkBytes = 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

class ActionPool {
public:
    void* allocate(std::size_t size) {
        const std::size_t sizeClass = classOf(size);
        std::lock_guard<std::mutex> lock(mutex_);
        if (FreeBlock* block = free_[sizeClass]) {
            free_[sizeClass] = block->next;
            return block;
        }
        const std::size_t bytes = sizeClass * kGranule;
        if (std::size_t(end_ - next_) < bytes) addChunk();
        void* memory = next_;
        next_ += bytes;
        return memory;
    }

    void free(void* memory, std::size_t size) noexcept {
        auto* block = static_cast<FreeBlock*>(memory);
        std::lock_guard<std::mutex> lock(mutex_);
        block->next = free_[classOf(size)];
        free_[classOf(size)] = block;
    }

private:
    static std::size_t classOf(std::size_t size) { return size == 0 ? 1 : (size + kGranule - 1) / kGranule; }

    void addChunk() {
        // The rest of the old chunk stays unused; at most one object's worth per chunk.
        chunks_.push_back(static_cast<char*>(::operator new(kChunkBytes)));
        next_ = chunks_.back();
        end_ = next_ + kChunkBytes;
    }

    std::mutex mutex_;
    FreeBlock* free_[kClasses] = {};
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::vector<char*> chunks_;  // kept so the memory stays reachable (leak checkers see it in use)
};

ActionPool& pool() {
    static ActionPool* instance = new ActionPool();
    return *instance;
}

}  // namespace

void* allocateAction(std::size_t size) {
    if (!STAGE_ACTION_POOL || size > kLargest) return ::operator new(size);
    return pool().allocate(size);
}

void freeAction(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (!STAGE_ACTION_POOL || size > kLargest) {
        ::operator delete(memory);
        return;
    }
    pool().free(memory, size);
}

}  // namespace stage::detail
