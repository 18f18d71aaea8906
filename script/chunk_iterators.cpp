// Chunk iterators and counting under the context's settings: tokens through the script scanner,
// every other type through the foundation's iterators. Counting code units needs no iterator.
#include <new>

#include "foundation/text/text_chunk_iterators.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/chunk_level.h"
#include "script/chunk_text.h"
#include "script/diagnostic_list.h"
#include "script/token_scanner.h"

namespace
{

// A null range means the whole text. The caller owns the iterator and deletes it. On failure the
// result is null and the context carries error status, so callers test for null before use.
RyTextChunkIterator *MakeIterator(RyExecContext &context, RyStringRef text, const RyRange *range,
                                  uint32_t type)
{
    RyTextChunkIterator *iterator =
        type == kRyChunkToken
            ? RyTokenChunkIterator::Create(text, range)
            : RyTextChunkIteratorCreate(text, range, RyChunkTypeToTextUnit(type),
                                        context.GetLineDelimiter(), context.GetItemDelimiter(),
                                        context.GetCompareOptions());
    if (iterator == nullptr)
    {
        // The failure is handed on as the context's status, so the foundation's pending error is
        // cleared here.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
    return iterator;
}

} // namespace

// The base is built before the members, so m_offset keeps the start that the base set, before Next
// begins to overwrite m_start.
RyTokenChunkIterator::RyTokenChunkIterator(RyStringRef text, const RyRange *sub_range,
                                           RyTokenScanner *scanner)
    : RyTextChunkIterator(text, sub_range, kRyTextChunkUnitToken), m_scanner(scanner),
      m_offset(m_start)
{
}

// The scanner reads a copy of the clamped sub-range, so its positions count from the start of that
// copy. Next adds m_offset to turn them back into positions in the text: with an offset of 10, a
// token at 2 in the copy starts at 12. Null means that a copy, an allocation or the scanner's
// setup failed.
RyTokenChunkIterator *RyTokenChunkIterator::Create(RyStringRef text, const RyRange *sub_range)
{
    RyOwned<RyString> scanned;
    if (sub_range == nullptr)
        scanned.reset(RyValueRetain(text));
    else if (!RyStringCopySubstring(text, RyRangeClamp(*sub_range, RyStringGetLength(text)),
                                    scanned.out()))
        return nullptr;
    RyTokenScanner *scanner = new (std::nothrow) RyTokenScanner;
    if (scanner == nullptr) return nullptr;
    if (!scanner->InitWithString(scanned))
    {
        delete scanner;
        return nullptr;
    }
    RyTokenChunkIterator *iterator =
        new (std::nothrow) RyTokenChunkIterator(text, sub_range, scanner);
    // The iterator's destructor deletes the scanner. With no iterator built, it must be freed
    // here.
    if (iterator == nullptr) delete scanner;
    return iterator;
}

RyTokenChunkIterator::~RyTokenChunkIterator()
{
    delete m_scanner;
}

bool RyTokenChunkIterator::Next()
{
    // Text that is not a script is still walked: scanner errors end the walk unrecorded.
    RyErrorLock++;
    RyTokenClass token_class;
    RyParseStatus status = m_scanner->NextAcrossLines(token_class);
    RyErrorLock--;
    // On a status other than normal, m_start and m_length keep the previous token.
    if (status != kRyParseStatusNormal) return false;
    m_start = m_offset + m_scanner->GetMark().token_text;
    m_length = m_scanner->GetTokenLength();
    return true;
}

RyTextChunkIterator *RyExecContext::CreateChunkIterator(RyStringRef text, uint32_t type)
{
    return MakeIterator(*this, text, nullptr, type);
}

RyTextChunkIterator *RyExecContext::CreateChunkIteratorInRange(RyStringRef text, RyRange range,
                                                               uint32_t type)
{
    return MakeIterator(*this, text, &range, type);
}

bool RyExecContext::AdvanceChunkIterator(RyTextChunkIterator &x_iterator)
{
    // Options and delimiter are fetched again on each step, so a change to the context's settings
    // during a walk applies from the next chunk.
    x_iterator.SetOptions(GetCompareOptions());
    RyTextChunkUnit unit = x_iterator.GetUnit();
    if (unit == kRyTextChunkUnitLine || unit == kRyTextChunkUnitItem)
    {
        // The factory makes delimited iterators for these two units.
        auto &delimited = static_cast<RyDelimitedChunkIterator &>(x_iterator);
        RyStringRef delimiter =
            unit == kRyTextChunkUnitLine ? GetLineDelimiter() : GetItemDelimiter();
        if (delimited.GetDelimiter() != delimiter) delimited.SetDelimiter(delimiter);
    }
    return x_iterator.Next();
}

uint32_t RyExecContext::CountChunks(uint32_t type, RyStringRef text)
{
    return CountChunksInRange(type, text, {0, RyStringGetLength(text)});
}

uint32_t RyExecContext::CountChunksInRange(uint32_t type, RyStringRef text, RyRange range)
{
    uint32_t length = RyStringGetLength(text);
    if (range.length == 0 || range.offset > length) return 0;
    range = RyRangeClamp(range, length);
    if (RyTextChunkUnitForString(text, RyChunkTypeToTextUnit(type)) == kRyTextChunkUnitCodeunit)
        return range.length;
    RyTextChunkIterator *iterator = MakeIterator(*this, text, &range, type);
    // A failed iterator counts as 0, so the context's error status is what tells it from a real
    // count of 0.
    if (iterator == nullptr) return 0;
    uint32_t count = iterator->CountChunks();
    delete iterator;
    return count;
}
