/*
 * Turns objects into tagged, length-prefixed blocks and back. Writing runs from
 * RyObjectPickleBegin through RyObjectPickleWrite to RyObjectPickleFinish on one context that
 * holds the memory handle and the error flag. Reading walks the blocks in one call and hands each
 * payload to ReadRecord, which must expect the bytes in the order WriteRecord puts them. Both
 * directions use the shared logical font table, so it is reset after use, on failure too.
 */
#include "stack/pickle/object_pickle.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/collections/data.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/io/stack_file_format.h"
#include "objects/io/stored_attributes.h"
#include "objects/modes/variant_factories.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

struct RyObjectPickleContext
{
    RyIOHandle *handle = nullptr;
    bool failed = false;
    bool multi_format = false;
};

namespace
{

RyObjectPickleStyledTextMaker s_styled_text_maker = nullptr;

constexpr uint32_t kOldestFormat = 2700;
constexpr uint32_t kNewestFormat = 8100;
// Written in this order, oldest first; RyObjectPickleRead repeats the last two as literals, so a
// change here needs one there.
constexpr uint32_t kMultiFormats[] = {2700, 5500, 7000};
// Eight tag bytes, then a four-byte big-endian length that does not count the header itself.
constexpr size_t kBlockHeader = 12;

RyIOStatus WriteRecord(RyIOHandle *handle, uint32_t version, RyObject *object, uint32_t part)
{
    RY_IO_TRY(RyIOWriteUInt8(0, handle));
    // The table goes out ahead of the object and is built anew for each record.
    if (!RyLogicalFontTableBuild(object, part)) return kRyIOStatusError;
    RY_IO_TRY(RyLogicalFontTableSave(handle, version));
    RY_IO_TRY(object->Save(handle, part, false, version));
    if (object->GetType() == kRyTypeCard)
        RY_IO_TRY(static_cast<RyCard *>(object)->SaveControls(handle, part, version));
    return RyIOWriteUInt8(0, handle);
}

RyIOStatus WriteBlock(RyIOHandle *handle, bool multi_format, RyObject *object, uint32_t part)
{
    RySaveOffset = {0, 0};
    // An object that needs more than 7000 gets the single 8100 record even when several formats
    // were asked for: a minimum of 7000 gives three records, 8000 gives one.
    bool three = multi_format && object->GetMinimumStackFileVersion() <= 7000;
    const char *tag = nullptr;
    uint32_t tag_length = 0;
    RyVersionHeader(three ? kOldestFormat : kNewestFormat, tag, tag_length);
    RY_IO_TRY(RyIOHandleWrite(tag, 1, tag_length, handle));
    int64_t at = RyIOHandleTell(handle);
    RY_IO_TRY(RyIOWriteUInt32(0, handle));
    if (three)
    {
        for (uint32_t version : kMultiFormats)
            RY_IO_TRY(WriteRecord(handle, version, object, part));
    }
    else
        RY_IO_TRY(WriteRecord(handle, kNewestFormat, object, part));
    int64_t end = RyIOHandleTell(handle);
    // The field's own four bytes are left out: with the field at 8 and the end at 112 the length
    // is 100, stored as 0, 0, 0, 100.
    uint32_t length = uint32_t(end - at - 4);
    uint8_t bytes[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                        uint8_t(length)};
    return RyIOHandleWriteAt(bytes, 4, at, handle);
}

// One record in the format; the new object, or null when it does not read.
RyObject *ReadRecord(RyIOHandle *handle, uint32_t version, uint32_t card_id)
{
    uint8_t mac = 0, kind = 0, end = 0;
    if (RyIOReadUInt8(mac, handle) != kRyIOStatusNormal) return nullptr;
    // Changes a shared setting and leaves it changed; RyObjectPickleRead puts the old value back
    // after its loop.
    RyIOSetMacCharacters(mac != 0);
    if (RyLogicalFontTableLoad(handle, version) != kRyIOStatusNormal) return nullptr;
    if (RyIOReadUInt8(kind, handle) != kRyIOStatusNormal) return nullptr;
    std::unique_ptr<RyObject> object;
    if (kind == kRyKindStack)
    {
        // A stack brings its substacks; its cards keep the per-card data they carry.
        RyStack *stack = nullptr;
        if (!RyModeCreateStack(stack)) return nullptr;
        object.reset(stack);
        if (stack->LoadWithKind(handle, version, kind) != kRyIOStatusNormal ||
            stack->LoadSubstacks(handle, version) != kRyIOStatusNormal)
            return nullptr;
    }
    else if (kind == kRyKindCard)
    {
        auto *card = new (std::nothrow) RyCard;
        if (card == nullptr) return nullptr;
        if (card->Load(handle, version) != kRyIOStatusNormal ||
            card->LoadControls(handle, version) != kRyIOStatusNormal)
        {
            // The card may already hold some controls, which deleting the card alone would leave
            // behind, so the unique_ptr gets it only once both loads succeed.
            RyObjectPickleDiscard(card);
            return nullptr;
        }
        object.reset(card);
    }
    else if (kind == kRyKindStyledText)
    {
        object.reset(s_styled_text_maker != nullptr ? s_styled_text_maker() : nullptr);
        if (object == nullptr || object->Load(handle, version) != kRyIOStatusNormal) return nullptr;
    }
    else
    {
        RyControl *control =
            kind == kRyKindGroup ? new (std::nothrow) RyGroup : RyControlKindCreate(kind);
        // Owned before the load, so a failure there deletes the control.
        object.reset(control);
        if (control == nullptr || control->Load(handle, version) != kRyIOStatusNormal)
            return nullptr;
        // Text and hilites held per card belong to the card the control is pasted onto.
        control->RekeyFirstCardData(card_id);
    }
    // The closing zero shows that loading stopped where the writer did; with any other value the
    // object is given up even though it loaded.
    if (RyIOReadUInt8(end, handle) != kRyIOStatusNormal || end != 0)
    {
        RyObjectPickleDiscard(object.release());
        return nullptr;
    }
    return object.release();
}

void DeleteAll(RyObject **objects, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        RyObjectPickleDiscard(objects[i]);
    delete[] objects;
}

} // namespace

void RyObjectPickleDiscard(RyObject *object)
{
    if (object == nullptr) return;
    if (object->GetType() == kRyTypeCard)
    {
        // The controls came with the card and belong to it alone until it joins a stack.
        auto *card = static_cast<RyCard *>(object);
        // Gathered first and deleted after the walk, so that no control goes away while the ring
        // is still being followed.
        std::vector<RyControl *> brought;
        if (RyCardControlRef *first = card->GetControls())
        {
            RyCardControlRef *entry = first;
            do
            {
                RyControl *control = entry->GetControl();
                if (control != nullptr && control->GetOwner() == card && control->IsAlone())
                    brought.push_back(control);
                entry = entry->GetNext();
            } while (entry != first);
        }
        for (RyControl *control : brought)
            delete control;
    }
    delete object;
}

void RyObjectPickleSetStyledTextMaker(RyObjectPickleStyledTextMaker make)
{
    s_styled_text_maker = make;
}

RyObjectPickleContext *RyObjectPickleBegin(bool multi_format)
{
    auto *context = new (std::nothrow) RyObjectPickleContext;
    if (context == nullptr) return nullptr;
    if (!RyIOHandleCreateMemory(context->handle))
    {
        delete context;
        return nullptr;
    }
    context->multi_format = multi_format;
    return context;
}

void RyObjectPickleWrite(RyObjectPickleContext *context, RyObject *object, uint32_t part)
{
    if (context->failed) return;
    if (WriteBlock(context->handle, context->multi_format, object, part) != kRyIOStatusNormal)
        context->failed = true;
    RyLogicalFontTableReset();
}

bool RyObjectPickleFinish(RyObjectPickleContext *context, RyDataRef &r_data)
{
    void *bytes = nullptr;
    uint32_t size = 0;
    // The close stands first in the test so that it also runs for a failed context, whose handle
    // would otherwise stay open.
    bool ok = RyIOHandleCloseTakingBuffer32(context->handle, bytes, size) == kRyIOStatusNormal &&
              !context->failed;
    delete context;
    ok = ok && RyDataCreateWithBytes(bytes, size, r_data);
    std::free(bytes);
    return ok;
}

// r_objects and r_count are set only on success; one bad block discards the objects of the blocks
// before it as well.
bool RyObjectPickleRead(RyDataRef data, RyStack *destination, RyObject **&r_objects,
                        uint32_t &r_count)
{
    const uint8_t *bytes = RyDataGetBytePtr(data);
    size_t size = RyDataGetLength(data);
    if (size == 0) return false;
    // Every block holds at least its header, which bounds the count.
    size_t capacity = size / kBlockHeader + 1;
    // For 30 bytes there is room for 3 pointers, while at most 2 blocks fit.
    RyObject **objects = new (std::nothrow) RyObject *[capacity];
    if (objects == nullptr) return false;
    uint32_t count = 0;
    RyCard *current = destination != nullptr ? destination->GetCurrentCard() : nullptr;
    uint32_t card_id = current != nullptr ? current->GetId() : 0;
    bool was_mac = RyIOGetMacCharacters();
    size_t at = 0;
    bool ok = true;
    while (ok && at < size)
    {
        uint32_t version = 0;
        // The size test comes first, so the tag and length are not read past the end of the data.
        ok = size - at >= kBlockHeader &&
             RyParseVersionTag(reinterpret_cast<const char *>(bytes + at), version) &&
             version >= kOldestFormat && version <= kNewestFormat;
        if (!ok) break;
        const uint8_t *field = bytes + at + 8;
        uint32_t length = uint32_t(field[0]) << 24 | uint32_t(field[1]) << 16 |
                          uint32_t(field[2]) << 8 | field[3];
        // The subtraction cannot wrap, since at least twelve bytes are known to remain. With 50
        // bytes left a length of up to 38 passes; a longer one means the block was cut.
        ok = length <= size - at - kBlockHeader;
        RyIOHandle *handle = nullptr;
        ok = ok && RyIOHandleCreateWithData(bytes + at + kBlockHeader, length, handle);
        if (!ok) break;
        RyObject *kept = ReadRecord(handle, version, card_id);
        RyLogicalFontTableReset();
        // Three copies of one object: the last that reads is kept.
        if (kept != nullptr && version == kOldestFormat)
            for (uint32_t later : {5500u, 7000u})
            {
                // The records share one handle, so each starts where the one before ended. The
                // first that fails ends the attempt, and the last good copy stays.
                RyObject *newer = ReadRecord(handle, later, card_id);
                RyLogicalFontTableReset();
                if (newer == nullptr) break;
                RyObjectPickleDiscard(kept);
                kept = newer;
            }
        RyIOHandleClose(handle);
        ok = kept != nullptr;
        if (ok) objects[count++] = kept;
        // Moves by the stated length, not by what was read, so records left unread are skipped.
        at += kBlockHeader + length;
    }
    RyIOSetMacCharacters(was_mac);
    if (!ok)
    {
        DeleteAll(objects, count);
        return false;
    }
    r_objects = objects;
    r_count = count;
    return true;
}
