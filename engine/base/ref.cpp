// Reference counting and the release pool.
#include "engine/base/ref.h"

#include <atomic>
#include <cassert>

namespace stage {
namespace {
std::atomic<int64_t> liveRefs{0};
}

Ref::Ref() { ++liveRefs; }
Ref::~Ref() { --liveRefs; }

Ref* Ref::autorelease() {
    ReleasePool::shared().add(this);
    return this;
}

int64_t Ref::liveCount() { return liveRefs.load(); }

ReleasePool& ReleasePool::shared() {
    // Never destroyed: objects still queued when the process ends stay reachable instead of being
    // orphaned by the pool's own destructor (which could not safely release them that late).
    static ReleasePool* pool = new ReleasePool;
    return *pool;
}

void ReleasePool::drain() {
    // Releasing may destroy objects whose destructors queue more; keep going until empty.
    while (!pending_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(pending_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace stage
