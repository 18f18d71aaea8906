// The printer, page-setup and legacy media dialogs of "answer".
#include "exec/interface/dialog.h"
#include "exec/interface/multimedia.h"
#include "exec/interface/printing.h"
#include "foundation/values/owned.h"

namespace
{

void Cancel(RyExecContext &context)
{
    context.SetItToEmpty();
    context.SetTheResultToStaticCString("Cancel");
}

void RunPrintDialog(RyExecContext &context, const char *stack_name, const char *type, bool sheet)
{
    if (!context.EnsurePrintingIsAllowed()) return;
    RyOwned<RyString> answer;
    if (!RyExecDialog::RunAnswerDialog(context, stack_name, type, sheet, nullptr, 0, answer.out()))
        return;
    if (RyStringIsEmpty(answer.get()))
    {
        Cancel(context);
        return;
    }
    context.SetItToValue(RyValueOf(answer.get()));
    context.SetTheResultToEmpty();
}

} // namespace

void RyExecMultimedia::ExecAnswerEffect(RyExecContext &context)
{
    Cancel(context);
}

void RyExecMultimedia::ExecAnswerRecord(RyExecContext &context)
{
    Cancel(context);
}

void RyExecPrinting::ExecAnswerPrinter(RyExecContext &context, bool sheet)
{
    RunPrintDialog(context, "Print Dialog", "printer", sheet);
}

void RyExecPrinting::ExecAnswerPageSetup(RyExecContext &context, bool sheet)
{
    RunPrintDialog(context, "Page Setup Dialog", "pagesetup", sheet);
}
