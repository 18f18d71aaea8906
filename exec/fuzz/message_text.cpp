// Fuzz entry of message texts: the bytes are taken as UTF-8 text and sent, as "send" does, to an
// object whose "foo" and "bar" handlers record the name they ran under and their parameter
// count. The count is checked against a split of the text made here: the name ends at the first
// blank, and the rest falls into parameters at the commas outside quotes. Every parameter is an
// expression evaluated in the sender's context, so the text may hold anything; with every
// guarded category forbidden it touches no file, process or peer. A text naming no handler is
// evaluated as "value" evaluates it instead: a value or 618, nothing else. Texts naming other
// handlers are not sent, since one no handler takes would run as a statement.
#include <string>

#include "exec/engine/engine.h"
#include "exec/security/secure_mode.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/fuzz/script_fuzz_support.h"
#include "script/variable.h"
#include "statements/statements_install.h"

namespace
{

// The target's owner, the target that handles the two names, and the sender.
RyObject *s_root = nullptr;
RyObject *s_target = nullptr;
RyObject *s_sender = nullptr;

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' ||
           unit == u'\r';
}

bool IsName(const std::u16string &text, size_t first, size_t end, const char *name)
{
    size_t i = 0;
    for (; first + i < end && name[i] != '\0'; i++)
    {
        char16_t unit = text[first + i];
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + 32);
        if (unit != char16_t(name[i])) return false;
    }
    return first + i == end && name[i] == '\0';
}

std::string GlobalText(const char *name)
{
    RyVariable *variable = RyVariableFindGlobalWithCString(name);
    RY_FUZZ_CHECK(variable != nullptr);
    RyExecContext context;
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(context.ConvertToString(variable->GetValueRef(), text.out()));
    std::string out;
    for (uint32_t i = 0; i < RyStringGetLength(text); i++)
        out += char(RyStringGetCharAtIndex(text, i));
    return out;
}

void Clear()
{
    RyErrorReset();
    RyParseErrors->Clear();
    RyExecErrors->Clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyStatementsInstall();
    if (RyFuzzInitializeScript() != 0) return 1;
    RySecureModeMask = kRySecureModeAll;
    s_root = new RyObject;
    s_target = new RyObject;
    s_sender = new RyObject;
    s_target->SetOwner(s_root);
    s_sender->SetOwner(s_root);
    RyStringRef script;
    if (!RyStringCreateWithCString("global gName, gCount\n"
                                   "on foo\nput \"foo\" into gName\n"
                                   "put the paramCount into gCount\nend foo\n"
                                   "on bar\nput \"bar\" into gName\n"
                                   "put the paramCount into gCount\nend bar\n",
                                   script))
        return 1;
    s_target->SetScript(script);
    RyValueRelease(script);
    return s_target->ParseScript() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1024) return 0;
    RyStringRef message;
    if (!RyFuzzTextFromBytes(data, size, message)) return 0;
    RyOwned<RyString> owned(message);
    uint32_t length = RyStringGetLength(message);
    std::u16string text(length, u'\0');
    (void)RyStringGetChars(message, {0, length}, text.data());

    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        first++;
    size_t blank = first;
    while (blank < text.size() && !IsBlank(text[blank]))
        blank++;
    const char *name = IsName(text, first, blank, "foo")   ? "foo"
                       : IsName(text, first, blank, "bar") ? "bar"
                                                           : nullptr;
    RyExecContext context(s_sender);
    if (name == nullptr)
    {
        RyExecValue value = RyExecValueEmpty();
        RyExecEngine::EvalValue(context, message, value);
        if (context.HasError())
        {
            RyOwned<RyString> errors;
            RY_FUZZ_CHECK(RyExecErrors->CopyText(errors.out()));
            RY_FUZZ_CHECK(RyStringGetLength(errors) >= 4);
            RY_FUZZ_CHECK(RyStringGetCharAtIndex(errors, 0) == u'6' &&
                          RyStringGetCharAtIndex(errors, 1) == u'1' &&
                          RyStringGetCharAtIndex(errors, 2) == u'8' &&
                          RyStringGetCharAtIndex(errors, 3) == u',');
        }
        RyExecValueRelease(value);
        Clear();
        return 0;
    }

    // Parameters only when something follows the blank; then one more than the commas
    // outside quotes.
    size_t expected = 0;
    if (blank + 1 < text.size())
    {
        expected = 1;
        bool quoted = false;
        for (size_t i = blank + 1; i < text.size(); i++)
        {
            if (text[i] == u'"') quoted = !quoted;
            if (!quoted && text[i] == u',') expected++;
        }
    }
    RyVariable *global = nullptr;
    RyOwned<RyName> count_name, name_name;
    RY_FUZZ_CHECK(RyNameCreateWithNativeChars("gCount", 6, count_name.out()) &&
                  RyVariableEnsureGlobal(count_name, global));
    global->Clear();
    RY_FUZZ_CHECK(RyNameCreateWithNativeChars("gName", 5, name_name.out()) &&
                  RyVariableEnsureGlobal(name_name, global));
    global->Clear();
    RyExecEngine::ExecSend(context, message, s_target);
    RY_FUZZ_CHECK(context.GetStatus() == kRyExecStatusNormal);
    RY_FUZZ_CHECK(GlobalText("gName") == name);
    RY_FUZZ_CHECK(GlobalText("gCount") == std::to_string(expected));
    Clear();
    return 0;
}
