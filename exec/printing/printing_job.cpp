// The print job commands: each works on the current printer, puts what the job came to into the
// result, and gives the system printer back when a printer of its own printed to a destination.
// The cards are printed one by one as their stack's current card, with messages locked, and each
// draws itself into the context the device hands out for it.
#include <algorithm>

#include "exec/interface/dialog.h"
#include "exec/interface/printing.h"
#include "foundation/collections/array.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"

namespace
{

RyPrinter &Printer()
{
    return *RyCurrentPrinter;
}

// Start-up makes the printer; an engine not started has none and prints nothing.
bool HasPrinter()
{
    return RyCurrentPrinter != nullptr;
}

void UpdateResult(RyExecContext &context, RyPrinterJobState state)
{
    if (state == kRyPrinterJobCancelled)
        context.SetTheResultToStaticCString("Cancel");
    else if (state == kRyPrinterJobFailed)
        context.SetTheResultToStaticCString(kRyPrinterJobFailedText);
    else
        context.SetTheResultToEmpty();
}

// After a job to a destination, its printer goes and the system printer is current again.
void SwitchBack()
{
    if (RyCurrentPrinter == RySystemPrinter) return;
    RyCurrentPrinter->Finalize();
    delete RyCurrentPrinter;
    RyCurrentPrinter = RySystemPrinter;
}

// A UTF-8 copy of a text, freed with the holder; null when memory ran out.
struct Utf8
{
    char *chars = nullptr;
    ~Utf8() { RyMemoryDeleteArray(chars); }
    bool From(RyStringRef text) { return RyStringConvertToUTF8String(text, chars); }
};

// The options as UTF-8 names and values; a value that is neither a name nor a string leaves the
// list refused, so that the document cannot begin. False when memory ran out.
bool OptionsOf(RyArrayRef options, RyPrinterOptions &r_list)
{
    if (options == nullptr) return true;
    uint64_t cursor = 0;
    RyNameRef key = nullptr;
    RyValueRef value = nullptr;
    while (RyArrayIterate(options, cursor, key, value))
    {
        RyValueTypeCode code = RyValueGetTypeCode(value);
        if (code != kRyValueTypeCodeString && code != kRyValueTypeCodeName)
        {
            r_list.refused = true;
            continue;
        }
        Utf8 name, text;
        if (!name.From(RyNameGetString(key)) ||
            !text.From(code == kRyValueTypeCodeName ? RyNameGetString(RyNameRef(value))
                                                    : RyStringRef(value)))
            return false;
        r_list.names.emplace_back(name.chars);
        r_list.values.emplace_back(text.chars);
    }
    return true;
}

RyStack *DefaultStack()
{
    return static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
}

// Opens the job, named by the default stack's title, or its name when the title is empty, when
// it has no title of its own. A job that writes a file needs disk access too (679); false when it
// was refused.
bool OpenJob(RyExecContext &context)
{
    if (Printer().GetOpenCount() == 0 && Printer().GetOutputKind() == kRyPrinterOutputFile &&
        !context.EnsureDiskAccessIsAllowed())
        return false;
    Utf8 title;
    if (RyStack *stack = DefaultStack(); stack != nullptr)
    {
        RyStringRef text = stack->GetTitle();
        bool done = text != nullptr && !RyStringIsEmpty(text)
                        ? title.From(text)
                        : title.From(RyNameGetString(stack->GetName()));
        if (!done)
        {
            context.SetStatus(kRyExecStatusError);
            return false;
        }
    }
    (void)Printer().Open(title.chars != nullptr ? title.chars : "");
    return true;
}

// The stack to print must be open; printing must be allowed.
bool CardGuard(RyExecContext &context, RyStack *stack)
{
    if (!context.EnsurePrintingIsAllowed()) return false;
    if (stack == nullptr || stack->GetOpenCount() == 0)
    {
        context.Throw(kRyExecErrorPrintStackNotOpen);
        return false;
    }
    context.SetTheResultToEmpty();
    return true;
}

RyPrinterRect Edges(const RyRectangle &rect)
{
    return {double(rect.x), double(rect.y), double(rect.x) + rect.width,
            double(rect.y) + rect.height};
}

// The whole card, less what the default stack has scrolled away at its top.
RyRectangle CardRegion(RyCard *card)
{
    RyRectangle region = card->GetRect();
    RyStack *stack = DefaultStack();
    // The scroll is the translation of the stack's view, upwards.
    int32_t scroll = stack != nullptr ? -int32_t(stack->GetScrollTransform().ty) : 0;
    region.y = int16_t(region.y + scroll);
    region.height = uint16_t(std::max<int32_t>(0, int32_t(region.height) - scroll));
    return region;
}

// Draws the card's region into the destination on the page, the card made current meanwhile.
void PrintCardInto(RyCard *card, const RyRectangle &region, const RyPrinterRect &destination)
{
    RyPrinter &printer = Printer();
    if (!printer.IsJobRunning() || !printer.IsPageWanted()) return;
    RyStack *stack = card->GetCardStack();
    RyCard *previous = stack->GetCurrentCard();
    if (previous != card) (void)stack->SetCurrentCard(card, false, false);
    RyContext *context = nullptr;
    if (printer.BeginCard(Edges(region), destination, context))
    {
        card->Draw(*context, region);
        if (printer.GetCardBorders())
        {
            context->SetForeground(RyColor{0, 0, 0});
            context->SetLineAttributes(1, 0, 0, 0);
            context->DrawRect(region, true);
        }
        printer.EndCard(context);
    }
    if (previous != card) (void)stack->SetCurrentCard(previous, false, false);
}

// The card after, wrapping from the last to the first; only a marked one when so asked.
RyCard *NextCard(RyCard *card, bool marked)
{
    RyCard *next = card;
    do
        next = static_cast<RyCard *>(next->Next());
    while (marked && next != card && (next->GetFlags() & kRyCardFlagMarked) == 0);
    return next;
}

// Prints count cards from the stack's current card (from the first marked one from there when
// only marked cards print), each laid out on the page after the one before.
void PrintRun(RyStack *stack, uint32_t count, bool marked, const RyRectangle *region)
{
    RyPrinter &printer = Printer();
    RyCard *start = stack->GetCurrentCard();
    if (start == nullptr || count == 0) return;
    RyCard *card = start;
    if (marked && (card->GetFlags() & kRyCardFlagMarked) == 0) card = NextCard(card, true);
    bool locked = RyLockMessages;
    RyLockMessages = true;
    for (uint32_t index = 0; index < count && printer.IsJobRunning(); ++index)
    {
        (void)stack->SetCurrentCard(card, false, false);
        RyRectangle part = region != nullptr ? *region : CardRegion(card);
        RyPrinterRect destination = printer.PlaceCard(part.width, part.height);
        PrintCardInto(card, part, destination);
        card = NextCard(card, marked);
    }
    (void)stack->SetCurrentCard(start, false, false);
    RyLockMessages = locked;
}

uint32_t CountCards(RyStack *stack, bool marked)
{
    uint32_t count = 0;
    RyCard *first = stack->GetCards();
    if (first == nullptr) return 0;
    RyCard *card = first;
    do
    {
        if (!marked || (card->GetFlags() & kRyCardFlagMarked) != 0) count += 1;
        card = static_cast<RyCard *>(card->Next());
    } while (card != first);
    return count;
}

} // namespace

void RyExecPrinting::ExecOpenPrinting(RyExecContext &context)
{
    if (!HasPrinter()) return;
    if (!context.EnsurePrintingIsAllowed() || !OpenJob(context)) return;
    UpdateResult(context, Printer().GetJobState());
}

void RyExecPrinting::ExecOpenPrintingWithDialog(RyExecContext &context, bool sheet)
{
    if (!HasPrinter()) return;
    if (*Printer().ChoosePrinter(sheet, RySystemFileSelector) != '\0')
    {
        context.SetTheResultToStaticCString("Cancel");
        return;
    }
    context.SetTheResultToEmpty();
    if (!context.EnsurePrintingIsAllowed() || !OpenJob(context)) return;
    UpdateResult(context, Printer().GetJobState());
}

void RyExecPrinting::ExecOpenPrintingToDestination(RyExecContext &context, RyStringRef type,
                                                   RyStringRef file, RyArrayRef options)
{
    if (!HasPrinter()) return;
    Utf8 type_text, path;
    RyPrinterOptions list;
    if (!type_text.From(type) || !path.From(file) || !OptionsOf(options, list))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // A printer of its own already printing keeps its job; an idle one gives way.
    if (RyCurrentPrinter != RySystemPrinter && Printer().GetOpenCount() != 0)
    {
        context.Throw(kRyExecErrorPrintingDestination);
        return;
    }
    SwitchBack();
    RyPrinter *printer = RyScreenContextGet().CreatePrinterForDestination(
        type_text.chars, path.chars, list, *RySystemPrinter);
    if (printer == nullptr)
    {
        context.Throw(kRyExecErrorPrintingDestination);
        return;
    }
    RyCurrentPrinter = printer;
    if (!context.EnsurePrintingIsAllowed() || !OpenJob(context))
    {
        SwitchBack();
        return;
    }
    UpdateResult(context, Printer().GetJobState());
    // A job that ended at once has no use for its printer.
    if (Printer().GetOpenCount() == 0) SwitchBack();
}

void RyExecPrinting::ExecClosePrinting(RyExecContext &context)
{
    if (!HasPrinter()) return;
    UpdateResult(context, Printer().Close());
    SwitchBack();
}

void RyExecPrinting::ExecCancelPrinting(RyExecContext &context)
{
    if (!HasPrinter()) return;
    UpdateResult(context, Printer().Cancel());
    SwitchBack();
}

void RyExecPrinting::ExecResetPrinting(RyExecContext &context)
{
    if (!HasPrinter()) return;
    UpdateResult(context, Printer().ResetJob());
    SwitchBack();
}

void RyExecPrinting::ExecPrintBreak(RyExecContext &context)
{
    if (!HasPrinter()) return;
    if (!CardGuard(context, DefaultStack())) return;
    if (!OpenJob(context)) return;
    (void)Printer().Break();
    UpdateResult(context, Printer().Close());
}

void RyExecPrinting::ExecPrintAnchor(RyExecContext &context, RyStringRef name, RyPoint at)
{
    if (!HasPrinter()) return;
    if (!context.EnsurePrintingIsAllowed()) return;
    Utf8 text;
    if (!text.From(name))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (!OpenJob(context)) return;
    (void)Printer().MakeAnchor(text.chars, at.x, at.y);
    UpdateResult(context, Printer().Close());
}

void RyExecPrinting::ExecPrintLink(RyExecContext &context, RyPrinterLinkType type,
                                   RyStringRef target, RyRectangle area)
{
    if (!HasPrinter()) return;
    if (!context.EnsurePrintingIsAllowed()) return;
    Utf8 text;
    if (!text.From(target))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (!OpenJob(context)) return;
    (void)Printer().MakeLink(text.chars, Edges(area), type);
    UpdateResult(context, Printer().Close());
}

void RyExecPrinting::ExecPrintBookmark(RyExecContext &context, RyStringRef title, RyPoint at,
                                       int32_t level, bool closed)
{
    if (!HasPrinter()) return;
    if (!context.EnsurePrintingIsAllowed()) return;
    Utf8 text;
    if (!text.From(title))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (!OpenJob(context)) return;
    (void)Printer().MakeBookmark(text.chars, at.x, at.y, level, closed);
    UpdateResult(context, Printer().Close());
}

void RyExecPrinting::ExecPrintAllCards(RyExecContext &context, RyStack *stack, bool marked,
                                       const RyRectangle *region)
{
    if (!HasPrinter()) return;
    if (stack == nullptr) stack = DefaultStack();
    if (!CardGuard(context, stack)) return;
    if (!OpenJob(context)) return;
    PrintRun(stack, CountCards(stack, marked), marked, region);
    UpdateResult(context, Printer().Close());
}

void RyExecPrinting::ExecPrintSomeCards(RyExecContext &context, uint32_t count,
                                        const RyRectangle *region)
{
    if (!HasPrinter()) return;
    RyStack *stack = DefaultStack();
    if (!CardGuard(context, stack)) return;
    if (!OpenJob(context)) return;
    PrintRun(stack, count, false, region);
    UpdateResult(context, Printer().Close());
}

void RyExecPrinting::ExecPrintCard(RyExecContext &context, RyCard *card, const RyRectangle *region)
{
    if (!HasPrinter()) return;
    RyStack *stack = card != nullptr ? card->GetCardStack() : DefaultStack();
    if (!CardGuard(context, stack)) return;
    if (card == nullptr) card = stack->GetCurrentCard();
    if (card == nullptr) return;
    if (!OpenJob(context)) return;
    RyRectangle part = region != nullptr ? *region : CardRegion(card);
    RyPrinterRect destination = Printer().PlaceCard(part.width, part.height);
    PrintCardInto(card, part, destination);
    UpdateResult(context, Printer().Close());
}

void RyExecPrinting::ExecPrintCardIntoRect(RyExecContext &context, RyCard *card,
                                           const RyRectangle *region, RyRectangle destination)
{
    if (!HasPrinter()) return;
    RyStack *stack = card != nullptr ? card->GetCardStack() : DefaultStack();
    if (!CardGuard(context, stack)) return;
    if (card == nullptr) card = stack->GetCurrentCard();
    if (card == nullptr) return;
    if (!OpenJob(context)) return;
    PrintCardInto(card, region != nullptr ? *region : card->GetRect(), Edges(destination));
    UpdateResult(context, Printer().Close());
}
