// The Duktape script environment. Duktape reports errors by longjmp, which would skip C++
// destructors, so every use of a heap runs inside duk_safe_call in functions that hold nothing
// that needs destroying; what they hand out is copied into C++ strings only after the call has
// returned. Each heap has its own allocator, which counts what the heap holds and refuses past
// kRyScriptHeapLimit, and its own execution check, which stops a script when the abort key is
// pressed or the owner's time limit passes.
#include "platform/linux/script_environment_duktape.h"

#include <duktape.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "foundation/values/value.h"
#include "platform/interface/screen_context.h"

namespace
{

// Turns each outside request into one protected call on the environment's own Duktape heap. The
// creator checks the language and starts the heap, then functions are defined and scripts run or
// called by name. Script code reaches the host through a single trampoline, which finds its
// callback by the index stored in the Duktape function. The allocator and the execution check find
// their way back to the environment through the heap's user data. Text leaving the heap goes
// through the UTF-8 repair at the end of the file, since Duktape may hold surrogates encoded
// singly.
constexpr const char *kHostItem = "__VURALITH_HOST__";
// Room before each block for its size, keeping the block as aligned as malloc's.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

using Clock = std::chrono::steady_clock;

class DuktapeEnvironment;

// One pointer to this serves as the heap's user data for the allocators and as the base pointer
// given to the execution check. Both cast it back to HeapHooks, so a heap must be created with
// this type and nothing else.
struct HeapHooks : RyDuktapeHeapHooks
{
    DuktapeEnvironment *environment;
};

// Start has to succeed before any other method that touches the heap: they use m_context without
// testing it, and only the destructor allows for null.
class DuktapeEnvironment final : public RyScriptEnvironment
{
  public:
    DuktapeEnvironment();
    ~DuktapeEnvironment() override;
    bool Start();

    bool DefineFunction(const char *name, RyScriptFunction callback) override;
    bool Run(RyStringRef script, RyStringRef &r_result) override;
    char *Call(const char *name, const char *const *arguments, uint32_t count) override;
    // Zero, a negative number or NaN means no limit. The value is read when the next run or call
    // begins, so a deadline already set does not move.
    void SetTimeLimit(double seconds) override { m_time_limit = seconds > 0 ? seconds : 0; }

    static DuktapeEnvironment &Of(duk_context *context);
    // Public because DefineSafely, a free function, hands it to Duktape.
    static duk_ret_t Trampoline(duk_context *context);

  private:
    static void *Allocate(void *udata, duk_size_t size);
    static void *Reallocate(void *udata, void *block, duk_size_t size);
    static void Free(void *udata, void *block);
    static void Fatal(void *udata, const char *message);
    static int TimedOut(RyDuktapeHeapHooks *hooks);
    // The deadline of a run or call that starts now.
    void Begin();
    void DropPendingAnswer();

    HeapHooks m_hooks;
    duk_context *m_context = nullptr;
    // The sum of the sizes Duktape asked for, without the block headers. It stays at or below
    // kRyScriptHeapLimit, so subtracting it from the limit cannot wrap.
    size_t m_used = 0;
    double m_time_limit = 0;
    Clock::time_point m_deadline;
    bool m_has_deadline = false;
    struct Function
    {
        std::string name;
        RyScriptFunction callback;
    };
    // A function's place here is the index its Duktape function carries, so entries must not be
    // reordered or removed from the middle.
    std::vector<Function> m_functions;
    // A host function's answer while it is being pushed: freed here should the push fail.
    char *m_pending_answer = nullptr;
};

DuktapeEnvironment::DuktapeEnvironment()
{
    m_hooks.timed_out = TimedOut;
    m_hooks.environment = this;
}

DuktapeEnvironment::~DuktapeEnvironment()
{
    // Destroying the heap calls Free for its blocks and may run script finalizers, so it comes
    // first, while the hooks, the count and the functions still exist. An answer left pending by a
    // finalizer is then released below.
    if (m_context != nullptr) duk_destroy_heap(m_context);
    DropPendingAnswer();
}

DuktapeEnvironment &DuktapeEnvironment::Of(duk_context *context)
{
    duk_memory_functions functions;
    duk_get_memory_functions(context, &functions);
    return *static_cast<HeapHooks *>(functions.udata)->environment;
}

void *DuktapeEnvironment::Allocate(void *udata, duk_size_t size)
{
    DuktapeEnvironment &self = *static_cast<HeapHooks *>(udata)->environment;
    // Compared by subtraction because m_used + size could overflow for a huge request. With 60 MiB
    // in use, a request for 5 MiB exceeds the 4 MiB left and gets null, which Duktape treats as
    // out of memory.
    if (size > kRyScriptHeapLimit - self.m_used) return nullptr;
    auto *block = static_cast<unsigned char *>(std::malloc(kBlockHeader + size));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &size, sizeof size);
    self.m_used += size;
    // Duktape sees only the address after the header, so Reallocate and Free step back by the same
    // kBlockHeader to find the size and the address malloc gave.
    return block + kBlockHeader;
}

void *DuktapeEnvironment::Reallocate(void *udata, void *block, duk_size_t size)
{
    if (block == nullptr) return Allocate(udata, size);
    if (size == 0)
    {
        Free(udata, block);
        return nullptr;
    }
    DuktapeEnvironment &self = *static_cast<HeapHooks *>(udata)->environment;
    unsigned char *start = static_cast<unsigned char *>(block) - kBlockHeader;
    size_t old_size;
    std::memcpy(&old_size, start, sizeof old_size);
    // What the heap holds besides this block, so only the new size is weighed against the room
    // left. With 1000 bytes in use, growing a block from 200 to 500 gives 800 + 500 = 1300.
    size_t others = self.m_used - old_size;
    if (size > kRyScriptHeapLimit - others) return nullptr;
    auto *moved = static_cast<unsigned char *>(std::realloc(start, kBlockHeader + size));
    // After a failed realloc the old block is still valid and still Duktape's, so its header and
    // the count stay as they were.
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, &size, sizeof size);
    self.m_used = others + size;
    return moved + kBlockHeader;
}

void DuktapeEnvironment::Free(void *udata, void *block)
{
    if (block == nullptr) return;
    DuktapeEnvironment &self = *static_cast<HeapHooks *>(udata)->environment;
    unsigned char *start = static_cast<unsigned char *>(block) - kBlockHeader;
    size_t size;
    std::memcpy(&size, start, sizeof size);
    self.m_used -= size;
    std::free(start);
}

// Only an error outside every protected call reaches here, and every use of the heap is
// protected: this is a fault of the host, and the heap cannot be used again.
void DuktapeEnvironment::Fatal(void *, const char *)
{
    std::abort();
}

int DuktapeEnvironment::TimedOut(RyDuktapeHeapHooks *hooks)
{
    DuktapeEnvironment &self = *static_cast<HeapHooks *>(hooks)->environment;
    // A return of 1 makes Duktape abandon the script with an error, which the surrounding
    // protected call catches. The clock is steady, so changing the system time does not move the
    // deadline.
    if (self.m_has_deadline && Clock::now() >= self.m_deadline) return 1;
    return RyScreenContextGet().CheckAbortKey() ? 1 : 0;
}

void DuktapeEnvironment::Begin()
{
    // A push that failed in an earlier run jumped past the release in Trampoline, so the leftover
    // answer is freed here before new work starts.
    DropPendingAnswer();
    m_has_deadline = m_time_limit > 0;
    if (m_has_deadline)
        m_deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(m_time_limit));
}

void DuktapeEnvironment::DropPendingAnswer()
{
    std::free(m_pending_answer);
    m_pending_answer = nullptr;
}

// The steps below run under duk_safe_call and hold nothing a longjmp could not skip.

duk_ret_t MakeHostItem(duk_context *context, void *)
{
    duk_push_object(context);
    duk_put_global_string(context, kHostItem);
    return 0;
}

// A protected call asked for one result leaves exactly one value on the stack, hence the pop. On
// failure the heap, if made, is left for the destructor.
bool DuktapeEnvironment::Start()
{
    m_context = duk_create_heap(Allocate, Reallocate, Free, &m_hooks, Fatal);
    return m_context != nullptr &&
           duk_safe_call(m_context, MakeHostItem, nullptr, 0, 1) == DUK_EXEC_SUCCESS &&
           (duk_pop(m_context), true);
}

struct Definition
{
    const char *name;
    duk_int_t index;
};

// The function is stored twice, as a global and as a property of the host object. After the first
// store the stack holds [function], then [function, host]; the swap makes it [host, function], the
// order the property store needs, and the last pop empties it.
duk_ret_t DefineSafely(duk_context *context, void *udata)
{
    const auto *definition = static_cast<const Definition *>(udata);
    duk_push_c_function(context, DuktapeEnvironment::Trampoline, DUK_VARARGS);
    duk_set_magic(context, -1, definition->index);
    duk_dup(context, -1);
    duk_put_global_string(context, definition->name);
    duk_get_global_string(context, kHostItem);
    duk_swap_top(context, -2);
    duk_put_prop_string(context, -2, definition->name);
    duk_pop(context);
    return 0;
}

// Defining a name again adds a new entry and replaces the global. The old entry stays, so a script
// that kept the earlier function still reaches its callback.
bool DuktapeEnvironment::DefineFunction(const char *name, RyScriptFunction callback)
{
    // A function's index travels as the Duktape function's 16-bit magic.
    if (name == nullptr || callback == nullptr || m_functions.size() >= 32767) return false;
    // The index is the size before the push below, which is where the new entry lands.
    Definition definition = {name, duk_int_t(m_functions.size())};
    try
    {
        m_functions.push_back({name, callback});
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    bool defined = duk_safe_call(m_context, DefineSafely, &definition, 0, 1) == DUK_EXEC_SUCCESS;
    duk_pop(m_context);
    // Removing the entry keeps the next definition's index equal to its position.
    if (!defined) m_functions.pop_back();
    return defined;
}

// The host function's answer, once its arguments are text on the value stack and the C++
// side of the call is over.
char *CallBack(DuktapeEnvironment &environment, RyScriptFunction callback, duk_context *context,
               duk_idx_t count)
{
    std::vector<std::string> texts;
    std::vector<const char *> pointers;
    texts.reserve(size_t(count));
    for (duk_idx_t i = 0; i < count; i++)
    {
        duk_size_t length = 0;
        const char *text = duk_get_lstring(context, i, &length);
        texts.push_back(RyDuktapeTextToUTF8(text, length));
    }
    for (const std::string &text : texts)
        pointers.push_back(text.c_str());
    (void)environment;
    return callback(pointers.data(), uint32_t(pointers.size()));
}

duk_ret_t DuktapeEnvironment::Trampoline(duk_context *context)
{
    DuktapeEnvironment &self = Of(context);
    duk_int_t index = duk_get_current_magic(context);
    if (index < 0 || size_t(index) >= self.m_functions.size()) return 0;
    duk_idx_t count = duk_get_top(context);
    // Converting may run a script's own toString, so it happens before any C++ object exists. An
    // error raised there becomes the argument's text instead of a jump, and CallBack afterwards
    // only reads finished strings.
    for (duk_idx_t i = 0; i < count; i++)
        (void)duk_safe_to_lstring(context, i, nullptr);
    char *answer = nullptr;
    try
    {
        // A C++ exception must not travel through Duktape's C frames, so running out of memory is
        // caught here and the script gets undefined, as for a null answer.
        answer = CallBack(self, self.m_functions[size_t(index)].callback, context, count);
    }
    catch (const std::bad_alloc &)
    {
        answer = nullptr;
    }
    if (answer == nullptr) return 0;
    // Recorded before the push, which copies the text and may jump away when the heap is full. The
    // member then keeps the answer reachable for Begin or the destructor.
    self.m_pending_answer = answer;
    duk_push_string(context, answer);
    self.DropPendingAnswer();
    return 1;
}

struct Source
{
    const char *text;
    size_t length;
};

duk_ret_t RunSafely(duk_context *context, void *udata)
{
    const auto *source = static_cast<const Source *>(udata);
    duk_eval_lstring_noresult(context, source->text, source->length);
    // A missing global still pushes undefined, so the pop is right in both cases. Undefined gives
    // empty text, but null is converted like other values and gives "null".
    if (!duk_get_global_string(context, "result") || duk_is_undefined(context, -1))
    {
        duk_pop(context);
        duk_push_string(context, "");
    }
    (void)duk_to_string(context, -1);
    return 1;
}

// The string at the top of the stack as UTF-8, and popped.
std::string TakeText(duk_context *context, bool succeeded)
{
    std::string text;
    duk_size_t length = 0;
    const char *bytes = succeeded ? duk_get_lstring(context, -1, &length) : nullptr;
    if (bytes != nullptr) text = RyDuktapeTextToUTF8(bytes, length);
    duk_pop(context);
    return text;
}

// A script that fails or is stopped still returns true, with an empty result. False means only
// that the script could not be converted or the result string not created.
bool DuktapeEnvironment::Run(RyStringRef script, RyStringRef &r_result)
{
    char *bytes = nullptr;
    uint32_t count = 0;
    if (!RyStringConvertToUTF8(script, bytes, count)) return false;
    Source source = {bytes, count};
    Begin();
    bool succeeded = duk_safe_call(m_context, RunSafely, &source, 0, 1) == DUK_EXEC_SUCCESS;
    // The protected call returns even when the script throws, so the converted source is released
    // on both paths.
    RyMemoryDeallocate(bytes);
    std::string answer;
    try
    {
        answer = TakeText(m_context, succeeded);
    }
    catch (const std::bad_alloc &)
    {
        answer.clear();
    }
    if (!RyStringCreateWithBytes(answer.data(), uint32_t(answer.size()), kRyStringEncodingUTF8,
                                 false, r_result))
        return false;
    return true;
}

struct Invocation
{
    const char *name;
    const char *const *arguments;
    uint32_t count;
};

duk_ret_t CallSafely(duk_context *context, void *udata)
{
    const auto *call = static_cast<const Invocation *>(udata);
    // A negative return is thrown as an error by the protected call, so a missing or non-callable
    // name makes Call answer null.
    if (!duk_get_global_string(context, call->name) || !duk_is_function(context, -1))
        return DUK_RET_REFERENCE_ERROR;
    for (uint32_t i = 0; i < call->count; i++)
        duk_push_string(context, call->arguments[i] != nullptr ? call->arguments[i] : "");
    // Consumes the function and its arguments and leaves one result: with two arguments, three
    // stack entries become one.
    duk_call(context, duk_idx_t(call->count));
    if (duk_is_undefined(context, -1))
    {
        duk_pop(context);
        duk_push_string(context, "");
    }
    (void)duk_to_string(context, -1);
    return 1;
}

// Null means failure, while a function returning undefined gives an empty string. The answer is a
// malloc'd copy that the environment does not keep, so the caller has to free it.
char *DuktapeEnvironment::Call(const char *name, const char *const *arguments, uint32_t count)
{
    if (name == nullptr || (arguments == nullptr && count != 0)) return nullptr;
    Invocation call = {name, arguments, count};
    Begin();
    bool succeeded = duk_safe_call(m_context, CallSafely, &call, 0, 1) == DUK_EXEC_SUCCESS;
    if (!succeeded)
    {
        duk_pop(m_context);
        return nullptr;
    }
    try
    {
        std::string answer = TakeText(m_context, true);
        auto *copy = static_cast<char *>(std::malloc(answer.size() + 1));
        if (copy != nullptr) std::memcpy(copy, answer.c_str(), answer.size() + 1);
        return copy;
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

// The code point of the sequence at text[i] when it is one of 1 to 3 bytes (surrogates
// included, as Duktape encodes them) or a 4-byte one; -1 when it is none, with r_length 1.
int32_t Decode(const unsigned char *text, size_t length, size_t i, size_t &r_length)
{
    r_length = 1;
    unsigned char lead = text[i];
    if (lead < 0x80) return lead;
    size_t need = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // Leads from 0xF5 up were given a length of 3 by the chain above, so they are turned away
    // here, along with stray continuation bytes and sequences cut off by the end.
    if (lead >= 0xF5 || need == 0 || i + need > length) return -1;
    int32_t code = lead & (0x7F >> need);
    for (size_t k = 1; k < need; k++)
    {
        if ((text[i + k] & 0xC0) != 0x80) return -1;
        code = code << 6 | (text[i + k] & 0x3F);
    }
    // Indexed by sequence length, the least code that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong.
    const int32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[need] || code > 0x10FFFF) return -1;
    r_length = need;
    return code;
}

void Append(std::string &out, int32_t code)
{
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
        out += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    else if (code < 0x10000)
        out +=
            {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    else
        out += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)),
                char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
}

} // namespace

std::string RyDuktapeTextToUTF8(const char *text, size_t length)
{
    std::string out;
    if (text == nullptr) return out;
    out.reserve(length);
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    size_t i = 0;
    while (i < length)
    {
        // Decode sets the length to at least 1 even for a bad byte, so the loop advances on every
        // pass.
        size_t used;
        int32_t code = Decode(bytes, length, i, used);
        if (code >= 0xD800 && code <= 0xDBFF && i + used < length)
        {
            size_t next_used;
            int32_t low = Decode(bytes, length, i + used, next_used);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // ED A0 BD ED B8 80 decodes to D83D and DE00, giving 0x10000 + 0xF400 + 0x200 =
                // U+1F600: six bytes in, four out.
                Append(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                i += used + next_used;
                continue;
            }
        }
        // Only the current sequence is replaced. When a high surrogate is not followed by a low
        // one, the sequence after it is decoded afresh on the next pass.
        Append(out, code < 0 || (code >= 0xD800 && code <= 0xDFFF) ? 0xFFFD : code);
        i += used;
    }
    return out;
}

RyScriptEnvironment *RyDuktapeScriptEnvironmentCreate(RyStringRef language)
{
    if (language == nullptr ||
        (!RyStringIsEqualToCString(language, "JavaScript", kRyStringOptionCaseless) &&
         !RyStringIsEqualToCString(language, "JScript", kRyStringOptionCaseless)))
        return nullptr;
    auto *environment = new (std::nothrow) DuktapeEnvironment;
    if (environment == nullptr) return nullptr;
    if (!environment->Start())
    {
        // Gives up the only reference instead of deleting directly, so a half-started environment
        // ends the same way as a working one.
        environment->Release();
        return nullptr;
    }
    return environment;
}
