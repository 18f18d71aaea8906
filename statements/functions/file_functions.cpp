// Parsing and evaluating the file-system, shell and registry functions.
#include "statements/functions/file_functions.h"

#include "exec/files/files.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/variable.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorFiles = 575,
    kParseErrorFolders = 576,
    kParseErrorQueryRegistry = 303,
    kParseErrorRegistry = 376,
    kExecErrorFilesFolder = 892,
    kExecErrorFoldersFolder = 893,
    kExecErrorFilesKind = 905,
    kExecErrorFoldersKind = 906,
    kExecErrorQueryRegistryKey = 468,
    kExecErrorQueryRegistryType = 677,
    kExecErrorRegistry = 537,
    kParseErrorDrives = 92,
    kParseErrorDriverNames = 91,
    kParseErrorResource = 350,
    kExecErrorResource = 509,
};

void SetString(RyExecValue &r_value, RyStringRef text)
{
    r_value = RyExecValueEmpty();
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}

void SetBool(RyExecValue &r_value, bool flag)
{
    r_value = RyExecValueEmpty();
    r_value.flag = flag;
    r_value.type = kRyExecValueTypeBool;
}

} // namespace

RyParseStatus RyFilesFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    if (the_form) return kRyParseStatusNormal;
    RyExpression *outputs[2] = {nullptr, nullptr};
    if (ParseParamsInRange(scanner, 0, 2, outputs) != kRyParseStatusNormal)
        return RyStatementFail(scanner, files ? kParseErrorFiles : kParseErrorFolders);
    m_folder.reset(outputs[0]);
    m_kind.reset(outputs[1]);
    return kRyParseStatusNormal;
}

void RyFilesFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> folder, kind;
    if (!context.EvalOptionalExprAsNullableString(
            m_folder.get(), files ? kExecErrorFilesFolder : kExecErrorFoldersFolder, folder.out()))
        return;
    if (!context.EvalOptionalExprAsNullableString(
            m_kind.get(), files ? kExecErrorFilesKind : kExecErrorFoldersKind, kind.out()))
        return;
    bool detailed = false, utf8 = false;
    if (kind.get() != nullptr && !RyStringIsEmpty(kind.get()))
    {
        if (RyStringIsEqualToCString(kind.get(), "detailed", kRyStringOptionCaseless))
            detailed = true;
        else if (RyStringIsEqualToCString(kind.get(), "detailed-utf8", kRyStringOptionCaseless))
            detailed = utf8 = true;
        else
            return context.Throw(files ? kExecErrorFilesKind : kExecErrorFoldersKind);
    }
    RyOwned<RyString> listing;
    RyExecFiles::EvalFolderListing(context, folder.get(), files, detailed, utf8, listing.out());
    if (context.HasError()) return;
    SetString(r_value, listing.take());
}

RySpecialFolderPathFunction::RySpecialFolderPathFunction()
    : RyConversionFunction(386, 553, RyExecFiles::EvalSpecialFolderPath)
{
}

RyShellFunction::RyShellFunction() : RyConversionFunction(377, 540, RyExecFiles::EvalShell) {}

RyListRegistryFunction::RyListRegistryFunction()
    : RyConversionFunction(kParseErrorRegistry, kExecErrorRegistry, RyExecFiles::EvalListRegistry)
{
}

RyParseStatus RyQueryRegistryFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyExpression *key = nullptr, *type = nullptr;
    if (ParseOneOrTwoParams(scanner, the_form, key, type) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorQueryRegistry);
    m_key.reset(key);
    m_type.reset(type);
    return kRyParseStatusNormal;
}

void RyQueryRegistryFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> key;
    if (!context.EvalExprAsString(m_key.get(), kExecErrorQueryRegistryKey, key.out())) return;
    RyOwned<RyValue> value;
    if (m_type == nullptr)
    {
        RyExecFiles::EvalQueryRegistry(context, key.get(), value.out());
        if (context.HasError()) return;
    }
    else
    {
        RyContainer container;
        if (!m_type->EvalContainer(context, container))
            return context.Throw(kExecErrorQueryRegistryType);
        RyOwned<RyString> type;
        RyExecFiles::EvalQueryRegistryWithType(context, key.get(), type.out(), value.out());
        if (context.HasError()) return;
        if (!container.SetValue(RyValueOf(type.get())))
            return context.Throw(kExecErrorQueryRegistryType);
    }
    r_value = RyExecValueEmpty();
    r_value.value = value.take();
    r_value.type = kRyExecValueTypeValueRef;
}

RyParseStatus RySetRegistryFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *key = nullptr, *value = nullptr, *type = nullptr;
    if (ParseTwoOrThreeParams(scanner, key, value, type) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorRegistry);
    m_key.reset(key);
    m_value.reset(value);
    m_type.reset(type);
    return kRyParseStatusNormal;
}

void RySetRegistryFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> key, value, type;
    if (!context.EvalExprAsString(m_key.get(), kExecErrorRegistry, key.out())) return;
    if (!context.EvalExprAsString(m_value.get(), kExecErrorRegistry, value.out())) return;
    bool written = false;
    if (m_type != nullptr)
    {
        if (!context.EvalExprAsString(m_type.get(), kExecErrorRegistry, type.out())) return;
        RyExecFiles::EvalSetRegistryWithType(context, key.get(), RyValueOf(value.get()), type.get(),
                                             written);
    }
    else
        RyExecFiles::EvalSetRegistry(context, key.get(), RyValueOf(value.get()), written);
    if (context.HasError()) return;
    SetBool(r_value, written);
}

RyParseStatus RyDeleteRegistryFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorRegistry, parsed);
    m_key.reset(parsed);
    return status;
}

void RyDeleteRegistryFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> key;
    if (!context.EvalExprAsString(m_key.get(), kExecErrorRegistry, key.out())) return;
    bool deleted = false;
    RyExecFiles::EvalDeleteRegistry(context, key.get(), deleted);
    if (context.HasError()) return;
    SetBool(r_value, deleted);
}

RyLongFilePathFunction::RyLongFilePathFunction()
    : RyConversionFunction(226, 295, RyExecFiles::EvalLongFilePath)
{
}

RyShortFilePathFunction::RyShortFilePathFunction()
    : RyConversionFunction(378, 542, RyExecFiles::EvalShortFilePath)
{
}

RyAliasReferenceFunction::RyAliasReferenceFunction()
    : RyConversionFunction(9, 13, RyExecFiles::EvalAliasReference)
{
}

RyParseStatus RyNoArgumentStringFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyNoArgumentStringFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text;
    m_routine(context, text.out());
    if (context.HasError()) return;
    SetString(r_value, text.get() != nullptr ? text.take() : RyValueRetain(kRyEmptyString));
}

RyTempNameFunction::RyTempNameFunction() : RyNoArgumentStringFunction(RyExecFiles::EvalTempName) {}

RyOpenFilesFunction::RyOpenFilesFunction() : RyNoArgumentStringFunction(RyExecFiles::EvalOpenFiles)
{
}

RyOpenProcessesFunction::RyOpenProcessesFunction()
    : RyNoArgumentStringFunction(RyExecFiles::EvalOpenProcesses)
{
}

RyOpenProcessIdsFunction::RyOpenProcessIdsFunction()
    : RyNoArgumentStringFunction(RyExecFiles::EvalOpenProcessIds)
{
}

RyParseStatus RyIgnoredArgumentStringFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    if (the_form) return kRyParseStatusNormal;
    RyExpression *outputs[1] = {nullptr};
    if (ParseParamsInRange(scanner, 0, 1, outputs) != kRyParseStatusNormal)
        return RyStatementFail(scanner, m_parse_code);
    m_ignored.reset(outputs[0]);
    return kRyParseStatusNormal;
}

void RyIgnoredArgumentStringFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> text;
    m_routine(context, text.out());
    if (context.HasError()) return;
    SetString(r_value, text.get() != nullptr ? text.take() : RyValueRetain(kRyEmptyString));
}

RyDrivesFunction::RyDrivesFunction()
    : RyIgnoredArgumentStringFunction(kParseErrorDrives, RyExecFiles::EvalDrives)
{
}

RyDriverNamesFunction::RyDriverNamesFunction()
    : RyIgnoredArgumentStringFunction(kParseErrorDriverNames, RyExecFiles::EvalDriverNames)
{
}

RyParseStatus RyDiskSpaceFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyDiskSpaceFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    double bytes = 0;
    RyExecFiles::EvalDiskSpace(context, bytes);
    if (context.HasError()) return;
    r_value = RyExecValueEmpty();
    r_value.number = bytes;
    r_value.type = kRyExecValueTypeDouble;
}

RyParseStatus RyProcessIdFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyProcessIdFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t id = 0;
    RyExecFiles::EvalProcessId(context, id);
    if (context.HasError()) return;
    r_value = RyExecValueEmpty();
    r_value.uint_value = id;
    r_value.type = kRyExecValueTypeUInt;
}

RyParseStatus RyResourceFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *outputs[6] = {};
    if (ParseParamsInRange(scanner, m_least, m_most, outputs) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorResource);
    for (uint32_t i = 0; i < 6; i++)
        m_arguments[i].reset(outputs[i]);
    return kRyParseStatusNormal;
}

void RyResourceFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> owned[6];
    RyStringRef arguments[6] = {};
    uint32_t count = 0;
    for (uint32_t i = 0; i < 6 && m_arguments[i] != nullptr; i++, count++)
    {
        if (!context.EvalExprAsString(m_arguments[i].get(), kExecErrorResource, owned[i].out()))
            return;
        arguments[i] = owned[i].get();
    }
    RyOwned<RyString> text;
    Call(context, arguments, count, text.out());
    if (context.HasError()) return;
    SetString(r_value, text.get() != nullptr ? text.take() : RyValueRetain(kRyEmptyString));
}

void RyCopyResourceFunction::Call(RyExecContext &context, RyStringRef (&arguments)[6],
                                  uint32_t count, RyStringRef &r_value)
{
    if (count == 5)
        RyExecFiles::EvalCopyResource(context, arguments[0], arguments[1], arguments[2],
                                      arguments[3], arguments[4], r_value);
    else
        RyExecFiles::EvalCopyResourceKeepingName(context, arguments[0], arguments[1], arguments[2],
                                                 arguments[3], r_value);
}

void RyDeleteResourceFunction::Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t,
                                    RyStringRef &r_value)
{
    RyExecFiles::EvalDeleteResource(context, arguments[0], arguments[1], arguments[2], r_value);
}

void RyGetResourceFunction::Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t,
                                 RyStringRef &r_value)
{
    RyExecFiles::EvalGetResource(context, arguments[0], arguments[1], arguments[2], r_value);
}

void RyGetResourcesFunction::Call(RyExecContext &context, RyStringRef (&arguments)[6],
                                  uint32_t count, RyStringRef &r_value)
{
    if (count == 2)
        RyExecFiles::EvalGetResources(context, arguments[0], arguments[1], r_value);
    else
        RyExecFiles::EvalGetAllResources(context, arguments[0], r_value);
}

void RySetResourceFunction::Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t,
                                 RyStringRef &r_value)
{
    // An empty id or name calls nothing.
    if (RyStringIsEmpty(arguments[2]) || RyStringIsEmpty(arguments[3]))
        return context.Throw(kExecErrorResource);
    RyExecFiles::EvalSetResource(context, arguments[0], arguments[1], arguments[2], arguments[3],
                                 arguments[4], arguments[5], r_value);
}
