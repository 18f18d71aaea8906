// Arrays as open-addressed tables of {name, value} slots. Keys that differ only in case share a
// probe sequence because every probe starts from the name's caseless hash.
#include "foundation/collections/array_internal.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/hash_capacities.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/owned.h"
#include "platform/host/host_memory.h"

RyArrayRef kRyEmptyArray = nullptr;

namespace
{

RyValueRef const kDeleted = reinterpret_cast<RyValueRef>(~uintptr_t(0));

bool IsShared(const RyArray *array)
{
    return (array->flags & kRyArrayFlagShared) != 0;
}

// The array whose table holds the slots.
const RyArray *Direct(const RyArray *array)
{
    return IsShared(array) ? array->shared : array;
}

uint32_t CapacityIndex(const RyArray *array)
{
    return Direct(array)->flags & kRyArrayFlagCapacityMask;
}

uint32_t Capacity(const RyArray *array)
{
    return kRyHashTableCapacities[CapacityIndex(array)];
}

// The remainder of a hash by a capacity from one multiplication and one high product instead
// of a division, exact for every 32-bit hash and capacity; `magic` is MagicFor(capacity).
uint64_t MagicFor(uint32_t capacity)
{
    return ~uint64_t(0) / capacity + 1;
}

uint32_t HomeSlot(uint32_t hash, uint32_t capacity, uint64_t magic)
{
    uint64_t low = magic * hash;
    return uint32_t((static_cast<unsigned __int128>(low) * capacity) >> 64);
}

// Each capacity's multiplier, and the one of the capacity less one that strides are drawn from,
// made once; the capacities are constants, set before any code runs.
struct Magics
{
    uint64_t values[kRyHashTableCapacityCount];
    uint64_t strides[kRyHashTableCapacityCount];
    Magics()
    {
        for (uint32_t i = 0; i < kRyHashTableCapacityCount; i++)
        {
            uint32_t capacity = kRyHashTableCapacities[i];
            values[i] = capacity != 0 ? MagicFor(capacity) : 0;
            strides[i] = capacity > 1 ? MagicFor(capacity - 1) : 0;
        }
    }
};
const Magics kMagics;

// A probe reads a short run of neighbouring slots from its home, then strides to another run:
// 1 to capacity - 1 slots on, from the hash scrambled. Integers counted upwards fill one unbroken
// stretch of slots from their homes, and a key whose home falls inside it leaves it after one run
// instead of walking it to its end, while keys that collide still mostly meet in slots the cache
// already holds. Every capacity but the last is prime, so the runs' starts reach every slot.
constexpr uint32_t kRunLength = 4;

class ProbeSequence
{
  public:
    ProbeSequence(uint32_t hash, uint32_t capacity_index)
        : m_hash(hash), m_capacity_index(capacity_index),
          m_capacity(kRyHashTableCapacities[capacity_index]),
          m_run_start(HomeSlot(hash, m_capacity, kMagics.values[capacity_index])),
          m_index(m_run_start)
    {
    }
    ProbeSequence(uint32_t hash, uint32_t capacity_index, uint32_t home)
        : m_hash(hash), m_capacity_index(capacity_index),
          m_capacity(kRyHashTableCapacities[capacity_index]), m_run_start(home), m_index(home)
    {
    }

    uint32_t Index() const { return m_index; }
    // How many steps reach every slot.
    uint64_t Length() const { return uint64_t(m_capacity) * kRunLength; }

    void Advance()
    {
        if (++m_offset < kRunLength)
        {
            m_index = m_index + 1 == m_capacity ? 0 : m_index + 1;
            return;
        }
        // Most probes end in their first run, so the stride is worked out at the first leap.
        if (m_stride == 0)
            m_stride = 1 + HomeSlot(m_hash * 0x9E3779B1u, m_capacity - 1,
                                    kMagics.strides[m_capacity_index]);
        m_offset = 0;
        m_run_start = m_run_start >= m_capacity - m_stride ? m_run_start - (m_capacity - m_stride)
                                                           : m_run_start + m_stride;
        m_index = m_run_start;
    }

  private:
    uint32_t m_hash;
    uint32_t m_capacity_index;
    uint32_t m_capacity;
    uint32_t m_run_start;
    uint32_t m_index;
    uint32_t m_offset = 0;
    uint32_t m_stride = 0;
};

bool IsLive(const RyArraySlot &slot)
{
    return slot.key != nullptr;
}

bool IsIndexKey(RyNameRef key)
{
    return (reinterpret_cast<uintptr_t>(key) & 1) != 0;
}

// An index key's second bit is its integer's lowest, so a text key is told by both bits.
constexpr uintptr_t kKeyTagBits = 3;
constexpr uintptr_t kTextKeyTag = 2;

bool IsTextKey(RyNameRef key)
{
    return (reinterpret_cast<uintptr_t>(key) & kKeyTagBits) == kTextKeyTag;
}

bool IsNameKey(RyNameRef key)
{
    return (reinterpret_cast<uintptr_t>(key) & kKeyTagBits) == 0;
}

RyNameRef TextKey(RyStringRef text)
{
    return reinterpret_cast<RyNameRef>(reinterpret_cast<uintptr_t>(text) | kTextKeyTag);
}

RyStringRef TextOfKey(RyNameRef key)
{
    return reinterpret_cast<RyStringRef>(reinterpret_cast<uintptr_t>(key) & ~kKeyTagBits);
}

// The value a name or text key holds a reference to; null for an index.
RyValueRef HeldKey(RyNameRef key)
{
    if (IsIndexKey(key)) return nullptr;
    return IsTextKey(key) ? RyValueOf(TextOfKey(key)) : RyValueOf(key);
}

RyNameRef IndexKey(int32_t index)
{
    return reinterpret_cast<RyNameRef>(uintptr_t(uint32_t(index)) << 1 | 1);
}

int32_t IndexOfKey(RyNameRef key)
{
    return int32_t(uint32_t(reinterpret_cast<uintptr_t>(key) >> 1));
}

void RetainKey(RyNameRef key)
{
    if (RyValueRef held = HeldKey(key)) RyValueRetain(held);
}

void ReleaseKey(RyNameRef key)
{
    if (RyValueRef held = HeldKey(key)) RyValueRelease(held);
}

// Two names are the same key exactly when they are one name, and caselessly when their texts
// are equal folded, which is what the name table groups them by: a text key compares so.
RyStringOptions KeyOptions(bool case_sensitive)
{
    return case_sensitive ? kRyStringOptionExact : kRyStringOptionFolded;
}

// Digits have no case, so an index and a name match when the name is the index's text.
bool KeysMatch(RyNameRef stored, RyNameRef key, bool case_sensitive)
{
    if (IsIndexKey(stored)) return RyNameIsIndexText(key, IndexOfKey(stored));
    if (IsTextKey(stored))
        return RyStringIsEqualTo(TextOfKey(stored), RyNameGetString(key),
                                 KeyOptions(case_sensitive));
    return case_sensitive ? stored == key : RyNameIsEqualToCaseless(stored, key);
}

// A text key is never an integer's text: such a text is kept as a name.
bool KeyIsIndex(RyNameRef stored, int32_t index)
{
    if (IsIndexKey(stored)) return IndexOfKey(stored) == index;
    return !IsTextKey(stored) && RyNameIsIndexText(stored, index);
}

// Whether a text is kept as a text key: native, not empty and no integer's text. Any other
// (UTF-16 text among them) goes by its name.
bool IsPlainText(RyStringRef text)
{
    int32_t index;
    return RyStringIsNative(text) && !RyStringIsEmpty(text) && !RyNameTextIsIndex(text, index);
}

// A name's hash is its text's caseless hash, which a plain text's key takes too.
uint32_t TextHash(RyStringRef text)
{
    return RyStringHash(text, kRyStringOptionFolded);
}

// The name a walk hands out for a slot's key, made once for an index or a text; the table
// keeps it. Tables are only ever used on one thread, like the name table itself.
bool NameSlotKey(RyArraySlot &slot)
{
    if (IsNameKey(slot.key)) return true;
    RyNameRef name;
    if (IsIndexKey(slot.key) ? !RyNameCreateWithIndex(IndexOfKey(slot.key), name)
                             : !RyNameCreate(TextOfKey(slot.key), name))
        return false;
    ReleaseKey(slot.key);
    slot.key = name;
    return true;
}

// An integer key's hash is the integer itself, so that indices counted upwards lie side by side
// in the table: filling, fetching, growing and walking such a table then read memory in order
// instead of at random.
uint32_t IndexHash(int32_t index)
{
    return uint32_t(index);
}

// A name whose text is an integer's is the same key as the integer, so it hashes as the integer.
uint32_t KeyHash(RyNameRef key)
{
    int32_t index;
    return RyNameIsIndex(key, index) ? IndexHash(index) : RyNameHashValue(key);
}

struct Probe
{
    RyArraySlot *found = nullptr;
    RyArraySlot *insertion = nullptr;
};

// The rest of a probe whose home slot, already read, neither held the key nor was empty.
template <typename Match>
Probe ProbePastHome(const RyArray *direct, uint32_t capacity_index, uint32_t hash, uint32_t home,
                    Match matches)
{
    Probe probe;
    if (direct->slots[home].value == kDeleted) probe.insertion = &direct->slots[home];
    ProbeSequence sequence(hash, capacity_index, home);
    sequence.Advance();
    for (uint64_t step = 1; step < sequence.Length(); step++, sequence.Advance())
    {
        RyArraySlot &slot = direct->slots[sequence.Index()];
        if (slot.value == nullptr)
        {
            if (probe.insertion == nullptr) probe.insertion = &slot;
            return probe;
        }
        if (slot.value == kDeleted)
        {
            if (probe.insertion == nullptr) probe.insertion = &slot;
        }
        else if (slot.hash == hash && matches(slot.key))
        {
            probe.found = &slot;
            return probe;
        }
    }
    return probe;
}

// Most probes end at their key's home slot, which is read before the rest of the sequence is set
// up; any other goes through the whole sequence from there.
template <typename Match> Probe ProbeWith(const RyArray *array, uint32_t hash, Match matches)
{
    const RyArray *direct = Direct(array);
    uint32_t capacity_index = CapacityIndex(array);
    uint32_t capacity = kRyHashTableCapacities[capacity_index];
    if (capacity == 0 || direct->slots == nullptr) return {};
    uint32_t home = HomeSlot(hash, capacity, kMagics.values[capacity_index]);
    RyArraySlot &slot = direct->slots[home];
    if (slot.value == nullptr) return {nullptr, &slot};
    if (slot.value != kDeleted && slot.hash == hash && matches(slot.key)) return {&slot, nullptr};
    return ProbePastHome(direct, capacity_index, hash, home, matches);
}

Probe ProbeFor(const RyArray *array, RyNameRef key, bool case_sensitive)
{
    return ProbeWith(array, KeyHash(key),
                     [key, case_sensitive](RyNameRef stored)
                     { return KeysMatch(stored, key, case_sensitive); });
}

Probe ProbeForIndex(const RyArray *array, int32_t index)
{
    return ProbeWith(array, IndexHash(index),
                     [index](RyNameRef stored) { return KeyIsIndex(stored, index); });
}

// A plain text, whose hash is given, against names and text keys; no index is its text.
Probe ProbeForText(const RyArray *array, RyStringRef text, uint32_t hash, bool case_sensitive)
{
    RyStringOptions options = KeyOptions(case_sensitive);
    return ProbeWith(array, hash,
                     [text, options](RyNameRef stored)
                     {
                         if (IsIndexKey(stored)) return false;
                         RyStringRef held =
                             IsTextKey(stored) ? TextOfKey(stored) : RyNameGetString(stored);
                         return RyStringIsEqualTo(held, text, options);
                     });
}

// The last large table freed, kept for the next table of its capacity. A large table's pages are
// the system's own, given afresh to each new one and faulted in as it is first written, a cost
// per slot that the small tables the allocator recycles never pay: a loop that makes an array as
// large as the one it drops (an arithmetic over an array another variable shares, say) would
// grow by more than its size. One table is the most kept, and none larger than the free space
// the heap keeps.
struct SpareTable
{
    RyArraySlot *slots;
    uint32_t capacity;
};
SpareTable s_spare_table = {nullptr, 0};

bool IsSpareTableSize(uint32_t capacity)
{
    size_t size = size_t(capacity) * sizeof(RyArraySlot);
    return size >= kHostMemoryHugePageThreshold && size <= kHostMemoryKeptFreeSpace;
}

// A new table of empty slots; a large one is read and written at random, so it asks for huge
// pages. A caller that writes every slot itself has the kept table as it lies.
bool NewTable(uint32_t capacity, RyArraySlot *&r_slots, bool caller_writes_every_slot = false)
{
    if (capacity != 0 && capacity == s_spare_table.capacity)
    {
        r_slots = s_spare_table.slots;
        s_spare_table = {nullptr, 0};
        if (!caller_writes_every_slot)
            std::memset(static_cast<void *>(r_slots), 0, size_t(capacity) * sizeof(RyArraySlot));
        return true;
    }
    RyArraySlot *slots = nullptr;
    if (capacity != 0 && !RyMemoryNewArray(capacity, slots)) return false;
    HostMemoryPreferHugePages(slots, size_t(capacity) * sizeof(RyArraySlot));
    r_slots = slots;
    return true;
}

void DeleteTable(RyArraySlot *slots, uint32_t capacity)
{
    if (slots != nullptr && IsSpareTableSize(capacity))
    {
        RyMemoryDeleteArray(s_spare_table.slots);
        s_spare_table = {slots, capacity};
        return;
    }
    RyMemoryDeleteArray(slots);
}

// How many slots ahead of its move a slot's new place is fetched into the cache.
constexpr uint32_t kPrefetchDistance = 16;

// How many slots ahead of a walk their values are fetched into the cache.
constexpr uint32_t kWalkPrefetchDistance = 16;

// Moves the live slots into a table of the given capacity in the order they lie in the old one,
// so that the same table always comes out of the same contents. In a table larger than the caches
// every move would wait on memory for its new place: each place is asked for a few moves ahead,
// and the moves themselves keep their order.
bool Rehash(RyArrayRef array, uint32_t capacity_index)
{
    uint32_t capacity = kRyHashTableCapacities[capacity_index];
    RyArraySlot *slots = nullptr;
    if (!NewTable(capacity, slots)) return false;
    RyArraySlot *old_slots = array->slots;
    uint32_t old_capacity = Capacity(array);
    uint64_t magic = kMagics.values[capacity_index];
    const RyArraySlot *pending[kPrefetchDistance];
    uint32_t homes[kPrefetchDistance];
    auto move = [slots, capacity_index](const RyArraySlot &slot, uint32_t home)
    {
        if (slots[home].value == nullptr)
        {
            slots[home] = slot;
            return;
        }
        ProbeSequence sequence(slot.hash, capacity_index, home);
        while (slots[sequence.Index()].value != nullptr)
            sequence.Advance();
        slots[sequence.Index()] = slot;
    };
    uint32_t queued = 0;
    for (uint32_t i = 0; i < old_capacity; i++)
    {
        if (!IsLive(old_slots[i])) continue;
        uint32_t home = HomeSlot(old_slots[i].hash, capacity, magic);
        __builtin_prefetch(&slots[home], 1);
        uint32_t ring = queued % kPrefetchDistance;
        if (queued >= kPrefetchDistance) move(*pending[ring], homes[ring]);
        pending[ring] = &old_slots[i];
        homes[ring] = home;
        queued++;
    }
    for (uint32_t n = queued > kPrefetchDistance ? queued - kPrefetchDistance : 0; n < queued; n++)
        move(*pending[n % kPrefetchDistance], homes[n % kPrefetchDistance]);
    DeleteTable(old_slots, old_capacity);
    array->slots = slots;
    array->flags = (array->flags & ~kRyArrayFlagCapacityMask) | capacity_index;
    return true;
}

// Gives a shared array a table of its own before it is written.
bool MakeWritable(RyArrayRef array)
{
    if (!IsShared(array)) return true;
    RyArrayRef source = array->shared;
    uint32_t index = source->flags & kRyArrayFlagCapacityMask;
    uint32_t freezable = source->flags & kRyArrayFlagFreezable;
    uint32_t capacity = kRyHashTableCapacities[index];
    RyArraySlot *slots = nullptr;
    // A source that only this array holds gives up its table, unless it is uniqued: the
    // uniquing table finds its members again by their contents.
    bool take_over = source->references == 1 && (source->flags & kRyValueFlagUniqued) == 0;
    if (take_over)
    {
        slots = source->slots;
        source->slots = nullptr;
        source->flags &= ~kRyArrayFlagCapacityMask;
    }
    else
    {
        if (!NewTable(capacity, slots)) return false;
        for (uint32_t i = 0; i < capacity; i++)
        {
            // Each value is written to for its count, where it lies: asked for a walk ahead.
            if (i + kWalkPrefetchDistance < capacity)
                __builtin_prefetch(source->slots[i + kWalkPrefetchDistance].value, 1);
            slots[i] = source->slots[i];
            if (IsLive(slots[i]))
            {
                RetainKey(slots[i].key);
                RyValueRetain(slots[i].value);
            }
        }
    }
    uint32_t count = source->count;
    if (take_over) source->count = 0;
    RyValueRelease(source);
    array->slots = slots;
    array->count = count;
    array->flags =
        (array->flags & ~(kRyArrayFlagShared | kRyArrayFlagCapacityMask | kRyArrayFlagFreezable)) |
        index | freezable;
    return true;
}

// Makes every value of a mutable direct array immutable, so that nested mutable values freeze
// with it. Each value's header is read, in the table's order rather than the values' own: it is
// asked for a walk ahead.
bool FreezeValues(RyArrayRef array)
{
    // A table of values that freezing keeps needs no pass over them, which would read each one
    // where it lies.
    if ((array->flags & kRyArrayFlagFreezable) == 0) return true;
    uint32_t capacity = Capacity(array);
    for (uint32_t i = 0; i < capacity; i++)
    {
        if (i + kWalkPrefetchDistance < capacity)
            __builtin_prefetch(array->slots[i + kWalkPrefetchDistance].value, 0);
        RyArraySlot &slot = array->slots[i];
        if (!IsLive(slot)) continue;
        RyValueRef frozen;
        if (!RyValueCopyAndRelease(slot.value, frozen)) return false;
        slot.value = frozen;
    }
    return true;
}

bool CreateArray(uint32_t flags, RyArrayRef &r_array)
{
    RyArrayRef array;
    if (!RyValueAllocate(kRyValueTypeCodeArray, array)) return false;
    array->flags |= flags;
    r_array = array;
    return true;
}

// Moves a mutable direct array's table into a new immutable array that it then shares, and
// answers that array (borrowed).
bool MoveIntoShared(RyArrayRef array, RyArrayRef &r_owner)
{
    if (!FreezeValues(array)) return false;
    RyArrayRef owner;
    if (!CreateArray(array->flags & (kRyArrayFlagCapacityMask | kRyArrayFlagFreezable), owner))
        return false;
    owner->slots = array->slots;
    owner->count = array->count;
    array->flags = (array->flags & ~kRyArrayFlagCapacityMask) | kRyArrayFlagShared;
    array->shared = owner;
    array->count = 0;
    r_owner = owner;
    return true;
}

// Makes the value under a slot a mutable array that a path can continue into.
bool MutableNested(RyArraySlot &slot, RyArrayRef &r_nested)
{
    auto nested = static_cast<RyArrayRef>(slot.value);
    if ((nested->flags & kRyArrayFlagMutable) == 0)
    {
        if (nested->references == 1 && (nested->flags & kRyValueFlagUniqued) == 0)
            nested->flags |= kRyArrayFlagMutable;
        else
        {
            RyArrayRef copy;
            if (!RyArrayMutableCopy(nested, copy)) return false;
            RyValueRelease(nested);
            slot.value = copy;
            nested = copy;
        }
    }
    r_nested = nested;
    return true;
}

bool IsArray(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeArray;
}

// Grows a table that has no free slot for a probe that found nothing, or that is full enough,
// and probes again.
template <typename Reprobe> bool MakeRoom(RyArrayRef array, Probe &x_probe, Reprobe reprobe)
{
    uint32_t index = CapacityIndex(array);
    if (x_probe.insertion != nullptr && array->count < kRyHashTableLimits[index]) return true;
    if (!Rehash(array, RyHashTableCapacityIndexFor(array->count + 1))) return false;
    x_probe = reprobe();
    return true;
}

// The capacity from which a walk asks for a string's text ahead: smaller tables are left to the
// caches.
constexpr uint32_t kPrefetchCapacity = 1u << 16;

// Whether freezing may answer another value for one: numbers, booleans, names and the null value
// are answered as they are.
bool FreezingMayChange(RyValueRef value)
{
    switch (RyValueTypeCodeOf(value))
    {
    case kRyValueTypeCodeNull:
    case kRyValueTypeCodeBoolean:
    case kRyValueTypeCodeNumber:
    case kRyValueTypeCodeName:
        return false;
    default:
        return true;
    }
}

// Marks a table that is about to hold a value freezing may change; the mark stays until the
// table goes.
void NoteValue(RyArrayRef array, RyValueRef value)
{
    if (FreezingMayChange(value)) array->flags |= kRyArrayFlagFreezable;
}

bool StoreAtIndex(RyArrayRef array, int32_t index, RyValueRef value)
{
    if (!MakeWritable(array)) return false;
    NoteValue(array, value);
    Probe probe = ProbeForIndex(array, index);
    if (probe.found != nullptr)
    {
        RyValueRetain(value);
        RyValueRelease(probe.found->value);
        probe.found->value = value;
        return true;
    }
    if (!MakeRoom(array, probe, [&] { return ProbeForIndex(array, index); })) return false;
    probe.insertion->key = IndexKey(index);
    probe.insertion->hash = IndexHash(index);
    probe.insertion->value = RyValueRetain(value);
    array->count += 1;
    return true;
}

// A text store into a table larger than the caches waits on memory for its key's home slot, and
// a fill makes one store after another, each waiting in turn, with work between them that needs
// nothing from the table. So such a store waits in a short queue while its home slot is fetched,
// and is made when the queue is full or anything else asks for the array: every other operation
// on it first makes the stores waiting for it, in the order they came. The queue never holds
// more stores than the table takes without growing, so making them cannot fail, and the table
// comes out slot for slot as it would have. One queue serves one array at a time; tables are only
// ever used on one thread.
constexpr uint32_t kWaitingStoreCount = 4;
// The smallest table whose stores wait: smaller ones are left to the caches.
constexpr uint32_t kWaitingStoreCapacity = 1u << 18;

struct WaitingStore
{
    // The table's own copy of the key, and a reference to the value.
    RyStringRef key;
    RyValueRef value;
    uint32_t hash;
    bool case_sensitive;
};

struct WaitingStores
{
    RyArrayRef array = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
    WaitingStore stores[kWaitingStoreCount];
};
WaitingStores s_waiting;

// Makes one store that waited; the table has room for it.
void MakeWaitingStore(RyArrayRef array, const WaitingStore &store)
{
    Probe probe = ProbeForText(array, store.key, store.hash, store.case_sensitive);
    if (probe.found != nullptr)
    {
        // The slot is written before the old value goes, so that whatever its release sets off
        // finds the table as it now is.
        RyValueRef old = probe.found->value;
        probe.found->value = store.value;
        RyValueRelease(store.key);
        RyValueRelease(old);
        return;
    }
    probe.insertion->key = TextKey(store.key);
    probe.insertion->hash = store.hash;
    probe.insertion->value = store.value;
    array->count += 1;
}

WaitingStore TakeFirstWaitingStore(void)
{
    WaitingStore store = s_waiting.stores[s_waiting.first];
    s_waiting.first = (s_waiting.first + 1) % kWaitingStoreCount;
    s_waiting.count -= 1;
    return store;
}

[[gnu::noinline, gnu::cold]] void MakeWaitingStores(void)
{
    RyArrayRef array = s_waiting.array;
    while (s_waiting.count != 0)
        MakeWaitingStore(array, TakeFirstWaitingStore());
    array->flags &= ~kRyArrayFlagStoresWait;
    s_waiting.array = nullptr;
}

bool StoresWait(const RyArray *array)
{
    return __builtin_expect((array->flags & kRyArrayFlagStoresWait) != 0, 0);
}

// Every operation on an array but a text store, or a fetch by index, begins here.
inline void Settle(const RyArray *array)
{
    if (StoresWait(array)) MakeWaitingStores();
}

bool StoreWithTextNow(RyArrayRef array, bool case_sensitive, RyStringRef text, uint32_t hash,
                      RyValueRef value)
{
    Probe probe = ProbeForText(array, text, hash, case_sensitive);
    if (probe.found != nullptr)
    {
        RyValueRetain(value);
        RyValueRelease(probe.found->value);
        probe.found->value = value;
        return true;
    }
    if (!MakeRoom(array, probe, [&] { return ProbeForText(array, text, hash, case_sensitive); }))
        return false;
    RyStringRef copy;
    if (!RyStringCopy(text, copy)) return false;
    probe.insertion->key = TextKey(copy);
    probe.insertion->hash = hash;
    probe.insertion->value = RyValueRetain(value);
    array->count += 1;
    return true;
}

bool StoreWithText(RyArrayRef array, bool case_sensitive, RyStringRef text, RyValueRef value)
{
    if (s_waiting.array != array && s_waiting.array != nullptr) MakeWaitingStores();
    if (!MakeWritable(array)) return false;
    NoteValue(array, value);
    uint32_t hash = TextHash(text);
    uint32_t capacity_index = CapacityIndex(array);
    uint32_t capacity = kRyHashTableCapacities[capacity_index];
    // Were every waiting store and this one a new key, the table would still not grow.
    if (capacity < kWaitingStoreCapacity ||
        array->count + s_waiting.count >= kRyHashTableLimits[capacity_index])
    {
        Settle(array);
        return StoreWithTextNow(array, case_sensitive, text, hash, value);
    }
    RyStringRef copy;
    if (!RyStringCopy(text, copy)) return false;
    uint32_t home = HomeSlot(hash, capacity, kMagics.values[capacity_index]);
    __builtin_prefetch(&array->slots[home], 1);
    __builtin_prefetch(&array->slots[home].hash, 1);
    if (s_waiting.count == kWaitingStoreCount) MakeWaitingStore(array, TakeFirstWaitingStore());
    s_waiting.array = array;
    array->flags |= kRyArrayFlagStoresWait;
    s_waiting.stores[(s_waiting.first + s_waiting.count) % kWaitingStoreCount] = {
        copy, RyValueRetain(value), hash, case_sensitive};
    s_waiting.count += 1;
    return true;
}

bool StoreOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys, uint32_t count,
                 RyValueRef value)
{
    if (!MakeWritable(array)) return false;
    // A longer path stores a nested array here.
    if (count > 1)
        array->flags |= kRyArrayFlagFreezable;
    else
        NoteValue(array, value);
    Probe probe = ProbeFor(array, keys[0], case_sensitive);
    if (probe.found == nullptr)
    {
        if (!MakeRoom(array, probe, [&] { return ProbeFor(array, keys[0], case_sensitive); }))
            return false;
        RyOwned<RyArray> nested;
        if (count > 1 && (!RyArrayCreateMutable(nested.out()) ||
                          !StoreOnPath(nested, case_sensitive, keys + 1, count - 1, value)))
            return false;
        probe.insertion->key = RyValueRetain(keys[0]);
        probe.insertion->hash = KeyHash(keys[0]);
        probe.insertion->value = count > 1 ? nested.take() : RyValueRetain(value);
        array->count += 1;
        return true;
    }

    RyArraySlot &slot = *probe.found;
    if (count == 1)
    {
        RyValueRetain(value);
        RyValueRelease(slot.value);
        slot.value = value;
        return true;
    }
    if (!IsArray(slot.value))
    {
        RyOwned<RyArray> nested;
        if (!RyArrayCreateMutable(nested.out()) ||
            !StoreOnPath(nested, case_sensitive, keys + 1, count - 1, value))
            return false;
        RyValueRelease(slot.value);
        slot.value = nested.take();
        return true;
    }
    RyArrayRef nested;
    if (!MutableNested(slot, nested)) return false;
    return StoreOnPath(nested, case_sensitive, keys + 1, count - 1, value);
}

bool RemoveSlot(RyArrayRef array, RyArraySlot &slot)
{
    ReleaseKey(slot.key);
    RyValueRelease(slot.value);
    slot.key = nullptr;
    slot.value = kDeleted;
    array->count -= 1;
    uint32_t index = CapacityIndex(array);
    if (index > 2 && array->count < kRyHashTableLimits[index - 2])
        return Rehash(array, array->count == 0 ? 0 : RyHashTableCapacityIndexFor(array->count));
    return true;
}

bool RemoveOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys, uint32_t count)
{
    if (!MakeWritable(array)) return false;
    Probe probe = ProbeFor(array, keys[0], case_sensitive);
    if (probe.found == nullptr) return true;
    RyArraySlot &slot = *probe.found;
    if (count > 1)
    {
        if (!IsArray(slot.value)) return true;
        RyArrayRef nested;
        if (!MutableNested(slot, nested)) return false;
        return RemoveOnPath(nested, case_sensitive, keys + 1, count - 1);
    }
    return RemoveSlot(array, slot);
}

} // namespace

bool RyArrayCreateMutable(RyArrayRef &r_array)
{
    return CreateArray(kRyArrayFlagMutable, r_array);
}

bool RyArrayCreate(bool case_sensitive, const RyNameRef *keys, const RyValueRef *values,
                   uint32_t count, RyArrayRef &r_array)
{
    if (count == 0)
    {
        r_array = RyValueRetain(kRyEmptyArray);
        return true;
    }
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    for (uint32_t i = 0; i < count; i++)
        if (!RyArrayStoreValue(array, case_sensitive, keys[i], values[i])) return false;
    if (!RyArrayCopyAndRelease(array, r_array)) return false;
    array.forget();
    return true;
}

bool RyArrayCopy(RyArrayRef array, RyArrayRef &r_copy)
{
    Settle(array);
    if ((array->flags & kRyArrayFlagMutable) == 0)
    {
        r_copy = RyValueRetain(array);
        return true;
    }
    if (IsShared(array))
    {
        r_copy = RyValueRetain(array->shared);
        return true;
    }
    RyArrayRef owner;
    if (!MoveIntoShared(array, owner)) return false;
    r_copy = RyValueRetain(owner);
    return true;
}

bool RyArrayCopyAndRelease(RyArrayRef array, RyArrayRef &r_copy)
{
    Settle(array);
    if ((array->flags & kRyArrayFlagMutable) == 0)
    {
        r_copy = array;
        return true;
    }
    if (IsShared(array))
    {
        r_copy = RyValueRetain(array->shared);
        RyValueRelease(array);
        return true;
    }
    if (array->references == 1)
    {
        if (!FreezeValues(array)) return false;
        array->flags &= ~kRyArrayFlagMutable;
        r_copy = array;
        return true;
    }
    RyArrayRef owner;
    if (!MoveIntoShared(array, owner)) return false;
    r_copy = RyValueRetain(owner);
    RyValueRelease(array);
    return true;
}

bool RyArrayMutableCopy(RyArrayRef array, RyArrayRef &r_copy)
{
    Settle(array);
    RyArrayRef source = array;
    if ((array->flags & kRyArrayFlagMutable) != 0)
    {
        if (IsShared(array))
            source = array->shared;
        else if (!MoveIntoShared(array, source))
            return false;
    }
    RyArrayRef copy;
    if (!CreateArray(kRyArrayFlagMutable | kRyArrayFlagShared, copy)) return false;
    copy->shared = RyValueRetain(source);
    r_copy = copy;
    return true;
}

bool RyArrayMutableCopyAndRelease(RyArrayRef array, RyArrayRef &r_copy)
{
    Settle(array);
    if (array->references == 1 && (array->flags & kRyValueFlagUniqued) == 0)
    {
        array->flags |= kRyArrayFlagMutable;
        r_copy = array;
        return true;
    }
    if (!RyArrayMutableCopy(array, r_copy)) return false;
    RyValueRelease(array);
    return true;
}

bool RyArrayIsMutable(RyArrayRef array)
{
    return (array->flags & kRyArrayFlagMutable) != 0;
}

bool RyArrayOwnsTable(RyArrayRef array)
{
    return !IsShared(array);
}

uint32_t RyArrayGetCount(RyArrayRef array)
{
    Settle(array);
    return Direct(array)->count;
}

bool RyArrayIsEmpty(RyArrayRef array)
{
    return RyArrayGetCount(array) == 0;
}

uint32_t RyArrayGetCapacity(RyArrayRef array)
{
    Settle(array);
    return Capacity(array);
}

bool RyArrayFetchValue(RyArrayRef array, bool case_sensitive, RyNameRef key, RyValueRef &r_value)
{
    return RyArrayFetchValueOnPath(array, case_sensitive, &key, 1, r_value);
}

bool RyArrayStoreValue(RyArrayRef array, bool case_sensitive, RyNameRef key, RyValueRef value)
{
    Settle(array);
    return StoreOnPath(array, case_sensitive, &key, 1, value);
}

bool RyArrayRemoveValue(RyArrayRef array, bool case_sensitive, RyNameRef key)
{
    Settle(array);
    return RemoveOnPath(array, case_sensitive, &key, 1);
}

// No store that waits can be an index's: a text key is never an integer's text.
bool RyArrayFetchValueAtIndex(RyArrayRef array, int32_t index, RyValueRef &r_value)
{
    Probe probe = ProbeForIndex(array, index);
    if (probe.found == nullptr) return false;
    r_value = probe.found->value;
    return true;
}

bool RyArrayFetchValueWithText(RyArrayRef array, bool case_sensitive, RyStringRef key,
                               RyValueRef &r_value)
{
    Settle(array);
    if (!IsPlainText(key))
    {
        RyOwned<RyName> name;
        return RyNameCreate(key, name.out()) &&
               RyArrayFetchValue(array, case_sensitive, name, r_value);
    }
    Probe probe = ProbeForText(array, key, TextHash(key), case_sensitive);
    if (probe.found == nullptr) return false;
    r_value = probe.found->value;
    return true;
}

bool RyArrayStoreValueWithText(RyArrayRef array, bool case_sensitive, RyStringRef key,
                               RyValueRef value)
{
    if (IsPlainText(key)) return StoreWithText(array, case_sensitive, key, value);
    Settle(array);
    RyOwned<RyName> name;
    return RyNameCreate(key, name.out()) && RyArrayStoreValue(array, case_sensitive, name, value);
}

bool RyArrayStoreValueAtIndex(RyArrayRef array, int32_t index, RyValueRef value)
{
    Settle(array);
    return StoreAtIndex(array, index, value);
}

bool RyArrayRemoveValueAtIndex(RyArrayRef array, int32_t index)
{
    Settle(array);
    if (!MakeWritable(array)) return false;
    Probe probe = ProbeForIndex(array, index);
    return probe.found == nullptr || RemoveSlot(array, *probe.found);
}

bool RyArrayFetchValueOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys,
                             uint32_t key_count, RyValueRef &r_value)
{
    Settle(array);
    const RyArray *current = array;
    for (uint32_t i = 0; i < key_count; i++)
    {
        Probe probe = ProbeFor(current, keys[i], case_sensitive);
        if (probe.found == nullptr) return false;
        RyValueRef value = probe.found->value;
        if (i + 1 == key_count)
        {
            r_value = value;
            return true;
        }
        if (!IsArray(value)) return false;
        current = static_cast<RyArrayRef>(value);
    }
    return false;
}

bool RyArrayStoreValueOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys,
                             uint32_t key_count, RyValueRef value)
{
    Settle(array);
    return key_count != 0 && StoreOnPath(array, case_sensitive, keys, key_count, value);
}

bool RyArrayRemoveValueOnPath(RyArrayRef array, bool case_sensitive, const RyNameRef *keys,
                              uint32_t key_count)
{
    Settle(array);
    return key_count == 0 || RemoveOnPath(array, case_sensitive, keys, key_count);
}

// A span of keys holds names.
bool RyArrayFetchValueOnPathSpan(RyArrayRef array, bool case_sensitive, RySpan keys,
                                 RyValueRef &r_value)
{
    return RyArrayFetchValueOnPath(array, case_sensitive,
                                   static_cast<const RyNameRef *>(keys.pointer),
                                   uint32_t(keys.length), r_value);
}

bool RyArrayStoreValueOnPathSpan(RyArrayRef array, bool case_sensitive, RySpan keys,
                                 RyValueRef value)
{
    return RyArrayStoreValueOnPath(array, case_sensitive,
                                   static_cast<const RyNameRef *>(keys.pointer),
                                   uint32_t(keys.length), value);
}

bool RyArrayRemoveValueOnPathSpan(RyArrayRef array, bool case_sensitive, RySpan keys)
{
    return RyArrayRemoveValueOnPath(
        array, case_sensitive, static_cast<const RyNameRef *>(keys.pointer), uint32_t(keys.length));
}

bool RyArrayConvertToProperList(RyArrayRef array, RyProperListRef &r_list)
{
    uint32_t count = RyArrayGetCount(array);
    if (count == 0)
    {
        r_list = RyValueRetain(kRyEmptyProperList);
        return true;
    }
    RyValueRef *elements;
    if (!RyMemoryAllocateUnits(count, elements)) return false;
    uint32_t taken = 0;
    RyValueRef value;
    while (taken < count && RyArrayFetchValueAtIndex(array, int32_t(taken + 1), value))
        elements[taken++] = RyValueRetain(value);
    // Keys other than the indices 1 to the count make the array no sequence: no list.
    bool sequence = taken == count;
    if (sequence && RyProperListCreateWithTakenElements(elements, count, r_list)) return true;
    for (uint32_t i = 0; i < taken; i++)
        RyValueRelease(elements[i]);
    RyMemoryDeleteArray(elements);
    if (sequence) return false;
    r_list = nullptr;
    return true;
}

bool RyArrayIterate(RyArrayRef array, uint64_t &x_cursor, RyNameRef &r_key, RyValueRef &r_value)
{
    Settle(array);
    const RyArray *direct = Direct(array);
    uint32_t capacity = Capacity(array);
    for (uint64_t i = x_cursor; i < capacity; i++)
    {
        RyArraySlot &slot = direct->slots[i];
        if (IsLive(slot))
        {
            if (!NameSlotKey(slot)) return false;
            r_key = slot.key;
            r_value = slot.value;
            x_cursor = i + 1;
            return true;
        }
    }
    x_cursor = capacity;
    return false;
}

namespace
{

// The next live slot from the cursor, which moves past it; null at the end. Inline in each walk,
// which runs once a slot.
[[gnu::always_inline]] inline RyArraySlot *NextSlotOfWalk(RyArrayRef array, uint64_t &x_cursor)
{
    const RyArray *direct = Direct(array);
    uint32_t capacity = Capacity(array);
    bool may_hold_strings =
        capacity >= kPrefetchCapacity && (direct->flags & kRyArrayFlagFreezable) != 0;
    for (uint64_t i = x_cursor; i < capacity; i++)
    {
        // A walk mostly reads each value, and values lie where they were made, not in the table's
        // order: the value a few slots on is asked for while this one is read. Every slot the
        // cursor passes asks for its own slot ahead, an empty one too, or a value that lay that
        // far behind a gap would never be asked for.
        if (i + kWalkPrefetchDistance < capacity)
        {
            const RyArraySlot &ahead = direct->slots[i + kWalkPrefetchDistance];
            if (IsLive(ahead)) __builtin_prefetch(ahead.value, 0);
        }
        // A string's text lies apart from it: once its header has had half a walk to arrive, the
        // text is asked for too. A smaller table's values are left to the caches, and a table
        // that has held only values freezing keeps holds no string.
        const uint32_t half = kWalkPrefetchDistance / 2;
        if (may_hold_strings && i + half < capacity)
        {
            const RyArraySlot &ahead = direct->slots[i + half];
            if (IsLive(ahead) && RyValueTypeCodeOf(ahead.value) == kRyValueTypeCodeString)
                __builtin_prefetch(static_cast<const RyString *>(ahead.value)->buffer, 0);
        }
        RyArraySlot &slot = direct->slots[i];
        if (IsLive(slot))
        {
            x_cursor = i + 1;
            return &slot;
        }
    }
    x_cursor = capacity;
    return nullptr;
}

// The walks run once an element, and check for waiting stores with a test of flags they read
// anyway: one that finds them goes on here, and this makes them and takes the same step.
template <auto Step, typename... Out>
[[gnu::noinline, gnu::cold]] bool SettleThenStep(RyArrayRef array, uint64_t &x_cursor,
                                                 Out &...r_out)
{
    MakeWaitingStores();
    return Step(array, x_cursor, r_out...);
}

} // namespace

bool RyArrayIterateIndexes(RyArrayRef array, uint64_t &x_cursor, RyNameRef &r_key, int32_t &r_index,
                           RyValueRef &r_value)
{
    if (StoresWait(array))
        return SettleThenStep<RyArrayIterateIndexes>(array, x_cursor, r_key, r_index, r_value);
    RyArraySlot *slot = NextSlotOfWalk(array, x_cursor);
    // A failure to name a text key ends the walk there.
    if (slot == nullptr || (IsTextKey(slot->key) && !NameSlotKey(*slot))) return false;
    bool index = IsIndexKey(slot->key);
    r_key = index ? nullptr : slot->key;
    r_index = index ? IndexOfKey(slot->key) : 0;
    r_value = slot->value;
    return true;
}

bool RyArrayIterateKeyTexts(RyArrayRef array, uint64_t &x_cursor, RyNameRef &r_key,
                            RyStringRef &r_text, int32_t &r_index, RyValueRef &r_value)
{
    if (StoresWait(array))
        return SettleThenStep<RyArrayIterateKeyTexts>(array, x_cursor, r_key, r_text, r_index,
                                                      r_value);
    RyArraySlot *slot = NextSlotOfWalk(array, x_cursor);
    if (slot == nullptr) return false;
    RyNameRef key = slot->key;
    r_key = IsNameKey(key) ? key : nullptr;
    r_text = IsTextKey(key) ? TextOfKey(key) : nullptr;
    r_index = IsIndexKey(key) ? IndexOfKey(key) : 0;
    r_value = slot->value;
    return true;
}

bool RyArrayIterateValues(RyArrayRef array, uint64_t &x_cursor, RyValueRef &r_value)
{
    if (StoresWait(array)) return SettleThenStep<RyArrayIterateValues>(array, x_cursor, r_value);
    RyArraySlot *slot = NextSlotOfWalk(array, x_cursor);
    if (slot == nullptr) return false;
    r_value = slot->value;
    return true;
}

bool RyArrayApply(RyArrayRef array,
                  bool (*callback)(void *context, RyArrayRef array, RyNameRef key,
                                   RyValueRef value),
                  void *context)
{
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
        if (!callback(context, array, key, value)) return false;
    return true;
}

bool RyArrayCreateMapped(RyArrayRef array,
                         bool (*map)(void *context, RyValueRef value, RyValueRef &r_mapped),
                         void *context, RyArrayRef &r_mapped)
{
    Settle(array);
    const RyArray *direct = Direct(array);
    uint32_t capacity_index = CapacityIndex(array);
    uint32_t capacity = kRyHashTableCapacities[capacity_index];
    RyArraySlot *slots = nullptr;
    if (!NewTable(capacity, slots, true)) return false;
    // Empty and deleted slots are copied too, so that every key's probe runs as before.
    uint32_t i = 0;
    bool mapped = true;
    uint32_t freezable = 0;
    for (; i < capacity; i++)
    {
        slots[i] = direct->slots[i];
        if (!IsLive(slots[i])) continue;
        if (!map(context, direct->slots[i].value, slots[i].value))
        {
            mapped = false;
            break;
        }
        if (FreezingMayChange(slots[i].value)) freezable = kRyArrayFlagFreezable;
        RetainKey(slots[i].key);
    }
    RyArrayRef result = nullptr;
    if (mapped && CreateArray(capacity_index | freezable, result))
    {
        result->slots = slots;
        result->count = direct->count;
        r_mapped = result;
        return true;
    }
    // Every slot before the one that failed holds a mapped value and a retained key.
    for (uint32_t made = 0; made < i; made++)
        if (IsLive(slots[made]))
        {
            ReleaseKey(slots[made].key);
            RyValueRelease(slots[made].value);
        }
    DeleteTable(slots, capacity);
    return false;
}

bool RyArrayIsEqualToValue(RyArrayRef left, RyArrayRef right)
{
    if (RyArrayGetCount(left) != RyArrayGetCount(right)) return false;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(left, cursor, key, value))
    {
        Probe probe = ProbeFor(right, key, true);
        if (probe.found == nullptr || !RyValueIsEqualTo(value, probe.found->value)) return false;
    }
    return true;
}

bool RyArrayDescribe(RyArrayRef array, RyStringRef &r_description)
{
    if (RyArrayIsEmpty(array)) return RyStringCopy(RySTR("{}"), r_description);
    RyOwned<RyString> entries;
    if (!RyStringCreateMutable(0, entries.out())) return false;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    bool ok = true;
    bool first = true;
    while (ok && RyArrayIterate(array, cursor, key, value))
    {
        RyOwned<RyString> description;
        ok = RyValueCopyDescription(value, description.out()) &&
             RyStringAppendFormat(entries, first ? "%@: %@" : ", %@: %@", key, description.get());
        first = false;
    }
    return ok && RyStringFormat(r_description, "{%@}", entries.get());
}

namespace
{

// Each name key that goes is unlinked from the name table's chain for its hash, which lies at
// random: the chain's slot is asked for a full distance ahead, its first name half of it, and the
// key itself as well. The slot's hash is the name's own for every name key but an integer's text,
// for which the prefetch is merely wasted.
void PrefetchKeyAhead(const RyArraySlot *slots, uint32_t capacity, uint32_t i)
{
    if (i + kPrefetchDistance < capacity)
    {
        const RyArraySlot &ahead = slots[i + kPrefetchDistance];
        if (IsLive(ahead) && IsNameKey(ahead.key))
        {
            __builtin_prefetch(ahead.key, 1);
            __builtin_prefetch(RyNameChainSlot(ahead.hash), 1);
        }
    }
    const uint32_t half = kPrefetchDistance / 2;
    if (i + half < capacity)
    {
        const RyArraySlot &ahead = slots[i + half];
        if (IsLive(ahead) && IsNameKey(ahead.key))
            __builtin_prefetch(RyNameChainHead(ahead.hash), 1);
    }
}

// Below this many keys a table's values are released in the table's order.
constexpr uint32_t kOrderedReleaseCount = 1u << 16;
constexpr uint32_t kReleaseBucketBits = 12;
constexpr uint32_t kReleaseBucketCount = 1u << kReleaseBucketBits;

// Releases a large table's keys and values, each in rough order of address. In the table's order
// the blocks are freed at random, and the allocator later merges its free blocks in the order they
// were freed, missing the cache at nearly every one; freed in order of address, a bucket of nearby
// blocks at a time, the same merging runs through memory once. Name keys matter as much as the
// values: each brings its text's block, and the merging a later large free sets off walks them
// all. The values go first, so that the number cells' slabs they empty are given back before the
// keys' blocks wait to be merged. The sort needs no memory of its own: the dying table holds the
// gathered pairs, a sorted copy of one member of each and the bucket counts. Answers false, having
// released nothing, when the table is too small to hold them.
class AddressOrder
{
  public:
    AddressOrder(RyArraySlot *slots, uint32_t capacity, uint32_t count)
        : m_raw(reinterpret_cast<unsigned char *>(slots)),
          m_table_bytes(size_t(capacity) * sizeof(RyArraySlot)), m_count(count)
    {
    }

    bool Fits() const
    {
        return CountsAt() + (kReleaseBucketCount + 1) * sizeof(uint32_t) <= m_table_bytes;
    }

    // The n-th pair lands at 16n: slot i, read whole before, starts at 24i with n <= i.
    void Put(size_t n, uint32_t member, RyValueRef value)
    {
        std::memcpy(m_raw + PairAt(n, member), &value, sizeof value);
    }
    RyValueRef Get(size_t at) const
    {
        RyValueRef value;
        std::memcpy(&value, m_raw + at, sizeof value);
        return value;
    }
    size_t PairAt(size_t n, uint32_t member) const { return (2 * n + member) * sizeof(RyValueRef); }

    // Releases one member of the first `gathered` pairs (null ones are skipped) in rough order
    // of address; `ahead` is told of each block a few releases before its own.
    template <typename Release, typename Ahead>
    void ReleaseSorted(size_t gathered, uint32_t member, Release release, Ahead ahead)
    {
        uintptr_t low = UINTPTR_MAX, high = 0;
        bool ascending = true;
        for (size_t n = 0; n < gathered; n++)
        {
            auto address = reinterpret_cast<uintptr_t>(Get(PairAt(n, member)));
            if (address == 0) continue;
            ascending = ascending && address > high;
            low = std::min(low, address);
            high = std::max(high, address);
        }
        if (high == 0) return;
        size_t sorted_at = 2 * size_t(m_count) * sizeof(RyValueRef);
        size_t sorted = 0;
        // Blocks made in the table's order (a mapped copy's values) are in order already.
        if (ascending)
            for (size_t n = 0; n < gathered; n++)
            {
                RyValueRef value = Get(PairAt(n, member));
                if (value != nullptr) Set(sorted_at + sorted++ * sizeof(RyValueRef), value);
            }
        else
        {
            uint32_t span_bits = uint32_t(std::bit_width(high - low));
            uint32_t shift = span_bits > kReleaseBucketBits ? span_bits - kReleaseBucketBits : 0;
            auto bucket_of = [low, shift](RyValueRef value)
            { return uint32_t((reinterpret_cast<uintptr_t>(value) - low) >> shift); };
            std::memset(m_raw + CountsAt(), 0, (kReleaseBucketCount + 1) * sizeof(uint32_t));
            for (size_t n = 0; n < gathered; n++)
                if (RyValueRef value = Get(PairAt(n, member))) Add(bucket_of(value) + 1, 1);
            for (uint32_t bucket = 1; bucket <= kReleaseBucketCount; bucket++)
                Add(bucket, CountAt(bucket - 1));
            for (size_t n = 0; n < gathered; n++)
                if (RyValueRef value = Get(PairAt(n, member)))
                {
                    Set(sorted_at + Add(bucket_of(value), 1) * sizeof(RyValueRef), value);
                    sorted++;
                }
        }
        for (size_t n = 0; n < sorted; n++)
        {
            if (n + kPrefetchDistance < sorted)
                ahead(Get(sorted_at + (n + kPrefetchDistance) * sizeof(RyValueRef)));
            release(Get(sorted_at + n * sizeof(RyValueRef)));
        }
    }

  private:
    size_t CountsAt() const { return 3 * size_t(m_count) * sizeof(RyValueRef); }
    void Set(size_t at, RyValueRef value) { std::memcpy(m_raw + at, &value, sizeof value); }
    uint32_t CountAt(uint32_t bucket) const
    {
        uint32_t value;
        std::memcpy(&value, m_raw + CountsAt() + bucket * sizeof(uint32_t), sizeof value);
        return value;
    }
    uint32_t Add(uint32_t bucket, uint32_t amount)
    {
        uint32_t value = CountAt(bucket);
        uint32_t added = value + amount;
        std::memcpy(m_raw + CountsAt() + bucket * sizeof(uint32_t), &added, sizeof added);
        return value;
    }

    unsigned char *m_raw;
    size_t m_table_bytes;
    uint32_t m_count;
};

bool ReleaseInAddressOrder(RyArraySlot *slots, uint32_t capacity, uint32_t count)
{
    AddressOrder order(slots, capacity, count);
    if (!order.Fits()) return false;
    size_t gathered = 0;
    for (uint32_t i = 0; i < capacity; i++)
    {
        RyArraySlot slot = slots[i];
        if (!IsLive(slot)) continue;
        order.Put(gathered, 0, slot.value);
        order.Put(gathered, 1, HeldKey(slot.key));
        gathered++;
    }
    order.ReleaseSorted(
        gathered, 0, [](RyValueRef value) { RyValueRelease(value); },
        [](RyValueRef value) { __builtin_prefetch(value, 1); });
    // Each name that goes is unlinked from the name table's chain for its hash, which lies at
    // random: the chain's slot is asked for ahead along with the name. A text key is its string.
    order.ReleaseSorted(
        gathered, 1, [](RyValueRef key) { RyValueRelease(key); },
        [](RyValueRef key)
        {
            __builtin_prefetch(key, 1);
            if (RyValueTypeCodeOf(key) == kRyValueTypeCodeName)
                __builtin_prefetch(RyNameChainSlot(RyNameHashValue(static_cast<RyNameRef>(key))),
                                   1);
        });
    return true;
}

} // namespace

void RyArrayDestroy(RyArrayRef array)
{
    Settle(array);
    if (IsShared(array))
    {
        RyValueRelease(array->shared);
        return;
    }
    uint32_t capacity = Capacity(array);
    // The name table shrinks once its keys have gone, not a step at a time while they go.
    RyNameTableHoldShrinking();
    if (array->count >= kOrderedReleaseCount &&
        ReleaseInAddressOrder(array->slots, capacity, array->count))
    {
        DeleteTable(array->slots, capacity);
        RyNameTableReleaseShrinking();
        return;
    }
    // The values lie in memory in the order they were made, not in the table's: each is fetched
    // a few slots before it is released.
    for (uint32_t i = 0; i < capacity; i++)
    {
        if (i + kPrefetchDistance < capacity && IsLive(array->slots[i + kPrefetchDistance]))
            __builtin_prefetch(array->slots[i + kPrefetchDistance].value, 1);
        PrefetchKeyAhead(array->slots, capacity, i);
        if (IsLive(array->slots[i]))
        {
            ReleaseKey(array->slots[i].key);
            RyValueRelease(array->slots[i].value);
        }
    }
    DeleteTable(array->slots, capacity);
    RyNameTableReleaseShrinking();
}

bool RyArrayInitialize(void)
{
    return CreateArray(0, kRyEmptyArray);
}

void RyArrayFinalize(void)
{
    if (s_waiting.array != nullptr) MakeWaitingStores();
    RyMemoryDeleteArray(s_spare_table.slots);
    s_spare_table = {nullptr, 0};
    RyValueRelease(kRyEmptyArray);
    kRyEmptyArray = nullptr;
}
