// The behaviour keys live in one chained hash table. It starts at 1,024 buckets on the first
// acquire, doubles when the keys would outnumber the buckets and halves when they fill a
// quarter or less, so that the chains stay short both while many stacks with behaviours are
// loaded and after they are closed; it never drops below its first size.
#include "script/behavior_table_internal.h"

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

RyBehaviorRef **RyBehaviorTable::s_buckets = nullptr;
// A power of two while the array exists, since a bucket is found by masking the hash with
// s_capacity - 1.
uint32_t RyBehaviorTable::s_capacity = 0;
uint32_t RyBehaviorTable::s_count = 0;
RyBehaviorTableHooks RyBehaviorTable::s_hooks = {nullptr, nullptr, nullptr, nullptr};
RyBehaviorSpares<RyBehaviorRef> RyBehaviorTable::s_spare_keys;
RyBehaviorSpares<RyBehaviorUse> RyBehaviorTable::s_spare_uses;

namespace
{

// Bytes from 0x80 up are sign-extended, so 0xFF adds 0xFFFFFFFF, the same as taking 1 away;
// unsigned arithmetic wraps by definition.
inline uint32_t HashStep(uint32_t hash, uint8_t byte)
{
    hash += uint32_t(int32_t(int8_t(byte)));
    hash += hash << 10;
    return hash ^ (hash >> 6);
}

// Mixes high bits down into the low ones, which choose the bucket.
inline uint32_t HashFinish(uint32_t hash)
{
    hash += hash << 3;
    hash ^= hash >> 11;
    return hash + (hash << 15);
}

} // namespace

uint32_t RyBehaviorHashBytes(const uint8_t *bytes, size_t count)
{
    uint32_t hash = 0;
    for (size_t i = 0; i < count; i++)
        hash = HashStep(hash, bytes[i]);
    return HashFinish(hash);
}

// The twelve steps written out, since every acquire pays for them.
uint32_t RyBehaviorHashKey(uint32_t id, RyNameRef stack_name)
{
    // Hashing the address of the search key, not of the name, puts names that differ only in case
    // in one chain. A 32-bit address is widened with zeros, so eight bytes are hashed either way.
    uint64_t search_key = uint64_t(uintptr_t(RyNameGetCaselessSearchKey(stack_name)));
    uint32_t hash = 0;
    for (int i = 0; i < 4; i++)
        hash = HashStep(hash, uint8_t(id >> (8 * i)));
    for (int i = 0; i < 8; i++)
        hash = HashStep(hash, uint8_t(search_key >> (8 * i)));
    return HashFinish(hash);
}

// A failed allocation leaves s_buckets null, so the next Acquire tries again. Acquire reads the
// buckets at once, so it relies on getting them as null.
bool RyBehaviorTable::Create()
{
    RyBehaviorRef **buckets;
    if (!RyMemoryNewArray(kRyBehaviorTableMinimumCapacity, buckets)) return false;
    s_buckets = buckets;
    s_capacity = kRyBehaviorTableMinimumCapacity;
    s_count = 0;
    return true;
}

// Every chain is split between its bucket and the one a capacity above it. A table that
// cannot grow keeps its size: its chains only grow longer.
void RyBehaviorTable::Grow()
{
    void *block = s_buckets;
    size_t count = s_capacity;
    if (!RyMemoryResizeArray(count * 2, sizeof(RyBehaviorRef *), block, count))
    {
        RyErrorReset();
        return;
    }
    s_buckets = static_cast<RyBehaviorRef **>(block);
    // The old capacity is also the one hash bit that the wider mask adds. At 1,024 a key with hash
    // 3077 sat in bucket 5; its 1,024 bit is set, so it moves to bucket 1,029, which is 3077 &
    // 2047.
    uint32_t old_capacity = s_capacity;
    s_capacity *= 2;
    for (uint32_t bucket = 0; bucket < old_capacity; bucket++)
    {
        RyBehaviorRef *key = s_buckets[bucket];
        RyBehaviorRef **low = &s_buckets[bucket], **high = &s_buckets[bucket + old_capacity];
        *low = *high = nullptr;
        while (key != nullptr)
        {
            RyBehaviorRef *next = key->m_next_in_bucket;
            // A reference to low or high itself, so moving it on advances that chain's end and the
            // keys keep their relative order.
            RyBehaviorRef **&tail = (key->m_hash & old_capacity) != 0 ? high : low;
            key->m_next_in_bucket = nullptr;
            *tail = key;
            tail = &key->m_next_in_bucket;
            key = next;
        }
    }
}

// The upper half's chains join the lower half's; a failed shrink of the block leaves it as
// large as it was, which the halved capacity simply does not use.
void RyBehaviorTable::Shrink()
{
    uint32_t half = s_capacity / 2;
    for (uint32_t bucket = 0; bucket < half; bucket++)
    {
        // The chains are joined before the block is resized, since the upper half may be gone
        // afterwards.
        RyBehaviorRef **tail = &s_buckets[bucket];
        while (*tail != nullptr)
            tail = &(*tail)->m_next_in_bucket;
        *tail = s_buckets[bucket + half];
    }
    void *block = s_buckets;
    size_t count = s_capacity;
    if (RyMemoryResizeArray(half, sizeof(RyBehaviorRef *), block, count))
        s_buckets = static_cast<RyBehaviorRef **>(block);
    else
        RyErrorReset();
    s_capacity = half;
}

void RyBehaviorTable::Link(RyBehaviorRef *key)
{
    // Growing changes the mask, so it has to come before the bucket is chosen.
    if (s_count == s_capacity) Grow();
    RyBehaviorRef *&head = s_buckets[key->m_hash & (s_capacity - 1)];
    key->m_next_in_bucket = head;
    head = key;
    s_count++;
}

// The key enters the table only once its first use exists, so a failure leaves the table as it
// was. r_use is written on success alone, which Clone relies on.
bool RyBehaviorTable::NewUse(RyBehaviorRef *key, RyObject *object, RyBehaviorUse *&r_use)
{
    RyBehaviorUse *use = s_spare_uses.Take();
    if (use == nullptr) return RyErrorThrowOutOfMemory();
    use->m_key = key;
    use->m_object = object;
    if (key->m_uses_head == nullptr) Link(key);
    use->m_next = key->m_uses_head;
    if (use->m_next != nullptr)
        use->m_next->m_previous = use;
    else
        key->m_uses_tail = use;
    key->m_uses_head = use;
    r_use = use;
    return true;
}

bool RyBehaviorTable::Acquire(RyObject *object, uint32_t id, RyNameRef stack_name,
                              RyBehaviorUse *&r_use)
{
    if (s_buckets == nullptr && !Create()) return false;
    uint32_t hash = RyBehaviorHashKey(id, stack_name);
    const void *search_key = RyNameGetCaselessSearchKey(stack_name);
    RyBehaviorRef *key = s_buckets[hash & (s_capacity - 1)];
    // Keys with different hashes can share a bucket, so the full hash is compared first; equal
    // hashes still need the id and the name's search key to match.
    while (key != nullptr && (key->m_hash != hash || key->m_id != id ||
                              RyNameGetCaselessSearchKey(key->m_stack_name) != search_key))
        key = key->m_next_in_bucket;
    bool is_new = key == nullptr;
    if (is_new)
    {
        key = s_spare_keys.Take();
        if (key == nullptr) return RyErrorThrowOutOfMemory();
        key->m_hash = hash;
        key->m_id = id;
        key->m_stack_name = RyValueRetain(stack_name);
    }
    if (!NewUse(key, object, r_use))
    {
        // The new key was never linked, so it goes straight back to the spares; RemoveKey would
        // search a chain that does not hold it. A key found in the table still has its other uses
        // and is left alone.
        if (is_new)
        {
            RyValueRelease(key->m_stack_name);
            s_spare_keys.Give(key);
        }
        return false;
    }
    return true;
}

// The key must be linked and have no uses left: the walk to it has no test for the chain's end.
void RyBehaviorTable::RemoveKey(RyBehaviorRef *key)
{
    RyBehaviorRef **link = &s_buckets[key->m_hash & (s_capacity - 1)];
    while (*link != key)
        link = &(*link)->m_next_in_bucket;
    *link = key->m_next_in_bucket;
    s_count--;
    // The division rounds down: at 2,048 buckets 639 keys give 4 and shrink the table, while 640
    // give 5 and do not. The 1,024 buckets left still exceed the keys, so the next new key does
    // not make it grow again.
    if (s_capacity > kRyBehaviorTableMinimumCapacity && (s_count * 16) / s_capacity <= 4) Shrink();
    if (key->m_object != nullptr && s_hooks.set_is_behavior_target != nullptr)
        s_hooks.set_is_behavior_target(key->m_object, false);
    RyValueRelease(key->m_stack_name);
    s_spare_keys.Give(key);
}

// Walks the whole table, since the hash is made from the id and name, not the object. The object
// must not be null, as unbound keys hold null and would match. Before the first Acquire the
// capacity is 0 and nothing is found.
RyBehaviorRef *RyBehaviorTable::FindByObject(RyObject *object)
{
    for (uint32_t bucket = 0; bucket < s_capacity; bucket++)
        for (RyBehaviorRef *key = s_buckets[bucket]; key != nullptr; key = key->m_next_in_bucket)
            if (key->m_object == object) return key;
    return nullptr;
}

// The key and its uses stay in place, and parent chains already built are not touched.
void RyBehaviorTable::UnbindObject(RyObject *object)
{
    if (RyBehaviorRef *key = FindByObject(object))
    {
        key->m_object = nullptr;
        key->m_resolved = false;
    }
}

// Asks get_stack about bound objects of any stack, so they must all still be alive when this runs.
void RyBehaviorTable::UnbindStack(RyObject *stack)
{
    if (s_hooks.get_stack == nullptr) return;
    for (uint32_t bucket = 0; bucket < s_capacity; bucket++)
        for (RyBehaviorRef *key = s_buckets[bucket]; key != nullptr; key = key->m_next_in_bucket)
            if (key->m_object != nullptr && s_hooks.get_stack(key->m_object) == stack)
            {
                key->m_object = nullptr;
                key->m_resolved = false;
            }
}

// Keys still linked are not freed, and releasing a last use afterwards would index a null array,
// so every use has to be released first.
void RyBehaviorTable::Finalize()
{
    s_spare_keys.Clear();
    s_spare_uses.Clear();
    RyMemoryDeleteArray(s_buckets);
    s_buckets = nullptr;
    s_capacity = s_count = 0;
}

// A change of object clears m_resolved, so SetResolved has to follow Bind, not precede it.
void RyBehaviorRef::Bind(RyObject *object)
{
    if (m_object == object) return;
    m_object = object;
    m_resolved = false;
    if (object != nullptr && RyBehaviorTable::GetHooks().set_is_behavior_target != nullptr)
        RyBehaviorTable::GetHooks().set_is_behavior_target(object, true);
}

// Stops at the first failure: the uses before it have new chains, the failing one has none, and
// the later ones keep their old chains.
bool RyBehaviorRef::RebuildAllChains()
{
    for (RyBehaviorUse *use = m_uses_head; use != nullptr; use = use->m_next)
        if (!use->RebuildParentChain()) return false;
    return true;
}

void RyBehaviorUse::Release()
{
    // At either end of the list the key's head or tail is patched in place of a neighbour, so
    // leaving takes no search.
    RyBehaviorRef *key = m_key;
    (m_previous != nullptr ? m_previous->m_next : key->m_uses_head) = m_next;
    (m_next != nullptr ? m_next->m_previous : key->m_uses_tail) = m_previous;
    if (key->m_uses_head == nullptr) RyBehaviorTable::RemoveKey(key);
    if (m_parent != nullptr) m_parent->Release();
    // Has to precede Give: Take overwrites a spare with a fresh node, and copies still held would
    // then leak.
    ResetScriptLocals();
    RyBehaviorTable::s_spare_uses.Give(this);
}

// Recurses one level per parent. Script-local values are not carried over; the clone makes its own
// on first use.
bool RyBehaviorUse::Clone(RyObject *object, RyBehaviorUse *&r_use) const
{
    RyBehaviorUse *copy = nullptr;
    if (!RyBehaviorTable::NewUse(m_key, object, copy)) return false;
    if (m_parent != nullptr && !m_parent->Clone(object, copy->m_parent))
    {
        // The parent is still null here, so this takes back one use; the levels above have undone
        // theirs.
        copy->Release();
        return false;
    }
    r_use = copy;
    return true;
}

// Built front to back; a behaviour that leads back to a key already in the chain is refused,
// since walking such a chain would never end.
bool RyBehaviorUse::RebuildParentChain()
{
    if (m_parent != nullptr) m_parent->Release();
    m_parent = nullptr;
    auto get_behavior = RyBehaviorTable::GetHooks().get_behavior;
    RyBehaviorUse *last = this;
    // The chain ends at a key with no object bound yet, or at an object without a behaviour.
    while (get_behavior != nullptr && last->m_key->m_object != nullptr)
    {
        RyBehaviorUse *behavior = get_behavior(last->m_key->m_object);
        if (behavior == nullptr) break;
        bool circular = false;
        // The search starts at this use itself: if key 1 leads to key 2 and that back to key 1,
        // the chain already holds key 1 when it comes up again.
        for (RyBehaviorUse *use = this; use != nullptr; use = use->m_parent)
            circular = circular || use->m_key == behavior->m_key;
        RyBehaviorUse *parent;
        if (circular || !RyBehaviorTable::NewUse(behavior->m_key, m_object, parent))
        {
            // NewUse has already raised its own error, so only the circular case throws here.
            if (circular) RyErrorThrowGeneric(RySTR("the behaviour chain leads back to itself"));
            if (m_parent != nullptr) m_parent->Release();
            m_parent = nullptr;
            return false;
        }
        last->m_parent = parent;
        last = parent;
    }
    return true;
}

void RyBehaviorTableSetHooks(const RyBehaviorTableHooks &hooks)
{
    RyBehaviorTable::SetHooks(hooks);
}

bool RyBehaviorTableAcquire(RyObject *object, uint32_t id, RyNameRef stack_name,
                            RyBehaviorUse *&r_use)
{
    return RyBehaviorTable::Acquire(object, id, stack_name, r_use);
}

bool RyBehaviorTableFindByObject(RyObject *object, RyBehaviorRef *&r_key)
{
    RyBehaviorRef *key = RyBehaviorTable::FindByObject(object);
    if (key == nullptr) return false;
    r_key = key;
    return true;
}

void RyBehaviorTableUnbindObject(RyObject *object)
{
    RyBehaviorTable::UnbindObject(object);
}

void RyBehaviorTableUnbindStack(RyObject *stack)
{
    RyBehaviorTable::UnbindStack(stack);
}

void RyBehaviorTableFinalize()
{
    RyBehaviorTable::Finalize();
}
