/*
 * Supplies the memory that handles live in and the counted references that hold them. A new handle
 * takes the last freed slot, else the next unused slot of the newest block, else the first of a
 * fresh block of 4096. The lock guards this storage only, not the counts inside the handles. A
 * part handle owns one reference, which its copies, swaps and clearing keep in balance.
 */
#include "objects/object/handle.h"

#include <cstdlib>
#include <mutex>
#include <sanitizer/asan_interface.h>
#include <utility>

#include "objects/object/object.h"

namespace
{

// Freed handles wait in a list for the next; the blocks they are carved from are never given
// back, and stay reachable through the list of blocks. Under the address sanitizer a handle in
// the list is poisoned whole, so that a use after its release is still caught.
union FreeHandle
{
    // The link lies over the dead handle's own bytes, so the free list needs no memory besides the
    // slots.
    FreeHandle *next;
    alignas(RyObjectHandle) unsigned char bytes[sizeof(RyObjectHandle)];
};

struct HandleBlock
{
    static constexpr size_t kHandles = 4096;
    HandleBlock *previous;
    FreeHandle handles[kHandles];
};

std::mutex s_handle_lock;
FreeHandle *s_free_handles = nullptr;
HandleBlock *s_handle_blocks = nullptr;
// Starts as if a block were used up, so the first request allocates one before the null block
// pointer is ever followed.
size_t s_handles_carved = HandleBlock::kHandles;

void *TakeHandle() noexcept
{
    std::lock_guard<std::mutex> lock(s_handle_lock);
    if (FreeHandle *handle = s_free_handles)
    {
        // The link is inside the poisoned slot, so the slot is opened before next is read.
        ASAN_UNPOISON_MEMORY_REGION(handle, sizeof(FreeHandle));
        s_free_handles = handle->next;
        return handle;
    }
    if (s_handles_carved == HandleBlock::kHandles)
    {
        auto *block = static_cast<HandleBlock *>(std::malloc(sizeof(HandleBlock)));
        // Nothing has been changed yet, so a later call simply tries again.
        if (block == nullptr) return nullptr;
        block->previous = s_handle_blocks;
        s_handle_blocks = block;
        s_handles_carved = 0;
    }
    return &s_handle_blocks->handles[s_handles_carved++];
}

} // namespace

void *RyObjectHandle::operator new(size_t size)
{
    void *block = operator new(size, std::nothrow);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void *RyObjectHandle::operator new(size_t, const std::nothrow_t &) noexcept
{
    return TakeHandle();
}

void RyObjectHandle::operator delete(void *block) noexcept
{
    if (block == nullptr) return;
    auto *handle = static_cast<FreeHandle *>(block);
    std::lock_guard<std::mutex> lock(s_handle_lock);
    handle->next = s_free_handles;
    s_free_handles = handle;
    // Poisoning comes last, because writing the link into a poisoned slot would itself be
    // reported.
    ASAN_POISON_MEMORY_REGION(handle, sizeof(FreeHandle));
}

void RyObjectHandle::operator delete(void *block, const std::nothrow_t &) noexcept
{
    operator delete(block);
}

void RyObjectHandle::AssignFromObject(RyObjectHandle *&x_variable, RyObject *object)
{
    RyObjectHandle *handle = object != nullptr ? object->GetHandle() : nullptr;
    // The variable already holds its one reference, or both are null; retaining again would leak a
    // count.
    if (handle == x_variable) return;
    Retain(handle);
    Release(x_variable);
    x_variable = handle;
}

RyObjectPartHandle::RyObjectPartHandle(RyObject *object, uint32_t part) : m_part(part)
{
    RyObjectHandle::AssignFromObject(m_handle, object);
}

RyObjectPartHandle::RyObjectPartHandle(const RyObjectPartHandle &other)
    : m_handle(RyObjectHandle::Retain(other.m_handle)), m_part(other.m_part)
{
}

RyObjectPartHandle &RyObjectPartHandle::operator=(const RyObjectPartHandle &other)
{
    // The copy takes its reference first and carries the old one away when it goes out of scope,
    // so assigning a part handle to itself is harmless.
    RyObjectPartHandle copy(other);
    Swap(copy);
    return *this;
}

void RyObjectPartHandle::Clear()
{
    RyObjectHandle::Release(m_handle);
    // Without this the destructor would release the same reference a second time.
    m_handle = nullptr;
    m_part = 0;
}

void RyObjectPartHandle::Swap(RyObjectPartHandle &other)
{
    std::swap(m_handle, other.m_handle);
    std::swap(m_part, other.m_part);
}

RyObject *RyObjectPartHandle::Resolve(uint32_t &r_part) const
{
    RyObject *object = RyObjectHandle::Get(m_handle);
    r_part = object != nullptr ? m_part : 0;
    return object;
}
