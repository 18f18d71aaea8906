// Replacing every occurrence of a text inside one paragraph in a single pass: the new text is
// written once from the pieces between the occurrences, and each run's ends move by what the
// replacements before them added. A replacement takes the run its occurrence starts in, so the
// replaced text's style carries over to what replaces it; a run that lay wholly inside an
// occurrence goes with it.
#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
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

// The text with the replacement in place of each range, written as native characters or
// UTF-16 units into one buffer and made into a string once.
template <typename Unit>
bool Rewrite(RyStringRef old_text, const uint32_t *starts, uint32_t count, uint32_t length,
             RyStringRef replacement, uint32_t new_length, RyOwned<RyString> &r_text)
{
    auto read = [](RyStringRef string, RyRange range, Unit *r_units)
    {
        if constexpr (sizeof(Unit) == 1)
            return RyStringGetNativeChars(string, range, r_units);
        else
            return RyStringGetChars(string, range, r_units);
    };
    // The replacement is read once; the usual short one on the stack.
    uint32_t added = RyStringGetLength(replacement);
    Unit local[64];
    std::unique_ptr<Unit[]> long_replacement;
    Unit *inserted = local;
    if (added > std::size(local))
    {
        long_replacement.reset(new (std::nothrow) Unit[added]);
        if (long_replacement == nullptr) return RyErrorThrowOutOfMemory();
        inserted = long_replacement.get();
    }
    (void)read(replacement, {0, added}, inserted);
    // The new text is written where the string will keep it.
    void *buffer = nullptr;
    if (!RyMemoryAllocate((size_t(new_length) + 1) * sizeof(Unit), buffer)) return false;
    auto *units = static_cast<Unit *>(buffer);
    Unit *at = units;
    uint32_t from = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        at += read(old_text, {from, starts[i] - from}, at);
        at = std::copy(inserted, inserted + added, at);
        from = starts[i] + length;
    }
    (void)read(old_text, {from, RyStringGetLength(old_text) - from}, at);
    bool made;
    if constexpr (sizeof(Unit) == 1)
        made = RyStringCreateWithNativeCharBufferAndRelease(units, new_length, new_length + 1,
                                                            r_text.out());
    else
        made = RyStringCreateWithCharsAndRelease(units, new_length, r_text.out());
    if (!made) RyMemoryDeallocate(buffer);
    return made;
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
    RyOwned<RyString> text;
    bool native = RyStringIsNative(GetText()) && RyStringIsNative(replacement);
    if (!(native ? Rewrite<char>(GetText(), starts, count, length, replacement,
                                 uint32_t(new_length), text)
                 : Rewrite<char16_t>(GetText(), starts, count, length, replacement,
                                     uint32_t(new_length), text)))
        return false;
    m_text.reset(text.take());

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
