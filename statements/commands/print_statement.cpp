// Parsing and running "print". The first word picks the form: "anchor", "link", ["unicode"]
// "bookmark", or the cards (with "break" or "page" for a page break); the cards take a part of
// each card ("from" p1 "to" p2) and, for one card, a rectangle of the page to go into.
#include "statements/commands/print_statement.h"

#include <algorithm>
#include <new>

#include "exec/interface/printing.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "statements/language/statement_words.h"

namespace
{

// The slot takes the expression before the status is tested, so a node left behind by a failed
// parse still has an owner. The failure code goes to RyStatementFail here, which is why callers
// just return kRyParseStatusError and add no code of their own.
RyParseStatus ParseInto(RyTokenScanner &scanner, RyExpressionSlot &r_slot, uint16_t code)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

RyParseStatus ParseChunk(RyTokenScanner &scanner, RyChunkSlot &r_chunk, uint16_t code)
{
    // A failed allocation gives null here instead of an exception and ends in the same failure as
    // a chunk that does not parse. The null test has to stay first, because Parse is called
    // through the pointer.
    r_chunk.reset(new (std::nothrow) RyChunk(false));
    if (r_chunk == nullptr || r_chunk->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

// "card" followed by what makes it a chunk ("card 2", "card \"x\" of stack ..."), tried
// without keeping its errors; false, the scanner back before "card", when it is none.
bool ParseCardChunk(RyTokenScanner &scanner, RyChunkSlot &r_chunk)
{
    RyTokenScanner::Mark start = scanner.GetMark();
    (void)RyStatementSkipWord(scanner, {"card", "cd"});
    // "card" counts as alone at the end of the statement or before a clause that ParseCards reads
    // itself, as in "print card into rect r". The test may consume "from", "into" or "onto", so
    // the scanner goes back to the mark whatever the answer.
    bool alone =
        RyStatementAtEnd(scanner) || RyStatementSkipWord(scanner, {"from", "into", "onto"});
    scanner.ReturnTo(start);
    if (alone) return false;
    // The raised lock covers just the trial parse. A return added between the two lock steps would
    // leave the count raised for whatever runs afterwards.
    RyErrorLock++;
    r_chunk.reset(new (std::nothrow) RyChunk(false));
    bool parsed = r_chunk != nullptr && r_chunk->Parse(scanner, false) == kRyParseStatusNormal;
    RyErrorLock--;
    if (!parsed)
    {
        // The failed chunk has to go as well as the scanner position: ExecCards takes a non-null
        // m_object as something to resolve, while an empty slot leads to a null card.
        r_chunk.reset();
        scanner.ReturnTo(start);
    }
    return parsed;
}

// The corners (10,20) and (110,70) give a rectangle at 10,20 that is 100 wide and 50 high. A
// second point left of or above the first gives a zero size in that direction; without the clamp
// the negative difference would wrap to a large unsigned number.
RyRectangle RegionOf(const RyPoint &from, const RyPoint &to)
{
    return {from.x, from.y, uint16_t(std::max(0, to.x - from.x)),
            uint16_t(std::max(0, to.y - from.y))};
}

} // namespace

// The leading words are tried in turn, and the cards come last because a count can start with any
// expression. The slots change their meaning with the form, so m_kind has to be right before Exec
// reads them.
RyParseStatus RyPrintStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"anchor"}))
    {
        m_kind = kAnchor;
        if (ParseInto(scanner, m_first, kRyParseErrorPrintAnchorName) != kRyParseStatusNormal)
            return kRyParseStatusError;
        // The point is required here, unlike the "at" of a bookmark: Exec evaluates m_third for an
        // anchor without testing it for null.
        if (!RyStatementSkipWord(scanner, {"at"}))
            return RyStatementFail(scanner, kRyParseErrorPrintAnchorAt);
        return ParseInto(scanner, m_third, kRyParseErrorPrintAnchorPoint);
    }
    if (RyStatementSkipWord(scanner, {"link"}))
    {
        // kLink stands unless "anchor" or "url" follows "to". "print link to url u with rect r"
        // ends as kLinkToUrl with u in m_second and r in m_third, and m_first stays empty.
        m_kind = kLink;
        if (!RyStatementSkipWord(scanner, {"to"}))
            return RyStatementFail(scanner, kRyParseErrorPrintLinkTo);
        if (RyStatementSkipWord(scanner, {"anchor"}))
            m_kind = kLinkToAnchor;
        else if (RyStatementSkipWord(scanner, {"url"}))
            m_kind = kLinkToUrl;
        if (ParseInto(scanner, m_second, kRyParseErrorPrintLinkTarget) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!RyStatementSkipWord(scanner, {"with"}) ||
            !RyStatementSkipWord(scanner, {"rect", "rectangle"}))
            return RyStatementFail(scanner, kRyParseErrorPrintLinkWithRect);
        return ParseInto(scanner, m_third, kRyParseErrorPrintLinkRect);
    }
    if (RyStatementSkipWord(scanner, {"unicode"}))
    {
        m_kind = kUnicodeBookmark;
        if (!RyStatementSkipWord(scanner, {"bookmark"}))
            return RyStatementFail(scanner, kRyParseErrorPrintUnicode);
        return ParseBookmark(scanner);
    }
    if (RyStatementSkipWord(scanner, {"bookmark"}))
    {
        m_kind = kBookmark;
        return ParseBookmark(scanner);
    }
    return ParseCards(scanner);
}

// After the title the clauses are optional but have a fixed order: level, point, initial state. A
// clause left out leaves its slot null, and ExecBookmark then supplies the default.
RyParseStatus RyPrintStatement::ParseBookmark(RyTokenScanner &scanner)
{
    if (ParseInto(scanner, m_first, kRyParseErrorPrintBookmarkTitle) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"level"}))
            return RyStatementFail(scanner, kRyParseErrorPrintBookmarkWith);
        if (ParseInto(scanner, m_second, kRyParseErrorPrintBookmarkLevel) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    if (RyStatementSkipWord(scanner, {"at"}) &&
        ParseInto(scanner, m_third, kRyParseErrorPrintBookmarkAt) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"initially"}))
    {
        // The plain words are settled while parsing: "closed" sets the flag and "open" leaves it
        // false. Anything else is kept as an expression whose text is compared when the statement
        // runs.
        if (RyStatementSkipWord(scanner, {"closed"}))
            m_closed = true;
        else if (!RyStatementSkipWord(scanner, {"open"}) &&
                 ParseInto(scanner, m_initially, kRyParseErrorPrintBookmarkInitially) !=
                     kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    return kRyParseStatusNormal;
}

RyParseStatus RyPrintStatement::ParseCards(RyTokenScanner &scanner)
{
    // "marked" is read first and kept in a variable, so "all" is not looked for after it and the
    // kind can be chosen from one flag.
    bool marked = RyStatementSkipWord(scanner, {"marked"});
    if (marked || RyStatementSkipWord(scanner, {"all"}))
    {
        m_kind = marked ? kMarkedCards : kAllCards;
        if (!RyStatementSkipWord(scanner, {"cards", "cds"}))
            return RyStatementFail(scanner, kRyParseErrorPrintCards);
        // Without "of" or "on" the object slot stays empty, and ExecCards hands a null stack to
        // the printing routine.
        if (RyStatementSkipWord(scanner, {"of", "on"}) &&
            ParseChunk(scanner, m_object, kRyParseErrorPrintCards) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    else if (RyStatementSkipWord(scanner, {"break", "page"}))
    {
        // The second skip takes the other half of "page break"; "break" or "page" alone is enough.
        // The return comes before the "from" and "into" clauses, which a page break does not have.
        m_kind = kBreak;
        (void)RyStatementSkipWord(scanner, {"break", "page"});
        return kRyParseStatusNormal;
    }
    else
    {
        // This only peeks: the word is given back so that the chunk parser can read it. On this
        // path m_kind keeps its default, kCard, even if the chunk later turns out to name a stack.
        RyTokenScanner::Mark start = scanner.GetMark();
        bool card_word = RyStatementSkipWord(scanner, {"card", "cd", "this"});
        scanner.ReturnTo(start);
        if (card_word)
        {
            // "card" alone is the default stack's current card.
            if (!ParseCardChunk(scanner, m_object))
                (void)RyStatementSkipWord(scanner, {"card", "cd"});
        }
        else
        {
            // "print 3 cards": the number of cards from the current one.
            if (ParseInto(scanner, m_count, kRyParseErrorPrintCards) != kRyParseStatusNormal)
                return kRyParseStatusError;
            if (!RyStatementSkipWord(scanner, {"cards", "cds", "card", "cd"}))
                return RyStatementFail(scanner, kRyParseErrorPrintCards);
            // The kind changes only after both the count and the word "cards" are read, so
            // kSomeCards always comes with a filled m_count.
            m_kind = kSomeCards;
        }
    }
    // Once "from" is read, the second point is required too. EvalArea depends on this, since
    // ExecCards tests only m_first before evaluating both slots.
    if (RyStatementSkipWord(scanner, {"from"}))
    {
        if (ParseInto(scanner, m_first, kRyParseErrorPrintFrom) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!RyStatementSkipWord(scanner, {"to", "rel", "relative"}))
            return RyStatementFail(scanner, kRyParseErrorPrintTo);
        if (ParseInto(scanner, m_second, kRyParseErrorPrintToPoint) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    if (RyStatementSkipWord(scanner, {"into", "onto"}))
    {
        (void)RyStatementSkipWord(scanner, {"rect", "rectangle"});
        if (ParseInto(scanner, m_third, kRyParseErrorPrintInto) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    return kRyParseStatusNormal;
}

// The second point is not evaluated when the first fails, and r_area is written only when both are
// good.
bool RyPrintStatement::EvalArea(RyExecContext &context, RyRectangle &r_area)
{
    RyPoint from{}, to{};
    if (!context.EvalExprAsPoint(m_first.get(), kRyExecErrorPrintArea, from) ||
        !context.EvalExprAsPoint(m_second.get(), kRyExecErrorPrintArea, to))
        return false;
    r_area = RegionOf(from, to);
    return true;
}

// Operands are evaluated in the order area, object, then count or destination, and a failure in
// any of them returns before a printing call. A null region means there was no "from" clause;
// otherwise it points at the local area, which outlives the calls.
void RyPrintStatement::ExecCards(RyExecContext &context)
{
    RyRectangle area{};
    const RyRectangle *region = nullptr;
    if (m_first != nullptr)
    {
        if (!EvalArea(context, area)) return;
        region = &area;
    }
    RyObjectPart found{};
    if (m_object != nullptr &&
        !RyStatementResolveObject(context, m_object.get(), kRyExecErrorPrintNoObject, found))
        return;
    RyObject *object = m_object != nullptr ? found.object : nullptr;
    switch (m_kind)
    {
    case kAllCards:
    case kMarkedCards:
        // The type has to be checked before the cast to RyStack below. A null object passes the
        // check and stays null through the cast.
        if (object != nullptr && object->GetType() != kRyTypeStack)
        {
            context.Throw(kRyExecErrorPrintNoObject);
            return;
        }
        RyExecPrinting::ExecPrintAllCards(context, static_cast<RyStack *>(object),
                                          m_kind == kMarkedCards, region);
        return;
    case kSomeCards:
    {
        uint32_t count = 0;
        if (!context.EvalExprAsUInt(m_count.get(), kRyExecErrorPrintCount, count)) return;
        RyExecPrinting::ExecPrintSomeCards(context, count, region);
        return;
    }
    default:
        break;
    }
    // This is reached for kCard, where the chunk may have resolved to a stack; the whole stack is
    // then printed, unmarked cards included.
    if (object != nullptr && object->GetType() == kRyTypeStack)
    {
        RyExecPrinting::ExecPrintAllCards(context, static_cast<RyStack *>(object), false, region);
        return;
    }
    if (object != nullptr && object->GetType() != kRyTypeCard)
    {
        context.Throw(kRyExecErrorPrintNotCard);
        return;
    }
    // After the two type checks the object is either null or a card, so the cast holds. Null is
    // what "print card" without a chunk gives.
    auto *card = static_cast<RyCard *>(object);
    if (m_third != nullptr)
    {
        RyRectangle destination{};
        if (!context.EvalExprAsRectangle(m_third.get(), kRyExecErrorPrintRect, destination)) return;
        RyExecPrinting::ExecPrintCardIntoRect(context, card, region, destination);
        return;
    }
    RyExecPrinting::ExecPrintCard(context, card, region);
}

// Title, level, point and state are evaluated in that order, and a failure in any one returns
// before the bookmark is made.
void RyPrintStatement::ExecBookmark(RyExecContext &context)
{
    RyOwned<RyString> title;
    if (m_kind == kUnicodeBookmark)
    {
        RyOwned<RyData> data;
        if (!context.EvalExprAsData(m_first.get(), kRyExecErrorPrintBookmarkTitle, data.out()))
            return;
        // The data's bytes are read as 16-bit units in the machine's own byte order. The length is
        // halved to count units, so 6 bytes give 3 characters and an odd last byte is left out.
        if (!RyStringCreateWithChars(reinterpret_cast<const char16_t *>(RyDataGetBytePtr(data)),
                                     RyDataGetLength(data) / 2, title.out()))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
    }
    else if (!context.EvalExprAsString(m_first.get(), kRyExecErrorPrintBookmarkTitle, title.out()))
        return;
    // A bookmark without "with level" gets level 0, and one without "at" gets the point 0,0.
    uint32_t level = 0;
    if (m_second != nullptr &&
        !context.EvalExprAsUInt(m_second.get(), kRyExecErrorPrintBookmarkLevel, level))
        return;
    RyPoint at{0, 0};
    if (m_third != nullptr &&
        !context.EvalExprAsPoint(m_third.get(), kRyExecErrorPrintBookmarkPoint, at))
        return;
    // A local copy is used so that a state worked out from the expression does not alter the
    // parsed flag for the next run. Text other than "closed" or "open" throws instead of falling
    // back to it.
    bool closed = m_closed;
    if (m_initially != nullptr)
    {
        RyOwned<RyString> state;
        if (!context.EvalExprAsString(m_initially.get(), kRyExecErrorPrintBookmarkInitially,
                                      state.out()))
            return;
        if (RyStringIsEqualToCString(state, "closed", kRyStringOptionExact))
            closed = true;
        else if (RyStringIsEqualToCString(state, "open", kRyStringOptionExact))
            closed = false;
        else
        {
            context.Throw(kRyExecErrorPrintBookmarkInitially);
            return;
        }
    }
    RyExecPrinting::ExecPrintBookmark(context, title, at, int32_t(level), closed);
}

// The default branch takes the four card kinds: all, marked, some and a single card. A new kind
// without its own case would therefore be run as cards.
void RyPrintStatement::Exec(RyExecContext &context)
{
    switch (m_kind)
    {
    case kBreak:
        RyExecPrinting::ExecPrintBreak(context);
        return;
    case kAnchor:
    {
        RyOwned<RyString> name;
        RyPoint at{};
        if (!context.EvalExprAsString(m_first.get(), kRyExecErrorDoScript, name.out()) ||
            !context.EvalExprAsPoint(m_third.get(), kRyExecErrorPrintAnchorPoint, at))
            return;
        RyExecPrinting::ExecPrintAnchor(context, name, at);
        return;
    }
    case kLink:
    case kLinkToAnchor:
    case kLinkToUrl:
    {
        RyOwned<RyString> target;
        RyRectangle area{};
        if (!context.EvalExprAsString(m_second.get(), kRyExecErrorPrintLinkTarget, target.out()) ||
            !context.EvalExprAsRectangle(m_third.get(), kRyExecErrorPrintLinkRect, area))
            return;
        // A plain "link to" has no type word, so it is passed on as kRyPrinterLinkNone.
        RyPrinterLinkType type = m_kind == kLinkToAnchor ? kRyPrinterLinkAnchor
                                 : m_kind == kLinkToUrl  ? kRyPrinterLinkUrl
                                                         : kRyPrinterLinkNone;
        RyExecPrinting::ExecPrintLink(context, type, target, area);
        return;
    }
    case kBookmark:
    case kUnicodeBookmark:
        ExecBookmark(context);
        return;
    default:
        ExecCards(context);
        return;
    }
}
