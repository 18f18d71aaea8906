// Error values, message expansion and the pending-error slot.
#include "foundation/values/error_internal.h"

#include <cstdlib>
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/owned.h"

// These are null until RyErrorInitialize fills them through kCoreErrorTypes, and null again after
// RyErrorFinalize.
RyTypeInfoRef kRyOutOfMemoryErrorTypeInfo = nullptr;
RyTypeInfoRef kRyGenericErrorTypeInfo = nullptr;
RyTypeInfoRef kRyUnboundTypeErrorTypeInfo = nullptr;
RyTypeInfoRef kRyUnimplementedErrorTypeInfo = nullptr;

namespace
{

// Holds one reference to the pending error, or null when there is none.
RyErrorRef s_pending = nullptr;
// Built at start-up so that running out of memory can be reported without allocating.
RyErrorRef s_out_of_memory = nullptr;

struct CoreErrorType
{
    RyTypeInfoRef *constant;
    const char *name;
    const char *message;
};

// Holds the addresses of the constants, so that RyErrorInitialize can write them and
// RyErrorFinalize clear them from the same rows.
const CoreErrorType kCoreErrorTypes[] = {
    {&kRyOutOfMemoryErrorTypeInfo, "vantrel.lang.OutOfMemoryError", "out of memory"},
    {&kRyGenericErrorTypeInfo, "vantrel.lang.GenericError", "%{reason}"},
    {&kRyUnboundTypeErrorTypeInfo, "vantrel.lang.UnboundTypeError",
     "attempt to use unbound named type %{type}"},
    {&kRyUnimplementedErrorTypeInfo, "vantrel.lang.UnimplementedError", "%{reason}"},
};

// Builds the info array of (C-string key, value) pairs ended by a null key; pairs with a null
// value are left out.
bool CreateInfo(va_list pairs, RyArrayRef &r_info)
{
    RyOwned<RyArray> info;
    if (!RyArrayCreateMutable(info.out())) return false;
    for (;;)
    {
        const char *key = va_arg(pairs, const char *);
        if (key == nullptr) break;
        // The value is read before it is tested, so skipping a null one still leaves the list at
        // the next key.
        RyValueRef value = va_arg(pairs, RyValueRef);
        if (value == nullptr) continue;
        RyOwned<RyName> name;
        if (!RyNameCreateWithNativeChars(key, uint32_t(std::strlen(key)), name.out()) ||
            !RyArrayStoreValue(info, true, name, value))
            return false;
    }
    r_info = info.take();
    return true;
}

bool CreateWithPairs(RyErrorRef &r_error, RyTypeInfoRef type, RyStringRef message_template,
                     va_list pairs)
{
    RyOwned<RyArray> info;
    return CreateInfo(pairs, info.out()) &&
           RyErrorCreateWithMessage(type, message_template, info, r_error);
}

// Ends the create-and-throw functions. When creation failed, error is not touched and the failure
// is simply passed on.
bool ThrowCreated(bool created, RyErrorRef error)
{
    if (!created) return false;
    RyErrorThrow(error);
    // The pending slot took its own reference, so the creator's is dropped.
    RyValueRelease(error);
    return false;
}

// Answers length when the unit is not found, which callers use as the sign of a missing delimiter.
uint32_t FindUnit(const char16_t *units, uint32_t from, uint32_t length, char16_t unit)
{
    while (from < length && units[from] != unit)
        from++;
    return from;
}

// Without an info array, or with a key that is not in it, the placeholder expands to nothing and
// still counts as success; false means that making the name or appending failed.
bool AppendInfoValue(RyStringRef message, RyArrayRef info, const char16_t *key, uint32_t count)
{
    if (info == nullptr) return true;
    RyOwned<RyName> name;
    if (!RyNameCreateWithChars(key, count, name.out())) return false;
    RyValueRef value;
    return !RyArrayFetchValue(info, false, name, value) ||
           RyStringAppendFormat(message, "%@", value);
}

} // namespace

// Copies plain runs and replaces %{key} by the described value from info, and %% by one percent
// sign. With "%{reason}", 9 units long, the key starts at 2 and ends at 8, and scanning resumes at
// 9. Inserted text is not scanned again, so percent signs inside a value stay as they are.
bool RyErrorExpandMessage(RyStringRef message_template, RyArrayRef info, RyStringRef &r_message)
{
    const char16_t *units = RyStringGetCharPtr(message_template);
    if (units == nullptr) return false;
    uint32_t length = RyStringGetLength(message_template);
    RyOwned<RyString> message;
    if (!RyStringCreateMutable(length, message.out())) return false;
    bool ok = true;
    uint32_t i = 0;
    while (ok && i < length)
    {
        uint32_t run_end = FindUnit(units, i, length, '%');
        ok = RyStringAppendChars(message, units + i, run_end - i);
        i = run_end;
        if (!ok || i == length) break;
        // units[i] is a percent sign.
        if (i + 2 < length && units[i + 1] == '{')
        {
            uint32_t key_start = i + 2;
            uint32_t key_end = FindUnit(units, key_start, length, '}');
            // An unclosed placeholder loses its "%{" and keeps the rest as text: "a%{x" becomes
            // "ax".
            if (key_end == length)
            {
                ok = RyStringAppendChars(message, units + key_start, length - key_start);
                break;
            }
            ok = AppendInfoValue(message, info, units + key_start, key_end - key_start);
            i = key_end + 1;
        }
        else if (i + 1 < length && units[i + 1] == '%')
        {
            ok = RyStringAppendChar(message, '%');
            i += 2;
        }
        else
        {
            // A lone percent sign stands for itself, and one unit is consumed so the next is read
            // as ordinary text.
            ok = RyStringAppendChar(message, '%');
            i += 1;
        }
    }
    if (!ok || !RyStringCopyAndRelease(message, r_message)) return false;
    // The successful copy has consumed the reference, so the owner must let go of it or it would
    // be released twice. After a failure the owner still releases it.
    message.forget();
    return true;
}

bool RyErrorCreateWithMessage(RyTypeInfoRef type, RyStringRef message_template, RyArrayRef info,
                              RyErrorRef &r_error)
{
    RyErrorRef error;
    if (!RyValueAllocate(kRyValueTypeCodeError, error)) return false;
    // Expanded before the type and info are retained, so a failure has just the cell to free and
    // no references to undo.
    if (!RyErrorExpandMessage(message_template, info, error->message))
    {
        RyMemoryDelete(error);
        return false;
    }
    error->type = RyValueRetain(type);
    if (info != nullptr) error->info = RyValueRetain(info);
    r_error = error;
    return true;
}

bool RyErrorCreate(RyTypeInfoRef type, RyArrayRef info, RyErrorRef &r_error)
{
    return RyErrorCreateWithMessage(type, RyErrorTypeInfoGetMessage(type), info, r_error);
}

// The pairs are a C-string key and a RyValueRef in turn, ended by a null key. The list is
// consumed, and va_end stays with the caller.
bool RyErrorCreateV(RyErrorRef &r_error, RyTypeInfoRef type, va_list pairs)
{
    return CreateWithPairs(r_error, type, RyErrorTypeInfoGetMessage(type), pairs);
}

bool RyErrorCreateS(RyErrorRef &r_error, RyTypeInfoRef type, ...)
{
    va_list pairs;
    va_start(pairs, type);
    bool created = RyErrorCreateV(r_error, type, pairs);
    va_end(pairs);
    return created;
}

bool RyErrorCreateWithMessageV(RyErrorRef &r_error, RyTypeInfoRef type,
                               RyStringRef message_template, va_list pairs)
{
    return CreateWithPairs(r_error, type, message_template, pairs);
}

bool RyErrorCreateWithMessageS(RyErrorRef &r_error, RyTypeInfoRef type,
                               RyStringRef message_template, ...)
{
    va_list pairs;
    va_start(pairs, message_template);
    bool created = CreateWithPairs(r_error, type, message_template, pairs);
    va_end(pairs);
    return created;
}

RyNameRef RyErrorGetDomain(RyErrorRef error)
{
    return RyErrorTypeInfoGetDomain(error->type);
}

RyArrayRef RyErrorGetInfo(RyErrorRef error)
{
    return error->info;
}

RyStringRef RyErrorGetMessage(RyErrorRef error)
{
    return error->message;
}

uint32_t RyErrorGetDepth(RyErrorRef error)
{
    uint32_t depth = 0;
    for (RyErrorFrame *frame = error->backtrace; frame != nullptr; frame = frame->next)
        depth++;
    return depth;
}

namespace
{

// Level 0 is the first frame recorded. A level at or past the depth walks off the list and answers
// null: with two frames, level 2 steps twice and finds none.
const RyErrorFrame *FrameAt(RyErrorRef error, uint32_t level)
{
    const RyErrorFrame *frame = error->backtrace;
    while (frame != nullptr && level-- > 0)
        frame = frame->next;
    return frame;
}

} // namespace

RyValueRef RyErrorGetTargetAtLevel(RyErrorRef error, uint32_t level)
{
    const RyErrorFrame *frame = FrameAt(error, level);
    return frame != nullptr ? frame->target : nullptr;
}

uint32_t RyErrorGetRowAtLevel(RyErrorRef error, uint32_t level)
{
    const RyErrorFrame *frame = FrameAt(error, level);
    // Zero stands for a level without a frame, so compare the level with RyErrorGetDepth where the
    // difference matters.
    return frame != nullptr ? frame->row : 0;
}

uint32_t RyErrorGetColumnAtLevel(RyErrorRef error, uint32_t level)
{
    const RyErrorFrame *frame = FrameAt(error, level);
    return frame != nullptr ? frame->column : 0;
}

bool RyErrorUnwind(RyErrorRef error, RyValueRef target, uint32_t row, uint32_t column)
{
    RyErrorFrame *frame;
    // When the frame cannot be allocated, the backtrace is left unchanged.
    if (!RyMemoryNew(frame)) return false;
    frame->target = RyValueRetain(target);
    frame->row = row;
    frame->column = column;
    // Walks the links rather than the frames, so an empty backtrace and a longer one are extended
    // by the same assignment. Appending at the tail keeps frames in the order they were recorded.
    RyErrorFrame **tail = &error->backtrace;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = frame;
    return true;
}

bool RyErrorThrow(RyErrorRef error)
{
    // Retained before the old error is released, since both may be the same object and the release
    // could otherwise destroy it. An earlier pending error is replaced, not chained.
    RyValueRetain(error);
    RyValueRelease(s_pending);
    s_pending = error;
    // False on purpose, so that a failing function can throw and return in one statement.
    return false;
}

bool RyErrorCreateAndThrow(RyTypeInfoRef type, ...)
{
    va_list pairs;
    va_start(pairs, type);
    // Set to null because it is handed to ThrowCreated even when creation fails.
    RyErrorRef error = nullptr;
    bool created = RyErrorCreateV(error, type, pairs);
    va_end(pairs);
    return ThrowCreated(created, error);
}

bool RyErrorCreateAndThrowWithMessage(RyTypeInfoRef type, RyStringRef message_template, ...)
{
    va_list pairs;
    va_start(pairs, message_template);
    RyErrorRef error = nullptr;
    bool created = CreateWithPairs(error, type, message_template, pairs);
    va_end(pairs);
    return ThrowCreated(created, error);
}

bool RyErrorThrowGeneric(RyStringRef reason)
{
    // Variadic arguments are not converted to the type the reader expects, so the cast makes the
    // argument the RyValueRef that CreateInfo takes. The type's template is "%{reason}", so the
    // message is the reason's own text.
    return RyErrorCreateAndThrow(kRyGenericErrorTypeInfo, "reason", static_cast<RyValueRef>(reason),
                                 nullptr);
}

bool RyErrorThrowGenericWithMessage(RyStringRef message_template, ...)
{
    va_list pairs;
    va_start(pairs, message_template);
    RyErrorRef error = nullptr;
    bool created = CreateWithPairs(error, kRyGenericErrorTypeInfo, message_template, pairs);
    va_end(pairs);
    return ThrowCreated(created, error);
}

bool RyErrorThrowUnimplemented(RyStringRef reason)
{
    return RyErrorCreateAndThrow(kRyUnimplementedErrorTypeInfo, "reason",
                                 static_cast<RyValueRef>(reason), nullptr);
}

bool RyErrorThrowUnboundType(RyTypeInfoRef named_type)
{
    // The name fills %{type} in the type's message template.
    return RyErrorCreateAndThrow(kRyUnboundTypeErrorTypeInfo, "type",
                                 static_cast<RyValueRef>(RyNamedTypeInfoGetName(named_type)),
                                 nullptr);
}

bool RyErrorThrowOutOfMemory(void)
{
    // Before RyErrorInitialize has finished, or after RyErrorFinalize, there is no prepared error
    // to throw, so the process ends.
    if (s_out_of_memory == nullptr) std::abort();
    // Only references move: throwing this error needs no memory.
    RyErrorThrow(s_out_of_memory);
    return false;
}

// Moves the slot's reference to the caller, who must release it. When nothing is pending, r_error
// is left as it was.
bool RyErrorCatch(RyErrorRef &r_error)
{
    if (s_pending == nullptr) return false;
    r_error = s_pending;
    s_pending = nullptr;
    return true;
}

void RyErrorReset(void)
{
    RyValueRelease(s_pending);
    s_pending = nullptr;
}

bool RyErrorIsPending(void)
{
    return s_pending != nullptr;
}

// Lends the error without a retain and leaves it pending; a caller that keeps it past the next
// throw, catch or reset must retain it.
RyErrorRef RyErrorPeek(void)
{
    return s_pending;
}

void RyErrorDestroy(RyErrorRef error)
{
    RyValueRelease(error->type);
    RyValueRelease(error->message);
    RyValueRelease(error->info);
    RyErrorFrame *frame = error->backtrace;
    while (frame != nullptr)
    {
        // Read before the frame is freed, as the link lives inside it.
        RyErrorFrame *next = frame->next;
        RyValueRelease(frame->target);
        RyMemoryDelete(frame);
        frame = next;
    }
}

bool RyErrorInitialize(void)
{
    // One domain name shared by the core error types; the owner drops its reference on each way
    // out.
    RyOwned<RyName> runtime;
    if (!RyNameCreateWithNativeChars("runtime", 7, runtime.out())) return false;
    for (const CoreErrorType &row : kCoreErrorTypes)
    {
        RyOwned<RyName> name;
        RyOwned<RyString> message;
        if (!RyNameCreateWithNativeChars(row.name, uint32_t(std::strlen(row.name)), name.out()) ||
            !RyStringCreateWithCString(row.message, message.out()) ||
            !RyNamedErrorTypeInfoCreate(name, runtime, message, *row.constant))
            return false;
    }
    // Comes last because it needs the type that the loop has just created.
    return RyErrorCreate(kRyOutOfMemoryErrorTypeInfo, nullptr, s_out_of_memory);
}

void RyErrorFinalize(void)
{
    // Drops a still pending error first, while the error types are still held by their constants.
    RyErrorReset();
    RyValueRelease(s_out_of_memory);
    s_out_of_memory = nullptr;
    for (const CoreErrorType &row : kCoreErrorTypes)
    {
        RyValueRelease(*row.constant);
        *row.constant = nullptr;
    }
}
