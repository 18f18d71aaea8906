// The containers a call statement binds its variable arguments as. The statement keeps one
// set, which its outermost running call uses, so a call allocates none; a call made through
// the same statement while that one runs (a recursion) takes a set of its own, so no
// container is reused or freed while a by-reference parameter of a running call points into
// it.
#pragma once

#include <cstdint>

#include "script/variable.h"

class RyParameter;

class RyArgumentContainers
{
  public:
    RyArgumentContainers() = default;
    RyArgumentContainers(const RyArgumentContainers &) = delete;
    RyArgumentContainers &operator=(const RyArgumentContainers &) = delete;
    ~RyArgumentContainers() { delete[] m_kept; }

    // One call's set, for as long as the lease lives: at least one container for each
    // argument of the chain that names a variable, or null when there are none or memory
    // ran out.
    class Lease
    {
      public:
        Lease(RyArgumentContainers &holder, const RyParameter *first) : m_holder(holder)
        {
            if (holder.m_kept != nullptr && !holder.m_busy)
            {
                m_containers = holder.m_kept;
                holder.m_busy = true;
            }
            else if (!holder.m_counted || holder.m_count != 0)
                Take(first);
        }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease()
        {
            if (m_containers == nullptr) return;
            if (m_containers != m_holder.m_kept)
            {
                delete[] m_containers;
                return;
            }
            // The keys are let go at once; the set waits for the next call.
            for (uint32_t i = 0; i < m_holder.m_count; i++)
                if (m_containers[i].GetPath().count != 0) m_containers[i].ClearKeys();
            m_holder.m_busy = false;
        }
        RyContainer *Get() const { return m_containers; }

      private:
        // The first call's set, or one of a call's own while the kept one is in use.
        void Take(const RyParameter *first);

        RyArgumentContainers &m_holder;
        RyContainer *m_containers = nullptr;
    };

  private:
    RyContainer *m_kept = nullptr;
    uint32_t m_count = 0;
    bool m_counted = false;
    bool m_busy = false;
};
