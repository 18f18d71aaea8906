// Replacing every occurrence of a text inside one paragraph in a single pass: the new text is
// written once from the pieces between the occurrences, and each run's ends move by what the
// replacements before them added. A replacement takes the run its occurrence starts in, so the
// replaced text's style carries over to what replaces it; a run that lay wholly inside an
// occurrence goes with it. A text only the paragraph holds is edited where it lies when the
// replaced span is short: a new string for each paragraph cost more than the search.
#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// Where an index of the old text lies in the new one: an index strictly inside an occurrence
// goes to the end of its replacement, any other moves by the replacements before it.
struct IndexMap
{
    const uint32_t *starts;
    uint32_t count;
    uint32_t length;
    int64_t delta;

    uint32_t operator()(uint32_t index) const
    {
        uint32_t before = uint32_t(std::lower_bound(starts, starts + count, index) - starts);
        if (before > 0 && index < starts[before - 1] + length)
            return uint32_t(int64_t(starts[before - 1]) + length + before * delta);
        return uint32_t(int64_t(index) + before * delta);
    }
};

template <typename Unit> uint32_t Read(RyStringRef string, RyRange range, Unit *r_units)
{
    if constexpr (sizeof(Unit) == 1)
        return RyStringGetNativeChars(string, range, r_units);
    else
        return RyStringGetChars(string, range, r_units);
}

// Writes the text from the first range's start to the last range's end with the inserted
// units in place of each range, and answers where the writing ended.
template <typename Unit>
Unit *WriteReplaced(RyStringRef old_text, const uint32_t *starts, uint32_t count, uint32_t length,
                    const Unit *inserted, uint32_t added, Unit *r_units)
{
    Unit *at = r_units;
    for (uint32_t i = 0; i < count; i++)
    {
        if (i > 0)
        {
            uint32_t from = starts[i - 1] + length;
            at += Read(old_text, {from, starts[i] - from}, at);
        }
        at = std::copy(inserted, inserted + added, at);
    }
    return at;
}

// The replacement read once; the usual short one on the stack.
template <typename Unit> class Inserted
{
  public:
    bool Read(RyStringRef replacement)
    {
        m_length = RyStringGetLength(replacement);
        if (m_length > std::size(m_local))
        {
            m_long.reset(new (std::nothrow) Unit[m_length]);
            if (m_long == nullptr) return RyErrorThrowOutOfMemory();
        }
        (void)::Read(replacement, {0, m_length}, Units());
        return true;
    }
    const Unit *Units() const { return m_long != nullptr ? m_long.get() : m_local; }
    Unit *Units() { return m_long != nullptr ? m_long.get() : m_local; }
    uint32_t Length() const { return m_length; }

  private:
    Unit m_local[64];
    std::unique_ptr<Unit[]> m_long;
    uint32_t m_length = 0;
};

// The text with the replacement in place of each range, written as native characters or
// UTF-16 units into one buffer and made into a string once.
template <typename Unit>
bool Rewrite(RyStringRef old_text, const uint32_t *starts, uint32_t count, uint32_t length,
             RyStringRef replacement, uint32_t new_length, RyOwned<RyString> &r_text)
{
    Inserted<Unit> inserted;
    if (!inserted.Read(replacement)) return false;
    // The new text is written where the string will keep it.
    void *buffer = nullptr;
    if (!RyMemoryAllocate((size_t(new_length) + 1) * sizeof(Unit), buffer)) return false;
    auto *units = static_cast<Unit *>(buffer);
    Unit *at = units + Read(old_text, {0, starts[0]}, units);
    at = WriteReplaced(old_text, starts, count, length, inserted.Units(), inserted.Length(), at);
    uint32_t from = starts[count - 1] + length;
    (void)Read(old_text, {from, RyStringGetLength(old_text) - from}, at);
    bool made;
    if constexpr (sizeof(Unit) == 1)
        made = RyStringCreateWithNativeCharBufferAndRelease(units, new_length, new_length + 1,
                                                            r_text.out());
    else
        made = RyStringCreateWithCharsAndRelease(units, new_length, r_text.out());
    if (!made) RyMemoryDeallocate(buffer);
    return made;
}

// The most units the span from the first occurrence to the end of the last may have once
// replaced for the text to be edited where it lies: the span is written on the stack.
constexpr uint32_t kMostUnitsInPlace = 512;

// Whether the text can take the replacements where it lies: mutable and held by nothing else
// (a variable holding it must keep its value), with a short replaced span.
bool CanEditInPlace(RyStringRef text, const uint32_t *starts, uint32_t count, uint32_t length,
                    RyStringRef replacement)
{
    int64_t span = int64_t(starts[count - 1]) + length - starts[0] +
                   int64_t(count) * (int64_t(RyStringGetLength(replacement)) - length);
    return span <= kMostUnitsInPlace && RyStringIsMutable(text) &&
           RyValueGetRetainCount(RyValueOf(text)) == 1;
}

// The span from the first occurrence to the end of the last, written replaced on the stack,
// takes its place in the text in one change, which leaves the text as it was when memory runs
// out.
template <typename Unit>
bool EditInPlace(RyStringRef text, const uint32_t *starts, uint32_t count, uint32_t length,
                 RyStringRef replacement)
{
    Inserted<Unit> inserted;
    if (!inserted.Read(replacement)) return false;
    Unit span[kMostUnitsInPlace];
    uint32_t written = uint32_t(
        WriteReplaced(text, starts, count, length, inserted.Units(), inserted.Length(), span) -
        span);
    RyRange replaced = {starts[0], starts[count - 1] + length - starts[0]};
    if constexpr (sizeof(Unit) == 1)
        return RyStringReplaceNativeChars(text, replaced, span, written);
    else
        return RyStringReplaceChars(text, replaced, span, written);
}

} // namespace

bool RyParagraph::ReplaceRanges(const uint32_t *starts, uint32_t count, uint32_t length,
                                RyStringRef replacement)
{
    if (count == 0) return true;
    uint32_t old_length = GetLength();
    uint32_t added = RyStringGetLength(replacement);
    int64_t delta = int64_t(added) - length;
    int64_t new_length = int64_t(old_length) + count * delta;
    if (new_length > int64_t(kRyParagraphMaximumLength)) return false;
    bool native = RyStringIsNative(GetText()) && RyStringIsNative(replacement);
    if (CanEditInPlace(GetText(), starts, count, length, replacement))
    {
        if (!(native ? EditInPlace<char>(m_text, starts, count, length, replacement)
                     : EditInPlace<char16_t>(m_text, starts, count, length, replacement)))
            return false;
    }
    else
    {
        RyOwned<RyString> text;
        if (!(native ? Rewrite<char>(GetText(), starts, count, length, replacement,
                                     uint32_t(new_length), text)
                     : Rewrite<char16_t>(GetText(), starts, count, length, replacement,
                                         uint32_t(new_length), text)))
            return false;
        m_text.reset(text.take());
    }

    IndexMap moved{starts, count, length, delta};
    if (RyBlock *block = GetBlocks())
        for (;;)
        {
            bool last = IsLastBlock(block);
            RyBlock *next = block->GetNext();
            uint32_t start = moved(block->GetStart()), end = moved(block->GetEnd());
            if (end == start && block->GetLength() != 0 && m_blocks->Next() != m_blocks)
                delete RyDListNode::RemoveFrom(block, m_blocks);
            else
                block->SetRange(start, end - start);
            if (last) break;
            block = next;
        }
    MergeEqualBlocks();
    m_caret = moved(std::min(m_caret, old_length));
    for (uint32_t *index : {&m_start, &m_end, &m_anchor})
        if (*index != kRyParagraphUnset) *index = moved(std::min(*index, old_length));
    NoteRunsChanged();
    return true;
}
