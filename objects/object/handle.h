// Weak references to objects that may die. The object makes the block and holds one reference
// until it goes; holders take more. When the object dies it clears the pointer, so a holder
// always asks before use, and the block itself lives until its last holder lets go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

class RyObject;

struct RyObjectHandle
{
    uint32_t count = 1;
    // The object's id, kept in step by the object, so that a lookup by id can pass or take a
    // handle without reaching for its object.
    uint32_t id = 0;
    RyObject *object = nullptr;

    static RyObjectHandle *Retain(RyObjectHandle *handle)
    {
        if (handle != nullptr) handle->count++;
        return handle;
    }
    // Frees the block with its last reference.
    static void Release(RyObjectHandle *handle)
    {
        if (handle != nullptr && --handle->count == 0) delete handle;
    }
    static bool IsValid(const RyObjectHandle *handle)
    {
        return handle != nullptr && handle->object != nullptr;
    }
    static RyObject *Get(const RyObjectHandle *handle)
    {
        return handle != nullptr ? handle->object : nullptr;
    }
    // Makes the variable hold exactly one reference to the object's handle, or null.
    static void AssignFromObject(RyObjectHandle *&x_variable, RyObject *object);

    // Handles come from blocks of their own, so that the handles of objects made together lie
    // together: a walk over many handles (a lookup by id checks one per probe) then stays in
    // the caches, where a handle made beside each large object would cost a miss apiece.
    static void *operator new(size_t size);
    static void *operator new(size_t size, const std::nothrow_t &) noexcept;
    static void operator delete(void *block) noexcept;
    static void operator delete(void *block, const std::nothrow_t &) noexcept;
};

// A handle with the card a card-relative control is seen on (0 for none).
class RyObjectPartHandle
{
  public:
    RyObjectPartHandle() = default;
    RyObjectPartHandle(RyObject *object, uint32_t part);
    RyObjectPartHandle(const RyObjectPartHandle &other);
    RyObjectPartHandle &operator=(const RyObjectPartHandle &other);
    ~RyObjectPartHandle() { RyObjectHandle::Release(m_handle); }

    void Clear();
    void Swap(RyObjectPartHandle &other);
    // The object and part while the object lives; null and 0 once it has gone.
    RyObject *Resolve(uint32_t &r_part) const;

  private:
    RyObjectHandle *m_handle = nullptr;
    uint32_t m_part = 0;
};
