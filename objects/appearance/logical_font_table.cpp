// The process-wide logical font table.
#include "objects/appearance/logical_font_table.h"

#include <cstdlib>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/primitives.h"
#include "objects/object/object.h"
#include "objects/object/visitor.h"

namespace
{

// Keeps an array of distinct fonts in which an entry's position is the index that records store.
// Adding searches the array and appends, so an index holds until the next reset, build or load. A
// build walks the objects with BuildVisitor and adds through the same function, while a load fills
// the array directly to keep the stored positions. Each entry owns a reference to its name, which
// a reset releases. The array and the hook are shared by all callers, who must take turns, and a
// reset leaves the hook set.
struct Entry
{
    RyNameRef name;
    uint16_t style;
    // The 15-bit size with the Unicode flag as its top bit.
    uint16_t size_and_flag;
};

constexpr uint16_t kUnicodeFlag = 0x8000;
constexpr uint16_t kDefaultStyle = 85;
constexpr uint16_t kDefaultSize = 14;
constexpr uint32_t kUnicodeFormat = 7000;

Entry *s_entries = nullptr;
uint32_t s_count = 0;
uint32_t s_capacity = 0;
RyLogicalFontTableTextFonts s_text_fonts = nullptr;

// Folds size and flag into one value so that Find compares both at once: size 12 with Unicode
// gives 0x800C. A size above 32767 loses its top bit.
uint16_t Pack(uint16_t size, bool unicode)
{
    return uint16_t((size & 0x7FFF) | (unicode ? kUnicodeFlag : 0));
}

int32_t Find(RyNameRef name, uint16_t style, uint16_t packed)
{
    for (uint32_t i = 0; i < s_count; i++)
        if (s_entries[i].name == name && s_entries[i].style == style &&
            s_entries[i].size_and_flag == packed)
            return int32_t(i);
    return -1;
}

// When realloc fails, the old array and capacity stay in place, so the entries and their indices
// still hold. The capacity must be neither 0 nor below s_count.
bool Grow(uint32_t capacity)
{
    auto *grown = static_cast<Entry *>(std::realloc(s_entries, sizeof(Entry) * capacity));
    if (grown == nullptr) return false;
    s_entries = grown;
    s_capacity = capacity;
    return true;
}

// Adds an object's own font first and then, through the hook, those of its text. The outcome is
// kept in a flag because the build reads it there and ignores what Visit returns.
class BuildVisitor final : public RyObjectVisitor
{
  public:
    bool OnObject(RyObject *object) override
    {
        if (object->HasTextAttributes())
        {
            // Attributes the object does not set come from its owners, so one that sets only a
            // size still adds a complete combination.
            RyNameRef name = kRyEmptyName;
            uint16_t size = 0, style = 0;
            (void)object->GetEffectiveFontAttrs(name, size, style);
            m_failed =
                RyLogicalFontTableFindOrAdd(name, style, size, object->HasUnicodeText(), true) < 0;
        }
        if (!m_failed && s_text_fonts != nullptr) m_failed = !s_text_fonts(object);
        return !m_failed;
    }
    bool Failed() const { return m_failed; }

  private:
    bool m_failed = false;
};

} // namespace

// Forgets the array without freeing it, so this is for startup only; a table with entries is
// emptied by a reset.
void RyLogicalFontTableInitialize()
{
    s_entries = nullptr;
    s_count = s_capacity = 0;
}

void RyLogicalFontTableFinalize()
{
    RyLogicalFontTableReset();
}

void RyLogicalFontTableReset()
{
    // The names go first, while the array that lists them still exists. A second reset finds no
    // entries and a null array and changes nothing.
    for (uint32_t i = 0; i < s_count; i++)
        RyValueRelease(s_entries[i].name);
    std::free(s_entries);
    s_entries = nullptr;
    s_count = s_capacity = 0;
}

void RyLogicalFontTableSetTextFonts(RyLogicalFontTableTextFonts hook)
{
    s_text_fonts = hook;
}

bool RyLogicalFontTableBuild(RyObject *object, uint32_t part)
{
    RyLogicalFontTableReset();
    BuildVisitor visitor;
    (void)object->Visit(kRyVisitChildren, part, visitor);
    // A full table is reported as out of memory too. The entries added before the failure stay
    // until the next reset.
    if (visitor.Failed()) return RyErrorThrowOutOfMemory();
    return true;
}

int32_t RyLogicalFontTableFindOrAdd(RyNameRef name, uint16_t style, uint16_t size, bool unicode,
                                    bool add)
{
    uint16_t packed = Pack(size, unicode);
    int32_t found = Find(name, style, packed);
    if (found >= 0 || !add) return found;
    // An index must fit the 16-bit field of the record.
    if (s_count > 0xFFFF) return -1;
    // Growth comes before the name is retained, so a failure leaves no stray reference. Capacity
    // goes 32, 64, 128; after a load of 5 entries it is 5, and the next addition makes it 10.
    if (s_count == s_capacity && !Grow(s_capacity == 0 ? 32 : s_capacity * 2)) return -1;
    s_entries[s_count] = {RyValueRetain(name), style, packed};
    return int32_t(s_count++);
}

int32_t RyLogicalFontTableIndexOf(RyNameRef name, uint16_t style, uint16_t size, bool unicode)
{
    return Find(name, style, Pack(size, unicode));
}

uint32_t RyLogicalFontTableGetCount()
{
    return s_count;
}

void RyLogicalFontTableGetEntry(uint32_t index, RyNameRef &r_name, uint16_t &r_style,
                                uint16_t &r_size, bool &r_unicode)
{
    if (index >= s_count)
    {
        r_name = kRyHelveticaName;
        r_style = kDefaultStyle;
        r_size = kDefaultSize;
        r_unicode = false;
        return;
    }
    // The entry keeps the only reference this table holds, so a caller that needs the name after a
    // reset must retain it.
    r_name = s_entries[index].name;
    r_style = s_entries[index].style;
    r_size = s_entries[index].size_and_flag & 0x7FFF;
    r_unicode = (s_entries[index].size_and_flag & kUnicodeFlag) != 0;
}

RyIOStatus RyLogicalFontTableLoad(RyIOHandle *handle, uint32_t version)
{
    // Done before anything is read, so even a failure on the count leaves an empty table.
    RyLogicalFontTableReset();
    uint16_t count;
    RyIOStatus status = RyIOReadUInt16(count, handle);
    if (status != kRyIOStatusNormal) return status;
    // Each entry takes at least six bytes.
    if (!RyIOHandleHasBytes(handle, uint64_t(count) * 6)) return kRyIOStatusError;
    // One exact allocation covers the whole load, so the loop appends without checking capacity. A
    // count of 0 is left out because realloc to size 0 has no dependable result.
    if (count != 0 && !Grow(count)) return kRyIOStatusError;
    bool unicode_form = version >= kUnicodeFormat;
    for (uint32_t i = 0; i < count; i++)
    {
        uint16_t size, style;
        RyOwned<RyString> stored;
        status = RyIOReadUInt16(size, handle);
        if (status == kRyIOStatusNormal) status = RyIOReadUInt16(style, handle);
        if (status == kRyIOStatusNormal)
            status = RyIOReadStringRef(stored.out(), handle, unicode_form, 2);
        if (status != kRyIOStatusNormal) break;
        // Whatever follows a comma only marks the entry as Unicode.
        uint32_t comma = 0;
        // "Arial,unicode" has its comma at 5, so the name becomes "Arial" and the flag is set;
        // without a comma the whole string is the name.
        bool unicode = RyStringFirstIndexOfChar(stored, u',', 0, kRyStringOptionExact, comma);
        RyOwned<RyString> font;
        RyOwned<RyName> name;
        if ((unicode && !RyStringCopySubstring(stored, RyRange{0, comma}, font.out())) ||
            !RyNameCreate(unicode ? font.get() : stored.get(), name.out()))
        {
            status = kRyIOStatusError;
            break;
        }
        // Appended without a search: merging equal entries would shift the later ones away from
        // the indices in the records. The count rises only once the name is owned, so the reset
        // after a failure releases just the names that were stored.
        s_entries[s_count++] = {name.take(), style, Pack(size, unicode)};
    }
    if (status != kRyIOStatusNormal) RyLogicalFontTableReset();
    return status;
}

RyIOStatus RyLogicalFontTableSave(RyIOHandle *handle, uint32_t version)
{
    bool unicode_form = version >= kUnicodeFormat;
    RyIOStatus status = RyIOWriteUInt16(uint16_t(s_count), handle);
    // Entries go out in index order, which is what lets a load restore the same indices.
    for (uint32_t i = 0; i < s_count && status == kRyIOStatusNormal; i++)
    {
        const Entry &entry = s_entries[i];
        // The size is written without its top bit; the Unicode flag travels only as the suffix on
        // the name.
        status = RyIOWriteUInt16(entry.size_and_flag & 0x7FFF, handle);
        if (status == kRyIOStatusNormal) status = RyIOWriteUInt16(entry.style, handle);
        if (status != kRyIOStatusNormal) break;
        RyStringRef font = entry.name != nullptr ? RyNameGetString(entry.name) : kRyEmptyString;
        RyOwned<RyString> stored;
        if ((entry.size_and_flag & kUnicodeFlag) != 0)
        {
            if (!RyStringCreateWithStrings(stored.out(), font, RySTR(",unicode")))
                return kRyIOStatusError;
            // font now borrows from stored, so it must be written before this pass of the loop
            // ends.
            font = stored;
        }
        status = RyIOWriteStringRef(font, handle, unicode_form, 2);
    }
    return status;
}
