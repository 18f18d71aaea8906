#include "installer/internal_verbs.h"

#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "installer/payload_commands.h"
#include "installer/system_helpers.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/token_scanner.h"

namespace
{

template <typename T> RyStatement *Make()
{
    return new T;
}

// Parses one expression into the slot.
bool ParseInto(RyTokenScanner &scanner, RyExpressionSlot &r_slot)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, expression);
    r_slot.reset(expression);
    return status == kRyParseStatusNormal && expression != nullptr;
}

// Whether the next token is the word; it is consumed only when it is.
bool SkipWord(RyTokenScanner &scanner, const char *word)
{
    RyTokenScanner::Mark mark = scanner.GetMark();
    RyTokenClass token_class;
    if (scanner.Next(token_class) == kRyParseStatusNormal && scanner.IsToken(word)) return true;
    scanner.ReturnTo(mark);
    return false;
}

// Whether a token follows on this line; nothing is consumed.
bool AnotherTokenFollows(RyTokenScanner &scanner)
{
    RyTokenScanner::Mark mark = scanner.GetMark();
    RyTokenClass token_class;
    bool follows = scanner.Next(token_class) == kRyParseStatusNormal;
    scanner.ReturnTo(mark);
    return follows;
}

RyParseStatus Refuse(RyTokenScanner &scanner)
{
    RyParseErrors->AddFromScanner(kRyParseErrorCommandExpression, scanner);
    return kRyParseStatusError;
}

// The expression's text, or null (with the error recorded and the status set) when it has none.
RyStringRef TextOf(RyExecContext &context, RyExpression *expression, uint16_t code)
{
    RyStringRef text = nullptr;
    if (!context.EvalExprAsString(expression, code, text)) return nullptr;
    return text;
}

void SetResultToFlag(RyExecContext &context, bool flag)
{
    context.SetTheResultToStaticCString(flag ? "true" : "false");
}

} // namespace

const RyInternalVerb RyInstallerInternalVerbs[kRyInstallerInternalVerbCount] = {
    {"payload", "open", Make<RyInternalPayloadOpen>},
    {"payload", "close", Make<RyInternalPayloadClose>},
    {"payload", "list", Make<RyInternalPayloadList>},
    {"payload", "describe", Make<RyInternalPayloadDescribe>},
    {"payload", "extract", Make<RyInternalPayloadExtract>},
    {"payload", "patch", Make<RyInternalPayloadPatch>},
    {"payload", "install", Make<RyInternalPayloadInstall>},
    {"install", "files", Make<RyInternalInstallFiles>},
    {"install", "remove", Make<RyInternalInstallRemove>},
    {"install", "verify", Make<RyInternalInstallVerify>},
    {"install", "terminal", Make<RyInternalInstallTerminal>},
    {"install", "cancel", Make<RyInternalInstallCancel>},
    {"install", "writable", Make<RyInternalInstallWritable>},
    {"listTasksWithModule", nullptr, Make<RyInternalListTasksWithModule>},
    {"canDeleteKey", nullptr, Make<RyInternalCanDeleteKey>},
    {"canDeleteFile", nullptr, Make<RyInternalCanDeleteFile>},
    {"syncFile", nullptr, Make<RyInternalSyncFile>},
    {"bounce", nullptr, Make<RyInternalBounce>},
    {"bounceCancel", nullptr, Make<RyInternalBounceCancel>},
    {"showBalloon", nullptr, Make<RyInternalShowBalloon>},
};

void RyInstallerInstallInternalVerbs()
{
    RyInternalModeVerbs = {RyInstallerInternalVerbs, kRyInstallerInternalVerbCount};
}

const RyInternalVerb *RyInstallerFindInternalVerb(RyStringRef first, RyStringRef second)
{
    for (const RyInternalVerb &verb : RyInstallerInternalVerbs)
    {
        if (!RyStringIsEqualToCString(first, verb.first, kRyStringOptionExact)) continue;
        if (verb.second == nullptr) return &verb;
        if (second != nullptr &&
            RyStringIsEqualToCString(second, verb.second, kRyStringOptionExact))
            return &verb;
    }
    return nullptr;
}

RyParseStatus RyInternalPayloadOpen::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (AnotherTokenFollows(scanner) && !ParseInto(scanner, m_path)) m_path.reset(nullptr);
    return kRyParseStatusNormal;
}

void RyInternalPayloadOpen::Exec(RyExecContext &context)
{
    RyOwned<RyString> path;
    if (m_path != nullptr)
    {
        path.reset(TextOf(context, m_path.get(), 0));
        if (path == nullptr) return;
    }
    RyInstallerPayloadOpen(context, path);
}

void RyInternalPayloadClose::Exec(RyExecContext &)
{
    RyInstallerPayloadClose();
}

void RyInternalPayloadList::Exec(RyExecContext &context)
{
    RyInstallerPayloadList(context);
}

RyParseStatus RyInternalPayloadDescribe::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_item) ? kRyParseStatusNormal : Refuse(scanner);
}

void RyInternalPayloadDescribe::Exec(RyExecContext &context)
{
    RyOwned<RyString> item(TextOf(context, m_item.get(), kRyExecErrorValueOperand));
    if (item != nullptr) RyInstallerPayloadDescribe(context, item);
}

RyParseStatus RyInternalPayloadExtract::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!ParseInto(scanner, m_item)) return Refuse(scanner);
    if (SkipWord(scanner, "to") && !ParseInto(scanner, m_file)) return Refuse(scanner);
    return kRyParseStatusNormal;
}

void RyInternalPayloadExtract::Exec(RyExecContext &context)
{
    RyOwned<RyString> item(TextOf(context, m_item.get(), kRyExecErrorValueOperand));
    if (item == nullptr) return;
    RyOwned<RyString> file;
    if (m_file != nullptr)
    {
        file.reset(TextOf(context, m_file.get(), kRyExecErrorValueOperand));
        if (file == nullptr) return;
    }
    RyInstallerPayloadExtract(context, item, file);
}

RyParseStatus RyInternalPayloadInstall::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_list) ? kRyParseStatusNormal : Refuse(scanner);
}

void RyInternalPayloadInstall::Exec(RyExecContext &context)
{
    RyOwned<RyString> list(TextOf(context, m_list.get(), kRyExecErrorValueOperand));
    if (list != nullptr) RyInstallerPayloadInstall(context, list);
}

RyParseStatus RyInternalPayloadPatch::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_item) && SkipWord(scanner, "to") && ParseInto(scanner, m_base) &&
                   SkipWord(scanner, "into") && ParseInto(scanner, m_file)
               ? kRyParseStatusNormal
               : kRyParseStatusError;
}

void RyInternalPayloadPatch::Exec(RyExecContext &context)
{
    RyOwned<RyString> item(TextOf(context, m_item.get(), kRyExecErrorPatchItem));
    RyOwned<RyString> base;
    if (item != nullptr) base.reset(TextOf(context, m_base.get(), kRyExecErrorPatchBase));
    RyOwned<RyString> file;
    if (base != nullptr) file.reset(TextOf(context, m_file.get(), kRyExecErrorPatchFile));
    if (file == nullptr)
    {
        if (RyInstallerPayloadIsOpen()) context.SetTheResultToStaticCString("patch failed");
        return;
    }
    RyInstallerPayloadPatch(context, item, base, file);
}

RyParseStatus RyInternalListTasksWithModule::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_module) ? kRyParseStatusNormal : kRyParseStatusError;
}

void RyInternalListTasksWithModule::Exec(RyExecContext &context)
{
    RyOwned<RyString> module(TextOf(context, m_module.get(), kRyExecErrorTaskModule));
    if (module == nullptr) return;
    RyOwned<RyString> lines, programs;
    if (!RyFindProcessesWithModule(module, lines.out(), programs.out()))
    {
        context.SetItToEmpty();
        context.SetTheResultToEmpty();
        return;
    }
    context.SetItToValue(RyValueOf(programs.get()));
    context.SetTheResultToValue(RyValueOf(lines.get()));
}

RyParseStatus RyInternalCanDeleteKey::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_key) ? kRyParseStatusNormal : kRyParseStatusError;
}

void RyInternalCanDeleteKey::Exec(RyExecContext &context)
{
    RyOwned<RyString> key(TextOf(context, m_key.get(), kRyExecErrorDeleteKey));
    if (key != nullptr) SetResultToFlag(context, RyCanDeleteRegistryKey(key));
}

RyParseStatus RyInternalCanDeleteFile::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_path) ? kRyParseStatusNormal : kRyParseStatusError;
}

void RyInternalCanDeleteFile::Exec(RyExecContext &context)
{
    RyOwned<RyString> path(TextOf(context, m_path.get(), kRyExecErrorDeleteFile));
    if (path != nullptr) SetResultToFlag(context, RyCanDeleteFile(path));
}

RyParseStatus RyInternalSyncFile::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_path) ? kRyParseStatusNormal : kRyParseStatusError;
}

void RyInternalSyncFile::Exec(RyExecContext &context)
{
    RyOwned<RyString> path(TextOf(context, m_path.get(), 0));
    if (path == nullptr) return;
    if (RySyncFile(path))
        context.SetTheResultToEmpty();
    else
        context.SetTheResultToStaticCString("could not sync file");
}

RyParseStatus RyInternalShowBalloon::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return ParseInto(scanner, m_title) && SkipWord(scanner, ",") && ParseInto(scanner, m_message)
               ? kRyParseStatusNormal
               : kRyParseStatusError;
}

void RyInternalShowBalloon::Exec(RyExecContext &context)
{
    RyOwned<RyString> title(TextOf(context, m_title.get(), 0));
    if (title == nullptr) return;
    RyOwned<RyString> message(TextOf(context, m_message.get(), 0));
    if (message != nullptr) RyShowBalloon(title, message);
}
