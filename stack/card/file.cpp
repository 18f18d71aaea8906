// The card's record: kind byte 4, the object record, the custom property sets and one reference
// (byte 7 and a control id) per entry of the control list, bottom first. The list has no end
// byte: the first byte that is not 7 belongs to the next record and is left in the stream. In an
// object pickle the card is followed by the records of its controls.
#include <cstdlib>
#include <cstring>
#include <new>

#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/drawing/context.h"
#include "stack/group/group.h"

namespace
{

enum : uint32_t
{
    kBlendFormat = 2700,
};

// The ids a card's references read so far, so that a repeated one is found without walking the
// list: a card of many controls would otherwise take time growing with the square of their
// number to read. Open addressing over a power-of-two table; id 0 is kept apart, as 0 marks a
// free slot. Without memory for the table (or for a card that had references before), the
// card's list is asked instead.
class ReadIds
{
  public:
    explicit ReadIds(bool usable) : m_failed(!usable) {}
    ReadIds(const ReadIds &) = delete;
    ReadIds &operator=(const ReadIds &) = delete;
    ~ReadIds() { std::free(m_slots); }

    // Whether the card already has the id; if not, it is noted as read.
    bool Repeats(const RyCard &card, uint32_t id)
    {
        if (!m_failed && (m_count + 1) * 2 > m_capacity) Grow();
        if (m_failed) return card.HasControlId(id);
        if (id == 0)
        {
            bool had = m_has_zero;
            m_has_zero = true;
            return had;
        }
        uint32_t *slot = Slot(m_slots, m_capacity, id);
        if (*slot == id) return true;
        *slot = id;
        m_count++;
        return false;
    }

  private:
    static uint32_t *Slot(uint32_t *slots, uint32_t capacity, uint32_t id)
    {
        // The top bits of the product, so that ids apart by a power of two spread too.
        uint32_t mask = capacity - 1;
        uint32_t start = uint32_t((uint64_t(id * 0x9E3779B1u) * capacity) >> 32);
        for (uint32_t at = start;; at = (at + 1) & mask)
            if (slots[at] == id || slots[at] == 0) return slots + at;
    }

    void Grow()
    {
        uint32_t capacity = m_capacity == 0 ? 256 : m_capacity * 2;
        auto *slots = static_cast<uint32_t *>(std::calloc(capacity, sizeof(uint32_t)));
        if (slots == nullptr)
        {
            // The ids read so far are all in the card's list, which answers from here on.
            m_failed = true;
            return;
        }
        for (uint32_t i = 0; i < m_capacity; i++)
            if (m_slots[i] != 0) *Slot(slots, capacity, m_slots[i]) = m_slots[i];
        std::free(m_slots);
        m_slots = slots;
        m_capacity = capacity;
    }

    uint32_t *m_slots = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    bool m_has_zero = false;
    bool m_failed;
};

} // namespace

RyIOStatus RyCardControlRef::Load(RyIOHandle *handle)
{
    uint32_t id;
    RY_IO_TRY(RyIOReadUInt32(id, handle));
    SetId(id);
    return kRyIOStatusNormal;
}

RyIOStatus RyCard::Save(RyIOHandle *handle, uint32_t part, bool force_extensions, uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindCard, handle));
    // Older formats know only opaque cards; the card itself stays as it is.
    uint32_t flags = GetFlags();
    if (version < kBlendFormat) SetFlags(flags | kRyObjectFlagOpaque);
    RyIOStatus status = RyObject::Save(handle, part, force_extensions, version);
    SetFlags(flags);
    RY_IO_TRY(status);
    RY_IO_TRY(GetCustomPropertySets().SaveCustomPropertySets(handle, version));
    return SaveReferences(handle);
}

RyIOStatus RyCard::SaveReferences(RyIOHandle *handle) const
{
    // The references go out in blocks: a card of many controls would otherwise make two small
    // writes per control.
    constexpr size_t kReference = 5;
    uint8_t block[kReference * 256];
    size_t used = 0;
    bool swap = RyIOByteOrderGetSwap();
    if (RyCardControlRef *entry = m_controls) do
        {
            uint32_t id = swap ? __builtin_bswap32(entry->GetId()) : entry->GetId();
            block[used] = kRyKindControlReference;
            std::memcpy(block + used + 1, &id, sizeof id);
            used += kReference;
            if (used == sizeof block)
            {
                RY_IO_TRY(RyIOWriteBytes(block, used, 1, handle));
                used = 0;
            }
            entry = entry->GetNext();
        } while (entry != m_controls);
    return used != 0 ? RyIOWriteBytes(block, used, 1, handle) : kRyIOStatusNormal;
}

RyIOStatus RyCard::SaveExtensions(RyObjectOutputStream &stream, uint32_t part, uint32_t version)
{
    return SaveExtensionsAfterEmptyTag(stream, part, version);
}

RyIOStatus RyCard::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                  uint32_t byte_count)
{
    return LoadExtensionsAfterTag(stream, version, byte_count);
}

RyIOStatus RyCard::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyObject::Load(handle, version));
    if (version < kBlendFormat)
    {
        SetFlags(GetFlags() | kRyObjectFlagOpaque);
        SetInk(uint8_t(kRyInkSrcCopy));
    }
    RyRectangle rect = GetRect();
    rect.y = 0;
    SetRect(rect);
    RY_IO_TRY(GetCustomPropertySets().LoadCustomPropertySets(handle, version));
    ReadIds read(m_controls == nullptr);
    while (true)
    {
        uint8_t kind;
        RY_IO_TRY(RyIOReadUInt8(kind, handle));
        if (kind != kRyKindControlReference) return RyIOHandlePutBack(char(kind), handle);
        RyCardControlRef *entry = new (std::nothrow) RyCardControlRef;
        if (entry == nullptr) return kRyIOStatusError;
        RyIOStatus status = entry->Load(handle);
        // A control is referenced once: a repeated id adds nothing.
        if (status != kRyIOStatusNormal || read.Repeats(*this, entry->GetId()))
        {
            delete entry;
            if (status != kRyIOStatusNormal) return status;
            continue;
        }
        entry->SetCard(this);
        RyDListNode *head = m_controls;
        RyDListNode::AppendTo(entry, head);
        m_controls = static_cast<RyCardControlRef *>(head);
        IndexEntry(entry);
    }
}

RyIOStatus RyCard::SaveControls(RyIOHandle *handle, uint32_t part, uint32_t version)
{
    RyIOStatus status = kRyIOStatusNormal;
    if (RyCardControlRef *entry = m_controls) do
        {
            RyControl *control = entry->GetControl();
            if (control == nullptr)
            {
                status = kRyIOStatusError;
                break;
            }
            status = control->Save(handle, part, false, version);
            if (status != kRyIOStatusNormal) break;
            entry = entry->GetNext();
        } while (entry != m_controls);
    EndLookup();
    return status;
}

RyIOStatus RyCard::LoadControls(RyIOHandle *handle, uint32_t version)
{
    if (RyCardControlRef *entry = m_controls) do
        {
            uint8_t kind;
            RY_IO_TRY(RyIOReadUInt8(kind, handle));
            RyControl *control = nullptr;
            switch (kind)
            {
            case kRyKindGroup:
                control = new (std::nothrow) RyGroup;
                break;
            case kRyKindButton:
            case kRyKindField:
            case kRyKindImage:
            case kRyKindScrollbar:
            case kRyKindMagnifier:
            case kRyKindColorPalette:
            case kRyKindGraphic:
            case kRyKindEps:
            case kRyKindPlayer:
            case kRyKindWidget:
                control = RyControlKindCreate(kind);
                break;
            default:
                return kRyIOStatusError;
            }
            if (control == nullptr) return kRyIOStatusError;
            control->SetOwner(this);
            RyIOStatus status = control->Load(handle, version);
            if (status != kRyIOStatusNormal)
            {
                delete control;
                return status;
            }
            entry->SetControl(control);
            entry = entry->GetNext();
        } while (entry != m_controls);
    return kRyIOStatusNormal;
}
