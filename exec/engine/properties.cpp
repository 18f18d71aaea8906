// The settings scripts read and set as properties: those of the running context (compare
// options, flags, century cut-off, number format), which end with the handler that set them,
// and the engine-wide ones (interrupts, variable checking, the stack and recursion limits and
// the library mapping).
#include <algorithm>
#include <cstdint>

#include "exec/engine/engine.h"
#include "foundation/collections/array.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"
#include "objects/utilities/numbers.h"
#include "platform/interface/wait_state.h"
#include "script/error_numbers.h"
#include "script/explicit_variables.h"
#include "script/property_table.h"
#include "script/run_state.h"

namespace
{

// What the recursion limit keeps free below the stack's end, and its least value.
constexpr uint64_t kStackReserve = 65536;

// The library mapping: library names (caseless) to the paths they stand for.
RyArrayRef s_library_mapping = nullptr;

void SetCompareBit(RyExecContext &context, uint32_t bit, bool on)
{
    uint32_t options = context.GetCompareOptions();
    context.SetCompareOptions(RyStringOptions(on ? options | bit : options & ~bit));
}

} // namespace

void RyExecEngine::GetCaseSensitive(RyExecContext &context, bool &r_value)
{
    r_value = (context.GetCompareOptions() & kRyStringOptionCaseless) == 0;
}

void RyExecEngine::SetCaseSensitive(RyExecContext &context, bool value)
{
    SetCompareBit(context, kRyStringOptionCaseless, !value);
}

void RyExecEngine::GetFormSensitive(RyExecContext &context, bool &r_value)
{
    r_value = (context.GetCompareOptions() & kRyStringOptionNormalized) == 0;
}

void RyExecEngine::SetFormSensitive(RyExecContext &context, bool value)
{
    SetCompareBit(context, kRyStringOptionNormalized, !value);
}

void RyExecEngine::GetCenturyCutoff(RyExecContext &context, int16_t &r_value)
{
    r_value = int16_t(context.GetCenturyCutoff());
}

void RyExecEngine::SetCenturyCutoff(RyExecContext &context, int16_t value)
{
    context.SetCenturyCutoff(uint16_t(value));
}

void RyExecEngine::GetConvertOctals(RyExecContext &context, bool &r_value)
{
    r_value = context.HasFlag(kRyExecFlagConvertOctals);
}

void RyExecEngine::SetConvertOctals(RyExecContext &context, bool value)
{
    context.SetFlag(kRyExecFlagConvertOctals, value);
}

void RyExecEngine::GetWholeMatches(RyExecContext &context, bool &r_value)
{
    r_value = context.HasFlag(kRyExecFlagWholeMatches);
}

void RyExecEngine::SetWholeMatches(RyExecContext &context, bool value)
{
    context.SetFlag(kRyExecFlagWholeMatches, value);
}

void RyExecEngine::GetUseSystemDate(RyExecContext &context, bool &r_value)
{
    r_value = context.HasFlag(kRyExecFlagUseSystemDate);
}

void RyExecEngine::SetUseSystemDate(RyExecContext &context, bool value)
{
    context.SetFlag(kRyExecFlagUseSystemDate, value);
}

void RyExecEngine::GetUseUnicode(RyExecContext &context, bool &r_value)
{
    r_value = context.HasFlag(kRyExecFlagUseUnicode);
}

void RyExecEngine::SetUseUnicode(RyExecContext &context, bool value)
{
    context.SetFlag(kRyExecFlagUseUnicode, value);
}

void RyExecEngine::GetNumberFormat(RyExecContext &context, RyNumberFormatSetting &r_value)
{
    r_value = {context.GetNumberFormatWidth(), context.GetNumberFormatTrailing(),
               context.GetNumberFormatForced()};
}

void RyExecEngine::SetNumberFormat(RyExecContext &context, const RyNumberFormatSetting &value)
{
    context.SetNumberFormat(value.width, value.maximum, value.minimum);
}

// The engine carries no message texts for its errors.
void RyExecEngine::GetScriptExecutionErrors(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyValueRetain(kRyEmptyString);
}

void RyExecEngine::GetScriptParsingErrors(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyValueRetain(kRyEmptyString);
}

void RyExecEngine::GetAllowInterrupts(RyExecContext &, bool &r_value)
{
    r_value = RyAllowInterrupts;
}

void RyExecEngine::SetAllowInterrupts(RyExecContext &, bool value)
{
    RyAllowInterrupts = value;
}

void RyExecEngine::GetExplicitVariables(RyExecContext &, bool &r_value)
{
    r_value = RyExplicitVariables;
}

void RyExecEngine::SetExplicitVariables(RyExecContext &, bool value)
{
    RyExplicitVariables = value;
}

void RyExecEngine::GetPreserveVariables(RyExecContext &, bool &r_value)
{
    r_value = RyPreserveVariables;
}

void RyExecEngine::SetPreserveVariables(RyExecContext &, bool value)
{
    RyPreserveVariables = value;
}

void RyExecEngine::GetStackLimit(RyExecContext &, uint32_t &r_value)
{
    r_value = RyRequestedStackSize;
}

// Taken as it is: the platform layer applies it when it next makes the engine's stack.
void RyExecEngine::SetStackLimit(RyExecContext &, uint32_t value)
{
    RyRequestedStackSize = value;
}

void RyExecEngine::GetEffectiveStackLimit(RyExecContext &, uint32_t &r_value)
{
    r_value = RyEffectiveStackSize;
}

void RyExecEngine::GetRecursionLimit(RyExecContext &, uint32_t &r_value)
{
    r_value = RyRecursionLimit;
}

void RyExecEngine::SetRecursionLimit(RyExecContext &, uint32_t value)
{
    // Computed over the full width of addresses, so that neither the distance nor the
    // headroom below a small stack can wrap.
    char here = 0;
    uint64_t used = 0;
    if (RyStackBase != nullptr)
    {
        auto base = uint64_t(reinterpret_cast<uintptr_t>(RyStackBase));
        auto position = uint64_t(reinterpret_cast<uintptr_t>(&here));
        used = base > position ? base - position : position - base;
    }
    uint64_t floor = std::max(used > UINT64_MAX / 3 ? UINT64_MAX : 3 * used, kStackReserve);
    uint64_t limit = std::max(uint64_t(value), floor);
    uint64_t effective = RyEffectiveStackSize;
    uint64_t room = effective > kStackReserve ? effective - kStackReserve : 0;
    RyRecursionLimit = uint32_t(std::min(limit, room));
}

void RyExecEngine::GetVurLibraryMapping(RyExecContext &context, RyNameRef key, RyStringRef &r_value)
{
    RyValueRef element = nullptr;
    RyOwned<RyString> text;
    if (s_library_mapping == nullptr ||
        !RyArrayFetchValue(s_library_mapping, false, key, element) ||
        !context.ConvertToString(element, text.out()) || RyStringIsEmpty(text))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorLibraryMapping, RyValueOf(key));
        return;
    }
    r_value = text.take();
}

void RyExecEngine::SetVurLibraryMapping(RyExecContext &context, RyNameRef key, RyStringRef value)
{
    if ((s_library_mapping == nullptr && !RyArrayCreateMutable(s_library_mapping)) ||
        !RyArrayStoreValue(s_library_mapping, false, key, RyValueOf(value)))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorLibraryMapping, RyValueOf(key));
    }
}

void RyExecEngine::SetVurLibraryMappingText(RyExecContext &context, RyStringRef text)
{
    uint32_t colon = 0;
    RyOwned<RyString> name_text, path;
    RyOwned<RyName> name;
    if (!RyStringFirstIndexOfChar(text, u':', 0, kRyStringOptionExact, colon) ||
        !RyStringCopySubstring(text, RyRange{0, colon}, name_text.out()) ||
        !RyNameCreate(name_text, name.out()) ||
        !RyStringCopySubstring(text, RyRange{colon + 1, RyStringGetLength(text)}, path.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorLibraryMapping, RyValueOf(text));
        return;
    }
    SetVurLibraryMapping(context, name, path);
}

bool RyExecEngine::FetchLibraryMapping(RyNameRef name, RyStringRef &r_path)
{
    RyValueRef element = nullptr;
    if (s_library_mapping == nullptr ||
        !RyArrayFetchValue(s_library_mapping, false, name, element) ||
        RyValueGetTypeCode(element) != kRyValueTypeCodeString ||
        RyStringIsEmpty(RyValueAs<RyString>(element)))
        return false;
    r_path = RyValueRetain(RyValueAs<RyString>(element));
    return true;
}

namespace
{

// "numberformat" as its picture: zeros for the width, a point, zeros for the fewest digits
// after it and "#" up to the most.
void ParseNumberFormat(RyExecContext &, RyStringRef text, void *r_value)
{
    auto &setting = *static_cast<RyNumberFormatSetting *>(r_value);
    RyParseNumberPicture(text, setting.width, setting.minimum, setting.maximum);
}

void FormatNumberFormat(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    const auto &setting = *static_cast<const RyNumberFormatSetting *>(value);
    if (!RyFormatNumberPicture(setting.width, setting.maximum, setting.minimum, r_text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void FreeNumberFormat(RyExecContext &, void *) {}

} // namespace

const RyPropertyCustomInfo kRyNumberFormatType = {"Engine.NumberFormat",
                                                  sizeof(RyNumberFormatSetting), ParseNumberFormat,
                                                  FormatNumberFormat, FreeNumberFormat};
