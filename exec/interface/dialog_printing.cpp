// The printer, page-setup and legacy media dialogs of "answer".
#include "exec/interface/dialog.h"
#include "exec/interface/interface.h"
#include "exec/interface/multimedia.h"
#include "exec/interface/printing.h"
#include "foundation/values/owned.h"
#include "objects/engine/startup.h"
#include "platform/interface/printer.h"

namespace
{

void Cancel(RyExecContext &context)
{
    context.SetItToEmpty();
    context.SetTheResultToStaticCString("Cancel");
}

using RyChooseDialog = const char *(RyPrinter::*)(bool as_sheet, bool system_selector);

// The system's own dialog: "it" is its answer, and any answer but done is a "Cancel".
void RunSystemDialog(RyExecContext &context, RyChooseDialog choose, bool sheet)
{
    // RyCurrentPrinter is not tested here; RunPrintDialog has already ruled out null.
    const char *answer = (RyCurrentPrinter->*choose)(sheet, RySystemFileSelector);
    RyOwned<RyString> text;
    // If the string cannot be made, "it" and the result keep their earlier values.
    if (!RyStringCreateWithCString(answer, text.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetItToValue(RyValueOf(text.get()));
    // An empty answer means done, the reverse of the scripted path: an answer of "Cancel" goes
    // into "it" as well as the result.
    if (*answer != '\0')
        context.SetTheResultToStaticCString("Cancel");
    else
        context.SetTheResultToEmpty();
}

void RunPrintDialog(RyExecContext &context, const char *stack_name, const char *type, bool sheet,
                    RyChooseDialog choose)
{
    if (!context.EnsurePrintingIsAllowed()) return;
    bool system_selector = false;
    RyExecInterface::GetSystemPrintSelector(context, system_selector);
    // Unless all three conditions hold, the scripted dialog serves instead.
    if (system_selector && RyCurrentPrinter != nullptr && RyPrinter::ScreenHasPrintDialogs())
    {
        RunSystemDialog(context, choose, sheet);
        return;
    }
    RyOwned<RyString> answer;
    // On false the status already tells of the failure, so "it" and the result stay untouched.
    if (!RyExecDialog::RunAnswerDialog(context, stack_name, type, sheet, nullptr, 0, answer.out()))
        return;
    // Empty counts as cancelled. With no such stack the answer is the dialog data, "answer
    // printer" for the printer dialog, which is not empty and so lands in "it".
    if (RyStringIsEmpty(answer.get()))
    {
        Cancel(context);
        return;
    }
    context.SetItToValue(RyValueOf(answer.get()));
    context.SetTheResultToEmpty();
}

} // namespace

// Opens no dialog and answers at once as though the user had cancelled.
void RyExecMultimedia::ExecAnswerEffect(RyExecContext &context)
{
    Cancel(context);
}

// Like ExecAnswerEffect, cancels without asking.
void RyExecMultimedia::ExecAnswerRecord(RyExecContext &context)
{
    Cancel(context);
}

void RyExecPrinting::ExecAnswerPrinter(RyExecContext &context, bool sheet)
{
    RunPrintDialog(context, "Print Dialog", "printer", sheet, &RyPrinter::ChoosePrinter);
}

void RyExecPrinting::ExecAnswerPageSetup(RyExecContext &context, bool sheet)
{
    RunPrintDialog(context, "Page Setup Dialog", "pagesetup", sheet, &RyPrinter::ChoosePaper);
}
