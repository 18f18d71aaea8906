// Joining texts and the containment tests, under the context's compare options.
#include "exec/exec_strings.h"

#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_index.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

bool IsBoundary(RyStringRef text, uint32_t index)
{
    return index == 0 || index >= RyStringGetLength(text) ||
           RyStringIsGraphemeClusterBoundary(text, index);
}

// A separator of 0 joins the two texts directly.
void Join(RyExecContext &c, RyStringRef a, RyStringRef b, char16_t separator, RyStringRef &r)
{
    bool made = separator == 0 ? RyStringCreateWithStrings(r, a, b)
                               : RyStringCreateWithStringsAndSeparator(r, separator, a, b);
    if (made) return;
    RyErrorReset();
    c.SetStatus(kRyExecStatusError);
}

} // namespace

void RyExecStrings::EvalConcatenate(RyExecContext &c, RyStringRef a, RyStringRef b, RyStringRef &r)
{
    Join(c, a, b, 0, r);
}

void RyExecStrings::EvalConcatenateBytes(RyExecContext &c, RyDataRef a, RyDataRef b, RyDataRef &r)
{
    if (RyDataCreateWithData(a, b, r)) return;
    RyErrorReset();
    c.SetStatus(kRyExecStatusError);
}

void RyExecStrings::EvalConcatenateWithSpace(RyExecContext &c, RyStringRef a, RyStringRef b,
                                             RyStringRef &r)
{
    Join(c, a, b, u' ', r);
}

void RyExecStrings::EvalContains(RyExecContext &c, RyStringRef text, RyStringRef part, bool &r)
{
    r = false;
    if (RyStringIsEmpty(part)) return;
    RyRange found;
    RyRange whole = {0, RyStringGetLength(text)};
    if (!RyStringFind(text, whole, part, c.GetCompareOptions(), found)) return;
    r = IsBoundary(text, found.offset) && IsBoundary(text, found.offset + found.length);
}

void RyExecStrings::EvalDoesNotContain(RyExecContext &c, RyStringRef text, RyStringRef part,
                                       bool &r)
{
    bool contains;
    EvalContains(c, text, part, contains);
    r = !contains;
}

void RyExecStrings::EvalBeginsWith(RyExecContext &c, RyStringRef text, RyStringRef prefix, bool &r)
{
    uint32_t length = 0;
    r = RyStringBeginsWith(text, prefix, c.GetCompareOptions(), &length) &&
        IsBoundary(text, length);
}

void RyExecStrings::EvalEndsWith(RyExecContext &c, RyStringRef text, RyStringRef suffix, bool &r)
{
    uint32_t length = 0;
    uint32_t total = RyStringGetLength(text);
    r = RyStringEndsWith(text, suffix, c.GetCompareOptions(), &length) &&
        IsBoundary(text, total - length);
}

void RyExecStrings::EvalIsAscii(RyExecContext &c, RyValueRef a, bool &r)
{
    r = false;
    if (a != nullptr && RyValueGetTypeCode(a) == kRyValueTypeCodeArray) return;
    RyOwned<RyString> text;
    if (!c.ConvertToString(a, text.out()))
    {
        RyErrorReset();
        return;
    }
    uint32_t length = RyStringGetLength(text);
    if (length == 0) return;
    for (uint32_t i = 0; i < length; i++)
        if (RyStringGetCharAtIndex(text, i) >= 128) return;
    r = true;
}

void RyExecStrings::EvalIsNotAscii(RyExecContext &c, RyValueRef a, bool &r)
{
    EvalIsAscii(c, a, r);
    r = !r;
}
