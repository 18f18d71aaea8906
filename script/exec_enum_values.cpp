// Enumeration and set values of property rows, turned from and into their tags. Reading a value
// back lists every element, settable or not, and takes the first whose value matches, since
// several tags may share one value; setting by name skips the elements that may only be read.
#include "foundation/collections/list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"

namespace
{

// The text of an exec value, which stays the caller's.
bool TextOf(RyExecContext &context, const RyExecValue &value, RyOwned<RyString> &r_text)
{
    RyExecValue copy = value;
    if (RyExecValueIsValueRef(copy.type) && copy.value != nullptr) RyValueRetain(copy.value);
    RyExecValue text = RyExecValueEmpty();
    context.ConvertExecValue(copy.type, copy, kRyExecValueTypeStringRef, text);
    if (context.HasError())
    {
        RyExecValueRelease(text);
        return false;
    }
    r_text.reset(RyValueAs<RyString>(text.value));
    return true;
}

void TextTo(RyStringRef text, RyExecValue &r_value)
{
    RyExecValueRelease(r_value);
    r_value.value = RyValueRetain(RyValueOf(text));
    r_value.type = kRyExecValueTypeStringRef;
}

} // namespace

bool RyExecContext::ParseEnumValue(const RyEnumTable &table, const RyExecValue &value,
                                   uint32_t &r_value)
{
    RyOwned<RyString> text;
    if (!TextOf(*this, value, text)) return false;
    for (size_t i = 0; i < table.count; i++)
    {
        const RyEnumElement &element = table.elements[i];
        if (!element.read_only &&
            RyStringIsEqualToCString(text, element.tag, kRyStringOptionFolded))
        {
            r_value = element.value;
            return true;
        }
    }
    Throw(kRyExecErrorEnumTag);
    return false;
}

void RyExecContext::FormatEnumValue(const RyEnumTable &table, uint32_t value, RyExecValue &r_value)
{
    for (size_t i = 0; i < table.count; i++)
        if (table.elements[i].value == value)
        {
            RyOwned<RyString> text;
            if (!RyStringCreateWithCString(table.elements[i].tag, text.out()))
            {
                RyErrorReset();
                SetStatus(kRyExecStatusError);
                return;
            }
            TextTo(text, r_value);
            return;
        }
}

bool RyExecContext::ParseSetValue(const RyEnumTable &table, const RyExecValue &value,
                                  uint32_t &r_bits)
{
    RyOwned<RyString> text;
    if (!TextOf(*this, value, text)) return false;
    uint32_t bits = 0;
    uint32_t length = RyStringGetLength(text);
    uint32_t start = 0;
    while (start <= length)
    {
        uint32_t comma;
        if (!RyStringFirstIndexOfChar(text, ',', start, kRyStringOptionExact, comma))
            comma = length;
        RyRange piece = {start, comma - start};
        for (size_t i = 0; i < table.count; i++)
            if (RyStringSubstringIsEqualToCString(text, piece, table.elements[i].tag,
                                                  kRyStringOptionExact))
            {
                bits |= uint32_t(1) << (table.elements[i].value % 32);
                break;
            }
        start = comma + 1;
    }
    r_bits = bits;
    return true;
}

void RyExecContext::FormatSetValue(const RyEnumTable &table, uint32_t bits, RyExecValue &r_value)
{
    RyOwned<RyList> list;
    RyOwned<RyString> text;
    bool done = RyListCreateMutable(',', list.out());
    for (size_t i = 0; done && i < table.count; i++)
    {
        if ((bits & (uint32_t(1) << (table.elements[i].value % 32))) == 0) continue;
        RyOwned<RyString> tag;
        done = RyStringCreateWithCString(table.elements[i].tag, tag.out()) &&
               RyListAppend(list, RyValueOf(tag.get()));
    }
    if (!done || !RyListCopyAsString(list, text.out()))
    {
        RyErrorReset();
        SetStatus(kRyExecStatusError);
        return;
    }
    TextTo(text, r_value);
}
