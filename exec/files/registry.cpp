// The registry functions and the resource functions. Each checks its permission bit itself, so
// that a refusal carries the statement's position, and hands the services' error text on in
// the result; the resource functions always find "not supported" here.
#include "exec/files/files.h"
#include "exec/security/secure_mode.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"

namespace
{

// Turns a secure mode category into a refusal: the category is a bit number, so category 3 tests
// mask bit 8. When the bit is set the error is already thrown, and the caller must return at once
// without touching its output parameters.
bool Refused(RyExecContext &ctxt, uint32_t category, uint16_t code)
{
    if ((RySecureModeMask & (1u << category)) == 0) return false;
    ctxt.Throw(code);
    return true;
}

// The services' error text into the result; true when there was none.
bool ReportError(RyExecContext &ctxt, RyStringRef error)
{
    // A null text and an empty one both mean success. The result is overwritten in either case, so
    // text from an earlier statement never survives the call.
    if (error != nullptr && !RyStringIsEmpty(error))
    {
        ctxt.SetTheResultToValue(RyValueOf(error));
        return false;
    }
    ctxt.SetTheResultToEmpty();
    return true;
}

// Shared body of the two query functions; r_type is null when the caller did not ask for the type.
// A refusal or a failed call leaves both outputs unset, while an error text from the services sets
// them to the empty string.
void Query(RyExecContext &ctxt, RyStringRef key, RyStringRef *r_type, RyValueRef &r_value)
{
    if (Refused(ctxt, kRySecureModeRegistryRead, 682)) return;
    RyOwned<RyValue> value;
    RyOwned<RyString> type, error;
    // A false return is a failure of the call itself, not a registry error. The pending error is
    // cleared and the context's status carries the failure instead, so no result text is set on
    // this path.
    if (!RySystemQueryRegistry(key, value.out(), type.out(), error.out()))
    {
        RyErrorReset();
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    bool ok = ReportError(ctxt, error);
    if (r_type != nullptr)
        *r_type = ok && type != nullptr ? type.take() : RyValueRetain(kRyEmptyString);
    // The caller receives one reference of its own either way: take() gives up the one held here,
    // and the shared empty string is retained first. Without that retain, the caller's release
    // would drop a reference it never had.
    r_value = ok && value != nullptr ? value.take() : RyValueRetain(RyValueOf(kRyEmptyString));
}

// Common ending of the resource functions. Callers pass made as true when the service succeeded or
// left an error text, so only a failure without any text becomes an error status. Otherwise the
// text goes into the result and r_value is the empty string, even after a successful call.
void NotSupported(RyExecContext &ctxt, bool made, RyStringRef error, RyStringRef &r_value)
{
    if (!made)
    {
        RyErrorReset();
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    (void)ReportError(ctxt, error);
    r_value = RyValueRetain(kRyEmptyString);
}

} // namespace

// Looks the name up without regard to case, so "DWORD" gives 4. A null or unknown name gives 1,
// the code of a string, so callers cannot tell a misspelled type from an explicit "string".
uint32_t RyRegistryTypeFromName(RyStringRef name)
{
    // The codes are the Windows registry value types, and several names may share one: "dword" and
    // "dwordlittleendian" are both 4. EvalSetRegistryWithType picks its conversion by these
    // numbers, so a new row needs a matching look at the branches there.
    static const struct
    {
        const char *name;
        uint32_t code;
    } kTypes[] = {
        {"none", 0},
        {"string", 1},
        {"sz", 1},
        {"expandsz", 2},
        {"binary", 3},
        {"dword", 4},
        {"dwordlittleendian", 4},
        {"dwordbigendian", 5},
        {"link", 6},
        {"multisz", 7},
        {"resourcelist", 8},
        {"qword", 11},
        {"qwordlittleendian", 11},
    };
    if (name == nullptr) return 1;
    for (const auto &row : kTypes)
        if (RyStringIsEqualToCString(name, row.name, kRyStringOptionCaseless)) return row.code;
    return 1;
}

void RyExecFiles::EvalQueryRegistry(RyExecContext &ctxt, RyStringRef key, RyValueRef &r_value)
{
    Query(ctxt, key, nullptr, r_value);
}

void RyExecFiles::EvalQueryRegistryWithType(RyExecContext &ctxt, RyStringRef key,
                                            RyStringRef &r_type, RyValueRef &r_value)
{
    Query(ctxt, key, &r_type, r_value);
}

void RyExecFiles::EvalSetRegistry(RyExecContext &ctxt, RyStringRef key, RyValueRef value,
                                  bool &r_result)
{
    // The null type resolves to code 1, so the value is written as a string. The permission check
    // is made in the called function.
    EvalSetRegistryWithType(ctxt, key, value, nullptr, r_result);
}

void RyExecFiles::EvalSetRegistryWithType(RyExecContext &ctxt, RyStringRef key, RyValueRef value,
                                          RyStringRef type, bool &r_result)
{
    if (Refused(ctxt, kRySecureModeRegistryWrite, 682)) return;
    uint32_t code = RyRegistryTypeFromName(type);
    RyOwned<RyValue> passed;
    // The codes for string, expandable string, link and multiple strings take the value as text;
    // the other nonzero codes take it as data. Code 0 ("none") converts nothing and leaves passed
    // null.
    if (code == 1 || code == 2 || code == 6 || code == 7)
    {
        RyOwned<RyString> text;
        // A failed conversion returns before the registry is touched and leaves r_result unset.
        if (!ctxt.ConvertToString(value, text.out())) return;
        // take() moves the reference into passed, which outlives this block; text itself is
        // released at the closing brace.
        passed.reset(RyValueOf(text.take()));
    }
    else if (code != 0)
    {
        RyOwned<RyData> data;
        if (!ctxt.ConvertToData(value, data.out())) return;
        passed.reset(RyValueOf(data.take()));
    }
    RyOwned<RyString> error;
    // The services read the type by its name; an unknown or missing one is a string.
    if (!RySystemSetRegistry(key, passed, type != nullptr && code != 1 ? type : RySTR("string"),
                             error.out()))
    {
        RyErrorReset();
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    // False here means that the services gave an error text, which is then in the result. After a
    // refusal or a failed call r_result is not written at all.
    r_result = ReportError(ctxt, error);
}

void RyExecFiles::EvalDeleteRegistry(RyExecContext &ctxt, RyStringRef key, bool &r_result)
{
    if (Refused(ctxt, kRySecureModeRegistryWrite, 682)) return;
    RyOwned<RyString> error;
    if (!RySystemDeleteRegistry(key, error.out()))
    {
        RyErrorReset();
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    r_result = ReportError(ctxt, error);
}

// Follows the same pattern as Query: an error text goes into the result and the list becomes the
// empty string, which the caller owns like a real list.
void RyExecFiles::EvalListRegistry(RyExecContext &ctxt, RyStringRef key, RyStringRef &r_list)
{
    if (Refused(ctxt, kRySecureModeRegistryRead, 682)) return;
    RyOwned<RyString> list, error;
    if (!RySystemListRegistry(key, list.out(), error.out()))
    {
        RyErrorReset();
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    bool ok = ReportError(ctxt, error);
    r_list = ok && list != nullptr ? list.take() : RyValueRetain(kRyEmptyString);
}

// The unnamed parameter is ignored, which is why EvalCopyResourceKeepingName can pass null for it
// and otherwise behave the same.
void RyExecFiles::EvalCopyResource(RyExecContext &ctxt, RyStringRef source, RyStringRef dest,
                                   RyStringRef type, RyStringRef id, RyStringRef,
                                   RyStringRef &r_value)
{
    if (Refused(ctxt, kRySecureModeDisk, 679)) return;
    RyOwned<RyString> error;
    bool made = RySystemCopyResource(source, dest, type, id, error.out());
    // An error text counts as an answer, so "not supported" ends up in the result instead of
    // stopping the script with an error status.
    NotSupported(ctxt, made || error != nullptr, error, r_value);
}

void RyExecFiles::EvalCopyResourceKeepingName(RyExecContext &ctxt, RyStringRef source,
                                              RyStringRef dest, RyStringRef type, RyStringRef id,
                                              RyStringRef &r_value)
{
    EvalCopyResource(ctxt, source, dest, type, id, nullptr, r_value);
}

void RyExecFiles::EvalDeleteResource(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                     RyStringRef id, RyStringRef &r_value)
{
    if (Refused(ctxt, kRySecureModeDisk, 679)) return;
    RyOwned<RyString> error;
    bool made = RySystemDeleteResource(source, type, id, error.out());
    NotSupported(ctxt, made || error != nullptr, error, r_value);
}

void RyExecFiles::EvalGetResource(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                  RyStringRef id, RyStringRef &r_value)
{
    if (Refused(ctxt, kRySecureModeDisk, 679)) return;
    RyOwned<RyString> error;
    RyOwned<RyData> data;
    bool made = RySystemGetResource(source, type, id, data.out(), error.out());
    NotSupported(ctxt, made || error != nullptr, error, r_value);
}

void RyExecFiles::EvalGetResources(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                   RyStringRef &r_value)
{
    if (Refused(ctxt, kRySecureModeDisk, 679)) return;
    RyOwned<RyString> error, list;
    bool made = RySystemGetResources(source, type, list.out(), error.out());
    NotSupported(ctxt, made || error != nullptr, error, r_value);
}

void RyExecFiles::EvalGetAllResources(RyExecContext &ctxt, RyStringRef source, RyStringRef &r_value)
{
    // A null type is the only difference from asking for the resources of one type; the permission
    // check happens in the called function.
    EvalGetResources(ctxt, source, nullptr, r_value);
}

void RyExecFiles::EvalSetResource(RyExecContext &ctxt, RyStringRef source, RyStringRef type,
                                  RyStringRef id, RyStringRef name, RyStringRef flags, RyStringRef,
                                  RyStringRef &r_value)
{
    if (Refused(ctxt, kRySecureModeDisk, 679)) return;
    RyOwned<RyString> error;
    bool made = RySystemSetResource(source, type, id, name, flags, nullptr, error.out());
    NotSupported(ctxt, made || error != nullptr, error, r_value);
}
