// Editing a paragraph: its runs made on first need, found for an index, kept tiling the text
// through inserts, deletions, splits and joins; its caret, selection and levels.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/strings.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/bidi.h"
#include "foundation/text/locale.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/appearance/font_cache.h"
#include "objects/object/object.h"

namespace
{

// Text is cut into paragraphs at these two units only; a carriage return is inserted as an
// ordinary character.
constexpr char16_t kLineFeed = 0x0A;
constexpr char16_t kParagraphSeparator = 0x2029;

bool IsParagraphBreak(char16_t unit)
{
    return unit == kLineFeed || unit == kParagraphSeparator;
}

// A word boundary of the text after (or before) the index, from an English word iterator;
// -1 when there is none.
int32_t WordBoundary(RyStringRef text, uint32_t index, bool next)
{
    RyOwned<RyString> name;
    RyLocaleRef locale = nullptr;
    // Released by hand below, so both start null and each is released only if it was made.
    RyLocaleBreakIteratorRef iterator = nullptr;
    int32_t boundary = -1;
    // The iterator is built afresh for each call, and the chain stops at the first step that
    // fails. A failure is not reported: the pending error is cleared and the caller gets -1, the
    // same as when no boundary exists.
    if (RyStringCreateWithCString("en_US", name.out()) && RyLocaleCreateWithName(name, locale) &&
        RyLocaleBreakIteratorCreate(locale, kRyLocaleBreakWord, iterator) &&
        RyLocaleBreakIteratorSetText(iterator, text))
        boundary = next ? RyLocaleBreakIteratorFollowing(iterator, index)
                        : RyLocaleBreakIteratorPreceding(iterator, index);
    else
        RyErrorReset();
    if (iterator != nullptr) RyLocaleBreakIteratorRelease(iterator);
    if (locale != nullptr) RyLocaleRelease(locale);
    return boundary;
}

} // namespace

namespace
{

// Whether the text has a unit from U+0590 on: every right-to-left letter, Arabic digit and
// directional control lies there.
bool MayHoldRightToLeft(RyStringRef text)
{
    // A native string is taken to hold no unit that high, so its characters are not scanned.
    if (RyStringIsNative(text)) return false;
    const char16_t *units = RyStringGetUnicodeCharPtr(text);
    uint32_t length = RyStringGetLength(text);
    // Without direct access to the units the answer is the cautious one: true makes ComputeLevels
    // run the full algorithm.
    if (units == nullptr) return true;
    for (uint32_t i = 0; i < length; i++)
        if (units[i] >= 0x0590) return true;
    return false;
}

// Whether the text holds only Hebrew and Arabic letters and spaces: under a right-to-left base
// every unit of it is at level 1, since the spaces lie between letters of that direction or at
// the paragraph's edges.
bool IsRightToLeftLettersAndSpaces(RyStringRef text)
{
    const char16_t *units = RyStringGetUnicodeCharPtr(text);
    // False is the cautious answer here, as it sends ComputeLevels to the full algorithm.
    if (units == nullptr) return false;
    for (uint32_t i = 0, length = RyStringGetLength(text); i < length; i++)
    {
        const char16_t c = units[i];
        // Arabic digits, marks and punctuation fall outside these ranges on purpose: digits, for
        // one, take a higher level than the letters around them, so text holding them has to go
        // through the algorithm.
        if (c != u' ' && !(c >= 0x05D0 && c <= 0x05EA) && !(c >= 0x0620 && c <= 0x063F) &&
            !(c >= 0x0641 && c <= 0x064A))
            return false;
    }
    return true;
}

} // namespace

// Gives null for a parent of any other kind, so callers have to test the result.
const RyParagraphField *RyParagraph::HostOf(const RyObject *parent)
{
    return dynamic_cast<const RyParagraphField *>(parent);
}

// Counted in UTF-16 units, as are all indexes and run ranges here; a character outside the basic
// plane takes two.
uint32_t RyParagraph::GetLength() const
{
    return RyStringGetLength(GetText());
}

// Has to succeed before any edit of m_text. It may replace the string, so a reference taken from
// GetText() earlier must not be used afterwards.
bool RyParagraph::MakeTextMutable()
{
    if (m_text != nullptr && RyStringIsMutable(m_text)) return true;
    RyStringRef copy = nullptr;
    if (!RyStringMutableCopy(GetText(), copy)) return false;
    m_text.reset(copy);
    return true;
}

// The runs form a ring: the last one's next is the head, m_blocks. Loops over runs therefore end
// on this test or on coming back to the first run, never on a null.
bool RyParagraph::IsLastBlock(const RyBlock *block) const
{
    return block->Next() == m_blocks;
}

// Replaces all runs by a single one without styles that covers the whole text.
bool RyParagraph::ResetBlocks()
{
    // Allocated before the old runs are deleted, so that running out of memory leaves them in
    // place.
    auto *block = new (std::nothrow) RyBlock;
    if (block == nullptr) return RyErrorThrowOutOfMemory();
    DeleteBlocks();
    block->SetRange(0, GetLength());
    AppendBlock(block);
    // A run added to an open paragraph has to be opened too, since Close closes each run once.
    if (IsOpen()) block->Open(m_open_font);
    m_blocks_changed = true;
    m_needs_layout = true;
    return true;
}

// Gives the head run, making one over the whole text if there are none. Null means the allocation
// failed.
RyBlock *RyParagraph::EnsureBlocks()
{
    if (m_blocks == nullptr && !ResetBlocks()) return nullptr;
    return GetBlocks();
}

// Adds an empty run at the index that has the image run's style but not its image, ready for
// InsertTextAtCaret to grow.
RyBlock *RyParagraph::NewRunBeside(RyBlock *image, uint32_t index, bool before)
{
    RyBlock *block = image->Copy();
    if (block == nullptr) return nullptr;
    // Until image sources have their setter, the copy's is cleared here.
    (void)block->SetImageSource(nullptr);
    block->SetRange(index, 0);
    if (before)
    {
        image->InsertBefore(block);
        // In a ring, the place before the head is also the place after the tail. Moving m_blocks
        // to the new run is what makes it the first rather than the last.
        if (image == GetBlocks()) m_blocks = block;
    }
    else
        image->InsertAfter(block);
    if (IsOpen()) block->Open(m_open_font);
    m_blocks_changed = true;
    return block;
}

// Finds the run for an index that may lie on a border. With runs 0-3 and 3-6, looking up 3 gives
// the second run, while an insertion at 3 gives the first, so typed text continues the style
// before it. Insertion may add runs beside an image; a plain lookup changes nothing beyond making
// the first run.
RyBlock *RyParagraph::FindBlockAt(uint32_t index, bool for_insertion, bool prefer_end)
{
    if (index == kRyParagraphUnset) index = 0;
    RyBlock *first = EnsureBlocks();
    if (first == nullptr) return nullptr;
    RyBlock *block = first;
    do
    {
        RyBlock *next = block->GetNext();
        if (!for_insertion)
        {
            if (block->GetStart() <= index && index <= block->GetEnd())
            {
                // With prefer_end and an affinity of 1, which forward moves leave behind, a caret
                // on a border belongs to the run it has just passed through.
                if (index == block->GetEnd() && next != first && !(prefer_end && m_affinity == 1))
                    return next;
                return block;
            }
        }
        else if (block->GetStart() <= index &&
                 (index < block->GetEnd() ||
                  (index == block->GetEnd() && (next == first || next->GetLength() != 0))))
        {
            if (!block->IsImage()) return block;
            // Text is never typed into an image run: a plain neighbour takes it, or a new run
            // beside the image. Inside a longer image run (stack files may hold one) the run
            // is cut there first, so that the runs still tile the text.
            if (index > block->GetStart() && index < block->GetEnd())
            {
                RyBlock *rest = block->Split(index);
                return rest != nullptr ? NewRunBeside(rest, index, true) : nullptr;
            }
            if (index == block->GetStart())
                return block != first && !block->GetPrevious()->IsImage()
                           ? block->GetPrevious()
                           : NewRunBeside(block, index, true);
            return next != first && !next->IsImage() ? next : NewRunBeside(block, index, false);
        }
        block = next;
    } while (block != first);
    // An index past the end of the text falls to the last run.
    return first->GetPrevious();
}

// Gives the same run as a plain lookup in FindBlockAt, but starts from the run found last time
// where it can, so that going through a long paragraph in order does not begin at the head each
// time.
RyBlock *RyParagraph::FindChunkBlockAt(uint32_t index)
{
    RyBlock *first = EnsureBlocks();
    if (first == nullptr) return nullptr;
    // Every run before one that starts before the index ends at or before that start, so none
    // of them can hold the index.
    RyBlock *block = first;
    // The noted run is read only once the generation and the head match, because after a change to
    // a list it may have been deleted. Its start must lie strictly before the index: at an equal
    // start, an empty run ahead of it could be the right answer.
    if (m_chunk_block != nullptr && m_chunk_generation == RyDListNode::GetGeneration() &&
        m_chunk_head == m_blocks && m_chunk_block->GetStart() < index)
        block = m_chunk_block;
    RyBlock *found = first->GetPrevious();
    do
    {
        RyBlock *next = block->GetNext();
        if (block->GetStart() <= index && index <= block->GetEnd())
        {
            found = index == block->GetEnd() && next != first ? next : block;
            break;
        }
        block = next;
    } while (block != first);
    NoteChunkBlock(found);
    return found;
}

// Head and generation are stored with the run, as they decide whether FindChunkBlockAt may use it
// again.
void RyParagraph::NoteChunkBlock(RyBlock *block)
{
    m_chunk_block = block;
    m_chunk_head = m_blocks;
    m_chunk_generation = RyDListNode::GetGeneration();
}

// Starts one run before the index, so that the run at the index can also be merged into its left
// neighbour.
void RyParagraph::MergeEqualBlocksAround(uint32_t index, uint32_t end)
{
    RyBlock *block = FindChunkBlockAt(index);
    if (block == nullptr) return;
    MergeEqualBlocksFrom(block != GetBlocks() ? block->GetPrevious() : block, end);
}

void RyParagraph::MergeEqualBlocks()
{
    if (GetBlocks() != nullptr) MergeEqualBlocksFrom(GetBlocks(), UINT32_MAX);
}

// Merges neighbours of equal style, going on while the run in hand starts at or before the end
// given.
void RyParagraph::MergeEqualBlocksFrom(RyBlock *block, uint32_t end)
{
    while (!IsLastBlock(block) && block->GetStart() <= end)
    {
        RyBlock *next = block->GetNext();
        if (block->SameStyle(*next, false))
        {
            // The left run grows over the right one before that is deleted, so the text stays
            // covered. The left run is then compared with its new neighbour, which lets a whole
            // row of equal runs fold into one.
            block->MoveRange(0, int32_t(next->GetLength()));
            delete RyDListNode::RemoveFrom(next, m_blocks);
            m_blocks_changed = true;
            m_needs_layout = true;
        }
        else
            block = next;
    }
}

// Deletes the empty runs from the given one, or from the head if null, to the last. A run that is
// alone stays even when empty, since it holds the style of an empty paragraph.
bool RyParagraph::RemoveEmptyBlocks(RyBlock *from)
{
    if (m_blocks == nullptr || m_blocks->IsAlone()) return false;
    RyBlock *block = from != nullptr ? from : GetBlocks();
    bool removed = false;
    for (;;)
    {
        // Both are read before the deletion, after which the run can no longer be asked.
        bool last = IsLastBlock(block);
        RyBlock *next = block->GetNext();
        if (block->GetLength() == 0)
        {
            delete RyDListNode::RemoveFrom(block, m_blocks);
            removed = true;
        }
        // If several runs were there and all were empty, all are gone by now; EnsureBlocks makes a
        // new one when it is next needed.
        if (last || m_blocks == nullptr) break;
        block = next;
    }
    if (removed) m_blocks_changed = true;
    return removed;
}

// Shifts the start of this run and of each one after it, leaving their lengths alone. The caller
// has to change the length of the run before them by the same amount, or the runs no longer tile
// the text.
void RyParagraph::MoveBlocksFrom(RyBlock *from, int32_t delta)
{
    for (RyBlock *block = from;; block = block->GetNext())
    {
        block->MoveRange(delta, 0);
        if (IsLastBlock(block)) break;
    }
}

// Puts the text at the end in a run of its own and returns that run. The last run is used if it is
// empty; otherwise a new one is added, so the text does not take over the style before it. What
// exceeds the maximum length is cut off.
RyBlock *RyParagraph::AppendText(RyStringRef text)
{
    RyBlock *last = EnsureBlocks();
    if (last == nullptr || !MakeTextMutable()) return nullptr;
    last = last->GetPrevious();
    uint32_t length = GetLength();
    uint32_t count = std::min(RyStringGetLength(text), kRyParagraphMaximumLength - length);
    if (last->GetLength() != 0)
    {
        auto *block = new (std::nothrow) RyBlock;
        if (block == nullptr) return nullptr;
        AppendBlock(block);
        if (IsOpen()) block->Open(m_open_font);
        last = block;
    }
    if (!RyStringAppendSubstring(m_text, text, {0, count})) return nullptr;
    last->SetRange(length, count);
    m_needs_layout = true;
    return last;
}

// Inserts part of the text at the caret and moves the caret behind it. The range is clipped to the
// text and to the room left in the paragraph, and nothing left to insert counts as success.
bool RyParagraph::InsertTextAtCaret(RyStringRef text, RyRange range)
{
    m_needs_layout = true;
    uint32_t total = RyStringGetLength(text);
    uint32_t offset = std::min(range.offset, total);
    uint32_t count =
        std::min({range.length, total - offset, kRyParagraphMaximumLength - GetLength()});
    if (count == 0) return true;
    m_caret = std::min(m_caret, GetLength());
    // Looked up before the string changes, while the runs still match the text.
    RyBlock *block = FindBlockAt(m_caret, true, false);
    if (block == nullptr || !MakeTextMutable() ||
        !RyStringInsertSubstring(m_text, m_caret, text, {offset, count}))
        return false;
    // One run takes all the new text and the later ones move up. Inserting 2 units at 3 into runs
    // 0-3 and 3-6 gives 0-5 and 5-8.
    block->MoveRange(0, int32_t(count));
    // After the last run GetNext comes round to the first, and every run would be shifted.
    if (!IsLastBlock(block)) MoveBlocksFrom(block->GetNext(), int32_t(count));
    m_caret += count;
    return true;
}

// Inserts the text piece by piece, splitting the paragraph at each break; the breaks themselves
// are not stored. The result tells only whether paragraphs were added.
bool RyParagraph::InsertText(RyStringRef text)
{
    uint32_t length = RyStringGetLength(text);
    RyParagraph *paragraph = this;
    bool made = false;
    uint32_t piece = 0;
    // Runs one past the last unit so that the final piece is inserted too. For "ab", a line feed
    // and "cd", the pieces are 0-2 at index 2 and 3-5 at index 5, with one split between them.
    for (uint32_t at = 0; at <= length; at++)
    {
        if (at < length && !IsParagraphBreak(RyStringGetCharAtIndex(text, at))) continue;
        if (!paragraph->InsertTextAtCaret(text, {piece, at - piece})) break;
        if (at == length) break;
        RyParagraph *next = paragraph->SplitAtCaret();
        if (next == nullptr) break;
        made = true;
        paragraph = next;
        piece = at + 1;
    }
    paragraph->m_start = paragraph->m_end = paragraph->m_anchor = paragraph->m_caret;
    if (made)
    {
        // The caret has gone on to the last paragraph made, so this one keeps no selection.
        m_start = m_end = m_anchor = kRyParagraphUnset;
        m_caret = 0;
    }
    m_blocks_changed = false;
    return made;
}

// Removes the units from "from" up to but not including "to", and fits the runs, caret and
// selection to the result. A range that is reversed or reaches past the text is ignored and
// reported as done. The mode decides which style is left at the cut for text typed there next.
bool RyParagraph::DeleteRange(uint32_t from, uint32_t to, uint32_t mode)
{
    uint32_t length = GetLength();
    if (to > length || from > to) return true;
    RyBlock *block = FindBlockAt(from, false, false);
    if (block == nullptr || !MakeTextMutable()) return false;
    uint32_t count = to - from;
    // A caret behind the range moves back by its length, and one inside it goes to the cut.
    // Deleting 3-7 takes a caret at 9 to 5 and one at 5 to 3.
    if (m_caret >= to)
        m_caret -= count;
    else if (m_caret > from)
        m_caret = from;
    m_start = m_end = m_anchor = m_caret;
    if (mode == kRyDeleteKeepStyle && from == block->GetStart())
    {
        // The run's style stays behind in an empty run at the cut.
        RyBlock *rest = block->Split(from);
        // Going on with the second half keeps the empty first half out of the clean-up below,
        // which starts at this run.
        if (rest != nullptr) block = rest;
    }
    else if (mode == kRyDeleteUnstyled)
    {
        if (from != block->GetStart())
        {
            RyBlock *rest = block->Split(from);
            if (rest == nullptr) return false;
            block = rest;
        }
        // What is typed at the cut next starts plain.
        auto *plain = new (std::nothrow) RyBlock;
        if (plain == nullptr) return RyErrorThrowOutOfMemory();
        plain->SetParagraph(this);
        plain->SetRange(from, 0);
        // Placed ahead of the run the clean-up starts from, so this empty run survives it.
        block->InsertBefore(plain);
        if (block == GetBlocks()) m_blocks = plain;
        if (IsOpen()) plain->Open(m_open_font);
    }
    // The text is cut only after the steps that allocate runs. If one of those fails, the runs
    // still tile the text as it was.
    if (!RyStringRemove(m_text, {from, count})) return false;
    for (RyBlock *each = block;;)
    {
        bool last = IsLastBlock(each);
        RyBlock *next = each->GetNext();
        uint32_t start = each->GetStart(), end = each->GetEnd();
        // The first run is spared even if it lies wholly in the range, because RemoveEmptyBlocks
        // starts from it. When the entire text goes, it is also the run that keeps a style for the
        // paragraph.
        if (each != block && start >= from && end <= to && each->GetLength() != 0)
            delete RyDListNode::RemoveFrom(each, m_blocks);
        else
        {
            // Maps an old index to a new one. For a deletion of 3-7, a run 2-5 becomes 2-3 and a
            // run 5-9 becomes 3-5.
            auto moved = [&](uint32_t at) {
                return at <= from ? at : at >= to ? at - count : from;
            };
            uint32_t new_start = moved(start), new_end = moved(end);
            if (new_start != start || new_end != end)
                each->SetRange(new_start, new_end - new_start);
        }
        if (last) break;
        each = next;
    }
    RemoveEmptyBlocks(block);
    m_blocks_changed = true;
    m_needs_layout = true;
    return true;
}

// Deletes what lies between m_start and m_end and then clears the selection. A paragraph marked by
// SetWholeSelected has both unset and keeps its text here.
bool RyParagraph::DeleteSelection()
{
    bool done = true;
    if (m_start != m_end && m_start != kRyParagraphUnset && m_end != kRyParagraphUnset)
    {
        // The end may lie before the start, as SetSelection stores them in the order given.
        uint32_t from = std::min(m_start, m_end), to = std::max(m_start, m_end);
        m_caret = from;
        done = DeleteRange(from, to, kRyDeletePlain);
    }
    m_selection_flags = 0;
    m_start = m_end = m_anchor = kRyParagraphUnset;
    return done;
}

// Deletes one unit of the given kind beside the caret. Returns -1 when there is nothing before the
// caret to delete, 1 when there is nothing after it, and otherwise 0. If r_removed is given, it
// receives a new paragraph with the removed part, which the caller then owns; it may be null if
// the copy failed.
int32_t RyParagraph::DeleteByUnit(uint32_t unit, RyParagraph **r_removed)
{
    uint32_t length = GetLength();
    uint32_t caret = std::min(m_caret, length);
    uint32_t from = caret, to = caret;
    switch (unit)
    {
    case kRyDeletePreviousGrapheme:
        if (caret == 0) return -1;
        from = PreviousGraphemeBoundary(caret);
        break;
    case kRyDeletePreviousCharacter:
    {
        if (caret == 0) return -1;
        // The grapheme decomposed, so that one combining character goes at a time.
        uint32_t grapheme = PreviousGraphemeBoundary(caret);
        std::vector<char16_t> units(caret - grapheme);
        RyStringGetChars(GetText(), {grapheme, caret - grapheme}, units.data());
        char16_t *decomposed = nullptr;
        uint32_t count = 0;
        if (!RyUnicodeNormaliseNFD(units.data(), uint32_t(units.size()), decomposed, count))
        {
            RyErrorReset();
            count = uint32_t(units.size());
        }
        else if (count != units.size())
        {
            // A changed length means the text itself has to be rewritten, with its run and the
            // later ones adjusted to match. For a precomposed e with acute, 1 unit becomes 2, the
            // caret goes from 1 to 2, and deleting 1-2 takes away just the accent.
            RyBlock *block = FindBlockAt(grapheme, false, false);
            if (block != nullptr && MakeTextMutable() &&
                RyStringReplaceChars(m_text, {grapheme, caret - grapheme}, decomposed, count))
            {
                int32_t delta = int32_t(count) - int32_t(units.size());
                block->MoveRange(0, delta);
                if (!IsLastBlock(block)) MoveBlocksFrom(block->GetNext(), delta);
                caret = uint32_t(int32_t(caret) + delta);
                m_caret = caret;
            }
            else
                count = uint32_t(units.size());
        }
        RyMemoryDeallocate(decomposed);
        to = caret;
        from = PreviousCodepointIndex(caret);
        break;
    }
    case kRyDeletePreviousWord:
    {
        if (caret == 0) return -1;
        uint32_t at = PreviousCodepointIndex(caret);
        while (at > 0 && IsWhiteSpaceAt(at))
            at = PreviousCodepointIndex(at);
        // Stepping one character on makes the search for an earlier boundary start behind the last
        // letter. In "one two" followed by two spaces, with the caret at 9, "at" stops at 6, the
        // search starts at 7 and gives 4, so the word and the spaces after it go.
        from = PreviousWordBoundary(NextCodepointIndex(at));
        break;
    }
    case kRyDeleteNextGrapheme:
        if (caret == length) return 1;
        to = NextGraphemeBoundary(caret);
        break;
    case kRyDeleteNextWord:
    {
        if (caret == length) return 1;
        uint32_t at = caret;
        // White space before the word goes with it: in "one two" with the caret at 3, "at" becomes
        // 4 and the deletion runs from 3 to 7.
        while (at < length && IsWhiteSpaceAt(at))
            at = NextCodepointIndex(at);
        to = NextWordBoundary(at);
        break;
    }
    case kRyDeleteToLineStart:
        // Until the paragraph is laid out in lines, its one line starts at 0.
        from = 0;
        break;
    case kRyDeleteToParagraphEnd:
        to = length;
        break;
    default:
        return 0;
    }
    // Copied before the deletion, while the text and its runs are still there.
    if (r_removed != nullptr) *r_removed = CopyRange(from, to);
    (void)DeleteRange(from, to, kRyDeletePlain);
    m_caret = from;
    return 0;
}

// Keeps the text before the index here and moves the rest to a new paragraph linked in after this
// one. The steps that can fail come before the text is cut, so a null result leaves this
// paragraph's text whole. Either side may be left with an empty run, which carries the style of
// the run that was cut.
RyParagraph *RyParagraph::SplitAt(uint32_t index)
{
    uint32_t length = GetLength();
    index = std::min(index, length);
    // A line feed right at the split goes to neither side. For "ab", a line feed and "cd", a split
    // at 2 leaves "ab" and "cd", and the later positions move by 3.
    uint32_t dropped = index < length && RyStringGetCharAtIndex(GetText(), index) == kLineFeed;
    std::unique_ptr<RyParagraph> next(new (std::nothrow) RyParagraph(m_parent));
    RyBlock *block = FindBlockAt(index, false, false);
    if (next == nullptr || block == nullptr || !MakeTextMutable()) return nullptr;
    RyStringRef rest = nullptr;
    if (!RyStringCopySubstring(GetText(), {index + dropped, length - index - dropped}, rest))
        return nullptr;
    next->m_text.reset(rest);
    if (!next->MakeTextMutable()) return nullptr;
    if (m_attributes != nullptr)
    {
        next->m_attributes = m_attributes->Copy();
        if (next->m_attributes == nullptr) return nullptr;
        // The new paragraph takes over all attributes except the explicit list index.
        next->m_attributes->flags &= ~uint32_t(kRyParagraphListIndex);
        next->m_attributes->list_index = 0;
    }
    RyBlock *first = block->Copy();
    if (first == nullptr || !RyStringRemove(m_text, {index, length - index}))
    {
        delete first;
        return nullptr;
    }
    uint32_t shift = index + dropped;
    // The minimum keeps the unsigned length from wrapping when the run ends before the shift. A
    // run 0-5 split at 2 with a line feed dropped gives a length of 5 - 3 = 2.
    first->SetRange(0, block->GetEnd() - std::min(block->GetEnd(), shift));
    next->AppendBlock(first);
    while (!IsLastBlock(block))
    {
        // The later runs are moved over rather than copied, and they keep their order because each
        // is taken from right behind the cut run.
        auto *later = static_cast<RyBlock *>(RyDListNode::RemoveFrom(block->GetNext(), m_blocks));
        later->MoveRange(-int32_t(shift), 0);
        next->AppendBlock(later);
    }
    block->SetRange(block->GetStart(), index - block->GetStart());
    // A caret at or behind the split goes along. The dropped unit is subtracted only if the caret
    // lay behind it; a caret right at the split would otherwise wrap below zero.
    if (m_caret >= index)
    {
        next->m_caret =
            std::min(m_caret - index - (m_caret > index ? dropped : 0), next->GetLength());
        m_caret = 0;
    }
    // Open passes over runs that came across already open.
    if (IsOpen()) next->Open(m_open_font);
    InsertAfter(next.get());
    m_needs_layout = true;
    return next.release();
}

// Appends the next paragraph to this one and deletes it, leaving the caret where the two meet.
// Returns false in a ring of one, where the next paragraph is this one, and when the result would
// be too long.
bool RyParagraph::JoinNext(bool keep_attributes)
{
    RyParagraph *next = GetNext();
    if (next == this) return false;
    uint32_t length = GetLength();
    // Past the longest join the two stay as they are, the next paragraph's text whole.
    if (uint64_t(length) + next->GetLength() + 1 > kRyParagraphMaximumJoin) return false;
    if (EnsureBlocks() == nullptr || next->EnsureBlocks() == nullptr || !MakeTextMutable())
        return false;
    std::unique_ptr<RyParagraphAttributes> attributes;
    // An empty paragraph takes on the attributes of the one joined to it, unless told to keep its
    // own. They are copied before the text is appended, so a failed copy changes nothing.
    if (length == 0 && !keep_attributes && next->m_attributes != nullptr)
    {
        attributes = next->m_attributes->Copy();
        if (attributes == nullptr) return false;
    }
    if (!RyStringAppend(m_text, next->GetText())) return false;
    if (attributes != nullptr) m_attributes = std::move(attributes);
    m_caret = length;
    while (next->m_blocks != nullptr)
    {
        auto *block =
            static_cast<RyBlock *>(RyDListNode::RemoveFrom(next->m_blocks, next->m_blocks));
        block->MoveRange(int32_t(length), 0);
        // Opening a run is counted, so it may take several calls to close it. A run has to match
        // the paragraph it moves to.
        while (block->IsOpen() && !IsOpen())
            block->Close();
        if (IsOpen() && !block->IsOpen()) block->Open(m_open_font);
        AppendBlock(block);
    }
    // Its runs have all been moved out by now, so deleting it does not take them along.
    delete next;
    RemoveEmptyBlocks(nullptr);
    m_needs_layout = true;
    return true;
}

// Makes a separate paragraph of the part between the two indexes, which are clipped to the text.
// It is not linked into any list, and the caller owns it.
RyParagraph *RyParagraph::CopyRange(uint32_t from, uint32_t to) const
{
    uint32_t length = GetLength();
    to = std::min(to, length);
    from = std::min(from, to);
    std::unique_ptr<RyParagraph> copy(new (std::nothrow) RyParagraph(m_parent));
    if (copy == nullptr) return nullptr;
    RyStringRef text = nullptr;
    if (!RyStringMutableCopySubstring(GetText(), {from, to - from}, text)) return nullptr;
    copy->m_text.reset(text);
    if (m_attributes != nullptr)
    {
        copy->m_attributes = m_attributes->Copy();
        if (copy->m_attributes == nullptr) return nullptr;
    }
    if (RyDListNode *node = m_blocks) do
        {
            auto *block = static_cast<RyBlock *>(node);
            uint32_t start = std::max(block->GetStart(), from), end = std::min(block->GetEnd(), to);
            // Empty runs inside the range or on its edges are copied too, since they hold a style.
            // Runs outside the range have start > end or fail the second test.
            if (start < end ||
                (start == end && block->GetLength() == 0 && start >= from && start <= to))
            {
                RyBlock *part = block->Copy();
                if (part == nullptr) return nullptr;
                // Ranges count from the start of the copy: taking 2-6 out of runs 0-4 and 4-9
                // gives 0-2 and 2-4.
                part->SetRange(start - from, end - start);
                copy->AppendBlock(part);
            }
            node = node->Next();
        } while (node != m_blocks);
    return copy.release();
}

// Gives each run a single bidirectional level, splitting runs where the level changes. False means
// memory or the algorithm failed; by then some runs may already have been split.
bool RyParagraph::ComputeLevels()
{
    RyBlock *first = EnsureBlocks();
    if (first == nullptr) return false;
    const RyParagraphField *host = Host();
    int32_t direction = host != nullptr ? host->GetParagraphTextDirection() : -1;
    // A field direction of 0 or 1 sets the base level; with any other value, or with no host, the
    // first strongly directional character decides.
    uint8_t base = direction == 0   ? 0
                   : direction == 1 ? 1
                                    : uint8_t(RyBidiFirstStrongIsRightToLeft(GetText(), 0) ? 1 : 0);
    uint8_t *levels = nullptr;
    uint32_t count = 0;
    // Text of a left-to-right base without a unit of the right-to-left blocks or the
    // directional controls is all at level 0, and right-to-left letters and spaces under a
    // right-to-left base all at 1: the algorithm need not be asked.
    bool plain =
        base == 0 ? !MayHoldRightToLeft(GetText()) : IsRightToLeftLettersAndSpaces(GetText());
    if (GetLength() != 0 && !plain && !RyBidiComputeLevels(GetText(), base, levels, count))
        return false;
    std::unique_ptr<uint8_t, void (*)(void *)> owned(levels, RyMemoryDeallocate);
    // Falls back to the base level where no levels were computed, and for an empty run at the end
    // of the text.
    auto level_at = [&](uint32_t index) { return index < count ? levels[index] : base; };
    for (RyBlock *block = first;;)
    {
        uint32_t start = block->GetStart();
        uint8_t level = level_at(start);
        // Without levels of its own the whole text is at the base: no run splits.
        uint32_t stretch = count == 0 ? std::max(block->GetEnd(), start + 1) : start + 1;
        while (stretch < block->GetEnd() && level_at(stretch) == level)
            stretch++;
        // The split leaves the run ending at the stretch, and the rest is the next run the loop
        // visits. Levels 0 0 1 1 0 over one run 0-5 give runs 0-2, 2-4 and 4-5.
        if (stretch < block->GetEnd() && block->Split(stretch) == nullptr) return false;
        if (block->GetLevel() != level)
        {
            block->SetLevel(level);
            // Reopened, so its font and width are those of the new level.
            if (block->IsOpen())
            {
                block->Close();
                block->Open(m_open_font);
            }
        }
        if (IsLastBlock(block)) break;
        block = block->GetNext();
    }
    return true;
}

// Calls are counted, and only the first one opens the runs. Each needs its own Close.
void RyParagraph::Open(RyFont *field_font)
{
    if (m_open_count++ != 0) return;
    // Set before EnsureBlocks, because a run made there is opened with this font.
    m_open_font = RyFontRetain(field_font);
    m_selection_flags = 0;
    if (EnsureBlocks() == nullptr)
    {
        RyErrorReset();
        return;
    }
    // A run made just now for a paragraph that had none was opened as it was made; opened a
    // second time, closing the paragraph would leave it open, and a change of its font would
    // close and reopen it without taking the new font.
    for (RyBlock *block = GetBlocks();; block = block->GetNext())
    {
        if (!block->IsOpen()) block->Open(field_font);
        if (IsLastBlock(block)) break;
    }
}

// Only the call matching the first Open does the work; one without an Open does nothing.
void RyParagraph::Close()
{
    if (m_open_count == 0 || --m_open_count != 0) return;
    // Folds together runs that were split by editing or by levels but have the same style.
    MergeEqualBlocks();
    DeleteLines();
    m_needs_layout = true;
    m_start = m_end = m_anchor = kRyParagraphUnset;
    if (RyBlock *first = GetBlocks())
        for (RyBlock *block = first;; block = block->GetNext())
        {
            block->Close();
            if (IsLastBlock(block)) break;
        }
    // Given back only after the runs, which were opened with it, are closed.
    RyFontRelease(m_open_font);
    m_open_font = nullptr;
    // The fonts the kept runs were shaped in are closed with the runs.
    m_kept_runs.reset();
}

bool RyParagraph::RecomputeFonts(RyFont *field_font)
{
    if (!IsOpen()) return false;
    RyFontRelease(m_open_font);
    m_open_font = RyFontRetain(field_font);
    bool changed = false;
    if (RyBlock *first = GetBlocks())
        for (RyBlock *block = first;; block = block->GetNext())
        {
            // The "|=" does not short-circuit, so every run takes the new font even after one has
            // reported a change.
            changed |= block->RecomputeFont(field_font);
            if (IsLastBlock(block)) break;
        }
    if (changed) m_needs_layout = true;
    return changed;
}

// Gives the whole text if the paragraph is selected from both sides, the stored range if there is
// some selection, and otherwise the caret as an empty range. The start may be greater than the
// end.
void RyParagraph::GetSelection(uint32_t &r_start, uint32_t &r_end) const
{
    if ((m_selection_flags & kSelectedEither) == kSelectedEither)
    {
        r_start = 0;
        r_end = GetLength();
    }
    else if (HasSelection())
    {
        r_start = m_start;
        r_end = m_end;
    }
    else
        r_start = r_end = m_caret;
}

// The start becomes the anchor and the caret follows the end, clipped to the text. An unset end
// leaves the caret where it is.
void RyParagraph::SetSelection(uint32_t start, uint32_t end, bool before, bool after)
{
    m_start = m_anchor = start;
    m_end = end;
    if (end != kRyParagraphUnset) m_caret = std::min(end, GetLength());
    m_selection_flags = uint8_t((before ? kSelectedBefore : 0) | (after ? kSelectedAfter : 0));
}

void RyParagraph::SetWholeSelected(bool whole)
{
    m_selection_flags = whole ? kSelectedEither : 0;
    m_start = m_end = kRyParagraphUnset;
}

// Either of the two flags is enough, even with m_start and m_end both unset.
bool RyParagraph::HasSelection() const
{
    return m_start != m_end || (m_selection_flags & kSelectedEither) != 0;
}

bool RyParagraph::IsWhiteSpaceAt(uint32_t index) const
{
    return RyUnicodeIsWhitespace(GetCodepointAt(index));
}

// Moves the caret within this paragraph and returns 0, or returns a move when the caret is already
// at the edge and the step would have to go on outside. Word moves report the grapheme move there,
// as crossing the edge is a single step.
uint32_t RyParagraph::MoveCaret(uint32_t move)
{
    uint32_t length = GetLength();
    m_caret = std::min(m_caret, length);
    if (move == kRyMoveLeftCharacter || move == kRyMoveLeftWord || move == kRyMoveRightCharacter ||
        move == kRyMoveRightWord)
    {
        // Left and right go backwards or forwards as the run at the caret reads.
        RyBlock *block = FindBlockAt(m_caret, false, true);
        bool right_to_left = block != nullptr && block->IsRightToLeft();
        bool left = move == kRyMoveLeftCharacter || move == kRyMoveLeftWord;
        bool word = move == kRyMoveLeftWord || move == kRyMoveRightWord;
        // In a left-to-right run left is backward; in a right-to-left run left becomes forward and
        // right backward.
        bool backward = left != right_to_left;
        m_last_direction = backward ? 1 : 0;
        move = backward ? (word ? kRyMovePreviousWord : kRyMovePreviousGrapheme)
                        : (word ? kRyMoveNextWord : kRyMoveNextGrapheme);
    }
    switch (move)
    {
    case kRyMovePreviousGrapheme:
        // Records which side the caret came from, for FindBlockAt to choose between two runs that
        // meet at it: 0 after moving backward, 1 after moving forward.
        m_affinity = 0;
        if (m_caret == 0) return kRyMovePreviousGrapheme;
        m_caret = PreviousGraphemeBoundary(m_caret);
        return 0;
    case kRyMovePreviousWord:
    {
        m_affinity = 0;
        if (m_caret == 0) return kRyMovePreviousGrapheme;
        uint32_t at = PreviousGraphemeBoundary(m_caret);
        while (at > 0 && IsWhiteSpaceAt(at))
            at = PreviousGraphemeBoundary(at);
        // Starts one character on, as in DeleteByUnit, so that the boundary found is the start of
        // the word holding "at".
        m_caret = PreviousWordBoundary(NextCodepointIndex(at));
        return 0;
    }
    case kRyMoveParagraphStart:
        if (m_caret == 0) return kRyMoveParagraphStart;
        m_caret = 0;
        return 0;
    case kRyMoveToStart:
        m_caret = 0;
        return 0;
    case kRyMoveBackToText:
    {
        // Back to the start of the text, past its leading white space, then to the very start.
        uint32_t text = 0;
        while (text < length && IsWhiteSpaceAt(text))
            text = NextCodepointIndex(text);
        m_caret = m_caret > text ? text : 0;
        return 0;
    }
    case kRyMoveNextGrapheme:
        m_affinity = 1;
        if (m_caret == length) return kRyMoveNextGrapheme;
        m_caret = NextGraphemeBoundary(m_caret);
        return 0;
    case kRyMoveNextWord:
    {
        m_affinity = 1;
        if (m_caret == length) return kRyMoveNextGrapheme;
        uint32_t at = NextGraphemeBoundary(m_caret);
        while (at < length && IsWhiteSpaceAt(at))
            at = NextGraphemeBoundary(at);
        // If only white space was left, the caret goes to the end without asking for a boundary.
        m_caret = at < length ? NextWordBoundary(at) : length;
        return 0;
    }
    case kRyMoveParagraphEnd:
        if (m_caret == length) return kRyMoveParagraphEnd;
        m_caret = length;
        return 0;
    case kRyMoveForwardToEnd:
    case kRyMoveToEnd:
        m_caret = length;
        return 0;
    default:
        return 0;
    }
}

// No boundary means the end of the text, and the result never exceeds the length.
uint32_t RyParagraph::NextGraphemeBoundary(uint32_t index) const
{
    int32_t boundary = RyStringNextGraphemeBoundary(GetText(), index);
    return boundary < 0 ? GetLength() : std::min(uint32_t(boundary), GetLength());
}

uint32_t RyParagraph::PreviousGraphemeBoundary(uint32_t index) const
{
    int32_t boundary = RyStringPreviousGraphemeBoundary(GetText(), index);
    return boundary < 0 ? 0 : uint32_t(boundary);
}

// If the iterator cannot be made, this gives the end of the paragraph, and PreviousWordBoundary
// gives its start.
uint32_t RyParagraph::NextWordBoundary(uint32_t index) const
{
    int32_t boundary = WordBoundary(GetText(), index, true);
    return boundary < 0 ? GetLength() : std::min(uint32_t(boundary), GetLength());
}

uint32_t RyParagraph::PreviousWordBoundary(uint32_t index) const
{
    int32_t boundary = WordBoundary(GetText(), index, false);
    return boundary < 0 ? 0 : uint32_t(boundary);
}

// Steps over a surrogate pair as one: with a pair at 3 and 4, the next index after 3 is 5. An
// unpaired surrogate counts as one character. At or past the end the length is returned.
uint32_t RyParagraph::NextCodepointIndex(uint32_t index) const
{
    uint32_t length = GetLength();
    if (index >= length) return length;
    return index + 1 < length && RyUtf16IsHighSurrogate(RyStringGetCharAtIndex(GetText(), index)) &&
                   RyUtf16IsLowSurrogate(RyStringGetCharAtIndex(GetText(), index + 1))
               ? index + 2
               : index + 1;
}

// The counterpart of NextCodepointIndex: with a pair at 3 and 4, the index before 5 is 3. It stops
// at 0, and an index past the end is first brought back to the length.
uint32_t RyParagraph::PreviousCodepointIndex(uint32_t index) const
{
    if (index == 0) return 0;
    index = std::min(index, GetLength());
    return index >= 2 && RyUtf16IsLowSurrogate(RyStringGetCharAtIndex(GetText(), index - 1)) &&
                   RyUtf16IsHighSurrogate(RyStringGetCharAtIndex(GetText(), index - 2))
               ? index - 2
               : index - 1;
}

// Gives 0 past the end, so IsWhiteSpaceAt can be asked about any index.
uint32_t RyParagraph::GetCodepointAt(uint32_t index) const
{
    return index < GetLength() ? RyStringGetCodepointAtIndex(GetText(), index) : 0;
}
