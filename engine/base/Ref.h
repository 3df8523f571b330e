// Intrusive reference counting, the autorelease pool drained after every frame, and RefPtr.
//
// Ownership rules: `create()` factories return an object whose count is 1 and that sits in the
// autorelease pool, so it dies at the end of the frame unless someone retains it (adding it to a
// parent, storing it in a RefPtr). Raw pointers are borrowed references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none remain.
    void release();
    /// Puts one reference in the current pool, released when the pool drains (end of frame).
    Ref* autorelease();
    int32_t referenceCount() const { return refCount_; }

    /// Number of live Ref objects in the process (tests use it to find leaks).
    static int64_t liveObjects();

private:
    int32_t refCount_ = 1;
};

/// The pool of pending releases. One per process; the director drains it after every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    /// Releases what is still pending at exit, so objects made after the last frame do not leak.
    ~AutoreleasePool();
    void add(Ref* object);
    /// Releases every object added since the last drain. Objects autoreleased while draining
    /// are kept for the next drain.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

/// An owning reference: retains on copy and assignment, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): raw-to-owning is the common case
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}  // NOLINT(google-explicit-constructor)
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(const RefPtr& o) {
        if (this != &o) reset(o.p_);  // reset() retains before it releases, so this is only a shortcut
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = std::exchange(p_, p);
        if (old) old->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT(google-explicit-constructor)

private:
    T* p_ = nullptr;
};

/// Makes a T with `new`, runs `init(args...)`, autoreleases it; null when init fails.
/// The usual body of a `create()` factory.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
