// Weak references to objects that may die. The object makes the block and holds one reference
// until it goes; holders take more. When the object dies it clears the pointer, so a holder
// always asks before use, and the block itself lives until its last holder lets go.
#pragma once

#include <cstdint>

class RyObject;

struct RyObjectHandle
{
    uint32_t count = 1;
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
