// Classic externals' callbacks into the engine's objects and the running script: the text of
// fields and redraws of images on the default stack's current card, the variables of the
// handler that sent the message (whole, by element, binary-safe and as arrays), run-loop
// actions and window rectangles. Each answers code 1 and nothing on any failure.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "graphics/geometry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/externals/objects.h"
#include "objects/externals/v0_slots.h"
#include "platform/interface/screen_context.h"
#include "script/variable.h"
#include "script/variable_ref.h"
#include "stack/card/card.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"

namespace
{

// Binary-safe text: a buffer and its length in bytes.
struct Chars
{
    // On the way out this comes from RyExternalV0Lend, so it lasts only until the handler call
    // returns. On the way in it is only read, and its bytes are made into a new string.
    char *buffer;
    // Signed, and without the terminator LendBytes puts after data. MakeText takes a negative
    // length as empty text.
    int32_t length;
};

// The arrays of slots 21 and 22: count in, count out; values and keys optional.
struct ArrayRecord
{
    // For GetArray this is the capacity of both arrays on entry and the number of entries filled
    // on return. For SetArray it is only read, as the number of elements to store.
    uint32_t count;
    Chars *values;
    char **keys;
};

// Slot arguments arrive untyped. This is a plain view of one, with no copy and no null check, so
// callers test for null before reading through it.
const char *AsText(const void *argument)
{
    return static_cast<const char *>(argument);
}

// Only the text is folded to lower case, so the word must be given in lower case.
bool IsWord(const char *text, const char *word)
{
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (; *text != '\0' && *word != '\0'; ++text, ++word)
        if (std::tolower(static_cast<unsigned char>(*text)) != *word) return false;
    // Equal only when both strings ended together. "TRUE" against "true" reaches both terminators
    // and matches; "tru" leaves a terminator against 'e' and does not.
    return *text == *word;
}

// "true" a card's own control, "false" a background's, anything else either.
uint32_t PartOf(const void *group)
{
    const char *text = AsText(group);
    if (text == nullptr) return 0;
    if (IsWord(text, "true")) return kRyTypeCard;
    if (IsWord(text, "false")) return kRyTypeBackground;
    return 0;
}

// Looked up afresh on each call, and null when there is no default stack, so callers must be ready
// for no card at all.
RyCard *CurrentCard()
{
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    return stack != nullptr ? stack->GetCurrentCard() : nullptr;
}

// A control of the type on the current card, by name or number (which one lookup serves) or
// by id.
RyControl *FindOnCard(const void *which, const void *group, bool by_id, bool utf8, uint32_t type)
{
    RyCard *card = CurrentCard();
    RyOwned<RyString> text;
    // A null name is refused here because the conversion would turn it into empty text and the
    // lookup would go ahead with that.
    if (card == nullptr || which == nullptr ||
        !RyExternalV0TextFromC(AsText(which), utf8, text.out()))
        return nullptr;
    RyControl *found = card->FindControl(by_id ? kRyOrdinalById : kRyOrdinalByExpression, text,
                                         type, PartOf(group));
    // Whatever error the lookup left is dropped, so a control that isn't there shows only as the
    // null result and the script sees no pending error.
    RyErrorReset();
    return found;
}

// Slots 8 to 10 and 32 to 34: the field's plain text.
template <bool kById, bool kUtf8>
char *GetFieldText(const void *which, const void *group, const void *, int *r_result)
{
    // A field can be found only when there is a current card, so once the field test below has
    // passed, the card is known not to be null. The order of the tests in that condition keeps
    // GetId from being called on null.
    RyFieldControl *field = RyFieldControlOf(FindOnCard(which, group, kById, kUtf8, kRyTypeField));
    RyCard *card = CurrentCard();
    RyOwned<RyString> text;
    if (field == nullptr || !field->ExportText(card->GetId(), text.out()))
        return RyExternalV0Fail(r_result);
    // This string is handed over without RyExternalV0Lend, so the handler call's list does not
    // free it, unlike the buffers of the binary and array slots.
    char *answer = RyExternalV0TextToC(text, kUtf8);
    return answer != nullptr ? RyExternalV0Succeed(r_result, answer) : RyExternalV0Fail(r_result);
}

// Slots 11 to 13 and 35 to 37: the field's whole text replaced by the UTF-8 text.
template <bool kById, bool kUtf8>
char *SetFieldText(const void *which, const void *group, const void *value, int *r_result)
{
    // The encoding flag covers only the text that names the field. The new content is converted as
    // UTF-8 either way, so slot 11 pairs a native name with a UTF-8 value.
    RyFieldControl *field = RyFieldControlOf(FindOnCard(which, group, kById, kUtf8, kRyTypeField));
    RyOwned<RyString> text;
    // A null value is a failure here and does not empty the field; an empty string does that. The
    // range from 0 to kEndOfText spans the whole text, and any answer but 1 from ReplaceRange
    // counts as failure.
    if (field == nullptr || value == nullptr ||
        !RyExternalV0TextFromC(AsText(value), true, text.out()) ||
        field->ReplaceRange(CurrentCard()->GetId(), 0, RyFieldControl::kEndOfText, text, false,
                            1) != 1)
        return RyExternalV0Fail(r_result);
    return RyExternalV0Succeed(r_result, nullptr);
}

// Takes the outcome of a lookup directly, so a null control becomes the slot's failure here and
// the callers need no test of their own.
char *Redraw(RyControl *image, int *r_result)
{
    if (image == nullptr || image->GetType() != kRyTypeImage) return RyExternalV0Fail(r_result);
    image->RedrawAll();
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slots 14, 15, 38 and 39: an image by name or number drawn again.
template <bool kUtf8>
char *RedrawImage(const void *which, const void *group, const void *, int *r_result)
{
    return Redraw(FindOnCard(which, group, false, kUtf8, kRyTypeImage), r_result);
}

// Slots 16 and 40: by id when the text starts with a digit, else an object chunk expression.
template <bool kUtf8>
char *RedrawImageByReference(const void *which, const void *group, const void *, int *r_result)
{
    const char *text = AsText(which);
    // Unlike the other image slots, this one reads the first character itself, so null has to be
    // refused before that.
    if (text == nullptr) return RyExternalV0Fail(r_result);
    // "1003" is looked up as an id on the current card, while "image 2" goes to the chunk
    // resolver. Only the first character decides, and an empty string also takes the chunk path.
    if (std::isdigit(static_cast<unsigned char>(text[0])))
        return Redraw(FindOnCard(which, group, true, kUtf8, kRyTypeImage), r_result);
    RyOwned<RyString> chunk;
    RyObject *object = nullptr;
    // The type is tested before the cast below, since a chunk may name an object that is not a
    // control at all. The object is looked at only after the resolver has reported no error.
    if (!RyExternalV0TextFromC(text, kUtf8, chunk.out()) ||
        RyExternalResolveChunk(chunk, object) != kRyExternalErrorNone ||
        object->GetType() != kRyTypeImage)
        return RyErrorReset(), RyExternalV0Fail(r_result);
    return Redraw(static_cast<RyControl *>(object), r_result);
}

// A variable the running handler sees: its locals, parameters and declared globals.
class HandlerVariable
{
  public:
    // Each way of failing leaves the variable null: no running script, a null name, text that
    // cannot be converted or a name the handler does not know. Callers therefore need to test only
    // Get().
    HandlerVariable(const void *name, bool utf8)
    {
        m_context = RyExternalV0RunningContext();
        RyOwned<RyString> text;
        RyOwned<RyName> key;
        if (m_context == nullptr || name == nullptr ||
            !RyExternalV0TextFromC(AsText(name), utf8, text.out()) ||
            !RyNameCreate(text, key.out()))
        {
            RyErrorReset();
            return;
        }
        RyVariableRef *reference = nullptr;
        if (!m_context->FindVariable(key, reference)) return;
        // The reference is owned from here on, before it is used to reach the variable, and is
        // deleted with this object.
        m_reference.reset(reference);
        m_variable = reference->GetVariable(*m_context);
    }
    RyVariable *Get() const { return m_variable; }
    // May be called only after Get() has answered non-null, because the context itself is null
    // when no script sent the message.
    RyExecContext &Context() const { return *m_context; }

  private:
    RyExecContext *m_context = nullptr;
    std::unique_ptr<RyVariableRef> m_reference;
    RyVariable *m_variable = nullptr;
};

// Slots 17 and 41: the variable's value as text.
template <bool kUtf8> char *GetVariable(const void *name, const void *, const void *, int *r_result)
{
    HandlerVariable variable(name, kUtf8);
    RyOwned<RyString> text;
    // The null test comes first because Context() dereferences a pointer that is set only when
    // there is a script context.
    if (variable.Get() == nullptr ||
        !variable.Context().ConvertToString(variable.Get()->GetValueRef(), text.out()))
        return RyErrorReset(), RyExternalV0Fail(r_result);
    char *answer = RyExternalV0TextToC(text, kUtf8);
    return answer != nullptr ? RyExternalV0Succeed(r_result, answer) : RyExternalV0Fail(r_result);
}

// Slots 18 and 42: the variable set to the text.
template <bool kUtf8>
char *SetVariable(const void *name, const void *value, const void *, int *r_result)
{
    HandlerVariable variable(name, kUtf8);
    RyOwned<RyString> text;
    // A null value is converted to empty text, so passing null empties the variable and still
    // succeeds, unlike the field slots.
    if (variable.Get() == nullptr || !RyExternalV0TextFromC(AsText(value), kUtf8, text.out()) ||
        !variable.Get()->SetValue(RyValueOf(text.get())))
        return RyErrorReset(), RyExternalV0Fail(r_result);
    return RyExternalV0Succeed(r_result, nullptr);
}

// A value's bytes: data as it is, anything else as text in the encoding; lent to the call.
bool LendBytes(RyExecContext &context, RyValueRef value, bool utf8, Chars &r_chars)
{
    // Data skips the string conversion, which keeps its bytes exactly as they are whichever
    // encoding the slot uses.
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeData)
    {
        auto data = RyValueAs<RyData>(value);
        uint32_t length = RyDataGetLength(data);
        // One byte more than the data, for a terminator that the length does not count: 3 bytes of
        // data take a 4-byte buffer and report length 3. Empty data still gets a real buffer
        // holding just the terminator.
        auto *copy = static_cast<char *>(std::malloc(length + 1));
        if (copy == nullptr) return false;
        if (length != 0) std::memcpy(copy, RyDataGetBytePtr(data), length);
        copy[length] = '\0';
        r_chars = {RyExternalV0Lend(copy), int32_t(length)};
        return r_chars.buffer != nullptr;
    }
    RyOwned<RyString> text;
    char *chars = nullptr;
    uint32_t count = 0;
    // On failure the caller's record is left untouched, and any error is left pending for the
    // caller to reset.
    if (!context.ConvertToString(value, text.out()) ||
        !(utf8 ? RyStringConvertToUTF8(text, chars, count)
               : RyStringConvertToNative(text, chars, count)))
        return false;
    r_chars = {RyExternalV0Lend(chars), int32_t(count)};
    return r_chars.buffer != nullptr;
}

// Leaves any error pending on failure; the slots that call it reset the error before they answer.
bool MakeName(const char *text, bool utf8, RyOwned<RyName> &r_name)
{
    RyOwned<RyString> string;
    return RyExternalV0TextFromC(text, utf8, string.out()) && RyNameCreate(string, r_name.out());
}

// Slots 19, 43 and 44: the value, or with a key the element, binary-safe.
template <bool kUtf8Name, bool kUtf8Value>
char *GetBinary(const void *name, const void *key, const void *r_value, int *r_result)
{
    HandlerVariable variable(name, kUtf8Name);
    if (variable.Get() == nullptr || r_value == nullptr) return RyExternalV0Fail(r_result);
    RyValueRef value = variable.Get()->GetValueRef();
    RyOwned<RyName> element;
    // An empty key means the same as a null one: the whole value is wanted. An element whose key
    // is the empty string therefore cannot be reached through this slot.
    if (key != nullptr && *AsText(key) != '\0')
    {
        if (!MakeName(AsText(key), kUtf8Name, element))
            return RyErrorReset(), RyExternalV0Fail(r_result);
        // The path holds a borrowed name, which is why the owner is declared outside this block.
        // The single step reaches only the first level of an array.
        RyNameRef path[] = {element.get()};
        value =
            variable.Get()->FetchOnPath(RyKeyPath{path, 1}, variable.Context().IsCaseSensitive());
    }
    // Filled locally first, so the external's record changes only when the whole operation has
    // succeeded.
    Chars chars{};
    if (!LendBytes(variable.Context(), value, kUtf8Value, chars))
        return RyErrorReset(), RyExternalV0Fail(r_result);
    *static_cast<Chars *>(const_cast<void *>(r_value)) = chars;
    return RyExternalV0Succeed(r_result, nullptr);
}

bool MakeText(const Chars &chars, bool utf8, RyOwned<RyString> &r_text)
{
    // The sign must be tested before the cast to unsigned below, where a length of -1 would become
    // 4294967295. A null buffer gives empty text whatever its length says.
    if (chars.buffer == nullptr || chars.length < 0)
        return RyStringCreateWithNativeChars("", 0, r_text.out());
    // Both forms go by the count and not by a terminator, so zero bytes inside the buffer do not
    // end the text.
    if (utf8)
        return RyStringCreateWithBytes(chars.buffer, uint32_t(chars.length), kRyStringEncodingUTF8,
                                       false, r_text.out());
    return RyStringCreateWithNativeChars(chars.buffer, uint32_t(chars.length), r_text.out());
}

// Slots 20, 45 and 46: the value, or with a key the element, stored from counted text.
template <bool kUtf8Name, bool kUtf8Value>
char *SetBinary(const void *name, const void *key, const void *value, int *r_result)
{
    HandlerVariable variable(name, kUtf8Name);
    RyOwned<RyString> text;
    // What is stored is a string made from the bytes, not a data value, in both encodings. The
    // null test on the record comes before it is dereferenced.
    if (variable.Get() == nullptr || value == nullptr ||
        !MakeText(*static_cast<const Chars *>(value), kUtf8Value, text))
        return RyErrorReset(), RyExternalV0Fail(r_result);
    bool stored;
    if (key != nullptr && *AsText(key) != '\0')
    {
        RyOwned<RyName> element;
        if (!MakeName(AsText(key), kUtf8Name, element))
            return RyErrorReset(), RyExternalV0Fail(r_result);
        RyNameRef path[] = {element.get()};
        // Key matching follows the running script's own case setting, as it does when GetBinary
        // fetches the element.
        stored = variable.Get()->StoreOnPath(
            RyKeyPath{path, 1}, variable.Context().IsCaseSensitive(), RyValueOf(text.get()));
    }
    else
        stored = variable.Get()->SetValue(RyValueOf(text.get()));
    if (!stored) return RyErrorReset(), RyExternalV0Fail(r_result);
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slots 21, 47 and 48: at most count elements, keys and values in the array's order; a count
// of 0 asks only how many there are.
template <bool kUtf8Name, bool kUtf8Value>
char *GetArray(const void *name, const void *, const void *r_record, int *r_result)
{
    HandlerVariable variable(name, kUtf8Name);
    if (variable.Get() == nullptr || r_record == nullptr) return RyExternalV0Fail(r_result);
    auto *record = static_cast<ArrayRecord *>(const_cast<void *>(r_record));
    RyValueRef value = variable.Get()->GetValueRef();
    // A variable that holds no array counts as one with no elements, which is a success and not a
    // failure.
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeArray)
    {
        record->count = 0;
        return RyExternalV0Succeed(r_result, nullptr);
    }
    auto array = RyValueAs<RyArray>(value);
    // Lets an external work in two calls: the first with count 0 learns, say, 5; it then makes
    // room for 5 entries and calls again with count 5. Neither values nor keys are touched in the
    // first call.
    if (record->count == 0)
    {
        record->count = RyArrayGetCount(array);
        return RyExternalV0Succeed(r_result, nullptr);
    }
    uint32_t filled = 0;
    uint64_t cursor = 0;
    RyNameRef key = nullptr;
    RyValueRef element = nullptr;
    // The capacity is tested before the next element is fetched. With room for 3 and an array of
    // 5, three entries are filled; with room for 8, the loop stops after five when the iteration
    // ends.
    while (filled < record->count && RyArrayIterate(array, cursor, key, element))
    {
        if (record->keys != nullptr)
        {
            // Keys use the encoding of the values, not that of the variable's name: slot 48 takes
            // a UTF-8 name but gives native keys.
            char *text = RyExternalV0Lend(RyExternalV0TextToC(RyNameGetString(key), kUtf8Value));
            if (text == nullptr) return RyErrorReset(), RyExternalV0Fail(r_result);
            record->keys[filled] = text;
        }
        if (record->values != nullptr &&
            !LendBytes(variable.Context(), element, kUtf8Value, record->values[filled]))
            return RyErrorReset(), RyExternalV0Fail(r_result);
        filled += 1;
    }
    // Written only at the end, so a failure part way leaves the caller's capacity in the count and
    // the entries before it already filled.
    record->count = filled;
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slots 22, 49 and 50: the variable emptied, then element i under key i, or under i + 1 where
// no key is given.
template <bool kUtf8Name, bool kUtf8Value>
char *SetArray(const void *name, const void *, const void *record_in, int *r_result)
{
    HandlerVariable variable(name, kUtf8Name);
    if (variable.Get() == nullptr || record_in == nullptr) return RyExternalV0Fail(r_result);
    const auto *record = static_cast<const ArrayRecord *>(record_in);
    // The new array is complete before the variable is touched, so an entry that cannot be
    // converted or stored leaves the old value in place. The array may be what the old value is
    // replaced by even with a count of 0, which stores an empty array.
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return RyErrorReset(), RyExternalV0Fail(r_result);
    bool case_sensitive = variable.Context().IsCaseSensitive();
    for (uint32_t at = 0; at < record->count; ++at)
    {
        RyOwned<RyName> key;
        RyOwned<RyString> text;
        // The choice is made for each element: with keys "a", null, "c" the elements go under "a",
        // 2 and "c". Without a keys array three elements go under 1, 2 and 3.
        bool made = record->keys != nullptr && record->keys[at] != nullptr
                        ? MakeName(record->keys[at], kUtf8Value, key)
                        : RyNameCreateWithIndex(int32_t(at + 1), key.out());
        // Stands in for each value when no values array is given, so MakeText yields empty text
        // and the keys are still stored.
        Chars none{nullptr, 0};
        if (!made ||
            !MakeText(record->values != nullptr ? record->values[at] : none, kUtf8Value, text) ||
            !RyArrayStoreValue(array, case_sensitive, key, RyValueOf(text.get())))
            return RyErrorReset(), RyExternalV0Fail(r_result);
    }
    variable.Get()->Clear();
    if (!variable.Get()->SetValue(RyValueOf(array.get())))
        return RyErrorReset(), RyExternalV0Fail(r_result);
    return RyExternalV0Succeed(r_result, nullptr);
}

// Slots 23 and 24: actions the event loop runs on each pass.
char *AddRunloopAction(const void *callback, const void *context, const void *r_action,
                       int *r_result)
{
    // The place for the action is required because the pointer put there is what
    // RemoveRunloopAction needs later. The callback's own context may be null.
    if (callback == nullptr || r_action == nullptr) return RyExternalV0Fail(r_result);
    RyRunloopAction *action = nullptr;
    if (!RyScreenContextGet().AddRunloopAction(
            reinterpret_cast<void (*)(void *)>(const_cast<void *>(callback)),
            const_cast<void *>(context), action))
        return RyErrorReset(), RyExternalV0Fail(r_result);
    *static_cast<RyRunloopAction **>(const_cast<void *>(r_action)) = action;
    return RyExternalV0Succeed(r_result, nullptr);
}

char *RemoveRunloopAction(const void *action, const void *, const void *, int *r_result)
{
    // Only null is caught here. Any other pointer goes straight to the screen context, so it must
    // be one that AddRunloopAction gave out.
    if (action == nullptr) return RyExternalV0Fail(r_result);
    RyScreenContextGet().RemoveRunloopAction(
        static_cast<RyRunloopAction *>(const_cast<void *>(action)));
    return RyExternalV0Succeed(r_result, nullptr);
}

// The engine's rectangle is 16-bit: positions and sizes clamp on the way through.
RyRectangle Narrow(const RyGIntegerRectangle &rect)
{
    // Limits a coordinate to the signed 16-bit range: 40000 becomes 32767 and -40000 becomes
    // -32768. A bare cast would wrap 40000 round to a negative position.
    auto position = [](int32_t value) {
        return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
    };
    // Sizes are unsigned, so their range differs from that of positions: -5 becomes 0 and 70000
    // becomes 65535. Each is limited on its own, without regard to the position.
    auto size = [](int32_t value) {
        return uint16_t(value < 0 ? 0 : value > 65535 ? 65535 : value);
    };
    return {position(rect.x), position(rect.y), size(rect.width), size(rect.height)};
}

// Loses nothing, since both 16-bit ranges fit in 32-bit integers.
RyGIntegerRectangle Widen(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

// Slots 26 and 27: a rectangle of a stack's window between the stack's coordinates and the
// window's pixels.
template <bool kToWindow>
char *ConvertRectangle(const void *window, const void *x_rect, const void *, int *r_result)
{
    RyStack *stack = RyDispatcher != nullptr
                         ? RyDispatcher->FindStackByWindow(reinterpret_cast<uintptr_t>(window))
                         : nullptr;
    if (stack == nullptr || x_rect == nullptr) return RyExternalV0Fail(r_result);
    // The external's rectangle is both input and output; it is overwritten in place.
    auto *rect = static_cast<RyGIntegerRectangle *>(const_cast<void *>(x_rect));
    RyGAffineTransform view = stack->GetViewTransform();
    RyScreenContext &screen = RyScreenContextGet();
    // The two directions undo each other's steps in reverse order. Towards the window, the view
    // transform comes first and the screen scaling second; back from it, the screen scaling is
    // undone first and then the inverse view transform applied. Narrowing happens just before each
    // screen call, which works on the 16-bit rectangle.
    if (kToWindow)
        *rect = Widen(screen.LogicalToScreenRect(
            Narrow(RyGIntegerRectangleApplyAffineTransform(*rect, view))));
    else
        *rect = RyGIntegerRectangleApplyAffineTransform(
            Widen(screen.ScreenToLogicalRect(Narrow(*rect))), RyGAffineTransformInvert(view));
    return RyExternalV0Succeed(r_result, nullptr);
}

} // namespace

// The index is the contract with the external, so an entry must keep its number. Slots not
// assigned here, such as 25 and 28 to 31, are left as the caller had them.
void RyExternalV0FillEngineSlots(RyExternalV0Callback *slots)
{
    // The slots for name and for number share one function, since a single expression lookup
    // serves both; only the id slot differs.
    slots[8] = GetFieldText<false, false>;
    slots[9] = GetFieldText<false, false>;
    slots[10] = GetFieldText<true, false>;
    slots[11] = SetFieldText<false, false>;
    slots[12] = SetFieldText<false, false>;
    slots[13] = SetFieldText<true, false>;
    slots[14] = RedrawImage<false>;
    slots[15] = RedrawImage<false>;
    slots[16] = RedrawImageByReference<false>;
    slots[17] = GetVariable<false>;
    slots[18] = SetVariable<false>;
    slots[19] = GetBinary<false, false>;
    slots[20] = SetBinary<false, false>;
    slots[21] = GetArray<false, false>;
    slots[22] = SetArray<false, false>;
    slots[23] = AddRunloopAction;
    slots[24] = RemoveRunloopAction;
    slots[26] = ConvertRectangle<true>;
    slots[27] = ConvertRectangle<false>;
    // Slots 32 to 42 repeat 8 to 18 with UTF-8 text, each 24 higher than its native twin.
    slots[32] = GetFieldText<false, true>;
    slots[33] = GetFieldText<false, true>;
    slots[34] = GetFieldText<true, true>;
    slots[35] = SetFieldText<false, true>;
    slots[36] = SetFieldText<false, true>;
    slots[37] = SetFieldText<true, true>;
    slots[38] = RedrawImage<true>;
    slots[39] = RedrawImage<true>;
    slots[40] = RedrawImageByReference<true>;
    slots[41] = GetVariable<true>;
    slots[42] = SetVariable<true>;
    // From here the flags are name first, value second. The first slot of each pair uses UTF-8 for
    // both, the second a UTF-8 name with native values.
    slots[43] = GetBinary<true, true>;
    slots[44] = GetBinary<true, false>;
    slots[45] = SetBinary<true, true>;
    slots[46] = SetBinary<true, false>;
    slots[47] = GetArray<true, true>;
    slots[48] = GetArray<true, false>;
    slots[49] = SetArray<true, true>;
    slots[50] = SetArray<true, false>;
}
