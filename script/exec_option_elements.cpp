// Reading the elements of option arrays, which routines take as their named settings: fetch
// the element and convert it, or give the default when an optional key is missing.
#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "script/object_model_hooks.h"

namespace
{

// Paths are resolved by the object model's system services; without them none resolves.
bool ResolvePath(RyStringRef path, RyStringRef &r_resolved)
{
    return RyScriptObjectLayer.resolve_path != nullptr &&
           RyScriptObjectLayer.resolve_path(path, r_resolved);
}

// The borrowed element, or null when the key is missing.
RyValueRef Element(RyArrayRef array, RyNameRef key, bool case_sensitive)
{
    RyValueRef value;
    return RyArrayFetchValue(array, case_sensitive, key, value) ? value : nullptr;
}

// The text's lines, split at each line feed, as an array indexed 1 to n; no text, no lines.
bool SplitLines(RyStringRef text, RyArrayRef &r_lines)
{
    RyOwned<RyArray> lines;
    if (!RyArrayCreateMutable(lines.out())) return false;
    uint32_t length = RyStringGetLength(text), start = 0;
    int32_t index = 1;
    for (uint32_t i = 0; length > 0 && i <= length; i++)
    {
        if (i < length && RyStringGetCharAtIndex(text, i) != '\n') continue;
        RyOwned<RyString> line;
        if (!RyStringCopySubstring(text, {start, i - start}, line.out()) ||
            !RyArrayStoreValueAtIndex(lines, index++, RyValueOf(line.get())))
            return false;
        start = i + 1;
    }
    return RyArrayCopy(lines, r_lines);
}

} // namespace

bool RyExecContext::CopyElementAsBoolean(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                         RyBooleanRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToBoolean(element, r_value);
}

bool RyExecContext::CopyOptionalElementAsBoolean(RyArrayRef array, RyNameRef key,
                                                 bool case_sensitive, RyBooleanRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    if (element != nullptr) return ConvertToBoolean(element, r_value);
    r_value = RyValueRetain(kRyFalse);
    return true;
}

bool RyExecContext::CopyElementAsString(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                        RyStringRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToString(element, r_value);
}

bool RyExecContext::CopyOptionalElementAsString(RyArrayRef array, RyNameRef key,
                                                bool case_sensitive, RyStringRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    if (element != nullptr) return ConvertToString(element, r_value);
    r_value = RyValueRetain(kRyEmptyString);
    return true;
}

bool RyExecContext::CopyElementAsNumber(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                        RyNumberRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToNumber(element, r_value);
}

bool RyExecContext::CopyElementAsInteger(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                         int32_t &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToInteger(element, r_value);
}

bool RyExecContext::CopyElementAsUnsignedInteger(RyArrayRef array, RyNameRef key,
                                                 bool case_sensitive, uint32_t &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToUnsignedInteger(element, r_value);
}

bool RyExecContext::CopyElementAsReal(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                      double &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToReal(element, r_value);
}

bool RyExecContext::CopyElementAsArray(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                       RyArrayRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToArray(element, r_value, false);
}

bool RyExecContext::CopyOptionalElementAsArray(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                               RyArrayRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    if (element != nullptr) return ConvertToArray(element, r_value, false);
    r_value = RyValueRetain(kRyEmptyArray);
    return true;
}

bool RyExecContext::CopyElementAsLines(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                       RyArrayRef &r_value)
{
    RyOwned<RyString> text;
    return CopyElementAsString(array, key, case_sensitive, text.out()) && SplitLines(text, r_value);
}

bool RyExecContext::CopyOptionalElementAsLines(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                               RyArrayRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    RyOwned<RyString> text;
    if (element != nullptr)
        return ConvertToString(element, text.out()) && SplitLines(text, r_value);
    r_value = RyValueRetain(kRyEmptyArray);
    return true;
}

namespace
{

// Each line of the list resolved as a path.
bool ResolveEach(RyExecContext &context, RyArrayRef lines, RyArrayRef &r_paths)
{
    RyOwned<RyArray> paths;
    if (!RyArrayMutableCopy(lines, paths.out())) return false;
    uint32_t count = RyArrayGetCount(lines);
    for (uint32_t index = 1; index <= count; index++)
    {
        RyValueRef line;
        if (!RyArrayFetchValueAtIndex(lines, int32_t(index), line)) continue;
        RyOwned<RyString> text, resolved;
        if (!context.ConvertToString(line, text.out()) || !ResolvePath(text, resolved.out()) ||
            !RyArrayStoreValueAtIndex(paths, int32_t(index), RyValueOf(resolved.get())))
            return false;
    }
    return RyArrayCopy(paths, r_paths);
}

} // namespace

bool RyExecContext::CopyElementAsFilePath(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                          RyStringRef &r_value)
{
    RyOwned<RyString> text;
    return CopyElementAsString(array, key, case_sensitive, text.out()) &&
           ResolvePath(text, r_value);
}

bool RyExecContext::CopyOptionalElementAsFilePath(RyArrayRef array, RyNameRef key,
                                                  bool case_sensitive, RyStringRef &r_value)
{
    if (Element(array, key, case_sensitive) != nullptr)
        return CopyElementAsFilePath(array, key, case_sensitive, r_value);
    r_value = RyValueRetain(kRyEmptyString);
    return true;
}

bool RyExecContext::CopyElementAsFilePathList(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                              RyArrayRef &r_value)
{
    RyOwned<RyArray> lines;
    return CopyElementAsLines(array, key, case_sensitive, lines.out()) &&
           ResolveEach(*this, lines, r_value);
}

bool RyExecContext::CopyOptionalElementAsFilePathList(RyArrayRef array, RyNameRef key,
                                                      bool case_sensitive, RyArrayRef &r_value)
{
    if (Element(array, key, case_sensitive) != nullptr)
        return CopyElementAsFilePathList(array, key, case_sensitive, r_value);
    r_value = RyValueRetain(kRyEmptyArray);
    return true;
}

bool RyExecContext::CopyElementAsEnum(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                      const RyEnumTable &table, uint32_t &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    if (element == nullptr) return false;
    RyExecValue slot = RyExecValueEmpty();
    RyExecValueSetWithValueRef(slot, RyValueRetain(element));
    bool parsed = ParseEnumValue(table, slot, r_value);
    RyExecValueRelease(slot);
    return parsed;
}
