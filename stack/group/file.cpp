// The group's record in a stack file: kind byte 5, the object record, the label, margins and
// bounding rectangle when flagged, the custom property sets, the built-in scrollbars and every
// child in layer order, then an end byte 6. Children are written unscrolled, so a group reads
// back at scroll 0. Records nest only so deep, in the writer as in the reader, so that nothing
// is written that cannot be read and no crafted file recurses without bound.
#include "stack/group/group.h"

#include <new>

#include "objects/io/handle.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/io/stored_attributes.h"
#include "stack/control/kinds.h"
#include "stack/control/scrollbar_control.h"
#include "stack/window/engine_view.h"

namespace
{

enum : uint32_t
{
    kUnicodeFormat = 7000,
    kFirstFormat = 1000,
    kClipsToRectTag = 1,
};

uint32_t s_save_depth = 0;
uint32_t s_load_depth = 0;

// Counts one level of nesting for as long as it lives.
class DepthGuard
{
  public:
    explicit DepthGuard(uint32_t &x_depth) : m_depth(x_depth) { m_depth++; }
    ~DepthGuard() { m_depth--; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

  private:
    uint32_t &m_depth;
};

bool IsChildKind(uint8_t kind)
{
    switch (kind)
    {
    case kRyKindGroup:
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
        return true;
    default:
        return false;
    }
}

} // namespace

RyIOStatus RyGroup::Save(RyIOHandle *handle, uint32_t part, bool force_extensions, uint32_t version)
{
    if (s_save_depth >= kRyGroupNestingLimit) return kRyIOStatusError;
    DepthGuard depth(s_save_depth);
    RY_IO_TRY(RyIOWriteUInt8(kRyKindGroup, handle));
    bool clips = (m_group_flags & kRyGroupClipsToRect) != 0;
    RY_IO_TRY(RyControl::Save(handle, part, force_extensions || clips, version));
    if ((GetFlags() & kRyGroupFlagLabel) != 0)
    {
        if (version >= kUnicodeFormat)
            RY_IO_TRY(RyIOWriteStringRef(GetLabel(), handle, true, 2));
        else
            RY_IO_TRY(RyIOWriteEncodedString(GetLabel(), handle, HasUnicodeText(), 2));
    }
    if ((GetFlags() & kRyGroupFlagMargins) != 0)
        for (int16_t margin : GetMargins())
            RY_IO_TRY(RyIOWriteInt16(margin, handle));
    // Everything inside, the content rectangle included, is written unscrolled.
    RyPoint outer = RySaveOffset;
    RySaveOffset.x = int16_t(outer.x + m_h_scroll);
    RySaveOffset.y = int16_t(outer.y + m_v_scroll);
    RyIOStatus status = SaveInside(handle, part, force_extensions, version);
    RySaveOffset = outer;
    RY_IO_TRY(status);
    return RyIOWriteUInt8(kRyKindGroupEnd, handle);
}

RyIOStatus RyGroup::SaveInside(RyIOHandle *handle, uint32_t part, bool force_extensions,
                               uint32_t version)
{
    if ((GetFlags() & kRyGroupFlagBoundingRect) != 0)
    {
        RY_IO_TRY(RyIOWriteInt16(int16_t(m_content.x + RySaveOffset.x), handle));
        RY_IO_TRY(RyIOWriteInt16(int16_t(m_content.y + RySaveOffset.y), handle));
        RY_IO_TRY(RyIOWriteUInt16(m_content.width, handle));
        RY_IO_TRY(RyIOWriteUInt16(m_content.height, handle));
    }
    RY_IO_TRY(GetCustomPropertySets().SaveCustomPropertySets(handle, version));
    if (m_v_scrollbar != nullptr)
        RY_IO_TRY(m_v_scrollbar->Save(handle, part, force_extensions, version));
    if (m_h_scrollbar != nullptr)
        RY_IO_TRY(m_h_scrollbar->Save(handle, part, force_extensions, version));
    if (RyControl *child = m_controls) do
        {
            RY_IO_TRY(child->Save(handle, part, force_extensions, version));
            child = static_cast<RyControl *>(child->Next());
        } while (child != m_controls);
    return kRyIOStatusNormal;
}

RyIOStatus RyGroup::SaveExtensions(RyObjectOutputStream &stream, uint32_t part, uint32_t version)
{
    bool clips = (m_group_flags & kRyGroupClipsToRect) != 0;
    RY_IO_TRY(stream.WriteTag(clips ? uint32_t(kClipsToRectTag) : 0u, 0));
    return RyControl::SaveExtensions(stream, part, version);
}

RyIOStatus RyGroup::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                   uint32_t byte_count)
{
    if (byte_count == 0) return kRyIOStatusNormal;
    uint32_t kind = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kind, length, header));
    SetGroupFlag((kind & kClipsToRectTag) != 0, kRyGroupClipsToRect);
    stream.BeginSection();
    RY_IO_TRY(stream.SkipSection(length));
    uint64_t used = uint64_t(header) + length;
    // A class section longer than the block is a damaged record, not a length to wrap.
    if (used > byte_count) return kRyIOStatusError;
    if (used == byte_count) return kRyIOStatusNormal;
    return RyControl::LoadExtensions(stream, version, uint32_t(byte_count - used));
}

RyIOStatus RyGroup::Load(RyIOHandle *handle, uint32_t version)
{
    if (s_load_depth >= kRyGroupNestingLimit) return kRyIOStatusError;
    DepthGuard depth(s_load_depth);
    RY_IO_TRY(RyControl::Load(handle, version));
    if (ActsAsBackground()) SetFlag(true, kRyGroupFlagSharedBehavior);
    // The label below follows the font's encoding.
    TakeUnicodeTextFromFont();
    if ((GetFlags() & kRyGroupFlagLabel) != 0)
    {
        RyOwned<RyString> label;
        if (version >= kUnicodeFormat)
            RY_IO_TRY(RyIOReadStringRef(label.out(), handle, true, 2));
        else
            RY_IO_TRY(RyIOReadEncodedString(label.out(), handle, HasUnicodeText(), 2));
        m_label.reset(label.take());
        if (m_label == nullptr) m_label.reset(RyValueRetain(kRyEmptyString));
    }
    if ((GetFlags() & kRyGroupFlagMargins) != 0)
    {
        bool all_default = true;
        for (uint32_t i = 0; i < 4; i++)
        {
            int16_t margin;
            RY_IO_TRY(RyIOReadInt16(margin, handle));
            RyControl::SetMargin(i, margin);
            all_default = all_default && margin == int16_t(RyDefaultMargin);
        }
        if (all_default) SetFlag(false, kRyGroupFlagMargins);
    }
    if ((GetFlags() & kRyGroupFlagBoundingRect) != 0)
    {
        RY_IO_TRY(RyIOReadInt16(m_content.x, handle));
        RY_IO_TRY(RyIOReadInt16(m_content.y, handle));
        RY_IO_TRY(RyIOReadUInt16(m_content.width, handle));
        RY_IO_TRY(RyIOReadUInt16(m_content.height, handle));
    }
    RY_IO_TRY(GetCustomPropertySets().LoadCustomPropertySets(handle, version));
    while (true)
    {
        uint8_t kind;
        RY_IO_TRY(RyIOReadUInt8(kind, handle));
        if (kind == kRyKindGroupEnd) break;
        // Anything else ends the group and is left to the enclosing reader; the group is whole
        // all the same, so the steps after its children still run.
        if (!IsChildKind(kind))
        {
            RY_IO_TRY(RyIOHandlePutBack(char(kind), handle));
            break;
        }
        RY_IO_TRY(LoadChild(handle, version, kind));
    }
    if (version == kFirstFormat)
    {
        // The first format fits the content to the children, but a bounding rectangle the
        // record holds is the content itself: the flag stays set, and the writer writes it back.
        if ((GetFlags() & kRyGroupFlagBoundingRect) == 0) m_content = ComputeChildBounds();
        const RyRectangle &rect = GetRect();
        if (m_content.x == rect.x && m_content.y == rect.y && m_content.width == rect.width &&
            m_content.height == rect.height)
            SetFlags(GetFlags() & ~uint32_t(kRyObjectFlagShowBorder | kRyObjectFlagOpaque));
    }
    return kRyIOStatusNormal;
}

RyIOStatus RyGroup::LoadChild(RyIOHandle *handle, uint32_t version, uint8_t kind)
{
    RyControl *child =
        kind == kRyKindGroup ? new (std::nothrow) RyGroup : RyControlKindCreate(kind);
    // A kind no class has registered for cannot be read past.
    if (child == nullptr) return kRyIOStatusError;
    child->SetOwner(this);
    RyIOStatus status = child->Load(handle, version);
    if (status != kRyIOStatusNormal)
    {
        delete child;
        return status;
    }
    if (kind == kRyKindGroup)
    {
        child->SetFlag(false, kRyGroupFlagSharedBehavior);
        child->SetFlag(true, kRyGroupFlagNotBackground);
    }
    RyScrollbarControl **slot = nullptr;
    if (kind == kRyKindScrollbar && child->GetType() == kRyTypeScrollbar)
    {
        if ((GetFlags() & kRyGroupFlagVScrollbar) != 0 && m_v_scrollbar == nullptr)
            slot = &m_v_scrollbar;
        else if ((GetFlags() & kRyGroupFlagHScrollbar) != 0 && m_h_scrollbar == nullptr)
            slot = &m_h_scrollbar;
    }
    if (slot == nullptr)
    {
        InsertChild(child, nullptr);
        return kRyIOStatusNormal;
    }
    *slot = static_cast<RyScrollbarControl *>(child);
    if (slot == &m_v_scrollbar) m_scrollbar_width = child->GetRect().width;
    child->SetReceivesMessages(false);
    child->SetFlag((GetFlags() & kRyObjectFlagDisabled) != 0, kRyObjectFlagDisabled);
    (*slot)->SetEmbedded(true);
    return kRyIOStatusNormal;
}
