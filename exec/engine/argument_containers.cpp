/*
 * Counts a statement's variable arguments once, then gives a lease the kept array, allocated on
 * first need, or a separate array while the kept one is busy. If allocation fails, the lease holds
 * null and the kept set is not marked busy.
 */
#include "exec/engine/argument_containers.h"

#include <new>

#include "script/parameter.h"

void RyArgumentContainers::Lease::Take(const RyParameter *first)
{
    RyArgumentContainers &holder = m_holder;
    if (!holder.m_counted)
    {
        holder.m_count = RyParameterCountVariables(first);
        holder.m_counted = true;
    }
    if (holder.m_count == 0) return;
    if (holder.m_busy)
    {
        m_containers = new (std::nothrow) RyContainer[holder.m_count];
        return;
    }
    if (holder.m_kept == nullptr) holder.m_kept = new (std::nothrow) RyContainer[holder.m_count];
    m_containers = holder.m_kept;
    holder.m_busy = m_containers != nullptr;
}
