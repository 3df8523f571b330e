// Reference counting and the per-frame autorelease pool.
#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/Log.h"

namespace eng {
namespace {
std::atomic<int64_t> g_live{0};
}

Ref::Ref() { ++g_live; }
Ref::~Ref() { --g_live; }

void Ref::retain() {
    ENG_ASSERT(refCount_ > 0, "retain on a released object: keep a RefPtr instead of a raw pointer");
    ++refCount_;
}

void Ref::release() {
    ENG_ASSERT(refCount_ > 0, "release on a released object: one release too many");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

int64_t Ref::liveObjects() { return g_live.load(); }

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::~AutoreleasePool() { drain(); }

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    if (draining_) return;
    draining_ = true;
    std::vector<Ref*> pending;
    pending.swap(objects_);
    for (Ref* object : pending) object->release();
    draining_ = false;
}

}  // namespace eng
