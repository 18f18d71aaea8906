// Allocation, retain and release, and the generic operations that dispatch on a value's kind.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "foundation/collections/array_internal.h"
#include "foundation/collections/data_internal.h"
#include "foundation/collections/list_internal.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/collections/set_internal.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/strings.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/handler_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/record_internal.h"

// Gives values their memory and header, counts their references, and routes copying, comparing,
// hashing and describing to the module of the value's kind, whose code sits in the flags word. A
// value starts with one reference, and the release that finds the count at one destroys it: it
// leaves the unique table, its kind's hook drops its contents, and its cell joins a per-kind pool
// or goes back to its allocator. Allocation looks in that pool first. The constants and the pool
// exist between RyValueInitialize and RyValueFinalize, which drains the pool before the small
// cells are wound up.
RyValueRef kRyNull = nullptr;
RyBooleanRef kRyTrue = nullptr;
RyBooleanRef kRyFalse = nullptr;

namespace
{

// Cells of the kinds that come and go most often are recycled, at most this many per kind.
constexpr uint32_t kPoolLimit = 32;
// Both the length of s_pool and the bound on the codes that index it, so a kind is recycled by
// having a type code below eight.
constexpr uint32_t kPooledKinds = 8;

// The shape a dead value's cell takes while it waits in the pool. No block size is kept with it,
// so every cell in a list must be large enough for any request RyValueAllocate would serve from
// that list. Its size is also the smallest block a value gets.
struct FreeCell
{
    uint64_t header;
    FreeCell *next;
};

// A last-in, first-out list; count must follow each push and pop, since it alone enforces
// kPoolLimit.
struct FreeList
{
    FreeCell *head;
    uint32_t count;
};

// Indexed by type code. It is null before RyValueInitialize and after RyValueFinalize, and its
// users test for that, falling back on the allocators. Nothing here zeroes the heads and counts,
// so the array must come cleared from RyMemoryNewArray.
FreeList *s_pool = nullptr;

// Every pooled kind's record fits in this many bytes.
constexpr size_t kPooledCellSize = 32;
// A string's cell is a little larger than its record, room the allocator's blocks for the record
// have anyway: a text of up to seven characters then lies in the record's own cell (see
// kRyStringFlagInline), and the pool hands such cells out again as it does every other.
constexpr size_t kStringCellSize = 40;

size_t PooledCellSize(uint32_t code)
{
    return code == kRyValueTypeCodeString ? kStringCellSize : kPooledCellSize;
}

bool IsPooled(uint32_t code)
{
    return code < kPooledKinds;
}

// Numbers, of which there are the most, take small cells; every other kind the allocator's.
bool IsSmallCell(uint32_t code)
{
    return code == kRyValueTypeCodeNumber;
}
// One size serves three uses: a number, a slab's cell and a pool link laid over either. A number
// that grew past it would overrun its neighbour in the slab.
static_assert(sizeof(RyNumber) == kRySmallCellSize && sizeof(FreeCell) == kRySmallCellSize);

// A cell must go back to the allocator it came from, so this makes the same choice by kind as
// RyValueAllocate. The code is passed in because a caller draining the pool knows it from the
// list's index.
void DeleteCell(uint32_t code, void *cell)
{
    if (IsSmallCell(code))
        RySmallCellFree(cell);
    else
        RyMemoryDelete(cell);
}

void SetHeader(RyValueRef value, uint32_t code)
{
    // The one reference belongs to whoever asked for the value. Assigning the flags whole also
    // drops every flag left from a recycled cell's former life, the uniqued flag among them.
    value->references = 1;
    value->flags = code << kRyValueTypeCodeShift;
}

// Most cells are the smallest, which two stores clear without a call; every cell is at least
// that large.
void ClearCell(void *cell, size_t size)
{
    // A request below sixteen bytes is still cleared to sixteen, which every block has.
    if (size <= sizeof(FreeCell))
        *static_cast<FreeCell *>(cell) = FreeCell{};
    else if (size == 2 * sizeof(FreeCell))
        // A string's cell, the commonest beyond the smallest: cleared without a call too.
        std::memset(cell, 0, 2 * sizeof(FreeCell));
    else
        std::memset(cell, 0, size);
}

bool CreateConstant(uint32_t code, RyValueRef &r_value)
{
    // A constant is nothing but its header, yet its block has the size of a FreeCell because its
    // destruction may link it into a pool. It comes from the general allocator, which is where
    // DeleteCell returns any kind but numbers.
    void *cell;
    if (!RyMemoryNew(sizeof(FreeCell), cell)) return false;
    r_value = static_cast<RyValueRef>(cell);
    SetHeader(r_value, code);
    return true;
}

RyCustomValueRef AsCustom(RyValueRef value)
{
    return static_cast<RyCustomValueRef>(value);
}

} // namespace

// The size counts the header as well as the contents. On success the bytes asked for are zero
// apart from the header; on failure r_value is left as it was.
bool RyValueAllocate(RyValueTypeCode code, size_t size, RyValueRef &r_value)
{
    // A pooled cell is as large as its kind's cell; a record with more in its block (a string
    // holding a longer text) takes a block of its own, which may still join the pool later.
    if (IsPooled(code) && size <= PooledCellSize(code) && s_pool != nullptr &&
        s_pool[code].head != nullptr)
    {
        FreeCell *cell = s_pool[code].head;
        s_pool[code].head = cell->next;
        s_pool[code].count -= 1;
        // The clear covers the header words too, so it has to come before SetHeader. It reaches
        // only as far as the size asked for: a string of 32 bytes in a 40-byte cell finds the last
        // eight bytes as their former user left them.
        ClearCell(cell, size);
        r_value = reinterpret_cast<RyValueRef>(cell);
        SetHeader(r_value, code);
        return true;
    }
    // malloc and a clear of the few bytes asked for: calloc passes by the allocator's fast
    // per-thread cache, and a value is mostly a cell of a few words.
    size_t cell_size = size < sizeof(FreeCell) ? sizeof(FreeCell) : size;
    // A string's block is never below 40 bytes, because the pool may later hand it to any string
    // of up to that size. A string asking for 24 bytes gets a block of 40 with 24 cleared; one
    // asking for 60 gets 60, and an array asking for 32 gets 32.
    size_t block_size =
        code == kRyValueTypeCodeString && cell_size < kStringCellSize ? kStringCellSize : cell_size;
    void *block;
    // A small cell is sixteen bytes whatever the size asked for, and the clear below goes by
    // cell_size, so a number must not ask for more.
    if (IsSmallCell(code))
    {
        if (!RySmallCellAllocate(block)) return false;
    }
    else if (!RyMemoryAllocate(block_size, block))
        return false;
    ClearCell(block, cell_size);
    r_value = static_cast<RyValueRef>(block);
    SetHeader(r_value, code);
    return true;
}

bool RyValueAllocateNumber(RyValueRef &r_value)
{
    // Every number takes the same cell, so none of the sizes and kinds above are looked at; the
    // caller writes the whole cell.
    FreeList *pool = s_pool != nullptr ? &s_pool[kRyValueTypeCodeNumber] : nullptr;
    void *cell;
    if (pool != nullptr && pool->head != nullptr)
    {
        // Nothing is cleared on this path: past the header the cell still holds its old pool link
        // until the caller writes over it.
        cell = pool->head;
        pool->head = pool->head->next;
        pool->count -= 1;
    }
    else if (!RySmallCellAllocate(cell))
        return false;
    r_value = static_cast<RyValueRef>(cell);
    SetHeader(r_value, kRyValueTypeCodeNumber);
    return true;
}

// Called by RyValueRelease when the last reference goes. The steps depend on each other: the
// unique table needs the contents whole, the hook needs them to find what to drop, and the pool
// link then overwrites part of the cell.
void RyValueDestroy(RyValueRef value)
{
    uint32_t code = RyValueTypeCodeOf(value);
    // RyUniqueTableRemove finds the slot by hashing the value, so this comes before the hook takes
    // the contents apart. The table holds no reference, and a slot left behind would point at a
    // recycled cell. Names are kept out of this and left to RyNameDestroy.
    if ((value->flags & kRyValueFlagUniqued) != 0 && code != kRyValueTypeCodeName)
        RyUniqueTableRemove(value);

    // The hooks drop what a value holds but must leave its cell, which is linked into the pool or
    // deleted below. Null, booleans and numbers hold nothing and fall to the default.
    switch (code)
    {
    case kRyValueTypeCodeName:
        RyNameDestroy(static_cast<RyNameRef>(value));
        break;
    case kRyValueTypeCodeString:
        RyStringDestroy(static_cast<RyStringRef>(value));
        break;
    case kRyValueTypeCodeData:
        RyDataDestroy(static_cast<RyDataRef>(value));
        break;
    case kRyValueTypeCodeArray:
        RyArrayDestroy(static_cast<RyArrayRef>(value));
        break;
    case kRyValueTypeCodeList:
        RyListDestroy(static_cast<RyListRef>(value));
        break;
    case kRyValueTypeCodeSet:
        RySetDestroy(static_cast<RySetRef>(value));
        break;
    case kRyValueTypeCodeProperList:
        RyProperListDestroy(static_cast<RyProperListRef>(value));
        break;
    case kRyValueTypeCodeRecord:
        RyRecordDestroy(static_cast<RyRecordRef>(value));
        break;
    case kRyValueTypeCodeCustom:
        RyCustomValueDestroy(AsCustom(value));
        break;
    case kRyValueTypeCodeTypeInfo:
        RyTypeInfoDestroy(static_cast<RyTypeInfoRef>(value));
        break;
    case kRyValueTypeCodeError:
        RyErrorDestroy(static_cast<RyErrorRef>(value));
        break;
    case kRyValueTypeCodeHandler:
        RyHandlerDestroy(static_cast<RyHandlerRef>(value));
        break;
    case kRyValueTypeCodeForeignValue:
        RyForeignValueDestroy(static_cast<RyForeignValueRef>(value));
        break;
    default:
        break;
    }

    // A number flagged as part of a run goes to RyNumberDestroyInRun and must return here, so that
    // its cell enters neither the pool nor the small cells. The code is tested first, so the bit
    // is read as this flag on numbers alone.
    if (code == kRyValueTypeCodeNumber && (value->flags & kRyNumberFlagInRun) != 0)
    {
        RyNumberDestroyInRun(static_cast<RyNumberRef>(value));
        return;
    }
    // With 31 cells waiting this one joins as the 32nd, and the next of its kind is deleted. A
    // string's longer block may join as well, since it is larger than any request the pool serves.
    if (IsPooled(code) && s_pool != nullptr && s_pool[code].count < kPoolLimit)
    {
        auto *cell = reinterpret_cast<FreeCell *>(value);
        cell->next = s_pool[code].head;
        s_pool[code].head = cell;
        s_pool[code].count += 1;
        return;
    }
    DeleteCell(code, value);
}

RyValueRef RyValueRetain(RyValueRef value)
{
    // Like release, retain lets an empty slot through, so holders need no test of their own.
    if (value == nullptr) return nullptr;
    value->references += 1;
    return value;
}

void RyValueRelease(RyValueRef value)
{
    if (value == nullptr) return;
    // The count stays at one while the value is destroyed. A retain and release of it from inside
    // a hook then go to two and back to one, and do not destroy it a second time.
    if (value->references == 1)
    {
        RyValueDestroy(value);
        return;
    }
    value->references -= 1;
}

// Replaces the reference a variable holds. The variable must hold null or a value it owns a
// reference to; the caller keeps its own reference to the new value.
void RyValueAssign(RyValueRef &x_variable, RyValueRef new_value)
{
    if (x_variable == new_value) return;
    // Retained before the old value is released, because the old one may hold the last reference
    // to the new one, as when a list in the variable is replaced by one of its own elements.
    if (new_value != nullptr) RyValueRetain(new_value);
    RyValueRelease(x_variable);
    x_variable = new_value;
}

uint32_t RyValueGetRetainCount(RyValueRef value)
{
    return value->references;
}

RyValueTypeCode RyValueGetTypeCode(RyValueRef value)
{
    return RyValueTypeCode(RyValueTypeCodeOf(value));
}

// The type comes back without a retain, so a caller that wants to keep it must retain it.
RyTypeInfoRef RyValueGetTypeInfo(RyValueRef value)
{
    switch (RyValueTypeCodeOf(value))
    {
    case kRyValueTypeCodeNull:
        return kRyNullTypeInfo;
    case kRyValueTypeCodeBoolean:
        return kRyBooleanTypeInfo;
    case kRyValueTypeCodeNumber:
        return kRyNumberTypeInfo;
    case kRyValueTypeCodeName:
        return kRyNameTypeInfo;
    case kRyValueTypeCodeString:
        return kRyStringTypeInfo;
    case kRyValueTypeCodeData:
        return kRyDataTypeInfo;
    case kRyValueTypeCodeArray:
        return kRyArrayTypeInfo;
    case kRyValueTypeCodeList:
        return kRyListTypeInfo;
    case kRyValueTypeCodeSet:
        return kRySetTypeInfo;
    case kRyValueTypeCodeProperList:
        return kRyProperListTypeInfo;
    // A type info answers with the type of null, so the two can be told apart by
    // RyValueGetTypeCode but not by this.
    case kRyValueTypeCodeTypeInfo:
        return kRyNullTypeInfo;
    // A new kind that does not keep its type as the first field after RyValue needs a case of its
    // own above, or whatever lies there is taken for a type.
    default:
        // Custom, record, handler, error and foreign values keep their type right after
        // the header.
        return *reinterpret_cast<RyTypeInfoRef *>(value + 1);
    }
}

// True when no other value can be equal to this one, so that comparing pointers settles equality.
// Some kinds have this by nature; the others gain it when the unique table takes them in and sets
// their flag.
bool RyValueIsUnique(RyValueRef value)
{
    uint32_t code = RyValueTypeCodeOf(value);
    if (code == kRyValueTypeCodeNull || code == kRyValueTypeCodeBoolean ||
        code == kRyValueTypeCodeName)
        return true;
    if (code == kRyValueTypeCodeCustom && RyCustomValueIsUniqueByNature(AsCustom(value)))
        return true;
    return (value->flags & kRyValueFlagUniqued) != 0;
}

bool RyValueIsMutable(RyValueRef value)
{
    // Only custom values can answer true here. Records have a mutable state too, but it is asked
    // for through RyRecordIsMutable.
    if (RyValueTypeCodeOf(value) != kRyValueTypeCodeCustom) return false;
    return RyCustomValueIsMutable(AsCustom(value));
}

namespace
{

// The immutable copy of a kind that has a copy and a consuming copy of its own.
template <typename T>
bool CopyKind(RyValueRef value, bool release, bool (*copy)(T *, T *&),
              bool (*copy_and_release)(T *, T *&), RyValueRef &r_copy)
{
    // The kind's functions write to a reference to T *, which r_copy is not, so the result passes
    // through a local. r_copy is written only on success.
    T *result;
    auto *typed = static_cast<T *>(value);
    if (!(release ? copy_and_release(typed, result) : copy(typed, result))) return false;
    r_copy = result;
    return true;
}

// With release set, the caller's reference to the value is used up by the copy; without it, the
// caller keeps that reference and gains one to the copy.
bool CopyValue(RyValueRef value, bool release, RyValueRef &r_copy)
{
    switch (RyValueTypeCodeOf(value))
    {
    case kRyValueTypeCodeString:
        return CopyKind<RyString>(value, release, RyStringCopy, RyStringCopyAndRelease, r_copy);
    case kRyValueTypeCodeData:
        return CopyKind<RyData>(value, release, RyDataCopy, RyDataCopyAndRelease, r_copy);
    case kRyValueTypeCodeArray:
        return CopyKind<RyArray>(value, release, RyArrayCopy, RyArrayCopyAndRelease, r_copy);
    case kRyValueTypeCodeList:
        return CopyKind<RyList>(value, release, RyListCopy, RyListCopyAndRelease, r_copy);
    case kRyValueTypeCodeSet:
        return CopyKind<RySet>(value, release, RySetCopy, RySetCopyAndRelease, r_copy);
    case kRyValueTypeCodeProperList:
        return CopyKind<RyProperList>(value, release, RyProperListCopy, RyProperListCopyAndRelease,
                                      r_copy);
    case kRyValueTypeCodeRecord:
        return CopyKind<RyRecord>(value, release, RyRecordCopy, RyRecordCopyAndRelease, r_copy);
    case kRyValueTypeCodeCustom:
        return RyCustomValueCopy(AsCustom(value), release, r_copy);
    default:
        // These kinds are their own copies. For a number with one reference, a plain copy returns
        // the same pointer with the count at two, while the consuming copy hands the caller's
        // reference over and leaves the count at one.
        r_copy = release ? value : RyValueRetain(value);
        return true;
    }
}

} // namespace

bool RyValueCopy(RyValueRef value, RyValueRef &r_copy)
{
    return CopyValue(value, false, r_copy);
}

bool RyValueCopyAndRelease(RyValueRef value, RyValueRef &r_copy)
{
    return CopyValue(value, true, r_copy);
}

// Kinds other than custom answer false with r_copy unset and no error thrown here.
bool RyValueMutableCopy(RyValueRef value, RyValueRef &r_copy)
{
    if (RyValueTypeCodeOf(value) != kRyValueTypeCodeCustom) return false;
    return RyCustomValueMutableCopy(AsCustom(value), false, r_copy);
}

bool RyValueMutableCopyAndRelease(RyValueRef value, RyValueRef &r_copy)
{
    // For a value that is not custom this returns before anything is consumed, so the caller still
    // owns its reference.
    if (RyValueTypeCodeOf(value) != kRyValueTypeCodeCustom) return false;
    return RyCustomValueMutableCopy(AsCustom(value), true, r_copy);
}

bool RyValueIsEqualTo(RyValueRef left, RyValueRef right)
{
    if (left == right) return true;
    uint32_t code = RyValueTypeCodeOf(left);
    if (code != RyValueTypeCodeOf(right)) return false;
    // Two distinct values that are both unique cannot be equal, which spares comparing their
    // contents. Both must be: an interned string and an ordinary one with the same text are
    // different cells and still have to be compared.
    if (RyValueIsUnique(left) && RyValueIsUnique(right)) return false;
    switch (code)
    {
    case kRyValueTypeCodeNumber:
        return RyNumberCompareTo(static_cast<RyNumberRef>(left), static_cast<RyNumberRef>(right)) ==
               0;
    case kRyValueTypeCodeString:
        return RyStringIsEqualToValue(static_cast<RyStringRef>(left),
                                      static_cast<RyStringRef>(right));
    case kRyValueTypeCodeData:
        return RyDataIsEqualTo(static_cast<RyDataRef>(left), static_cast<RyDataRef>(right));
    case kRyValueTypeCodeArray:
        return RyArrayIsEqualToValue(static_cast<RyArrayRef>(left), static_cast<RyArrayRef>(right));
    case kRyValueTypeCodeList:
        return RyListIsEqualToValue(static_cast<RyListRef>(left), static_cast<RyListRef>(right));
    case kRyValueTypeCodeProperList:
        return RyProperListIsEqualTo(static_cast<RyProperListRef>(left),
                                     static_cast<RyProperListRef>(right));
    case kRyValueTypeCodeSet:
        return RySetIsEqualTo(static_cast<RySetRef>(left), static_cast<RySetRef>(right));
    case kRyValueTypeCodeRecord:
        return RyRecordIsEqualToValue(static_cast<RyRecordRef>(left),
                                      static_cast<RyRecordRef>(right));
    case kRyValueTypeCodeCustom:
        return RyCustomValueIsEqualTo(AsCustom(left), AsCustom(right));
    case kRyValueTypeCodeTypeInfo:
        return RyTypeInfoIsEqualTo(static_cast<RyTypeInfoRef>(left),
                                   static_cast<RyTypeInfoRef>(right));
    // Two errors of equal type are equal even if their messages differ.
    case kRyValueTypeCodeError:
        return RyValueIsEqualTo(static_cast<RyErrorRef>(left)->type,
                                static_cast<RyErrorRef>(right)->type);
    case kRyValueTypeCodeForeignValue:
        return RyForeignValueIsEqualTo(static_cast<RyForeignValueRef>(left),
                                       static_cast<RyForeignValueRef>(right));
    default:
        // Null, booleans, names and handlers are equal only by identity.
        return false;
    }
}

// Values that are equal must hash alike, because the unique table compares contents only where the
// hashes match. A change to a kind's equality therefore has to be checked against its hash here.
uint32_t RyValueHash(RyValueRef value)
{
    switch (RyValueTypeCodeOf(value))
    {
    case kRyValueTypeCodeNull:
        return 0xDEADBEEF;
    case kRyValueTypeCodeBoolean:
        return value == kRyTrue ? 0xFEEDBEEF : 0xDEADFEED;
    case kRyValueTypeCodeNumber:
        return RyNumberHashValue(static_cast<RyNumberRef>(value));
    case kRyValueTypeCodeName:
        return RyNameHashValue(static_cast<RyNameRef>(value));
    case kRyValueTypeCodeString:
        return RyStringHashValue(static_cast<RyStringRef>(value));
    case kRyValueTypeCodeData:
        return RyDataHashValue(static_cast<RyDataRef>(value));
    // Equal arrays have equal counts, so the count will do as a hash without visiting the
    // elements. The price is collisions: all arrays of three elements hash to 3 and are told apart
    // by comparison. Proper lists do the same with their length.
    case kRyValueTypeCodeArray:
        return RyArrayGetCount(static_cast<RyArrayRef>(value));
    case kRyValueTypeCodeList:
        return RyListHashValue(static_cast<RyListRef>(value));
    case kRyValueTypeCodeSet:
        return RySetHashValue(static_cast<RySetRef>(value));
    case kRyValueTypeCodeProperList:
        return RyProperListGetLength(static_cast<RyProperListRef>(value));
    case kRyValueTypeCodeCustom:
        return RyCustomValueHash(AsCustom(value));
    case kRyValueTypeCodeRecord:
        return RyRecordHashValue(static_cast<RyRecordRef>(value));
    case kRyValueTypeCodeTypeInfo:
        return RyTypeInfoHash(static_cast<RyTypeInfoRef>(value));
    // One hash for all errors agrees with any equality, including the comparison by type alone in
    // RyValueIsEqualTo.
    case kRyValueTypeCodeError:
        return 0;
    case kRyValueTypeCodeForeignValue:
        return RyForeignValueHash(static_cast<RyForeignValueRef>(value));
    default:
        // Handlers come here: they are equal only by identity, so the address is a hash that fits.
        return RyHashPointer(value);
    }
}

// On success the caller owns a reference to the description and must release it. On false
// r_description may be unset, as it is for a record.
bool RyValueCopyDescription(RyValueRef value, RyStringRef &r_description)
{
    switch (RyValueTypeCodeOf(value))
    {
    case kRyValueTypeCodeNull:
        return RyStringCopy(RySTR("<null>"), r_description);
    case kRyValueTypeCodeBoolean:
        return RyStringCopy(value == kRyTrue ? kRyTrueString : kRyFalseString, r_description);
    case kRyValueTypeCodeNumber:
        return RyNumberDescribe(static_cast<RyNumberRef>(value), r_description);
    case kRyValueTypeCodeName:
        return RyStringCopy(RyNameGetString(static_cast<RyNameRef>(value)), r_description);
    case kRyValueTypeCodeString:
        return RyStringDescribe(static_cast<RyStringRef>(value), r_description);
    case kRyValueTypeCodeData:
        return RyDataDescribe(static_cast<RyDataRef>(value), r_description);
    case kRyValueTypeCodeArray:
        return RyArrayDescribe(static_cast<RyArrayRef>(value), r_description);
    case kRyValueTypeCodeList:
        return RyListDescribe(static_cast<RyListRef>(value), r_description);
    case kRyValueTypeCodeSet:
        return RySetDescribe(static_cast<RySetRef>(value), r_description);
    case kRyValueTypeCodeProperList:
        return RyProperListDescribe(static_cast<RyProperListRef>(value), r_description);
    case kRyValueTypeCodeCustom:
        return RyCustomValueDescribe(AsCustom(value), r_description);
    case kRyValueTypeCodeTypeInfo:
        return RyTypeInfoDescribe(static_cast<RyTypeInfoRef>(value), r_description);
    case kRyValueTypeCodeError:
        // An error is described by its message alone, without its type.
        return RyStringCopy(static_cast<RyErrorRef>(value)->message, r_description);
    case kRyValueTypeCodeHandler:
        return RyHandlerDescribe(static_cast<RyHandlerRef>(value), r_description);
    case kRyValueTypeCodeForeignValue:
        return RyForeignValueDescribe(static_cast<RyForeignValueRef>(value), r_description);
    default:
        // Records have no description.
        return false;
    }
}

bool RyBooleanCreateWithBool(bool value, RyBooleanRef &r_boolean)
{
    // No boolean is made after startup: callers share the two constants, each call adding a
    // reference. RyValueHash and RyValueIsEqualTo depend on there being one cell for each truth
    // value.
    r_boolean = RyValueRetain(value ? kRyTrue : kRyFalse);
    return true;
}

void RyValueLog(RyValueRef value)
{
    RyStringRef description;
    if (RyValueCopyDescription(value, description)) RyValueRelease(description);
}

// Counts the cells waiting for reuse, not the live values of the kind. A kind that is not pooled,
// or a pool that does not exist, gives zero.
uint32_t RyValuePoolGetCount(RyValueTypeCode code)
{
    return s_pool != nullptr && IsPooled(code) ? s_pool[code].count : 0;
}

bool RyValueInitialize(void)
{
    if (!RyMemoryNewArray(kPooledKinds, s_pool)) return false;
    // A constant that could not be created stays null, which RyValueRelease lets through in
    // RyValueFinalize.
    if (!CreateConstant(kRyValueTypeCodeNull, kRyNull) ||
        !CreateConstant(kRyValueTypeCodeBoolean, kRyTrue) ||
        !CreateConstant(kRyValueTypeCodeBoolean, kRyFalse))
        return false;
    return RyUniqueTableGrow(1);
}

// Runs after the other modules have let go of their values, as the last entry of the shutdown
// order. The steps below follow from what each still needs.
void RyValueFinalize(void)
{
    for (RyValueRef *constant : {&kRyFalse, &kRyTrue, &kRyNull})
    {
        // Released the ordinary way, so a constant someone still holds outlives this and loses
        // only its global name. If its kind is pooled, the cell lands in the pool, which is why
        // the pool is drained afterwards.
        RyValueRelease(*constant);
        *constant = nullptr;
    }
    RyUniqueTableFinalize();
    if (s_pool == nullptr) return;
    for (uint32_t code = 0; code < kPooledKinds; code++)
    {
        while (s_pool[code].head != nullptr)
        {
            // The link lies inside the cell, so the head moves on before the cell is given back.
            FreeCell *cell = s_pool[code].head;
            s_pool[code].head = cell->next;
            DeleteCell(code, cell);
        }
    }
    RyMemoryDelete(s_pool);
    s_pool = nullptr;
    // Comes after the draining because a pooled number still counts as used in its slab. Freed
    // first, the numbers let their slabs become empty, and RySmallCellsFinalize gives back only
    // empty ones.
    RySmallCellsFinalize();
}
