// Stack data held in text: the test whether a text is the contents of a stack file, and the
// loading of such contents into a stack through the dispatcher's reader, which takes binary
// stacks and script-only stacks but never runs the text.
#include <cstring>

#include "exec/interface/interface.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/dispatch/dispatch.h"
#include "script/chunk_level.h"
#include "stack/core/stack.h"

namespace
{

constexpr uint16_t kExecErrorNoStack = 91;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Whether the first line is the word script (any case), a quoted name and nothing more.
bool BeginsWithScriptHeader(RyStringRef text)
{
    uint32_t length = RyStringGetLength(text);
    uint32_t at = 0;
    auto skip_blanks = [&]()
    {
        while (at < length && IsBlank(RyStringGetCharAtIndex(text, at)))
            at++;
    };
    skip_blanks();
    static constexpr char kWord[] = "script";
    for (const char *letter = kWord; *letter != '\0'; letter++, at++)
    {
        if (at == length) return false;
        char16_t c = RyStringGetCharAtIndex(text, at);
        if (c != char16_t(*letter) && c != char16_t(*letter - 'a' + 'A')) return false;
    }
    if (at == length || !IsBlank(RyStringGetCharAtIndex(text, at))) return false;
    skip_blanks();
    if (at == length || RyStringGetCharAtIndex(text, at) != u'"') return false;
    for (at++; at < length && RyStringGetCharAtIndex(text, at) != u'"'; at++)
        if (RyStringGetCharAtIndex(text, at) == u'\n') return false;
    if (at == length) return false;
    at++;
    skip_blanks();
    return at == length || RyStringGetCharAtIndex(text, at) == u'\n' ||
           RyStringGetCharAtIndex(text, at) == u'\r';
}

bool BeginsWithExact(RyStringRef text, const char16_t *prefix, uint32_t prefix_length)
{
    if (RyStringGetLength(text) < prefix_length) return false;
    for (uint32_t i = 0; i < prefix_length; i++)
        if (RyStringGetCharAtIndex(text, i) != prefix[i]) return false;
    return true;
}

} // namespace

bool RyExecInterface::CouldBeStack(RyStringRef text)
{
    if (text == nullptr) return false;
    RyStringRef header = RySTR("# Quorvant ");
    if (header == nullptr)
    {
        RyErrorReset();
        return false;
    }
    if (RyStringContains(text, header, kRyStringOptionExact)) return true;
    uint32_t length = RyStringGetLength(text);
    if (length > 8 && BeginsWithExact(text, u"VURA", 4)) return true;
    // A script-only stack file with its UTF-8 mark, read as native characters.
    if (length >= 13 && BeginsWithExact(text, u"\u00EF\u00BB\u00BFscript \"", 11)) return true;
    return BeginsWithScriptHeader(text);
}

RyStack *RyExecInterface::LoadStackFromText(RyStringRef text)
{
    if (RyDispatcher == nullptr || text == nullptr) return nullptr;
    char *native = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToNative(text, native, count))
    {
        RyErrorReset();
        return nullptr;
    }
    RyStack *stack = RyDispatcher->LoadStackFromBytes(native, count);
    RyMemoryDeallocate(native);
    return stack;
}

void RyExecInterface::EvalStackOfStringAsData(RyExecContext &context, RyValueRef contents,
                                              RyObjectPart &r_object)
{
    RyStack *stack = nullptr;
    if (contents != nullptr && RyValueGetTypeCode(contents) == kRyValueTypeCodeData)
    {
        auto *data = RyValueAs<RyData>(contents);
        if (RyDispatcher != nullptr)
            stack = RyDispatcher->LoadStackFromBytes(RyDataGetBytePtr(data), RyDataGetLength(data));
    }
    else
    {
        RyOwned<RyString> text;
        if (contents != nullptr && !context.ConvertToString(contents, text.out()))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusNormal);
        }
        stack = LoadStackFromText(text);
    }
    if (stack == nullptr)
    {
        context.Throw(kExecErrorNoStack);
        return;
    }
    r_object = {stack, 0};
}
