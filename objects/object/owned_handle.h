// The owning holder of an object handle reference. Code that must keep an object's handle
// alive across a call that may delete the object (a message sent to it, a script run) holds it
// here, and the reference goes on every way out of the scope.
#pragma once

#include "objects/object/handle.h"

class RyOwnedHandle
{
  public:
    RyOwnedHandle() = default;
    // Takes over one reference the caller already holds.
    explicit RyOwnedHandle(RyObjectHandle *handle) : m_handle(handle) {}
    // Takes a reference of its own to a handle the caller only borrows.
    static RyOwnedHandle Retaining(RyObjectHandle *handle)
    {
        return RyOwnedHandle(RyObjectHandle::Retain(handle));
    }
    RyOwnedHandle(RyOwnedHandle &&other) noexcept : m_handle(other.take()) {}
    RyOwnedHandle &operator=(RyOwnedHandle &&other) noexcept
    {
        reset(other.take());
        return *this;
    }
    RyOwnedHandle(const RyOwnedHandle &) = delete;
    RyOwnedHandle &operator=(const RyOwnedHandle &) = delete;
    ~RyOwnedHandle() { RyObjectHandle::Release(m_handle); }

    RyObjectHandle *get() const { return m_handle; }
    operator RyObjectHandle *() const { return m_handle; }
    // The object while it lives; null once it has gone, or when nothing is held.
    RyObject *Resolve() const { return RyObjectHandle::Get(m_handle); }
    bool IsValid() const { return RyObjectHandle::IsValid(m_handle); }

    // Gives up the reference to the caller, who now owns it.
    [[nodiscard]] RyObjectHandle *take()
    {
        RyObjectHandle *handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    // Releases what is held and takes over `handle`'s reference.
    void reset(RyObjectHandle *handle = nullptr)
    {
        RyObjectHandle *old = m_handle;
        m_handle = handle;
        RyObjectHandle::Release(old);
    }

  private:
    RyObjectHandle *m_handle = nullptr;
};
