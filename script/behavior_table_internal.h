// The layout of the behaviour table, for its own sources and tests: the bucket array that
// grows and shrinks by powers of two, and the hash that places a key in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "script/behavior_table.h"

// The capacity the table starts with and never drops below.
constexpr uint32_t kRyBehaviorTableMinimumCapacity = 1024;

// Nodes given back are kept, up to a few dozen, and handed out again, so that an object taking
// and dropping a behaviour over and over allocates nothing once the first have been made.
template <typename Node> class RyBehaviorSpares
{
  public:
    static constexpr uint32_t kLimit = 64;

    // A node in its first state, or null when memory runs out.
    Node *Take()
    {
        if (m_count == 0) return new (std::nothrow) Node;
        Node *node = m_nodes[--m_count];
        *node = Node();
        return node;
    }
    void Give(Node *node)
    {
        if (m_count < kLimit)
            m_nodes[m_count++] = node;
        else
            delete node;
    }
    void Clear()
    {
        while (m_count > 0)
            delete m_nodes[--m_count];
    }

  private:
    Node *m_nodes[kLimit];
    uint32_t m_count = 0;
};

class RyBehaviorTable
{
  public:
    static uint32_t GetCapacity() { return s_capacity; }
    static uint32_t GetCount() { return s_count; }

    [[nodiscard]] static bool Acquire(RyObject *object, uint32_t id, RyNameRef stack_name,
                                      RyBehaviorUse *&r_use);
    static void RemoveKey(RyBehaviorRef *key);
    static RyBehaviorRef *FindByObject(RyObject *object);
    static void UnbindObject(RyObject *object);
    static void UnbindStack(RyObject *stack);
    static void Finalize();
    static const RyBehaviorTableHooks &GetHooks() { return s_hooks; }
    static void SetHooks(const RyBehaviorTableHooks &hooks) { s_hooks = hooks; }

  private:
    [[nodiscard]] static bool Create();
    static void Grow();
    static void Shrink();
    static void Link(RyBehaviorRef *key);
    [[nodiscard]] static bool NewUse(RyBehaviorRef *key, RyObject *object, RyBehaviorUse *&r_use);

    static RyBehaviorRef **s_buckets;
    static uint32_t s_capacity;
    static uint32_t s_count;
    static RyBehaviorTableHooks s_hooks;
    static RyBehaviorSpares<RyBehaviorRef> s_spare_keys;
    static RyBehaviorSpares<RyBehaviorUse> s_spare_uses;

    friend class RyBehaviorUse;
};

// One-at-a-time over bytes each read as a signed 8-bit value, from 0. The hash of a key runs
// over the id's four bytes, least significant first, then the eight bytes of the name's
// caseless search key; it is only ever compared within one run.
uint32_t RyBehaviorHashBytes(const uint8_t *bytes, size_t count);
uint32_t RyBehaviorHashKey(uint32_t id, RyNameRef stack_name);
