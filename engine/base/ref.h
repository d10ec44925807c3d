// Intrusive reference counting for engine objects, a smart handle over it and the per-frame release pool.
// Objects are made in two phases (construct, then init); `create` helpers hand them to the release
// pool, which drops that first reference after the frame unless someone retained the object.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace stage {

// Base of every reference-counted engine object; starts with one reference held by its creator.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one reference.
    void retain() { ++refCount_; }
    // Drops one reference; deletes the object when none is left.
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    // Hands the creator's reference to the current release pool; returns this.
    Ref* autorelease();
    // Number of references currently held.
    int referenceCount() const { return refCount_; }

    // Number of Ref objects alive in the process (for leak checks in tests and benchmarks).
    static int64_t liveCount();

private:
    int refCount_ = 1;
};

// Releases every object handed to it when drained; the stage drains it after each frame.
class ReleasePool {
public:
    // The process-wide pool.
    static ReleasePool& shared();
    // Queues one release of `object`.
    void add(Ref* object) { pending_.push_back(object); }
    // Releases everything queued so far (objects queued while draining are released too).
    void drain();
    // Number of objects waiting for release.
    size_t size() const { return pending_.size(); }

private:
    std::vector<Ref*> pending_;
};

// Owning handle: retains on copy, releases on destruction. Never null-checks for you.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : ptr_(object) { if (ptr_) ptr_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { if (ptr_) ptr_->release(); }

    RefPtr& operator=(RefPtr other) noexcept { std::swap(ptr_, other.ptr_); return *this; }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const RefPtr& other) const { return ptr_ == other.ptr_; }
    bool operator==(const T* other) const { return ptr_ == other; }

private:
    T* ptr_ = nullptr;
};

// Two-phase create: constructs T, calls init(args...), and returns it autoreleased, or null if init failed.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace stage
