// The one way the library's shared objects live: paints, ramps, dashes, contexts, paths and
// images are made through the foundation's memory functions, start with one reference for their
// maker, and are destroyed through their own destructor when the last reference goes. The count
// is plain for the objects that stay on the main thread and atomic for images, which code on
// other threads may drop.
#pragma once

#include <atomic>
#include <new>
#include <utility>

#include "foundation/values/memory.h"

template <typename Count> class RyGCountedObject
{
  public:
    RyGCountedObject() = default;
    RyGCountedObject(const RyGCountedObject &) = delete;
    RyGCountedObject &operator=(const RyGCountedObject &) = delete;
    virtual ~RyGCountedObject() = default;

    void Retain() { ++m_references; }
    void Release()
    {
        if (--m_references == 0) Destroy();
    }
    uint32_t GetReferences() const { return m_references; }

    // Frees the object whatever its count; only for an object that nothing else has seen.
    void Destroy()
    {
        void *block = dynamic_cast<void *>(this);
        this->~RyGCountedObject();
        RyMemoryDelete(block);
    }

  private:
    Count m_references{1};
};

using RyGObject = RyGCountedObject<uint32_t>;
using RyGSharedObject = RyGCountedObject<std::atomic<uint32_t>>;

// Makes a library object; false, with the out-of-memory error pending, when there is no room.
template <typename T, typename... Args>
[[nodiscard]] bool RyGObjectCreate(T *&r_object, Args &&...args)
{
    void *block;
    if (!RyMemoryNew(sizeof(T), block)) return false;
    r_object = new (block) T(std::forward<Args>(args)...);
    return true;
}

// The bodies of every Retain and Release of the library: none passes through and is ignored.
template <typename T> T *RyGObjectRetain(T *object)
{
    if (object != nullptr) object->Retain();
    return object;
}

template <typename T> void RyGObjectRelease(T *object)
{
    if (object != nullptr) object->Release();
}
