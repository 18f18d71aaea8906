// The "_internal install" verbs: the arguments evaluated, the transaction run over the open
// payload, and its outcome handed to the script as text. The installer's output must never cut
// a run short, so a reader of standard output that goes away (a pipe into "head") makes the
// script's writes fail rather than ending the process.
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "installer/install_files_internal.h"
#include "installer/install_transaction.h"
#include "installer/internal_verbs.h"
#include "installer/payload_commands.h"
#include "objects/object/object.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"
#include "platform/host/host_interrupt.h"
#include "platform/interface/wait_state.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/token_scanner.h"

namespace
{

struct Progress
{
    RyObjectPartHandle target;
};

// Raised by "install cancel" from a progress handler; each run starts with it lowered.
bool s_cancel_asked = false;

// The interrupt key (Ctrl+C) cancels the run, and so does a handler's "install cancel". While
// the run works the key is kept from the scripts, so that a progress handler cannot take the
// press and leave the run going.
bool Interrupted()
{
    return s_cancel_asked || HostInterruptIsPending();
}

bool SendProgress(void *x_progress, RyStringRef item, uint64_t done, uint64_t total)
{
    auto &progress = *static_cast<Progress *>(x_progress);
    if (Interrupted()) return false;
    // A handler's failure is its own; only a cancel stops the run.
    static_cast<void>(RyInstallerPayloadSendProgress(progress.target, item, done, total));
    return !Interrupted();
}

// A removal tells the handler of each file, but nothing stops it.
bool TellRemoval(void *x_progress, RyStringRef item, uint64_t done, uint64_t total)
{
    auto &progress = *static_cast<Progress *>(x_progress);
    static_cast<void>(RyInstallerPayloadSendProgress(progress.target, item, done, total));
    return true;
}

// The argument's text in UTF-8, or false with the execution error recorded.
bool Utf8Of(RyExecContext &context, RyExpression *expression, std::string &r_text)
{
    RyStringRef text = nullptr;
    if (!context.EvalExprAsString(expression, kRyExecErrorValueOperand, text)) return false;
    RyOwned<RyString> owned(text);
    char *native = nullptr;
    if (!RyStringConvertToUTF8String(owned, native)) return false;
    r_text = native;
    RyMemoryDeallocate(native);
    return true;
}

bool ReadArguments(RyExecContext &context, RyExpression *target_expression,
                   RyExpression *force_expression, std::string &r_target, bool &r_force)
{
    std::string force;
    if (!Utf8Of(context, target_expression, r_target)) return false;
    if (force_expression != nullptr && !Utf8Of(context, force_expression, force)) return false;
    r_force = force == "true";
    return true;
}

void Answer(RyExecContext &context, const RyInstallOutcome &outcome)
{
    std::string it = std::to_string(outcome.files) + "\t" + std::to_string(outcome.bytes) + "\t" +
                     outcome.target;
    for (const std::string &note : outcome.notes)
        it += "\n" + note;
    RyOwned<RyString> text;
    if (RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(it.data()), uint32_t(it.size()),
                                kRyStringEncodingUTF8, false, text.out()))
        context.SetItToValue(RyValueOf(text.get()));
    if (outcome.code == kRyInstallDone) return context.SetTheResultToEmpty();
    std::string result = std::to_string(uint32_t(outcome.code)) + "\t" + outcome.message;
    RyOwned<RyString> reason;
    if (RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(result.data()),
                                uint32_t(result.size()), kRyStringEncodingUTF8, false,
                                reason.out()))
        context.SetTheResultToValue(RyValueOf(reason.get()));
    else
        context.SetTheResultToStaticCString("1\tout of memory");
}

} // namespace

RyParseStatus RyInternalInstallFiles::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *expression = nullptr;
    if (scanner.ParseExpression(false, false, expression) != kRyParseStatusNormal ||
        expression == nullptr)
    {
        delete expression;
        return kRyParseStatusError;
    }
    m_target.reset(expression);
    RyTokenScanner::Mark mark = scanner.GetMark();
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal || !scanner.IsToken(","))
    {
        scanner.ReturnTo(mark);
        return kRyParseStatusNormal;
    }
    expression = nullptr;
    if (scanner.ParseExpression(false, false, expression) != kRyParseStatusNormal ||
        expression == nullptr)
    {
        delete expression;
        return kRyParseStatusError;
    }
    m_force.reset(expression);
    return kRyParseStatusNormal;
}

void RyInternalInstallFiles::Exec(RyExecContext &context)
{
    std::string target;
    bool force = false;
    if (!ReadArguments(context, m_target.get(), m_force.get(), target, force)) return;
    HostIgnoreBrokenPipe();
    RyPayloadArchive *archive = RyInstallerPayloadBeginUse(context);
    if (archive == nullptr) return;
    Progress progress{RyTarget};
    bool allowed = RyAllowInterrupts;
    RyAllowInterrupts = false;
    s_cancel_asked = false;
    RyInstallOutcome outcome = RyInstallRun(archive, target, force, SendProgress, &progress);
    RyAllowInterrupts = allowed;
    RyInstallerPayloadEndUse();
    // The cancelled run took the key press: the script goes on to say so.
    if (outcome.code == kRyInstallCancelled && !s_cancel_asked)
        static_cast<void>(HostInterruptTake());
    s_cancel_asked = false;
    Answer(context, outcome);
}

void RyInternalInstallRemove::Exec(RyExecContext &context)
{
    std::string target;
    bool force = false;
    if (!ReadArguments(context, m_target.get(), m_force.get(), target, force)) return;
    HostIgnoreBrokenPipe();
    Progress progress{RyTarget};
    Answer(context, RyInstallRemove(target, force, TellRemoval, &progress));
}

void RyInternalInstallVerify::Exec(RyExecContext &context)
{
    std::string target;
    bool force = false;
    if (!ReadArguments(context, m_target.get(), m_force.get(), target, force)) return;
    HostIgnoreBrokenPipe();
    Answer(context, RyInstallVerify(target));
}

void RyInternalInstallTerminal::Exec(RyExecContext &context)
{
    int descriptor = HostFileGetDescriptor(HostFileGetStandard(kHostStandardOutput));
    context.SetTheResultToStaticCString(HostIsTerminal(descriptor) ? "true" : "false");
}

void RyInternalInstallCancel::Exec(RyExecContext &)
{
    s_cancel_asked = true;
}

RyParseStatus RyInternalInstallWritable::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, expression);
    m_folder.reset(expression);
    return status == kRyParseStatusNormal && expression != nullptr ? kRyParseStatusNormal
                                                                   : kRyParseStatusError;
}

void RyInternalInstallWritable::Exec(RyExecContext &context)
{
    std::string folder;
    if (!Utf8Of(context, m_folder.get(), folder)) return;
    HostErrorSetLast(0);
    if (HostFileIsWritable(folder.c_str())) return context.SetTheResultToEmpty();
    std::string reason = RyInstallReason();
    RyOwned<RyString> text;
    if (RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(reason.data()),
                                uint32_t(reason.size()), kRyStringEncodingUTF8, false, text.out()))
        context.SetTheResultToValue(RyValueOf(text.get()));
    else
        context.SetTheResultToStaticCString("out of memory");
}
