#include "objects/object_handle.h"

#include <utility>

#include "objects/object.h"

void RyObjectHandle::AssignFromObject(RyObjectHandle *&x_variable, RyObject *object)
{
    RyObjectHandle *handle = object != nullptr ? object->GetHandle() : nullptr;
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
    RyObjectPartHandle copy(other);
    Swap(copy);
    return *this;
}

void RyObjectPartHandle::Clear()
{
    RyObjectHandle::Release(m_handle);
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
