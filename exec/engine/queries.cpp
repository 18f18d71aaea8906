// What the engine answers about itself: its version and platform, the vocabulary of its keyword
// tables, the globals in use, the result, memory, and fresh identifiers. The name lists are read
// from the built keyword tables, so they can never disagree with what the scanner accepts.
#include <iterator>

#include "exec/engine/engine.h"
#include "exec/security/uuid.h"
#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/keyword_tables.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

enum : uint16_t
{
    kExecErrorCommandArgumentZero = 862,
    kExecErrorUuidNamespace = 787,
    kExecErrorUuidRandom = 789,
};

constexpr const char *kConstantNames[] = {
    "arrow",
    "backslash",
    "busy",
    "clock",
    "colon",
    "comma",
    "cr",
    "crlf",
    "cross",
    "done",
    "down",
    "eight",
    "empty",
    "end",
    "endoffile",
    "eof",
    "false",
    "five",
    "formfeed",
    "four",
    "hand",
    "help",
    "ibeam",
    "infinity",
    "left",
    "lf",
    "linefeed",
    "nine",
    "none",
    "null",
    "one",
    "pi",
    "plus",
    "quote",
    "return",
    "right",
    "scrollbarfactor",
    "seven",
    "six",
    "slash",
    "space",
    "tab",
    "ten",
    "three",
    "true",
    "two",
    "up",
    "watch",
    "zero",
};

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

void ConstantName(RyExecContext &context, const char *text, RyNameRef &r_name)
{
    uint32_t length = 0;
    while (text[length] != 0)
        length += 1;
    if (!RyNameCreateWithNativeChars(text, length, r_name)) Failed(context);
}

// Lines of every row of the table with that type.
void KeywordNames(RyExecContext &context, RyKeywordTableIndex index, RyKeywordType type,
                  RyStringRef &r_names)
{
    RyOwned<RyList> list;
    if (!RyListCreateMutable('\n', list.out())) return Failed(context);
    const RyKeywordTable &table = kRyKeywordTables[index];
    for (uint16_t i = 0; i < table.count; i += 1)
    {
        const RyKeywordRow &row = table.rows[i];
        uint32_t length = 0;
        while (row.name[length] != 0)
            length += 1;
        if (row.type == type && !RyListAppendNativeChars(list, row.name, length))
            return Failed(context);
    }
    if (!RyListCopyAsString(list, r_names)) Failed(context);
}

void FormatUuid(RyExecContext &context, const RyUuid &uuid, RyStringRef &r_text)
{
    char text[37];
    RyUuidFormat(uuid, text);
    if (!RyStringCreateWithNativeChars(text, 36, r_text)) Failed(context);
}

// The namespace's text form, or 787.
bool ParseNamespace(RyExecContext &context, RyStringRef text, RyUuid &r_uuid)
{
    RyOwned<RyString> native;
    if (!RyStringNativeCopy(text, native.out()))
    {
        Failed(context);
        return false;
    }
    uint32_t length;
    const char *chars = RyStringGetNativeCharPtrAndLength(native, length);
    char terminated[37];
    bool fits = length == 36;
    for (uint32_t i = 0; fits && i < length; i += 1)
    {
        terminated[i] = chars[i];
        fits = chars[i] != 0;
    }
    if (fits) terminated[36] = 0;
    if (!fits || !RyUuidParse(terminated, r_uuid))
    {
        context.Throw(kExecErrorUuidNamespace);
        return false;
    }
    return true;
}

} // namespace

void RyExecEngine::EvalVersion(RyExecContext &context, RyNameRef &r_version)
{
    ConstantName(context, "9.6.2", r_version);
}

void RyExecEngine::EvalBuildNumber(RyExecContext &, int32_t &r_build)
{
    r_build = 15536;
}

void RyExecEngine::EvalPlatform(RyExecContext &context, RyNameRef &r_platform)
{
    ConstantName(context, "Win32", r_platform);
}

void RyExecEngine::EvalEnvironment(RyExecContext &context, RyStringRef &r_environment)
{
    const char *text = RyNoUI ? "installer command line" : "installer";
    if (!RyStringCreateWithCString(text, r_environment)) Failed(context);
}

void RyExecEngine::EvalProcessor(RyExecContext &context, RyStringRef &r_processor)
{
    if (!RySInfoGetArchitecture(r_processor)) Failed(context);
}

void RyExecEngine::EvalCommandName(RyExecContext &context, RyStringRef &r_name)
{
    if (!RySCommandLineGetName(r_name)) Failed(context);
}

void RyExecEngine::EvalCommandArguments(RyExecContext &context, RyArrayRef &r_arguments)
{
    RyOwned<RyProperList> arguments;
    if (!RySCommandLineGetArguments(arguments.out()) ||
        !RyProperListConvertToArray(arguments, r_arguments))
        Failed(context);
}

void RyExecEngine::EvalCommandArgumentAt(RyExecContext &context, uint32_t index,
                                         RyStringRef &r_argument)
{
    if (index == 0)
    {
        context.Throw(kExecErrorCommandArgumentZero);
        return;
    }
    RyOwned<RyProperList> arguments;
    if (!RySCommandLineGetArguments(arguments.out())) return Failed(context);
    if (index > RyProperListGetLength(arguments))
    {
        r_argument = RyValueRetain(kRyEmptyString);
        return;
    }
    if (!context.ConvertToString(RyProperListFetchElementAtIndex(arguments, index - 1), r_argument))
        Failed(context);
}

void RyExecEngine::EvalCommandNames(RyExecContext &context, RyStringRef &r_names)
{
    KeywordNames(context, kRyKeywordTableCommands, kRyKeywordTypeCommand, r_names);
}

void RyExecEngine::EvalFunctionNames(RyExecContext &context, RyStringRef &r_names)
{
    KeywordNames(context, kRyKeywordTableFactors, kRyKeywordTypeFunction, r_names);
}

void RyExecEngine::EvalPropertyNames(RyExecContext &context, RyStringRef &r_names)
{
    KeywordNames(context, kRyKeywordTableFactors, kRyKeywordTypeProperty, r_names);
}

void RyExecEngine::EvalConstantNames(RyExecContext &context, RyStringRef &r_names)
{
    RyOwned<RyList> list;
    if (!RyListCreateMutable('\n', list.out())) return Failed(context);
    for (const char *name : kConstantNames)
    {
        uint32_t length = 0;
        while (name[length] != 0)
            length += 1;
        if (!RyListAppendNativeChars(list, name, length)) return Failed(context);
    }
    if (!RyListCopyAsString(list, r_names)) Failed(context);
}

void RyExecEngine::EvalGlobalNames(RyExecContext &context, RyStringRef &r_names)
{
    RyOwned<RyList> list;
    if (!RyListCreateMutable(',', list.out())) return Failed(context);
    for (RyVariable *variable = RyVariableFirstGlobal(); variable != nullptr;
         variable = variable->GetNext())
        if (!variable->IsUnset() &&
            !RyListAppend(list, RyValueOf(RyNameGetString(variable->GetName()))))
            return Failed(context);
    if (!RyListCopyAsString(list, r_names)) Failed(context);
}

void RyExecEngine::EvalResult(RyExecContext &context, RyValueRef &r_result)
{
    if (RyTheResult == nullptr)
    {
        r_result = RyValueRetain(RyValueOf(kRyEmptyString));
        return;
    }
    if (!RyTheResult->CopyValue(context, r_result)) Failed(context);
}

void RyExecEngine::EvalHasMemory(RyExecContext &, uint32_t bytes, bool &r_result)
{
    void *block;
    r_result = RyMemoryAllocate(bytes == 0 ? 1 : bytes, block);
    if (r_result)
        RyMemoryDeallocate(block);
    else
        RyErrorReset();
}

void RyExecEngine::EvalHeapSpace(RyExecContext &, int32_t &r_bytes)
{
    r_bytes = 1000000;
}

void RyExecEngine::EvalStackSpace(RyExecContext &, int32_t &r_bytes)
{
    r_bytes = 1000000;
}

void RyExecEngine::EvalRandomUuid(RyExecContext &context, RyStringRef &r_uuid)
{
    RyUuid uuid;
    if (!RyUuidGenerateRandom(uuid))
    {
        RyErrorReset();
        context.Throw(kExecErrorUuidRandom);
        return;
    }
    FormatUuid(context, uuid, r_uuid);
}

void RyExecEngine::EvalMD5Uuid(RyExecContext &context, RyStringRef name_space, RyStringRef name,
                               RyStringRef &r_uuid)
{
    RyUuid space, uuid;
    if (!ParseNamespace(context, name_space, space)) return;
    if (!RyUuidGenerateMD5(space, name, uuid)) return Failed(context);
    FormatUuid(context, uuid, r_uuid);
}

void RyExecEngine::EvalSHA1Uuid(RyExecContext &context, RyStringRef name_space, RyStringRef name,
                                RyStringRef &r_uuid)
{
    RyUuid space, uuid;
    if (!ParseNamespace(context, name_space, space)) return;
    if (!RyUuidGenerateSHA1(space, name, uuid)) return Failed(context);
    FormatUuid(context, uuid, r_uuid);
}
