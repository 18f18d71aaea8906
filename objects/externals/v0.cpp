// Classic externals (interface version 5): the library hands back its name and a table of
// handlers that take their arguments as C strings, and receives a table of engine callbacks.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/engine/context_stack.h"
#include "objects/externals/external.h"
#include "objects/externals/v0_slots.h"
#include "objects/modes/variant_refusals.h"
#include "objects/object/object.h"
#include "objects/utilities/utilities.h"
#include "platform/interface/screen_context.h"
#include "script/parameter.h"
#include "script/secure_mode_mask.h"
#include "script/variable.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

namespace
{

// Told to the library through setExternalInterfaceVersion, when it exports that function.
constexpr uint32_t kInterfaceVersion = 5;
// Slots run from 0 to 57. Libraries find callbacks by position, so a slot's number must not
// change.
constexpr size_t kCallbackCount = 58;
// Thrown by Handle when the external's function sets its error flag, with the reply text as the
// hint.
constexpr uint16_t kErrorExternalHandler = 634;

using Callback = RyExternalV0Callback;
using HandlerFunction = void (*)(char **argv, int argc, char **r_reply, int *r_pass, int *r_error);
using FreeFunction = void (*)(void *);

// The external's own table entry: five pointer-size fields, ending at a null name.
struct HandlerEntry
{
    // The layout belongs to the library's compiled table, so the two unused fields must stay: they
    // keep function at the fourth pointer and make each entry five pointers long.
    const char *name;
    // Only the first letter counts. C marks a command and F a function; upper case takes native
    // text, lower case UTF-8.
    const char *type;
    void *unused_1;
    HandlerFunction function;
    void *unused_2;
};

using GetXtable = void (*)(Callback *callbacks, FreeFunction engine_free, const char **r_name,
                           HandlerEntry **r_table, FreeFunction *r_free);
using SetVersion = void (*)(uint32_t version);
using ConfigureSecurity = void (*)(void **table);
using Shutdown = void (*)();

// Buffers the engine lends an external for the call that is running; freed when it returns.
std::vector<void *> *s_temporaries = nullptr;
// The context of the handler call that is running, for the callbacks that need one, and that
// of the script that sent the message, whose variables the variable callbacks reach.
RyExecContext *s_context = nullptr;
// May be null even while a handler runs, when the context stack was empty or full, so users need a
// fallback or a null test.
RyExecContext *s_caller = nullptr;
// The external whose code runs now, for the callbacks that belong to it.
const void *s_running = nullptr;

} // namespace

// Takes ownership of the buffer. During a handler call it joins that call's list and stays valid
// until the handler returns, so an external that wants the text longer must copy it. A null buffer
// passes straight through, which lets callers wrap a conversion that may fail.
char *RyExternalV0Lend(char *buffer)
{
    if (buffer == nullptr || s_temporaries == nullptr) return buffer;
    try
    {
        s_temporaries->push_back(buffer);
    }
    catch (const std::bad_alloc &)
    {
        // The list could not grow, so nobody would free the buffer later. It is freed here and
        // null reported, and the exception is stopped before it can reach the external's C code.
        std::free(buffer);
        return nullptr;
    }
    return buffer;
}

bool RyExternalV0TextFromC(const char *text, bool utf8, RyStringRef &r_string)
{
    // A null pointer reads as empty text, so a handler that reports an error without a reply still
    // yields a usable hint, and SetGlobal with a null value stores empty text.
    if (text == nullptr) text = "";
    if (utf8)
        return RyStringCreateWithBytes(text, uint32_t(strlen(text)), kRyStringEncodingUTF8, false,
                                       r_string);
    return RyStringCreateWithNativeChars(text, uint32_t(strlen(text)), r_string);
}

// The caller owns the returned buffer. Null means the conversion failed.
char *RyExternalV0TextToC(RyStringRef string, bool utf8)
{
    char *chars = nullptr;
    uint32_t count = 0;
    if (utf8) return RyStringConvertToUTF8(string, chars, count) ? chars : nullptr;
    return RyStringNormalizeAndConvertToNative(string, chars, count) ? chars : nullptr;
}

const void *RyExternalV0Running()
{
    return s_running;
}

RyExecContext *RyExternalV0RunningContext()
{
    // Tests s_context first because that tells whether a handler call is running. The answer is
    // the sender's context, not the handler's own.
    return s_context != nullptr ? s_caller : nullptr;
}

namespace
{

// Slots 6 and 30: a global's value.
template <bool kUtf8> char *GetGlobal(const void *name, const void *, const void *, int *r_result)
{
    if (name == nullptr) return RyExternalV0Fail(r_result);
    // Only looks the global up, so asking for a missing one fails, whereas SetGlobal creates it.
    RyVariable *variable = RyVariableFindGlobalWithCString(static_cast<const char *>(name));
    if (variable == nullptr) return RyExternalV0Fail(r_result);
    // A fresh context, used just for converting the value to text, so this works without a running
    // handler.
    RyExecContext context;
    RyOwned<RyString> text;
    if (!context.ConvertToString(variable->GetValueRef(), text.out()))
        return RyExternalV0Fail(r_result);
    // Unlike the text from Convert, this buffer is not lent: the engine keeps no record of it and
    // does not free it when the handler returns.
    char *answer = RyExternalV0TextToC(text, kUtf8);
    return answer != nullptr ? RyExternalV0Succeed(r_result, answer) : RyExternalV0Fail(r_result);
}

// Slots 7 and 31: stores into a global, making it when missing.
template <bool kUtf8>
char *SetGlobal(const void *name, const void *value, const void *, int *r_result)
{
    if (name == nullptr) return RyExternalV0Fail(r_result);
    const char *chars = static_cast<const char *>(name);
    RyOwned<RyName> global_name;
    RyOwned<RyString> text;
    RyVariable *variable = nullptr;
    // The steps run in order and stop at the first failure, so a global made here remains even if
    // its value cannot be converted. The name is read as native text in both forms; kUtf8 affects
    // only the value.
    if (!RyNameCreateWithNativeChars(chars, uint32_t(strlen(chars)), global_name.out()) ||
        !RyVariableEnsureGlobal(global_name, variable) ||
        !RyExternalV0TextFromC(static_cast<const char *>(value), kUtf8, text.out()) ||
        !variable->SetValue(RyValueOf(text.get())))
        return RyExternalV0Fail(r_result);
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slots 55 and 56: text from one encoding to the other, in a buffer the engine lends.
template <bool kToUtf8> char *Convert(const void *text, const void *, const void *, int *r_result)
{
    if (text == nullptr) return RyExternalV0Fail(r_result);
    RyOwned<RyString> string;
    // The input is in the opposite encoding to the output: Convert<true> reads native text and
    // writes UTF-8.
    if (!RyExternalV0TextFromC(static_cast<const char *>(text), !kToUtf8, string.out()))
        return RyExternalV0Fail(r_result);
    char *answer = RyExternalV0Lend(RyExternalV0TextToC(string, kToUtf8));
    return answer != nullptr ? RyExternalV0Succeed(r_result, answer) : RyExternalV0Fail(r_result);
}

// Slots 3, 4 and 28: script text run in the current card of the default stack.
template <bool kUtf8> char *RunScript(const void *text, const void *, const void *, int *r_result)
{
    // The default stack is held by handle and may have gone. Then both stack and card are null and
    // the callback fails below.
    RyStack *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    RyObject *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    RyOwned<RyString> script;
    if (text == nullptr || card == nullptr ||
        !RyExternalV0TextFromC(static_cast<const char *>(text), kUtf8, script.out()))
        return RyExternalV0Fail(r_result);
    // Any status but normal counts as failure, including one that only passes the message on.
    if (card->ExecuteScript(script, nullptr, false) != kRyExecStatusNormal)
        return RyExternalV0Fail(r_result);
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slots 5 and 29: an expression's value as text, in a copy of the sender's context so that it
// sees the sender's variables, else of the handler call's own.
template <bool kUtf8>
char *Evaluate(const void *expression, const void *, const void *, int *r_result)
{
    if (expression == nullptr || s_context == nullptr) return RyExternalV0Fail(r_result);
    // Evaluating in a copy keeps status changes made by the expression out of the context that is
    // still running.
    RyExecContext context(s_caller != nullptr ? *s_caller : *s_context);
    // The copied status may not be normal, and the expression should be judged only by what it
    // does itself.
    context.SetStatus(kRyExecStatusNormal);
    RyOwned<RyString> text;
    RyOwned<RyValue> value;
    RyOwned<RyString> answer;
    if (!RyExternalV0TextFromC(static_cast<const char *>(expression), kUtf8, text.out()) ||
        !context.EvalExpressionText(text, value.out()) || context.HasError() ||
        !context.ConvertToString(value, answer.out()))
    {
        // The external learns of the failure from the result code, so no foundation error is left
        // pending for the engine to trip over later.
        RyErrorReset();
        return RyExternalV0Fail(r_result);
    }
    char *chars = RyExternalV0TextToC(answer, kUtf8);
    return chars != nullptr ? RyExternalV0Succeed(r_result, chars) : RyExternalV0Fail(r_result);
}

// Slot 25: one pass of the event loop, returning at the first event.
char *RunLoopOnce(const void *, const void *, const void *, int *r_result)
{
    (void)RyScreenContextGet().Wait(60.0, true, true);
    // The outcome of the wait is discarded, so the external is told success whether an event came
    // or the time ran out.
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slots 51, 52, 53 and 57: libraries by UTF-8 name, their symbols and paths.
char *LoadLibrary(const void *name, const void *r_handle, const void *, int *r_result)
{
    if (name == nullptr || r_handle == nullptr) return RyExternalV0Fail(r_result);
    RyOwned<RyString> path;
    if (!RyExternalV0TextFromC(static_cast<const char *>(name), true, path.out()))
        return RyExternalV0Fail(r_result);
    // The handle is written even when loading fails, so the external finds null there rather than
    // an old value. The const_cast is needed because all callbacks share one signature with const
    // pointers, though this argument is an output.
    RySLibraryRef library = RyLibraryLoad(path);
    *static_cast<RySLibraryRef *>(const_cast<void *>(r_handle)) = library;
    return library != nullptr ? RyExternalV0Succeed(r_result, nullptr) : RyExternalV0Fail(r_result);
}
char *UnloadLibrary(const void *library, const void *, const void *, int *r_result)
{
    if (library == nullptr) return RyExternalV0Fail(r_result);
    RyLibraryUnload(static_cast<RySLibraryRef>(const_cast<void *>(library)));
    return RyExternalV0Succeed(r_result, nullptr);
}
char *LookupSymbol(const void *library, const void *symbol, const void *r_address, int *r_result)
{
    if (library == nullptr || symbol == nullptr || r_address == nullptr)
        return RyExternalV0Fail(r_result);
    // A symbol that is missing and one whose address is null look the same here: both store null
    // and answer failure.
    void *address = RyLibraryLookupSymbolCString(
        static_cast<RySLibraryRef>(const_cast<void *>(library)), static_cast<const char *>(symbol));
    *static_cast<void **>(const_cast<void *>(r_address)) = address;
    return address != nullptr ? RyExternalV0Succeed(r_result, nullptr) : RyExternalV0Fail(r_result);
}
char *LibraryPath(const void *library, const void *, const void *, int *r_result)
{
    if (library == nullptr) return RyExternalV0Fail(r_result);
    // The path is lent, so it is gone once the handler returns.
    char *path = RyExternalV0Lend(
        RyLibraryCopyPathCString(static_cast<RySLibraryRef>(const_cast<void *>(library))));
    return path != nullptr ? RyExternalV0Succeed(r_result, path) : RyExternalV0Fail(r_result);
}

// What this engine does not offer externals answers failure rather than leaving a hole.
char *Unsupported(const void *, const void *, const void *, int *r_result)
{
    // Gives an external that calls such a slot a failure code, where a null slot would crash it.
    return RyExternalV0Fail(r_result);
}

struct CallbackTable
{
    Callback slots[kCallbackCount];
    CallbackTable()
    {
        // Every slot gets the failure callback first, so a number that nothing below assigns can
        // still be called.
        for (Callback &slot : slots)
            slot = Unsupported;
        // Cleared after the loop, which would otherwise leave the failure callback in it.
        slots[1] = nullptr;
        // These two calls come before the assignments below, so where both set a slot, the one
        // below wins.
        RyExternalV0FillEngineSlots(slots);
        RyExternalV0FillIdleSlots(slots);
        slots[3] = RunScript<false>;
        slots[4] = RunScript<false>;
        slots[5] = Evaluate<false>;
        slots[6] = GetGlobal<false>;
        slots[7] = SetGlobal<false>;
        slots[25] = RunLoopOnce;
        slots[28] = RunScript<true>;
        slots[29] = Evaluate<true>;
        slots[30] = GetGlobal<true>;
        slots[31] = SetGlobal<true>;
        slots[51] = LoadLibrary;
        slots[52] = UnloadLibrary;
        slots[53] = LookupSymbol;
        slots[57] = LibraryPath;
        slots[55] = Convert<true>;
        slots[56] = Convert<false>;
    }
};

// Every classic external gets a pointer to this one array, not a copy. It lasts as long as the
// program, so a library may keep the pointer after getXtable returns.
CallbackTable s_callbacks;

// The security questions an external may ask, answered by the secure mode.
bool CanAccessDisk()
{
    return RySecureModeCanAccessDisk();
}
template <bool kUtf8> bool CanAccessHost(const char *host)
{
    // Full network access settles the question without looking at the host. Only without it does
    // the name matter, and a null or unconvertible name is then refused.
    if (RySecureModeCanAccessNetwork()) return true;
    RyOwned<RyString> name;
    return host != nullptr && RyExternalV0TextFromC(host, kUtf8, name.out()) &&
           RyModeCanAccessHost(name);
}
bool Allowed()
{
    return true;
}
// Two groups of three, the first for native text and the second for UTF-8. Only the host question
// takes text, so only entries 1 and 4 differ in form. The library reads them by position.
void *s_security[6] = {reinterpret_cast<void *>(CanAccessDisk),
                       reinterpret_cast<void *>(CanAccessHost<false>),
                       reinterpret_cast<void *>(Allowed),
                       reinterpret_cast<void *>(CanAccessDisk),
                       reinterpret_cast<void *>(CanAccessHost<true>),
                       reinterpret_cast<void *>(Allowed)};

// Given to the library so that it can release engine blocks with the engine's own allocator. A
// library linked to another C runtime could have a separate heap.
void EngineFree(void *block)
{
    std::free(block);
}

char TypeLetter(const HandlerEntry &entry)
{
    // A missing type gives a zero letter, which matches neither C nor F, so Handle declines such
    // an entry for commands and functions alike.
    return entry.type != nullptr ? entry.type[0] : '\0';
}

class RyExternalV0 : public RyExternal
{
  public:
    explicit RyExternalV0(RySLibraryRef library) : RyExternal(library) {}
    // Idle callbacks are recorded under this object's address, so they must go before the address
    // becomes invalid, even when Finalize did not run.
    ~RyExternalV0() override { RyExternalV0ForgetIdle(this); }

    const char *GetName() const override { return m_name; }
    uint32_t GetHandlerType(uint32_t index) const override
    {
        // toupper is undefined for negative values, so the char goes through unsigned char first.
        // The same cast guards the other character tests here.
        char letter = char(std::toupper(static_cast<unsigned char>(TypeLetter(m_table[index]))));
        return letter == 'C' ? kRyExternalHandlerCommand : kRyExternalHandlerFunction;
    }
    bool ListHandlers(ListCallback callback, void *context) override;
    RyExecStatus Handle(RyObject *object, uint32_t type, uint32_t index,
                        RyParameter *parameters) override;

  protected:
    bool Describe() override;
    // Nothing is left to do: Describe has already called the library's getXtable and handed over
    // the callbacks.
    bool Initialize() override { return true; }
    void Finalize() override
    {
        // Idle callbacks are dropped before the library shuts down, so none can run in a library
        // that has already released its state.
        RyExternalV0ForgetIdle(this);
        if (m_shutdown != nullptr) m_shutdown();
    }

  private:
    // Set by the library and not copied, so the text has to stay valid as long as this object uses
    // it.
    const char *m_name = nullptr;
    // Describe fails when this is null, so ListHandlers, GetHandlerType and Handle use it
    // unchecked and must not run before Describe has succeeded.
    HandlerEntry *m_table = nullptr;
    // The library's own way to free replies. It may stay null, in which case std::free is used.
    FreeFunction m_free = nullptr;
    Shutdown m_shutdown = nullptr;

    // A reply is allocated by the library, so it has to go back to the library's allocator when
    // one was named.
    void FreeReply(char *reply) const
    {
        if (reply == nullptr) return;
        if (m_free != nullptr)
            m_free(reply);
        else
            std::free(reply);
    }
};

bool RyExternalV0::Describe()
{
    RySLibraryRef library = GetLibrary();
    // This export is optional. It is called before getXtable so that the library knows the version
    // by the time it builds its table.
    if (auto set_version = reinterpret_cast<SetVersion>(
            RyLibraryLookupSymbolCString(library, "setExternalInterfaceVersion")))
        set_version(kInterfaceVersion);
    auto get_table =
        reinterpret_cast<GetXtable>(RyLibraryLookupSymbolCString(library, "getXtable"));
    // The one required export: without it the library is not a classic external, and Describe
    // reports false.
    if (get_table == nullptr) return false;
    // The library may already use callbacks inside getXtable, and they must be credited to this
    // external. The old value is put back because the load may happen while another external is
    // running.
    const void *outer = s_running;
    s_running = this;
    get_table(s_callbacks.slots, EngineFree, &m_name, &m_table, &m_free);
    s_running = outer;
    if (m_table == nullptr) return false;
    if (auto configure = reinterpret_cast<ConfigureSecurity>(
            RyLibraryLookupSymbolCString(library, "configureSecurity")))
        configure(s_security);
    // Null when the library does not export it; Finalize tests for that.
    m_shutdown =
        reinterpret_cast<Shutdown>(RyLibraryLookupSymbolCString(library, "shutdownXtable"));
    return true;
}

// Stops and returns false as soon as the callback does. The index reported is the position in the
// library's table, so skipped entries leave gaps, and Handle can use the number directly.
bool RyExternalV0::ListHandlers(ListCallback callback, void *context)
{
    for (uint32_t at = 0; m_table[at].name != nullptr; ++at)
    {
        const HandlerEntry &entry = m_table[at];
        char letter = TypeLetter(entry);
        if (std::isupper(static_cast<unsigned char>(letter)))
        {
            // Offered in both forms: the UTF-8 one is listed.
            bool has_utf8 = false;
            // Looks for a lower-case entry of the same name. With foo as C at 0 and foo as c at 1,
            // entry 0 is skipped and foo is listed once, as a command at index 1.
            for (uint32_t other = 0; m_table[other].name != nullptr && !has_utf8; ++other)
                has_utf8 = strcmp(m_table[other].name, entry.name) == 0 &&
                           std::islower(static_cast<unsigned char>(TypeLetter(m_table[other])));
            if (has_utf8) continue;
        }
        if (!callback(context, GetHandlerType(at), entry.name, at)) return false;
    }
    return true;
}

RyExecStatus RyExternalV0::Handle(RyObject *object, uint32_t type, uint32_t index,
                                  RyParameter *parameters)
{
    const HandlerEntry &entry = m_table[index];
    char letter = TypeLetter(entry);
    char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    // The kind asked for must match the entry's letter. A mismatch, or an entry with no function,
    // is not an error: the message is reported as not handled.
    if ((type == kRyExternalHandlerFunction && upper != 'F') ||
        (type == kRyExternalHandlerCommand && upper != 'C') || entry.function == nullptr)
        return kRyExecStatusNotHandled;
    bool utf8 = std::islower(static_cast<unsigned char>(letter)) != 0;

    RyExecContext context(object);
    std::vector<char *> arguments;
    // The argument buffers are raw memory, so every way out after this point has to call this
    // once.
    auto free_arguments = [&arguments]
    {
        for (char *argument : arguments)
            RyMemoryDeallocate(argument);
    };
    try
    {
        // All arguments are evaluated before the shared pointers below are changed. An argument
        // may itself run script that calls an external, and the early returns here have nothing to
        // restore.
        for (RyParameter *at = parameters; at != nullptr; at = at->GetNext())
        {
            RyOwned<RyValue> value;
            RyOwned<RyString> text;
            char *chars = nullptr;
            if (!at->EvalArgument(context, value.out()) ||
                !context.ConvertToString(value, text.out()) ||
                (chars = RyExternalV0TextToC(text, utf8)) == nullptr)
            {
                free_arguments();
                return kRyExecStatusError;
            }
            arguments.push_back(chars);
        }
    }
    catch (const std::bad_alloc &)
    {
        free_arguments();
        return kRyExecStatusError;
    }

    // Handler calls can nest, since a callback may run script that calls another external. Each
    // call therefore puts its own list, contexts and running external in place and keeps the outer
    // ones in locals, to be restored once the function returns.
    std::vector<void *> temporaries;
    std::vector<void *> *outer = s_temporaries;
    s_temporaries = &temporaries;
    RyExecContext *outer_context = s_context;
    RyExecContext *outer_caller = s_caller;
    s_context = &context;
    // The script that sent the message pushed its context before the message went out. Once
    // the stack is full the top is not the sender's: a stack with room for one more means the
    // sender's push found room too.
    uint32_t depth = RyExecContextStackDepth();
    // The probe lives in its own block so that it is popped at once. The depth was read before the
    // push, so depth - 1 is still the sender's entry: with a depth of 3, that is index 2.
    bool room;
    {
        RyExecContextPush probe(context);
        room = probe.Pushed();
    }
    s_caller = room && depth != 0 ? RyExecContextStackAt(depth - 1) : nullptr;
    char *reply = nullptr;
    int pass = 0, error = 0;
    const void *outer_running = s_running;
    s_running = this;
    // The first element of the array is the first argument, not the handler's name as it would be
    // in a C main. An empty argument list passes a count of 0.
    entry.function(arguments.data(), int(arguments.size()), &reply, &pass, &error);
    s_running = outer_running;
    // Lent buffers go before the reply is read. A handler must not return one as its reply: the
    // text would be gone, and FreeReply would free it a second time.
    for (void *buffer : temporaries)
        std::free(buffer);
    s_temporaries = outer;
    s_context = outer_context;
    s_caller = outer_caller;
    // Waits until the function has returned, as the external reads these buffers while it runs.
    free_arguments();

    // An error outranks the pass flag. The reply then serves as the hint and does not reach the
    // result.
    if (error != 0)
    {
        RyOwned<RyString> hint;
        // If the hint cannot be made, the error is still thrown, just without its text.
        if (!RyExternalV0TextFromC(reply, utf8, hint.out())) hint.reset(nullptr);
        FreeReply(reply);
        context.Throw(kErrorExternalHandler, RyValueOf(hint.get()));
        return kRyExecStatusError;
    }
    if (reply != nullptr)
    {
        RyOwned<RyString> result;
        bool made = RyExternalV0TextFromC(reply, utf8, result.out());
        // Freed as soon as the text is copied, before the success test, so a failed copy does not
        // leak the reply.
        FreeReply(reply);
        if (!made) return kRyExecStatusError;
        context.SetTheResultToValue(RyValueOf(result.get()));
    }
    else
    {
        // Without a reply, the result is emptied so that a value from an earlier command does not
        // show through.
        context.SetTheResultToEmpty();
    }
    // Passing does not undo the result: a handler may set a reply and still let the message travel
    // on.
    return pass != 0 ? kRyExecStatusPass : kRyExecStatusNormal;
}

} // namespace

RyExternal *RyExternalV0Create(RySLibraryRef library)
{
    // The nothrow form gives null when memory runs out, so the caller must test for it. The
    // library is not questioned until Describe runs.
    return new (std::nothrow) RyExternalV0(library);
}
