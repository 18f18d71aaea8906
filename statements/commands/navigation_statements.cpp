/*
 * Parses and runs the statements that move between cards: go, push and pop. The go parser takes
 * one word at a time and collects a reference from the inside out, card, background, then stack,
 * holding an ordinal back until its object word arrives. Running it goes the other way: the stack
 * is found first, then the card within it, and the move itself is left to RyExecInterface. Several
 * failed searches in go leave a text in the result variable instead of throwing, which is why a
 * run begins by emptying it. Push insists that its chunk resolves to a card, and pop either pops
 * plainly or writes the popped card's id into a destination chunk.
 */
#include "statements/commands/navigation_statements.h"

#include <cstdio>
#include <new>

#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/object/lookups.h"
#include "objects/object/type_codes.h"
#include "objects/utilities/numbers.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/result_variable.h"
#include "script/token_scanner.h"
#include "script/variable.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "statements/language/statement_words.h"

namespace
{

// The kinds of a reference: the navigation words of the go table, the ordinals of the
// factor table, by id and by expression.
enum : uint16_t
{
    // Zero marks a reference that was not given; HasReference and FindCard test for it.
    kKindNone = 0,
    kKindStart = 1,
    kKindBack = 2,
    kKindForward = 3,
    kKindFinish = 4,
    kKindHome = 5,
    kKindHelp = 7,
    // The ordinal range runs from 8 to 25 and takes in kKindRecent, kKindThis and kKindFirst. Code
    // that handles one of these differently has to test for it by name, as FindCard does for
    // kKindRecent.
    kFirstOrdinal = 8,
    kKindRecent = 9,
    kKindThis = 10,
    kKindFirst = 11,
    kLastOrdinal = 25,
    kKindById = 27,
    kKindByExpression = 28,
};

// The four word constants are compared with the ids of factor table rows and must stay in step
// with that table. kLastModeNumber is different: it is the highest number that "as" accepts.
constexpr uint16_t kUrlWord = 30;
constexpr uint16_t kLastObjectWord = 59;
constexpr uint16_t kMarkedWord = 47;
constexpr uint16_t kAsWord = 2;
constexpr uint32_t kLastModeNumber = 15;

bool IsNavigation(uint16_t kind)
{
    return kind >= kKindStart && kind <= kKindHelp;
}

bool IsOrdinal(uint16_t kind)
{
    return kind >= kFirstOrdinal && kind <= kLastOrdinal;
}

// The window-mode command words "as" takes.
uint32_t ModeOfWord(RyTokenScanner &scanner)
{
    // Modes without a row here, such as 2, can be given by number only: "as palette" and "as 4"
    // both yield 4.
    static const struct
    {
        const char *word;
        uint32_t mode;
    } kModes[] = {{"toplevel", 1}, {"modeless", 3}, {"palette", 4}, {"modal", 5},  {"sheet", 6},
                  {"pulldown", 7}, {"popup", 8},    {"option", 9},  {"drawer", 13}};
    for (const auto &row : kModes)
        if (scanner.IsToken(row.word)) return row.mode;
    // No row uses zero, so ParseAs can treat it as "no such mode".
    return 0;
}

// A missing result and an empty one count the same.
bool ResultIsUnset()
{
    return RyTheResult == nullptr || RyTheResult->IsEmpty();
}

// The first reason recorded in a run is kept, so a more general message from a later step doesn't
// cover a more precise one.
void SetResultIfUnset(RyExecContext &context, const char *text)
{
    if (ResultIsUnset()) context.SetTheResultToStaticCString(text);
}

// Accepts null and gives null for an object of another type, so the outcome of a lookup can be
// passed in directly.
RyCard *AsCard(RyObject *object)
{
    return object != nullptr && object->GetType() == kRyTypeCard ? static_cast<RyCard *>(object)
                                                                 : nullptr;
}

RyStack *AsStack(RyObject *object)
{
    return object != nullptr && object->GetType() == kRyTypeStack ? static_cast<RyStack *>(object)
                                                                  : nullptr;
}

// Callers treat a text that can't become a name as one that matches nothing, so the error left by
// the failed creation is cleared here.
bool MakeName(RyStringRef text, RyOwned<RyName> &r_name)
{
    if (RyNameCreate(text, r_name.out())) return true;
    RyErrorReset();
    return false;
}

} // namespace

RyParseStatus RyGoStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    // Visibility is 2 for invisible and 1 for visible. The second test runs whatever the first one
    // found, so the later word wins when both are written in this order.
    if (RyStatementSkipWord(scanner, {"invisible", "inv", "hidden"})) m_visibility = 2;
    if (RyStatementSkipWord(scanner, {"visible", "vis"})) m_visibility = 1;
    // Each pass reads one word with what belongs to it. The loop stops at the end of the
    // statement, at an "else", or when ParseWord reports through done that the reference is
    // complete.
    for (;;)
    {
        if (RyStatementAtEnd(scanner) || ElseFollows(scanner)) break;
        bool done = false;
        if (ParseWord(scanner, done) != kRyParseStatusNormal) return kRyParseStatusError;
        if (done) return kRyParseStatusNormal;
    }
    // A reference is still expected here. "go first" leaves 11 pending with no object word, and it
    // becomes the card's kind; a trailing "of", with nothing pending, is an error.
    if (m_waiting)
    {
        if (!IsOrdinal(m_pending)) return RyStatementFail(scanner, kRyParseErrorGoNothing);
        m_card.kind = m_pending;
    }
    return kRyParseStatusNormal;
}

// Factor words are tried before the words of the go table. A normal return with r_done false means
// that more words may follow; a token that belongs to something else is put back before r_done is
// set.
RyParseStatus RyGoStatement::ParseWord(RyTokenScanner &scanner, bool &r_done)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyParseStatusError;
    const RyKeywordRow *row = nullptr;
    // The row is valid only when factor is true, so the tests of row below check factor first.
    bool factor = token_class == kRyCharClassIdentifier &&
                  scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal;
    // Filler words: returning without r_done makes the loop in Parse fetch the next word.
    if (token_class == kRyCharClassIdentifier &&
        (scanner.IsToken("to") || scanner.IsToken("rel") || scanner.IsToken("relative") ||
         (factor && row->type == kRyKeywordTypeThe)))
        return kRyParseStatusNormal;
    const RyKeywordRow *go_row = nullptr;
    if (!factor && token_class == kRyCharClassIdentifier &&
        scanner.LookupKeyword(kRyKeywordTableGoDestinations, go_row) == kRyParseStatusNormal)
    {
        // A destination word completes the statement, so no "of" part is read after it.
        r_done = true;
        uint16_t kind = go_row->id;
        if (kind == kKindStart || kind == kKindFinish)
        {
            m_card.kind = kind;
            (void)RyStatementSkipWord(scanner, {"card", "cd"});
            return kRyParseStatusNormal;
        }
        if (kind == kKindBack || kind == kKindForward)
        {
            // "in" after back or forward names a widget whose own history is moved through. Exec
            // recognises this form by m_widget and then reads direction; m_card stays unset.
            if (RyStatementSkipWord(scanner, {"in"}))
            {
                direction = kind;
                return RyStatementParseChunk(scanner, m_widget, false, kRyParseErrorGoWidget);
            }
            m_card.kind = kind;
            if (RyStatementAtEnd(scanner)) return kRyParseStatusNormal;
            // A count is optional: what is no expression is left to end the statement.
            RyTokenScanner::Mark mark = scanner.GetMark();
            RyExpression *count = nullptr;
            RyErrorLock++;
            RyParseStatus status = scanner.ParseExpression(false, false, count);
            RyErrorLock--;
            m_card.expression.reset(count);
            if (status != kRyParseStatusNormal)
            {
                // Exec evaluates whatever this slot holds as the count, so a partial expression
                // has to be dropped before the scanner goes back. With the slot empty, the count
                // is 1.
                m_card.expression.reset();
                scanner.ReturnTo(mark);
            }
            return kRyParseStatusNormal;
        }
        // What remains of the go table, "home" and "help" among it, stands for a stack and is
        // stored as the main stack reference. FindStack turns away a kind it doesn't know.
        m_stacks[0].kind = kind;
        m_stack_count = 1;
        return kRyParseStatusNormal;
    }
    if (factor && row->type == kRyKeywordTypeChunk)
    {
        // An ordinal says nothing about its level yet. In "first card" the 11 waits in m_pending
        // until ParseObjectWord reads "card" and takes it.
        if (IsOrdinal(row->id))
        {
            m_pending = row->id;
            return kRyParseStatusNormal;
        }
        return ParseObjectWord(scanner, row->id);
    }
    if (factor && row->type == kRyKeywordTypeOf)
    {
        // "of" promises an outer level, so the statement can't end until another object has been
        // read.
        m_waiting = true;
        return kRyParseStatusNormal;
    }
    if (factor && row->type == kRyKeywordTypeIn)
    {
        r_done = true;
        return ParseIn(scanner);
    }
    if (factor && row->type == kRyKeywordTypePreposition)
    {
        if (m_waiting) return RyStatementFail(scanner, kRyParseErrorGoPreposition);
        // A preposition other than "as" belongs to whatever comes after the reference, so it is
        // put back and the statement ends.
        if (row->id != kAsWord)
        {
            (void)scanner.Backup();
            r_done = true;
            return kRyParseStatusNormal;
        }
        r_done = true;
        return ParseAs(scanner);
    }
    if (factor && row->type == kRyKeywordTypePluralChunk)
    {
        // This is the one plural word allowed. It names no object; the flag is handed to the card
        // lookup.
        if (row->id != kMarkedWord) return RyStatementFail(scanner, kRyParseErrorGoWord);
        m_marked = true;
        return kRyParseStatusNormal;
    }
    // The reference is complete and this token doesn't extend it, so it is left for the next
    // reader.
    if (!m_waiting)
    {
        (void)scanner.Backup();
        r_done = true;
        return kRyParseStatusNormal;
    }
    // A bare expression can only be the whole reference. After "card 1 of", a plain "x" is
    // refused, because the outer object needs its own word, as in "card 1 of stack x".
    if (HasReference()) return RyStatementFail(scanner, kRyParseErrorGoWord);
    // A bare expression: a keyword begins a card, anything else names a stack.
    (void)scanner.Backup();
    Reference &reference = factor ? m_card : m_stacks[0];
    if (!factor) m_stack_count = 1;
    reference.kind = kKindByExpression;
    m_waiting = false;
    return RyStatementParseExpression(scanner, reference.expression, kRyParseErrorGoExpression);
}

RyParseStatus RyGoStatement::ParseObjectWord(RyTokenScanner &scanner, uint16_t type)
{
    // Text words carry no level of their own and are treated as naming a card; the word itself is
    // part of the expression that gives the text.
    bool text_word = type == kUrlWord || type > kLastObjectWord;
    uint16_t level = text_word ? uint16_t(kRyTypeCard) : type;
    if (level != kRyTypeStack && level != kRyTypeBackground && level != kRyTypeCard)
        return RyStatementFail(scanner, kRyParseErrorGoObjectWord);
    // Going outward, a level may repeat, which a substack and its main stack need, but may not
    // rise above the last one. Zero means that no object has been read yet. The test relies on the
    // numeric order of the object type codes.
    if (m_last_level != 0 && level > m_last_level)
        return RyStatementFail(scanner, kRyParseErrorGoOrder);
    Reference parsed;
    // The ordinal stands in for an expression: "first card" gives kind 11 and an empty expression.
    // It is cleared so that the next object word and the end of Parse don't use it again.
    if (m_pending != 0 && !text_word)
    {
        parsed.kind = m_pending;
        m_pending = 0;
    }
    else
    {
        if (text_word)
            (void)scanner.Backup();
        else if (RyStatementSkipTableWord(scanner, kRyKeywordTableFactors) !=
                 kRyStatementNoTableWord)
        {
            // Only a property word ("id") may come between the object word and its expression.
            (void)scanner.Backup();
            // The word is read a second time to see its row type. A property word stays consumed,
            // so "card id 1004" gives kKindById with 1004 as its expression; another keyword is
            // put back, because it begins the expression.
            RyTokenClass token_class;
            const RyKeywordRow *row = nullptr;
            (void)scanner.Next(token_class);
            bool property =
                scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal &&
                row->type == kRyKeywordTypeProperty;
            if (!property) (void)scanner.Backup();
            parsed.kind = property ? kKindById : kKindByExpression;
        }
        // Still unset for a text word, or when no keyword followed the object word; both are
        // looked up by expression.
        if (parsed.kind == kKindNone) parsed.kind = kKindByExpression;
        RyExpression *expression = nullptr;
        if (scanner.ParseExpression(true, false, expression) != kRyParseStatusNormal)
        {
            // No slot owns the expression at this point, so the failing path frees it.
            delete expression;
            return RyStatementFail(scanner, kRyParseErrorGoExpression);
        }
        parsed.expression.reset(expression);
    }
    if (level == kRyTypeStack)
    {
        // A second stack is the main stack; the one read first is its substack.
        if (m_stack_count == 2) return RyStatementFail(scanner, kRyParseErrorGoOrder);
        // In "stack a of stack b", a is first stored at index 0. When b arrives, a moves to index
        // 1 and b takes index 0, which FindStack resolves first and then searches for a.
        if (m_stack_count == 1)
        {
            m_stacks[1].kind = m_stacks[0].kind;
            m_stacks[1].expression = std::move(m_stacks[0].expression);
        }
        m_stacks[0].kind = parsed.kind;
        m_stacks[0].expression = std::move(parsed.expression);
        m_stack_count++;
    }
    else
    {
        Reference &into = level == kRyTypeBackground ? m_background : m_card;
        into.kind = parsed.kind;
        into.expression = std::move(parsed.expression);
    }
    // With m_waiting off, the reference may end here; an "of" turns it on again.
    m_last_level = level;
    m_waiting = false;
    return kRyParseStatusNormal;
}

// Three forms are told apart: this window, which sets a flag; a window given by expression, kept
// in m_window; and wording that has no effect on the move.
RyParseStatus RyGoStatement::ParseIn(RyTokenScanner &scanner)
{
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementSkipWord(scanner, {"this", "current"}))
    {
        m_this_window = true;
        (void)RyStatementSkipWord(scanner, {"stack", "window", "wd"});
        return kRyParseStatusNormal;
    }
    if (RyStatementSkipWord(scanner, {"stack", "window", "wd"}))
    {
        (void)RyStatementSkipWord(scanner, {"of", "on"});
        // Takes "in window of this stack" to mean the same as "in this window".
        if (RyStatementSkipWord(scanner, {"this", "current"}))
        {
            m_this_window = true;
            (void)RyStatementSkipWord(scanner, {"stack", "window", "wd"});
            return kRyParseStatusNormal;
        }
        (void)RyStatementSkipWord(scanner, {"stack", "window", "wd"});
        return RyStatementParseExpression(scanner, m_window, kRyParseErrorGoWindow);
    }
    // "in a new window" and the like: read and left alone.
    (void)RyStatementSkipTableWord(scanner, kRyKeywordTableTypeNames);
    (void)RyStatementSkipWord(scanner, {"new", "message", "callback", "keyword", "empty"});
    (void)RyStatementSkipWord(scanner, {"stack", "window", "wd"});
    (void)RyStatementSkipWord(scanner, {"without"});
    (void)RyStatementSkipWord(scanner, {"dialog", "dialogs", "error"});
    return kRyParseStatusNormal;
}

RyParseStatus RyGoStatement::ParseAs(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorGoMode);
    uint32_t mode = 0;
    if (token_class == kRyCharClassIdentifier)
        mode = ModeOfWord(scanner);
    else if (token_class == kRyCharClassNumber)
    {
        RyExpression *number = nullptr;
        (void)scanner.Backup();
        // Only a constant whole number from 1 to 15 passes: "as 4" gives 4, while 2.5 becomes 2 in
        // the cast and no longer compares equal. The range is tested before the cast, since
        // converting a double that doesn't fit a uint32_t is undefined.
        double value = 0;
        if (scanner.ParseExpression(true, false, number) == kRyParseStatusNormal &&
            number->GetConstantNumber(value) && value >= 1 && value <= kLastModeNumber &&
            value == double(uint32_t(value)))
            mode = uint32_t(value);
        delete number;
    }
    // Also catches tokens that are neither a word nor a number, for which mode keeps its initial
    // zero.
    if (mode == 0) return RyStatementFail(scanner, kRyParseErrorGoMode);
    window_mode = mode;
    (void)RyStatementSkipWord(scanner, {"without"});
    (void)RyStatementSkipWord(scanner, {"dialog", "dialogs", "error"});
    return kRyParseStatusNormal;
}

bool RyGoStatement::HasReference() const
{
    return m_stack_count != 0 || m_background.kind != kKindNone || m_card.kind != kKindNone;
}

RyStack *RyGoStatement::FindStackByText(RyExecContext &context, RyStringRef text, RyCard *&r_card)
{
    // Three readings are tried in turn: the text as the content of a stack, as a stack's name, and
    // as a whole reference. Text that looks like stack content but can't be built ends the search
    // here.
    if (RyExecInterface::CouldBeStack(text))
    {
        RyStack *built = RyExecInterface::LoadStackFromText(text);
        if (built == nullptr) SetResultIfUnset(context, "can't build stack from string");
        return built;
    }
    RyOwned<RyName> name;
    // A text that can't be made into a name isn't a failure yet; it falls through to being read as
    // a reference.
    if (MakeName(text, name))
        if (RyStack *found = AsStack(RyLookupStackByName(nullptr, name))) return found;
    // The text may be a whole reference ("card 2 of stack x"): read as one, never run.
    RyTokenScanner scanner;
    RyChunk parsed(false);
    RyObjectPart found;
    // Raised for the whole attempt and lowered after both branches, as a text that is no reference
    // is an expected outcome here.
    RyErrorLock++;
    if (scanner.InitWithContext(context.GetObject(), context.GetHandlerList(), context.GetHandler(),
                                text))
    {
        // The chunk must use up the whole text. "card 2 of stack x" followed by further words
        // doesn't reach the end of the script and isn't evaluated.
        RyTokenClass token_class;
        if (parsed.Parse(scanner, false) == kRyParseStatusNormal &&
            scanner.NextAcrossLines(token_class) == kRyParseStatusEndOfScript)
            parsed.EvalObjectReference(context, found, false);
        // An evaluation that fails here means "not found", so the status is put back to normal and
        // the running script isn't stopped by it.
        context.SetStatus(kRyExecStatusNormal);
    }
    else
        RyErrorReset();
    RyErrorLock--;
    // A card in the text settles the destination: it goes back through r_card, with its own stack
    // as the return value, and Exec then skips FindCard.
    if (RyCard *card = AsCard(found.object))
    {
        r_card = card;
        return card->GetCardStack();
    }
    if (RyStack *stack = AsStack(found.object)) return stack;
    SetResultIfUnset(context, "no such card");
    return nullptr;
}

RyStack *RyGoStatement::FindStack(RyExecContext &context, bool &r_home, RyCard *&r_card)
{
    // The default stack serves when no stack was written, and for kKindThis.
    RyStack *stack = AsStack(RyLookupDefaultStack());
    if (m_stack_count == 0) return stack;
    const Reference &main = m_stacks[0];
    switch (main.kind)
    {
    case kKindHome:
        // Makes Exec finish with ExecGoHome in place of the usual card move.
        r_home = true;
        stack = AsStack(RyObjectHandle::Get(RyHomeStack));
        break;
    case kKindHelp:
    {
        RyOwned<RyName> name;
        if (!RyNameCreateWithNativeChars("help", 4, name.out())) return nullptr;
        stack = AsStack(RyLookupStackByName(nullptr, name));
        break;
    }
    case kKindThis:
        break;
    case kKindById:
    {
        uint32_t id;
        if (!context.EvalExprAsUInt(main.expression.get(), kRyExecErrorGoStack, id)) return nullptr;
        stack = AsStack(RyLookupStackById(nullptr, id));
        break;
    }
    case kKindByExpression:
    {
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(main.expression.get(), kRyExecErrorGoStack, text.out()))
            return nullptr;
        stack = FindStackByText(context, text, r_card);
        break;
    }
    default:
        context.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    // A main stack that wasn't found returns null without throwing here, unlike a missing substack
    // below.
    if (stack == nullptr || m_stack_count < 2) return stack;
    const Reference &sub = m_stacks[1];
    RyOwned<RyString> text;
    RyOwned<RyName> name;
    uint32_t id;
    RyObject *found = nullptr;
    // The text is read as a string for both kinds; by id it must also parse as an unsigned number.
    // A failure along the way leaves found null and ends in the single Throw below.
    if ((sub.kind == kKindById || sub.kind == kKindByExpression) &&
        context.EvalExprAsString(sub.expression.get(), kRyExecErrorStackExpression, text.out()))
    {
        if (sub.kind == kKindById && RyParseUInt32(text, id))
            found = RyLookupSubstackById(stack, id);
        else if (sub.kind == kKindByExpression && MakeName(text, name))
            found = RyLookupSubstackByName(stack, name);
    }
    // A card named along with the main stack isn't the destination once a substack is asked for.
    // If it were kept, Exec would skip FindCard and go to that card.
    r_card = nullptr;
    if (found == nullptr) context.Throw(kRyExecErrorStackExpression);
    return AsStack(found);
}

// True with r_card still null is a valid outcome: it stands for the navigation kinds and
// kKindRecent, which Exec carries out without a card object.
bool RyGoStatement::FindCard(RyExecContext &context, RyStack *stack, RyCard *&r_card)
{
    RyObject *background = nullptr;
    if (m_background.kind != kKindNone)
    {
        RyOwned<RyString> text;
        // An ordinal background has no expression; text then stays unset and the lookup goes by
        // the kind.
        if (m_background.expression != nullptr &&
            !context.EvalExprAsString(m_background.expression.get(), kRyExecErrorGoBackground,
                                      text.out()))
            return false;
        background = RyLookupBackground(stack, m_background.kind, text);
    }
    uint16_t kind = m_card.kind;
    // With neither a card nor a background, as in "go stack x", the destination is the card the
    // stack is already on.
    if (kind == kKindNone && background == nullptr)
    {
        r_card = stack->GetCurrentCard();
        return true;
    }
    // A background alone goes to its first card.
    if (kind == kKindNone) kind = kKindFirst;
    // No lookup for back, forward, start or finish. The optional count in m_card.expression is
    // evaluated later, in Exec.
    if (IsNavigation(kind)) return true;
    if (!IsOrdinal(kind) && kind != kKindById && kind != kKindByExpression)
    {
        std::fprintf(stderr, "Go: ERROR no card type %d\n", int(kind));
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    // kKindRecent is 9, so it passes the ordinal test above and has to be taken out before
    // RyLookupCard.
    if (kind == kKindRecent) return true;
    RyOwned<RyString> text;
    if (m_card.expression != nullptr &&
        !context.EvalExprAsString(m_card.expression.get(), kRyExecErrorGoCard, text.out()))
        return false;
    RyCard *card = AsCard(RyLookupCard(stack, kind, text, m_marked, background));
    if (card != nullptr)
    {
        r_card = card;
        return true;
    }
    // A text that matches no card may itself be the content of a stack; the destination is then
    // the current card of the stack built from it. An ordinal has no text and skips this.
    if (text != nullptr && RyExecInterface::CouldBeStack(text))
    {
        RyStack *built = RyExecInterface::LoadStackFromText(text);
        if (built == nullptr)
        {
            SetResultIfUnset(context, "can't build stack from string");
            return false;
        }
        r_card = built->GetCurrentCard();
        return r_card != nullptr;
    }
    SetResultIfUnset(context, "No such a card");
    return false;
}

void RyGoStatement::Exec(RyExecContext &context)
{
    // SetResultIfUnset depends on this: a result left by an earlier statement would keep this
    // run's reason from being stored.
    context.SetTheResultToEmpty();
    // The widget form is complete in itself and returns before the check for a stack or card
    // reference, which it doesn't have.
    if (m_widget != nullptr)
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_widget.get(), kRyExecErrorGoWidget, found)) return;
        if (found.object->GetType() != kRyTypeWidget)
        {
            context.Throw(kRyExecErrorGoWidget);
            return;
        }
        if (direction == kKindBack)
            RyExecInterface::ExecGoBackInWidget(context, found.object);
        else
            RyExecInterface::ExecGoForwardInWidget(context, found.object);
        return;
    }
    if (!HasReference())
    {
        context.Throw(kRyExecErrorGoNothing);
        return;
    }
    bool home = false;
    RyCard *card = nullptr;
    RyStack *stack = FindStack(context, home, card);
    if (stack == nullptr) return;
    // Group editing ends once the stack is known and before the card is looked up, so it has ended
    // even when the card turns out not to exist.
    if (RyObject *group = stack->GetEditingGroup())
        RyExecInterface::ExecStopEditingGroup(context, group);
    // Skipped when the stack's text already named a card.
    if (card == nullptr && !FindCard(context, stack, card)) return;
    RyOwned<RyString> window;
    if (!m_this_window && !context.EvalOptionalExprAsNullableString(
                              m_window.get(), kRyExecErrorGoWindow, window.out()))
        return;
    // Tested ahead of the card kinds, so "go home" doesn't depend on what m_card holds.
    if (home)
    {
        RyExecInterface::ExecGoHome(context, card);
        return;
    }
    // These kinds pass a direction or nothing at all to the interface; card may be null for them
    // and isn't used.
    switch (m_card.kind)
    {
    case kKindStart:
    case kKindFinish:
        RyExecInterface::ExecGoToEnd(context, m_card.kind == kKindStart);
        return;
    case kKindBack:
    case kKindForward:
    {
        // One step unless a count was written. The conversion drops a fraction, so 2.9 moves two
        // cards.
        double count = 1;
        if (m_card.expression != nullptr &&
            !context.EvalExprAsDouble(m_card.expression.get(), kRyExecErrorGoCard, count))
            return;
        RyExecInterface::ExecGoRelative(context, m_card.kind == kKindForward, int32_t(count));
        return;
    }
    case kKindRecent:
        RyExecInterface::ExecGoRecent(context);
        return;
    default:
        break;
    }
    // A named window takes the card as it is: window_mode is used only when no window was given.
    if (window != nullptr)
        RyExecInterface::ExecGoCardInWindow(context, card, window, m_visibility, m_this_window);
    else
        RyExecInterface::ExecGoCard(context, card, window_mode, m_visibility, m_this_window);
}

RyParseStatus RyPushStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"recent"}))
    {
        m_recent = true;
        (void)RyStatementSkipWord(scanner, {"card", "cd"});
        return kRyParseStatusNormal;
    }
    // "push card" on its own leaves m_card null, meaning the current card. With more to read, the
    // word is put back, because it begins the chunk, as in "card 3 of stack x".
    if (RyStatementSkipWord(scanner, {"card", "cd"}))
    {
        if (RyStatementAtEnd(scanner)) return kRyParseStatusNormal;
        (void)scanner.Backup();
    }
    return RyStatementParseChunk(scanner, m_card, false, kRyParseErrorPushCard);
}

void RyPushStatement::Exec(RyExecContext &context)
{
    if (m_recent)
    {
        RyExecInterface::ExecPushRecentCard(context);
        return;
    }
    if (m_card == nullptr)
    {
        RyExecInterface::ExecPushCurrentCard(context);
        return;
    }
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_card.get(), kRyExecErrorPushObject, found)) return;
    RyCard *card = AsCard(found.object);
    // An object that exists but isn't a card gets its own error code, apart from the one for a
    // chunk that can't be resolved.
    if (card == nullptr)
    {
        context.Throw(kRyExecErrorPushNotCard);
        return;
    }
    RyExecInterface::ExecPushCard(context, card);
}

RyParseStatus RyPopStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    const RyKeywordRow *row = nullptr;
    // The word's row type is what counts here; the word itself isn't stored, and Exec doesn't
    // depend on it.
    if (scanner.Next(token_class) != kRyParseStatusNormal ||
        scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
        row->type != kRyKeywordTypeChunk)
        return RyStatementFail(scanner, kRyParseErrorPopCard);
    if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyParseStatusNormal;
    // A word that is no preposition belongs to what follows, so it is put back and the plain pop
    // stands.
    if (scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
        row->type != kRyKeywordTypePreposition)
    {
        (void)scanner.Backup();
        return kRyParseStatusNormal;
    }
    // Prepositions with other ids are refused. The accepted id is kept because SetText needs it
    // when the destination is written.
    if (row->id != 1 && row->id != 4 && row->id != 7)
        return RyStatementFail(scanner, kRyParseErrorPopPreposition);
    m_preposition = row->id;
    return RyStatementParseChunk(scanner, m_destination, true, kRyParseErrorPopDestination);
}

void RyPopStatement::Exec(RyExecContext &context)
{
    // The absence of a destination separates the two forms: plain pop, or pop into a container.
    if (m_destination == nullptr)
    {
        RyExecInterface::ExecPopCard(context);
        return;
    }
    RyExecInterface::ExecPopCardInto(
        context,
        [](RyExecContext &inner, RyStringRef id, void *data)
        {
            // The lambda captures nothing, so the statement reaches it through data and must stay
            // alive for the whole call. It receives the id as text and stores it with the
            // preposition kept by Parse.
            auto *self = static_cast<RyPopStatement *>(data);
            return self->m_destination->SetText(inner, self->m_preposition, id, false);
        },
        this);
}
