// A stack's stored form: kind byte 3, the common record with its extension block always
// present, four bytes of two empty strings, the body, and (for a main stack) its substacks.
// The body holds the window settings each guarded by a flag bit, the externals, the logical
// font table (read before the objects that index it), the stackFiles, menubar and link
// colours, the custom property sets, and then every card and top-level control, each as its
// kind byte and its record.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/object/visitor.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"

namespace
{

enum : uint32_t
{
    kFirstFormat = 1000,
    kFontTableFormat = 1301,
    kPrintingFlagsFormat = 2300,
    kExtensionFormat = 2700,
    kUTF8TitleFormat = 5500,
    kUnicodeFormat = 7000,

    kFlagFontIndex = 1u << 3,
    kFlagLinkAttributes = 1u << 5,
    kFlagOpaque = 1u << 6,
    kFlagExtensions = 1u << 8,
    kFlagMenubar = 1u << 17,
    kFlagDecorations = 1u << 21,
    kFlagSizeLimits = 1u << 24,
    kFlagTitle = 1u << 25,
    kFlagFormatForPrinting = 1u << 27,
    kFlagTransient = 1u << 30,
    kFlagStackFiles = 1u << 31,

    // Decorations bit 15 says the window uses none of the others; bit 5 asks for a shape.
    kDecorationsNone = 0x8000,
    kDecorationsShape = 0x20,
    // A count a file can hold.
    kStackFileCountLimit = 65535,
    // The largest screen of the oldest files stood for "no maximum".
    kOldScreenWidth = 1280,
    kOldScreenHeight = 1024,
};

RyIOStatus WriteText(RyStringRef text, RyIOHandle *handle, uint32_t version)
{
    return RyIOWriteStringRef(text != nullptr ? text : kRyEmptyString, handle,
                              version >= kUnicodeFormat, 2);
}

RyIOStatus ReadText(RyOwned<RyString> &r_text, RyIOHandle *handle, uint32_t version)
{
    RyOwned<RyString> text;
    RY_IO_TRY(RyIOReadStringRef(text.out(), handle, version >= kUnicodeFormat, 2));
    r_text.reset(text.take());
    return kRyIOStatusNormal;
}

template <typename T> void AppendToList(T *object, T *&x_head)
{
    RyDListNode *head = x_head;
    RyDListNode::AppendTo(object, head);
    x_head = static_cast<T *>(head);
}

template <typename T> T *NextIn(T *object, T *head)
{
    T *next = static_cast<T *>(object->Next());
    return next == head ? nullptr : next;
}

// Asks for an object's fields while the one before it is written. A large stack no longer fits
// the caches and its objects are reached one list link at a time, so without this each record
// would start by waiting for its object to come in from memory.
template <typename T> void Prefetch(const T *object)
{
    const char *bytes = reinterpret_cast<const char *>(object);
    for (size_t offset = 0; offset < sizeof(T); offset += 64)
        __builtin_prefetch(bytes + offset);
}

// Whether the stack file's kind byte stands for a top-level control.
bool IsControlKind(uint8_t kind)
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

// The ids a stack's cards hold, gathered card by card right after each card's visit has walked
// its references (so they are still in the caches; a large stack's are not otherwise), then
// sorted, so that finding the controls no card holds looks each one up once.
class HeldIds
{
  public:
    HeldIds() = default;
    HeldIds(const HeldIds &) = delete;
    HeldIds &operator=(const HeldIds &) = delete;
    ~HeldIds() { std::free(m_ids); }

    // The number of references the card has.
    uint32_t Add(const RyCard *card)
    {
        uint32_t added = 0;
        RyCardControlRef *first = card->GetControls();
        if (RyCardControlRef *entry = first) do
            {
                if (m_count == m_capacity && !Grow()) return added;
                m_ids[m_count++] = entry->GetId();
                added++;
                entry = entry->GetNext();
            } while (entry != first);
        return added;
    }

    // Whether a card of the stack holds the id; without memory for the ids, each card is asked.
    bool Holds(const RyStack &stack, uint32_t id)
    {
        if (!m_failed)
        {
            if (!m_sorted && !std::is_sorted(m_ids, m_ids + m_count))
                std::sort(m_ids, m_ids + m_count);
            m_sorted = true;
            return Find(id);
        }
        for (RyCard *card = stack.GetCards(); card != nullptr;
             card = NextIn(card, stack.GetCards()))
            if (card->HasControlId(id)) return true;
        return false;
    }

  private:
    // The stack's controls mostly come in the order of their ids, as the cards hold them, so
    // the search goes on from where the last one ended and only jumps when that fails.
    bool Find(uint32_t id)
    {
        uint32_t *ids = m_ids, *end = m_ids + m_count, *at = m_ids + m_at;
        if (at != ids && at[-1] >= id)
            at = std::lower_bound(ids, at, id);
        else
        {
            for (uint32_t step = 0; step < 4 && at != end && *at < id; step++)
                at++;
            if (at != end && *at < id) at = std::lower_bound(at, end, id);
        }
        m_at = uint32_t(at - ids);
        return at != end && *at == id;
    }

    bool Grow()
    {
        uint32_t grown = m_capacity == 0 ? 1024 : m_capacity * 2;
        auto *more = m_failed ? nullptr
                              : static_cast<uint32_t *>(std::realloc(m_ids, grown * sizeof *m_ids));
        if (more == nullptr)
        {
            m_failed = true;
            return false;
        }
        m_ids = more;
        m_capacity = grown;
        return true;
    }

    uint32_t *m_ids = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    // Where the last search ended: every id before it is smaller than the one searched for.
    uint32_t m_at = 0;
    bool m_failed = false;
    bool m_sorted = false;
};

// The stack's top-level controls in their order, with their ids, taken a few at a time as the
// walk goes. The list mostly follows the cards, so taking as many as a card has right after
// its visit reaches controls that visit has just brought into the caches; taken all at the
// end, each one of a large stack would be a wait on memory.
class ListedControls
{
  public:
    struct Entry
    {
        RyControl *control;
        uint32_t id;
    };

    explicit ListedControls(RyControl *head) : m_head(head), m_next(head) {}
    ListedControls(const ListedControls &) = delete;
    ListedControls &operator=(const ListedControls &) = delete;
    ~ListedControls() { std::free(m_entries); }

    void Take(uint32_t count)
    {
        for (; count != 0 && m_next != nullptr && !m_failed; count--)
        {
            if (m_count == m_capacity && !Grow()) return;
            m_entries[m_count++] = {m_next, m_next->GetId()};
            m_next = NextIn(m_next, m_head);
        }
    }
    void TakeRest() { Take(UINT32_MAX); }
    // False when memory ran out: the list must then be walked itself.
    bool Complete() const { return !m_failed && m_next == nullptr; }
    const Entry *begin() const { return m_entries; }
    const Entry *end() const { return m_entries + m_count; }

  private:
    bool Grow()
    {
        uint32_t grown = m_capacity == 0 ? 1024 : m_capacity * 2;
        auto *more = static_cast<Entry *>(std::realloc(m_entries, grown * sizeof *m_entries));
        if (more == nullptr)
        {
            m_failed = true;
            return false;
        }
        m_entries = more;
        m_capacity = grown;
        return true;
    }

    RyControl *m_head;
    RyControl *m_next;
    Entry *m_entries = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    bool m_failed = false;
};

// The cards reach the controls they show; a control no card holds is still the stack's and
// still saved with it, so a walk that builds what the file needs (its fonts) must reach it too.
// Each is visited with part 0, in the order of the stack's list.
bool VisitControlsOnNoCard(const RyStack &stack, HeldIds &held, ListedControls &listed,
                           uint32_t options, RyObjectVisitor &visitor)
{
    listed.TakeRest();
    if (listed.Complete())
    {
        for (const ListedControls::Entry &entry : listed)
            if (!held.Holds(stack, entry.id) && !entry.control->Visit(options, 0, visitor))
                return false;
        return true;
    }
    RyControl *controls = stack.GetControls();
    for (RyControl *control = controls; control != nullptr; control = NextIn(control, controls))
        if (!held.Holds(stack, control->GetId()) && !control->Visit(options, 0, visitor))
            return false;
    return true;
}

} // namespace

RyIOStatus RyStack::Save(RyIOHandle *handle, uint32_t part, bool, uint32_t version)
{
    if (!RyLogicalFontTableBuild(this, part)) return kRyIOStatusError;
    RY_IO_TRY(SaveRecord(handle, part, version));
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        RY_IO_TRY(substack->SaveRecord(handle, part, version));
    return kRyIOStatusNormal;
}

RyIOStatus RyStack::SaveRecord(RyIOHandle *handle, uint32_t part, uint32_t version)
{
    SetEditingGroup(nullptr);
    uint32_t flags = GetFlags() & ~kFlagTransient;
    flags = m_link_colors != nullptr ? flags | kFlagLinkAttributes : flags & ~kFlagLinkAttributes;
    flags = !RyStringIsEmpty(GetTitle()) ? flags | kFlagTitle : flags & ~kFlagTitle;
    // What the body writes follows what the stack holds, so nothing set is left out.
    flags = m_stack_file_count != 0 ? flags | kFlagStackFiles : flags & ~kFlagStackFiles;
    flags = m_menubar != nullptr ? flags | kFlagMenubar : flags & ~kFlagMenubar;
    SetFlags(flags);
    RY_IO_TRY(RyIOWriteUInt8(kRyKindStack, handle));
    // Older formats know only opaque stacks, and a full-screen stack stores the rectangle it
    // goes back to; both last only while the record is written.
    RyRectangle rect = GetRect();
    if (version < kExtensionFormat) SetFlags(flags | kFlagOpaque);
    if (m_full_screen) RyObject::SetRect(m_saved_rect);
    RyIOStatus status = RyObject::Save(handle, part, version >= kExtensionFormat, version);
    SetFlags(flags);
    if (m_full_screen) RyObject::SetRect(rect);
    RY_IO_TRY(status);
    RY_IO_TRY(RyIOWriteUInt32(0, handle));
    RY_IO_TRY(SaveBody(handle, part, version));
    if (RyCard *card = m_cards) do
        {
            RyCard *next = NextIn(card, m_cards);
            if (next != nullptr) Prefetch(next);
            RY_IO_TRY(card->Save(handle, part, false, version));
            card = next;
        } while (card != nullptr);
    if (RyControl *control = m_controls) do
        {
            RyControl *next = NextIn(control, m_controls);
            if (next != nullptr) Prefetch(next);
            RY_IO_TRY(control->Save(handle, part, false, version));
            control = next;
        } while (control != nullptr);
    for (RyObject *clips : {m_audio_clips, m_video_clips})
        for (RyObject *clip = clips; clip != nullptr; clip = NextIn(clip, clips))
            RY_IO_TRY(clip->Save(handle, part, false, version));
    return kRyIOStatusNormal;
}

RyIOStatus RyStack::SaveBody(RyIOHandle *handle, uint32_t, uint32_t version)
{
    uint32_t flags = GetFlags();
    RY_IO_TRY(RyIOWriteUInt32(m_icon_id, handle));
    if ((flags & kFlagTitle) != 0)
    {
        if (version >= kUnicodeFormat)
            RY_IO_TRY(RyIOWriteStringRef(GetTitle(), handle, true, 2));
        else if (version >= kUTF8TitleFormat)
            RY_IO_TRY(RyIOWriteUTF8CString(GetTitle(), handle, 2));
        else
            RY_IO_TRY(RyIOWriteStringRef(GetTitle(), handle, false, 2));
    }
    if ((flags & kFlagDecorations) != 0)
    {
        RY_IO_TRY(RyIOWriteUInt16(m_decorations, handle));
        if ((m_decorations & kDecorationsNone) == 0 && (m_decorations & kDecorationsShape) != 0)
            RY_IO_TRY(RyIOWriteUInt32(m_window_shape_id, handle));
    }
    if ((flags & kFlagSizeLimits) != 0)
        for (uint16_t limit : {m_min_width, m_min_height, m_max_width, m_max_height})
            RY_IO_TRY(RyIOWriteUInt16(limit, handle));
    RY_IO_TRY(WriteText(m_externals.get(), handle, version));
    RY_IO_TRY(RyLogicalFontTableSave(handle, version));
    if ((flags & kFlagStackFiles) != 0) RY_IO_TRY(WriteText(m_stack_files.get(), handle, version));
    if ((flags & kFlagMenubar) != 0)
        RY_IO_TRY(RyIOWriteNameRef(m_menubar.get(), handle, version >= kUnicodeFormat, 2));
    if ((flags & kFlagLinkAttributes) != 0)
    {
        for (const RyStackLinkAttributes::Entry &entry : m_link_colors->entries)
        {
            RY_IO_TRY(RyIOWriteColor(entry.color, handle));
            RY_IO_TRY(WriteText(entry.name.get(), handle, version));
        }
        RY_IO_TRY(RyIOWriteUInt8(m_link_colors->underline, handle));
    }
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyStack::SaveExtensions(RyObjectOutputStream &stream, uint32_t, uint32_t version)
{
    return SaveExtensionsAfterSection(stream, m_own_section_kind, m_own_section, version);
}

RyIOStatus RyStack::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                   uint32_t byte_count)
{
    if (byte_count == 0) return kRyIOStatusNormal;
    uint32_t kind = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kind, length, header));
    stream.BeginSection();
    uint64_t used = uint64_t(header) + length;
    // A class section longer than the block is a damaged record, not a length to wrap.
    if (used > byte_count) return kRyIOStatusError;
    // Bit 0 of the kind says the section begins with a 32-bit value.
    if ((kind & 1) != 0 && length < 4) return kRyIOStatusError;
    // Nothing in the section is used, but it is kept whole for the next save: a file written
    // in another layout may hold data here that would otherwise vanish without a word.
    m_own_section_kind = kind;
    m_own_section.reset();
    if (kind != 0 || length != 0)
    {
        // The length is bounded by the block, which the file holds whole.
        std::string bytes(length, '\0');
        RY_IO_TRY(stream.ReadBytes(bytes.data(), length));
        if (!RyDataCreateWithBytes(bytes.data(), length, m_own_section.out()))
            return kRyIOStatusError;
    }
    if (used == byte_count) return kRyIOStatusNormal;
    return RyObject::LoadExtensions(stream, version, uint32_t(byte_count - used));
}

RyIOStatus RyStack::LoadWithKind(RyIOHandle *handle, uint32_t version, uint8_t kind)
{
    if (kind != kRyKindStack) return kRyIOStatusError;
    RY_IO_TRY(RyObject::Load(handle, version));
    uint32_t ignored;
    RY_IO_TRY(RyIOReadUInt32(ignored, handle));
    RY_IO_TRY(LoadBody(handle, version));
    // Every stack read is flagged here, the main stack as each substack.
    FlagSharedGroups();
    return kRyIOStatusNormal;
}

RyIOStatus RyStack::LoadBody(RyIOHandle *handle, uint32_t version)
{
    if (version < kExtensionFormat) SetFlags(GetFlags() | kFlagOpaque);
    RY_IO_TRY(RyIOReadUInt32(m_icon_id, handle));
    if (version <= kFirstFormat)
        SetFlags(GetFlags() & ~(kFlagDecorations | kFlagTitle));
    else
    {
        if ((GetFlags() & kFlagTitle) != 0)
        {
            RyOwned<RyString> title;
            if (version >= kUnicodeFormat)
                RY_IO_TRY(RyIOReadStringRef(title.out(), handle, true, 2));
            else if (version >= kUTF8TitleFormat)
                RY_IO_TRY(RyIOReadUTF8CString(title.out(), handle, 2));
            else
                RY_IO_TRY(RyIOReadStringRef(title.out(), handle, false, 2));
            m_title.reset(title.take());
        }
        if ((GetFlags() & kFlagDecorations) != 0)
        {
            RY_IO_TRY(RyIOReadUInt16(m_decorations, handle));
            if ((m_decorations & kDecorationsNone) == 0 && (m_decorations & kDecorationsShape) != 0)
                RY_IO_TRY(RyIOReadUInt32(m_window_shape_id, handle));
        }
    }
    if (version < kPrintingFlagsFormat)
        SetFlags(GetFlags() &
                 ~(kFlagLinkAttributes | kFlagOpaque | kFlagExtensions | kFlagFormatForPrinting));
    if ((GetFlags() & kFlagSizeLimits) != 0)
    {
        for (uint16_t *limit : {&m_min_width, &m_min_height, &m_max_width, &m_max_height})
            RY_IO_TRY(RyIOReadUInt16(*limit, handle));
        if (m_max_width == kOldScreenWidth && m_max_height == kOldScreenHeight)
            m_max_width = m_max_height = 65535;
    }
    RY_IO_TRY(ReadText(m_externals, handle, version));
    if (version >= kFontTableFormat) RY_IO_TRY(RyLogicalFontTableLoad(handle, version));
    // Before the font table the record held the font itself; either way the record's font bit
    // is the reader's, and the writer sets it again from the font the stack has.
    ResolveStoredFont();
    if ((GetFlags() & kFlagStackFiles) != 0)
    {
        RyOwned<RyString> text;
        RY_IO_TRY(ReadText(text, handle, version));
        // A count the file format cannot hold is a damaged file, not one to wrap.
        if (!SetStackFiles(text.get())) return kRyIOStatusError;
    }
    if ((GetFlags() & kFlagMenubar) != 0)
    {
        RyOwned<RyName> menubar;
        RY_IO_TRY(RyIOReadNameRef(menubar.out(), handle, version >= kUnicodeFormat, 2));
        m_menubar.reset(menubar.take());
    }
    if ((GetFlags() & kFlagLinkAttributes) != 0)
    {
        auto *links = new (std::nothrow) RyStackLinkAttributes;
        if (links == nullptr) return kRyIOStatusError;
        delete m_link_colors;
        m_link_colors = links;
        for (RyStackLinkAttributes::Entry &entry : links->entries)
        {
            RY_IO_TRY(RyIOReadColor(entry.color, handle));
            RyOwned<RyString> name;
            RY_IO_TRY(ReadText(name, handle, version));
            entry.name.reset(RyStringIsEmpty(name.get()) ? nullptr : name.take());
        }
        RY_IO_TRY(RyIOReadUInt8(links->underline, handle));
    }
    RY_IO_TRY(GetCustomPropertySets().LoadCustomPropertySets(handle, version));
    return LoadObjects(handle, version);
}

RyIOStatus RyStack::LoadObjects(RyIOHandle *handle, uint32_t version)
{
    for (;;)
    {
        uint8_t kind;
        RY_IO_TRY(RyIOReadUInt8(kind, handle));
        RyObject *object = nullptr;
        if (kind == kRyKindCard)
            object = new (std::nothrow) RyCard;
        else if (kind == kRyKindGroup)
            object = new (std::nothrow) RyGroup;
        else if (IsControlKind(kind))
            object = RyControlKindCreate(kind);
        else if (kind == kRyKindAudioClip || kind == kRyKindVideoClip)
            object = RyClipKindCreate(kind);
        else
        {
            RY_IO_TRY(RyIOHandlePutBack(char(kind), handle));
            m_saved_rect = GetRect();
            return kRyIOStatusNormal;
        }
        if (object == nullptr) return kRyIOStatusError;
        object->SetOwner(this);
        RyIOStatus status = object->Load(handle, version);
        if (status != kRyIOStatusNormal)
        {
            delete object;
            return status;
        }
        if (kind == kRyKindCard)
        {
            auto *card = static_cast<RyCard *>(object);
            AppendToList(card, m_cards);
            if (m_current_card == nullptr) m_current_card = card;
        }
        else if (kind == kRyKindAudioClip)
            AppendToList(object, m_audio_clips);
        else if (kind == kRyKindVideoClip)
            AppendToList(object, m_video_clips);
        else
            AppendToList(static_cast<RyControl *>(object), m_controls);
    }
}

RyIOStatus RyStack::LoadSubstacks(RyIOHandle *handle, uint32_t version)
{
    for (;;)
    {
        uint8_t kind;
        RY_IO_TRY(RyIOReadUInt8(kind, handle));
        if (kind != kRyKindStack) return RyIOHandlePutBack(char(kind), handle);
        auto *substack = new (std::nothrow) RyStack;
        if (substack == nullptr) return kRyIOStatusError;
        substack->SetOwner(this);
        RyIOStatus status = substack->LoadWithKind(handle, version, kind);
        if (status != kRyIOStatusNormal)
        {
            delete substack;
            return status;
        }
        AppendSubstack(substack);
    }
}

void RyStack::FlagSharedGroups()
{
    if (m_cards == nullptr || m_controls == nullptr) return;
    // The unshared top-level groups, sorted by id, with the cards that reference each counted
    // up to two; one walk over every card's references fills in the counts.
    struct Entry
    {
        uint32_t id;
        uint32_t cards;
        RyGroup *group;
        RyCard *last;
    };
    uint32_t count = 0;
    for (RyControl *control = m_controls; control != nullptr; control = NextIn(control, m_controls))
        if (control->GetType() == kRyTypeGroup && !static_cast<RyGroup *>(control)->IsShared())
            count++;
    if (count == 0) return;
    Entry *table = new (std::nothrow) Entry[count];
    if (table == nullptr)
    {
        FlagSharedGroupsByScan();
        return;
    }
    uint32_t filled = 0;
    for (RyControl *control = m_controls; control != nullptr; control = NextIn(control, m_controls))
        if (control->GetType() == kRyTypeGroup && !static_cast<RyGroup *>(control)->IsShared())
            table[filled++] = {control->GetId(), 0, static_cast<RyGroup *>(control), nullptr};
    std::sort(table, table + count, [](const Entry &a, const Entry &b) { return a.id < b.id; });
    for (RyCard *card = m_cards; card != nullptr; card = NextIn(card, m_cards))
    {
        RyCardControlRef *first = card->GetControls();
        if (RyCardControlRef *entry = first) do
            {
                Entry *found =
                    std::lower_bound(table, table + count, entry->GetId(),
                                     [](const Entry &e, uint32_t id) { return e.id < id; });
                // A card counts once, however often it names the group.
                if (found != table + count && found->id == entry->GetId() && found->last != card)
                {
                    found->last = card;
                    if (found->cards < 2) found->cards++;
                }
                entry = entry->GetNext();
            } while (entry != first);
    }
    for (uint32_t i = 0; i < count; i++)
        if (table[i].cards != 1) table[i].group->SetFlag(true, kRyGroupFlagSharedBehavior);
    delete[] table;
}

void RyStack::FlagSharedGroupsByScan()
{
    if (m_cards == nullptr || m_controls == nullptr) return;
    for (RyControl *control = m_controls; control != nullptr; control = NextIn(control, m_controls))
    {
        if (control->GetType() != kRyTypeGroup) continue;
        auto *group = static_cast<RyGroup *>(control);
        if (group->IsShared()) continue;
        // Counting stops at the second card: that is already shared.
        uint32_t count = 0;
        for (RyCard *card = m_cards; card != nullptr && count < 2; card = NextIn(card, m_cards))
            if (card->HasControlId(group->GetId())) count++;
        if (count != 1) group->SetFlag(true, kRyGroupFlagSharedBehavior);
    }
}

bool RyStack::SetStackFiles(RyStringRef text)
{
    // The old list goes first: a text that cannot be taken leaves none.
    m_stack_files.reset();
    m_stack_file_count = 0;
    SetFlags(GetFlags() & ~kFlagStackFiles);
    if (text == nullptr) text = kRyEmptyString;
    const char16_t *chars = RyStringGetCharPtr(text);
    uint32_t length = RyStringGetLength(text);
    std::u16string kept;
    uint32_t count = 0;
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && chars[end] != u'\n')
            end++;
        std::u16string_view line(chars + start, end - start);
        size_t comma = line.find(u',');
        // A line names a stack and its path; without a path there is nothing to find.
        if (comma != std::u16string_view::npos && comma + 1 < line.size())
        {
            if (++count > kStackFileCountLimit) return false;
            if (!kept.empty()) kept += u'\n';
            kept += line;
        }
        start = end + 1;
    }
    RyOwned<RyString> stored;
    if (count != 0 && !RyStringCreateWithChars(kept.data(), uint32_t(kept.size()), stored.out()))
        return false;
    m_stack_files.reset(stored.take());
    m_stack_file_count = count;
    if (count != 0) SetFlags(GetFlags() | kFlagStackFiles);
    return true;
}

void RyStack::GetSizeLimits(uint16_t r_limits[4]) const
{
    r_limits[0] = m_min_width;
    r_limits[1] = m_min_height;
    r_limits[2] = m_max_width;
    r_limits[3] = m_max_height;
}

void RyStack::SetSizeLimits(const uint16_t limits[4])
{
    m_min_width = limits[0];
    m_min_height = limits[1];
    m_max_width = limits[2];
    m_max_height = limits[3];
}

bool RyStack::VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor)
{
    HeldIds held;
    ListedControls listed(m_controls);
    if (RyCard *card = m_cards) do
        {
            if (!card->Visit(options, part, visitor)) return false;
            listed.Take(held.Add(card));
            card = NextIn(card, m_cards);
        } while (card != nullptr);
    if (!VisitControlsOnNoCard(*this, held, listed, options, visitor)) return false;
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        if (!substack->Visit(options, part, visitor)) return false;
    return true;
}

RyStack *RyStack::GetFirstSubstack() const
{
    return static_cast<RyStack *>(m_substacks);
}

RyStack *RyStack::GetNextSubstack(RyStack *substack) const
{
    RyDListNode *next = substack->Next();
    return next == m_substacks ? nullptr : static_cast<RyStack *>(next);
}

uint32_t RyStack::GetSubstackCount() const
{
    uint32_t count = 0;
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        count++;
    return count;
}

void RyStack::InitializeScriptOnly(RyStringRef script)
{
    SetScript(script);
    m_script_only = true;
    if (m_cards != nullptr) return;
    // A stack always shows a card: without one, controls a script creates have nowhere to go.
    // The card is placed directly, as a loaded stack's cards are, so no "newCard" reaches a
    // script that was only just read. Before the templates exist (a bare loader) the card has
    // a template's defaults.
    auto *model = dynamic_cast<RyCard *>(RyTemplateGet(kRyTemplateCard));
    RyCard *card = model != nullptr ? model->Clone(false, false, this) : new (std::nothrow) RyCard;
    if (card == nullptr) return;
    card->SetId(NextObjectId());
    card->SetOwner(this);
    m_cards = m_current_card = card;
}
