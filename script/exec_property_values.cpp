// The rest of the property value types. Each plain form has one reader and one writer here;
// the optional forms add a pointer the getter clears when there is no value, the mixed forms a
// flag saying the value differs over a chunk's range, which reads as "mixed". Stores of a mixed
// form are the stores of its plain form.
#include <cstddef>
#include <new>
#include <type_traits>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_property_internal.h"
#include "script/owned_exec_value.h"
#include "script/property_lists.h"
#include "script/property_slots.h"
#include "script/property_table.h"
#include "script/value_helpers.h"

namespace
{

// Takes over the caller's reference instead of adding one, so a shared constant such as
// kRyMixedString must be retained before it is passed. Null stands for no text and becomes a
// retained kRyEmptyString, so a value tagged as a string does not hold a null reference. The old
// content of r_value is overwritten, not released; callers release it first.
void SetString(RyExecValue &r_value, RyStringRef string)
{
    r_value.value =
        string != nullptr ? RyValueOf(string) : RyValueRetain(RyValueOf(kRyEmptyString));
    r_value.type = kRyExecValueTypeStringRef;
}

// A getter's reference that is not delivered is released.
template <typename T> void Drop(T &value)
{
    // For a bool or a number the body compiles to nothing, which lets Plain and Optional call this
    // for whatever T they are given.
    if constexpr (std::is_pointer_v<T>)
        if (value != nullptr) RyValueRelease(RyValueOf(value));
}

// A plain value, or through the mixed slot when `mixed` is set.
template <typename T, typename Emit>
void Plain(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
           bool mixed, RyExecValue &r_value, Emit emit)
{
    // Zeroed, so a getter that writes nothing reads as false, 0 or null and not as stack garbage.
    T value{};
    bool differs = false;
    if (mixed)
    {
        // A mixed getter writes a flag and a value together, so it must be given the whole slot.
        // The address of a bare T would have it write beyond the variable.
        RyPropertyMixedSlot<T> slot{false, value};
        row.getter(context, target, &slot);
        value = slot.value;
        differs = slot.mixed;
    }
    else
        row.getter(context, target, &value);
    // r_value is untouched up to here, so a failing getter leaves the caller's old value in place.
    if (context.HasError()) return;
    RyExecValueRelease(r_value);
    if (differs)
    {
        // The getter may have delivered a reference along with the flag. Nobody takes it over once
        // "mixed" is the answer, so it has to be released here.
        Drop(value);
        SetString(r_value, RyValueRetain(kRyMixedString));
        return;
    }
    // The emitter takes over the reference in value, if there is one; nothing is released after
    // this call.
    emit(value, r_value);
}

// An optional value: no value reads as empty.
template <typename T, typename Emit>
void Optional(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
              bool mixed, RyExecValue &r_value, Emit emit)
{
    T storage{};
    // The getter is handed the address of this pointer: it writes through it to fill storage, or
    // sets it to null for no value. A getter that does nothing leaves a zero value, not an absent
    // one.
    T *pointer = &storage;
    bool differs = false;
    if (mixed)
    {
        RyPropertyMixedSlot<T *> slot{false, &storage};
        row.getter(context, target, &slot);
        pointer = slot.value;
        differs = slot.mixed;
    }
    else
        row.getter(context, target, &pointer);
    if (context.HasError()) return;
    RyExecValueRelease(r_value);
    // The flag wins over the pointer: a differing range reads as "mixed" whether or not a value
    // came with it, a null pointer without the flag reads as the empty string, and the remaining
    // case goes to the emitter.
    if (differs || pointer == nullptr)
    {
        // With the flag set the pointer can be null as well, hence the test before it is followed.
        if (pointer != nullptr) Drop(*pointer);
        SetString(r_value, differs ? RyValueRetain(kRyMixedString) : nullptr);
        return;
    }
    emit(*pointer, r_value);
}

// A list of the getter's elements as delimited text.
template <typename T, typename Format>
void List(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
          bool mixed, char delimiter, RyExecValue &r_value, Format format)
{
    RyPropertyListSlot<T> list = {0, nullptr};
    bool differs = false;
    if (mixed)
    {
        RyPropertyMixedSlot<RyPropertyListSlot<T>> slot{false, list};
        row.getter(context, target, &slot);
        list = slot.value;
        differs = slot.mixed;
    }
    else
        row.getter(context, target, &list);
    if (context.HasError()) return;
    RyStringRef text = nullptr;
    bool done = differs || format(list.elements, list.count, delimiter, text);
    // Freed before done is examined, so the array goes on the success and the failure path alike.
    // Strings have their own routine because the elements are references, while numbers need only
    // the array deleted.
    if constexpr (std::is_same_v<T, RyStringRef>)
        RyPropertyFreeStringList(list.elements, list.count);
    else
        RyMemoryDeleteArray(list.elements);
    // The failure is handed on through the context's status, so the pending library error is
    // reset. r_value still holds its old content, because it is released only after this test.
    if (!done)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyExecValueRelease(r_value);
    SetString(r_value, differs ? RyValueRetain(kRyMixedString) : text);
}

// A proper list's elements joined with the delimiter.
void ProperList(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
                char delimiter, RyExecValue &r_value)
{
    // Owns the list the getter delivers, so each return below gives it up without further code.
    RyOwned<RyProperList> elements;
    row.getter(context, target, &elements.out());
    if (context.HasError()) return;
    RyOwned<RyList> list;
    RyStringRef text = nullptr;
    bool done = RyListCreateMutable(delimiter, list.out());
    // A getter that leaves null counts as a list of length 0: the loop does not run and the text
    // is that of an empty list.
    uint32_t count = elements != nullptr ? RyProperListGetLength(elements) : 0;
    // Testing done in the condition stops the loop at the first append that fails. The copy to
    // text below is then skipped too, by the short circuit.
    for (uint32_t index = 0; done && index < count; index++)
        done = RyListAppend(list, RyProperListFetchElementAtIndex(elements, index));
    if (!done || !RyListCopyAsString(list, text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyExecValueRelease(r_value);
    SetString(r_value, text);
}

// A custom row's payload, zeroed. The records are small (a colour with its name, margins) and
// live on the stack; only a larger one is allocated. Null when that allocation failed.
class CustomPayload
{
  public:
    // Both initialisers make the same test. A size of 64 leaves m_allocated null and points
    // m_bytes at m_local; a size of 65 goes to the heap, where the trailing parentheses zero the
    // block. With nothrow a failed allocation becomes a null that get() passes on, so callers must
    // test it before use.
    explicit CustomPayload(size_t size)
        : m_allocated(size > sizeof m_local ? new (std::nothrow) uint8_t[size]() : nullptr),
          m_bytes(size > sizeof m_local ? m_allocated : m_local)
    {
    }
    // Deleting null does nothing, so the stack case needs no test of its own.
    ~CustomPayload() { delete[] m_allocated; }
    // A copied object would have m_bytes pointing into the other object's m_local, or would delete
    // the same heap block a second time.
    CustomPayload(const CustomPayload &) = delete;
    CustomPayload &operator=(const CustomPayload &) = delete;
    uint8_t *get() const { return m_bytes; }

  private:
    // Aligned for the standard scalar types, since getters and parsers lay a record of their own
    // over these raw bytes.
    alignas(std::max_align_t) uint8_t m_local[64] = {};
    // Must stay declared before m_bytes: members are initialised in declaration order, and m_bytes
    // takes its value from this one.
    uint8_t *m_allocated;
    uint8_t *m_bytes;
};

// The row's type_info supplies the record's size and the functions that format and free it. The
// getter fills the buffer, format turns it into text, and free then gives up what the record
// holds; the buffer itself belongs to storage. Without a type_info the size is unknown, so the row
// ends in the error status before the getter is called.
void Custom(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
            bool mixed, RyExecValue &r_value)
{
    auto info = static_cast<const RyPropertyCustomInfo *>(row.type_info);
    if (info == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    CustomPayload storage(info->size);
    uint8_t *payload = storage.get();
    if (payload == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    bool differs = false;
    if (mixed)
    {
        // The slot carries the address of the payload, not the record itself, so the getter fills
        // the same buffer in both forms and only the flag has to be read back from the slot.
        RyPropertyMixedSlot<void *> slot{false, payload};
        row.getter(context, target, &slot);
        differs = slot.mixed;
    }
    else
        row.getter(context, target, payload);
    if (!context.HasError())
    {
        RyStringRef text = nullptr;
        if (differs)
            text = RyValueRetain(kRyMixedString);
        else
            info->format(context, payload, text);
        // Formatting can fail as well, so the status is tested again. The old r_value is released
        // only once there is text to replace it.
        if (!context.HasError())
        {
            RyExecValueRelease(r_value);
            SetString(r_value, text);
        }
        else
            RyValueRelease(RyValueOf(text));
        // Comes after formatting, which still reads the record, and runs whether or not formatting
        // succeeded.
        info->free(context, payload);
    }
}

// This emitter and those after it run once Plain or Optional has released the old value, so they
// need only fill one member and set the matching tag. A plain row and its optional or mixed forms
// share one emitter and therefore read back with the same type.
const auto kFlag = [](bool value, RyExecValue &r_value)
{
    r_value.flag = value;
    r_value.type = kRyExecValueTypeBool;
};
// Narrower integers are widened with their sign: an int16_t of -5 arrives as an int_value of -5.
const auto kSigned = [](auto value, RyExecValue &r_value)
{
    r_value.int_value = int32_t(value);
    r_value.type = kRyExecValueTypeInt;
};
// Narrower integers are widened with zeros: a uint8_t of 200 arrives as a uint_value of 200.
const auto kUnsigned = [](auto value, RyExecValue &r_value)
{
    r_value.uint_value = uint32_t(value);
    r_value.type = kRyExecValueTypeUInt;
};
const auto kReal = [](double value, RyExecValue &r_value)
{
    r_value.number = value;
    r_value.type = kRyExecValueTypeDouble;
};
// A null string needs no case here, because SetString turns it into the empty string.
const auto kText = [](RyStringRef value, RyExecValue &r_value) { SetString(r_value, value); };
const auto kColor = [](RyColor value, RyExecValue &r_value)
{
    r_value.color = value;
    r_value.type = kRyExecValueTypeColor;
};
const auto kRectangle = [](RyRectangle value, RyExecValue &r_value)
{
    r_value.rectangle = value;
    r_value.type = kRyExecValueTypeRectangle;
};
const auto kPoint = [](RyPoint value, RyExecValue &r_value)
{
    r_value.point = value;
    r_value.type = kRyExecValueTypePoint;
};

} // namespace

bool RyExecFetchValueProperty(RyExecContext &context, const RyPropertyInfo &row,
                              const RyPropertyTarget &target, RyExecValue &r_value)
{
    // What type_info points to depends on the row: an enumeration table here, but a
    // RyPropertyCustomInfo for custom rows. The cast pointer may therefore be followed only in the
    // optional enumeration cases, the ones that pass the lambda below.
    auto table = static_cast<const RyEnumTable *>(row.type_info);
    auto enumeration = [&context, table](uint32_t value, RyExecValue &r_slot)
    {
        if (table != nullptr) context.FormatEnumValue(*table, value, r_slot);
    };
    switch (row.value_type)
    {
    case kRyPropertyTypeAny:
        Plain<RyValueRef>(context, row, target, false, r_value,
                          [](RyValueRef value, RyExecValue &r_slot)
                          {
                              // Null becomes an empty string under the general value tag, so a
                              // reader of the result does not meet a null reference.
                              r_slot.value = value != nullptr
                                                 ? value
                                                 : RyValueRetain(RyValueOf(kRyEmptyString));
                              r_slot.type = kRyExecValueTypeValueRef;
                          });
        return true;
    case kRyPropertyTypeBool:
    case kRyPropertyTypeMixedBool:
        // Both forms share this reader. The comparison tells it which of the two slot layouts the
        // row's getter expects; a wrong answer would hand the getter memory of the wrong shape.
        Plain<bool>(context, row, target, row.value_type == kRyPropertyTypeMixedBool, r_value,
                    kFlag);
        return true;
    case kRyPropertyTypeMixedInt16:
        Plain<int16_t>(context, row, target, true, r_value, kSigned);
        return true;
    case kRyPropertyTypeMixedUInt:
    case kRyPropertyTypeMixedUInt32:
        Plain<uint32_t>(context, row, target, true, r_value, kUnsigned);
        return true;
    case kRyPropertyTypeMixedUInt16:
        Plain<uint16_t>(context, row, target, true, r_value, kUnsigned);
        return true;
    case kRyPropertyTypeDouble:
        Plain<double>(context, row, target, false, r_value, kReal);
        return true;
    case kRyPropertyTypeChar:
        Plain<char>(context, row, target, false, r_value,
                    [](char value, RyExecValue &r_slot)
                    {
                        r_slot.character = value;
                        r_slot.type = kRyExecValueTypeChar;
                    });
        return true;
    case kRyPropertyTypeMixedOptionalString:
        // Plain is enough although the form is optional: a string reference can itself be null for
        // no value, so the getter needs no extra pointer to clear.
        Plain<RyStringRef>(context, row, target, true, r_value, kText);
        return true;
    case kRyPropertyTypeData:
        Plain<RyDataRef>(context, row, target, false, r_value,
                         [](RyDataRef value, RyExecValue &r_slot)
                         {
                             // The getter's reference moves into the slot as it is; only the
                             // shared empty constant needs a retain of its own.
                             r_slot.value =
                                 RyValueOf(value != nullptr ? value : RyValueRetain(kRyEmptyData));
                             r_slot.type = kRyExecValueTypeDataRef;
                         });
        return true;
    case kRyPropertyTypeColor:
        Plain<RyColor>(context, row, target, false, r_value, kColor);
        return true;
    case kRyPropertyTypeRectangle:
        Plain<RyRectangle>(context, row, target, false, r_value, kRectangle);
        return true;
    case kRyPropertyTypePoint:
        Plain<RyPoint>(context, row, target, false, r_value, kPoint);
        return true;
    case kRyPropertyTypeArray:
        Plain<RyArrayRef>(context, row, target, false, r_value,
                          [](RyArrayRef value, RyExecValue &r_slot)
                          {
                              // A missing array reads as the empty string, not as an empty array,
                              // so a reader has to expect a string type from an array row.
                              if (value == nullptr) return SetString(r_slot, nullptr);
                              r_slot.value = RyValueOf(value);
                              r_slot.type = kRyExecValueTypeArrayRef;
                          });
        return true;
    case kRyPropertyTypeName:
        Plain<RyNameRef>(context, row, target, false, r_value,
                         [](RyNameRef value, RyExecValue &r_slot)
                         {
                             r_slot.value =
                                 RyValueOf(value != nullptr ? value : RyValueRetain(kRyEmptyName));
                             r_slot.type = kRyExecValueTypeNameRef;
                         });
        return true;
    case kRyPropertyTypeOptionalBool:
    case kRyPropertyTypeMixedOptionalBool:
        Optional<bool>(context, row, target, row.value_type == kRyPropertyTypeMixedOptionalBool,
                       r_value, kFlag);
        return true;
    case kRyPropertyTypeOptionalUInt8:
    case kRyPropertyTypeMixedOptionalUInt8:
        Optional<uint8_t>(context, row, target, row.value_type == kRyPropertyTypeMixedOptionalUInt8,
                          r_value, kUnsigned);
        return true;
    case kRyPropertyTypeMixedOptionalInt16:
        Optional<int16_t>(context, row, target, true, r_value, kSigned);
        return true;
    case kRyPropertyTypeMixedOptionalInt32:
        Optional<int32_t>(context, row, target, true, r_value, kSigned);
        return true;
    case kRyPropertyTypeMixedOptionalUInt16:
        Optional<uint16_t>(context, row, target, true, r_value, kUnsigned);
        return true;
    case kRyPropertyTypeOptionalUInt32:
    case kRyPropertyTypeMixedOptionalUInt32:
        Optional<uint32_t>(context, row, target,
                           row.value_type == kRyPropertyTypeMixedOptionalUInt32, r_value,
                           kUnsigned);
        return true;
    case kRyPropertyTypeOptionalDouble:
        Optional<double>(context, row, target, false, r_value, kReal);
        return true;
    case kRyPropertyTypeOptionalString:
        Optional<RyStringRef>(context, row, target, false, r_value, kText);
        return true;
    case kRyPropertyTypeOptionalRectangle:
        Optional<RyRectangle>(context, row, target, false, r_value, kRectangle);
        return true;
    case kRyPropertyTypeOptionalPoint:
        Optional<RyPoint>(context, row, target, false, r_value, kPoint);
        return true;
    case kRyPropertyTypeOptionalColor:
        Optional<RyColor>(context, row, target, false, r_value, kColor);
        return true;
    case kRyPropertyTypeOptionalEnum:
    case kRyPropertyTypeMixedOptionalEnum:
        // The number goes to the lambda above, which has the context format it through the row's
        // table; "mixed" and absent values are settled in Optional before that.
        Optional<uint32_t>(context, row, target, row.value_type == kRyPropertyTypeMixedOptionalEnum,
                           r_value, enumeration);
        return true;
    case kRyPropertyTypeProperLinesOfStrings:
    case kRyPropertyTypeProperItemsOfStrings:
        ProperList(context, row, target,
                   row.value_type == kRyPropertyTypeProperLinesOfStrings ? '\n' : ',', r_value);
        return true;
    case kRyPropertyTypeLinesOfUInts:
    case kRyPropertyTypeItemsOfUInts:
    case kRyPropertyTypeMixedItemsOfUInts:
    case kRyPropertyTypeMixedLinesOfUInts:
    {
        // Four types share one reader and differ in two independent choices.
        // kRyPropertyTypeMixedLinesOfUInts, for example, sets both lines and mixed, giving a
        // newline as delimiter and the mixed slot layout.
        bool lines = row.value_type == kRyPropertyTypeLinesOfUInts ||
                     row.value_type == kRyPropertyTypeMixedLinesOfUInts;
        bool mixed = row.value_type == kRyPropertyTypeMixedItemsOfUInts ||
                     row.value_type == kRyPropertyTypeMixedLinesOfUInts;
        List<uint32_t>(context, row, target, mixed, lines ? '\n' : ',', r_value,
                       RyPropertyFormatUIntList);
        return true;
    }
    case kRyPropertyTypeLinesOfDoubles:
        List<double>(context, row, target, false, '\n', r_value, RyPropertyFormatRealList);
        return true;
    case kRyPropertyTypeMixedItemsOfStrings:
        List<RyStringRef>(context, row, target, true, ',', r_value, RyPropertyFormatStringList);
        return true;
    case kRyPropertyTypeCustom:
    case kRyPropertyTypeMixedCustom:
        Custom(context, row, target, row.value_type == kRyPropertyTypeMixedCustom, r_value);
        return true;
    case kRyPropertyTypeExecValue:
    {
        RyOwnedExecValue value;
        row.getter(context, target, &value.out());
        // True even on failure, because the row type was recognised; the caller learns of the
        // failure from the context's status. The same holds for the other cases.
        if (context.HasError()) return true;
        RyExecValueRelease(r_value);
        // Moves the content out of the owner, so that it is not released a second time when value
        // goes out of scope.
        r_value = value.take();
        return true;
    }
    default:
        return false;
    }
}

namespace
{

bool IsEmptyValueRef(const RyExecValue &value)
{
    // Only the general value tag counts: an empty text tagged as a string is not matched and goes
    // through the normal conversion. The null test guards the call behind it.
    return value.type == kRyExecValueTypeValueRef && value.value != nullptr &&
           RyValueIsEmpty(value.value);
}

// "true" or "false" in any case, read straight from a short native text: the booleans a script
// sets most often, taken without the general conversion's intermediate boolean value. Anything
// else answers false and goes the general way, which also reports what is not a boolean.
bool QuickBool(const RyExecValue &value, bool &r_flag)
{
    // The tag has to be tested before the type code is asked for: under a number tag the same
    // storage does not hold a reference that could be followed.
    if (value.value == nullptr ||
        (value.type != kRyExecValueTypeStringRef && value.type != kRyExecValueTypeValueRef) ||
        RyValueGetTypeCode(value.value) != kRyValueTypeCodeString)
        return false;
    RyStringRef text = RyValueAs<RyString>(value.value);
    uint32_t length = RyStringGetLength(text);
    // The length test also guarantees that the characters fit the five-byte buffer below.
    if ((length != 4 && length != 5) || !RyStringIsNative(text)) return false;
    char chars[5] = {};
    (void)RyStringGetNativeChars(text, {0, length}, chars);
    // The fifth byte is still zero for a four-letter word; it is folded along with the rest but
    // not compared.
    for (char &c : chars)
        c = char(kRyNativeLowercaseTable[static_cast<uint8_t>(c)]);
    // The length alone picks the candidate. "TRUE" has 4 letters, folds to "true" and sets the
    // flag; "False" has 5 and clears it; "nope" has 4, fails on its first letter and returns with
    // r_flag unwritten.
    const char *word = length == 4 ? "true" : "false";
    for (uint32_t i = 0; i < length; i++)
        if (chars[i] != word[i]) return false;
    r_flag = length == 4;
    return true;
}

// A copy of the caller's exec value converted to the tag.
bool Converted(RyExecContext &context, const RyExecValue &value, RyExecValueType to,
               RyExecValue &r_converted)
{
    // The shortcut applies only when a boolean is wanted. Text such as "true" bound for another
    // tag goes through the general conversion.
    if (bool flag; to == kRyExecValueTypeBool && QuickBool(value, flag))
    {
        r_converted = RyExecValueEmpty();
        r_converted.flag = flag;
        r_converted.type = kRyExecValueTypeBool;
        return true;
    }
    // The conversion works on a copy with a reference of its own, so the reference held by the
    // caller's const value is not used up.
    RyExecValue copy = value;
    if (RyExecValueIsValueRef(copy.type) && copy.value != nullptr) RyValueRetain(copy.value);
    r_converted = RyExecValueEmpty();
    context.ConvertExecValue(copy.type, copy, to, r_converted);
    // The answer is the context's error state, so an error already pending on entry also gives
    // false.
    return !context.HasError();
}

// Converts to the tag and hands the payload to the setter; optional rows give null for an
// empty value.
template <typename T>
void Store(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
           const RyExecValue &value, RyExecValueType to, bool optional, T RyExecValue::*member)
{
    // Null tells the setter to clear the row. For rows that are not optional an empty value is
    // converted like any other, and the conversion decides what it yields.
    if (optional && IsEmptyValueRef(value))
    {
        row.setter(context, target, nullptr);
        return;
    }
    RyOwnedExecValue converted;
    if (!Converted(context, value, to, converted.out())) return;
    // Only the payload is copied, not a reference: for data, arrays and names the reference still
    // belongs to converted and ends with this function. A setter that keeps it must take its own.
    T payload = converted.get().*member;
    row.setter(context, target, &payload);
}

// Unsigned stores take negative numbers as 0, then check the row's limit.
void StoreUnsigned(RyExecContext &context, const RyPropertyInfo &row,
                   const RyPropertyTarget &target, const RyExecValue &value, uint32_t limit,
                   bool narrow)
{
    // There is no optional flag as in Store, because both rows that come here are optional.
    if (IsEmptyValueRef(value))
    {
        row.setter(context, target, nullptr);
        return;
    }
    // The sign is read from a conversion to a real, since an unsigned number cannot show it.
    // Neither result holds a reference, so plain exec values do without an owner.
    RyExecValue real;
    if (!Converted(context, value, kRyExecValueTypeDouble, real)) return;
    // Relies on the empty value having a uint_value of 0. For -3 the second conversion is skipped
    // and that 0 is stored; 300 against a limit of 255 is converted and then raises the range
    // error, with no call to the setter.
    RyExecValue number = RyExecValueEmpty();
    if (real.number >= 0 && !Converted(context, value, kRyExecValueTypeUInt, number)) return;
    if (number.uint_value > limit)
    {
        context.Throw(kRyExecErrorOutOfRange);
        return;
    }
    if (narrow)
    {
        // The setter of a narrow row reads a single byte, so it gets the address of a real
        // uint8_t. Which byte it found in the wider number would depend on the machine's byte
        // order.
        uint8_t small = uint8_t(number.uint_value);
        row.setter(context, target, &small);
    }
    else
        row.setter(context, target, &number.uint_value);
}

// The reverse of List: the value is converted to text, split by parse into an array, and the count
// and array are handed to the setter in one slot.
template <typename T, typename Parse>
void StoreList(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
               const RyExecValue &value, char delimiter, Parse parse)
{
    RyOwnedExecValue text;
    if (!Converted(context, value, kRyExecValueTypeStringRef, text.out())) return;
    RyPropertyListSlot<T> list = {0, nullptr};
    bool done = parse(RyValueAs<RyString>(text->value), delimiter, list.count, list.elements);
    if (!done)
    {
        // Whatever made the parse fail, the script sees the range error; the library's own error
        // is dropped first.
        RyErrorReset();
        context.Throw(kRyExecErrorOutOfRange);
        return;
    }
    row.setter(context, target, &list);
    // The array is freed as soon as the setter returns, so a setter must copy the elements it
    // wants to keep.
    RyMemoryDeleteArray(list.elements);
}

// The reverse of Custom: text is parsed into a zeroed record, the setter is given that record, and
// free then gives up what it holds. A setter must therefore copy or retain what it keeps. When
// parsing fails the setter is not called and the row keeps its value.
void StoreCustom(RyExecContext &context, const RyPropertyInfo &row, const RyPropertyTarget &target,
                 const RyExecValue &value)
{
    auto info = static_cast<const RyPropertyCustomInfo *>(row.type_info);
    if (info == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyOwnedExecValue text;
    if (!Converted(context, value, kRyExecValueTypeStringRef, text.out())) return;
    CustomPayload storage(info->size);
    uint8_t *payload = storage.get();
    if (payload == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    info->parse(context, RyValueAs<RyString>(text->value), payload);
    if (!context.HasError())
    {
        row.setter(context, target, payload);
        info->free(context, payload);
    }
}

// The plain form a mixed form stores as.
RyPropertyValueType StoredAs(RyPropertyValueType type)
{
    // None of the types returned for a listed form is itself listed, so one pass is enough and a
    // redirected store is not redirected again here. A type that is not listed comes back
    // unchanged, which the caller takes as nothing to redirect.
    switch (type)
    {
    case kRyPropertyTypeMixedBool:
        return kRyPropertyTypeBool;
    case kRyPropertyTypeMixedInt16:
        return kRyPropertyTypeInt16;
    case kRyPropertyTypeMixedUInt16:
        return kRyPropertyTypeUInt16;
    case kRyPropertyTypeMixedOptionalBool:
        return kRyPropertyTypeOptionalBool;
    case kRyPropertyTypeMixedOptionalInt16:
        return kRyPropertyTypeOptionalInt16;
    case kRyPropertyTypeMixedOptionalUInt8:
        return kRyPropertyTypeOptionalUInt8;
    case kRyPropertyTypeMixedOptionalUInt16:
        return kRyPropertyTypeOptionalUInt16;
    case kRyPropertyTypeMixedOptionalUInt32:
        return kRyPropertyTypeOptionalUInt32;
    case kRyPropertyTypeMixedOptionalString:
        return kRyPropertyTypeString;
    case kRyPropertyTypeMixedCustom:
        return kRyPropertyTypeCustom;
    case kRyPropertyTypeMixedOptionalEnum:
        return kRyPropertyTypeOptionalEnum;
    case kRyPropertyTypeMixedItemsOfUInts:
        return kRyPropertyTypeItemsOfUInts;
    case kRyPropertyTypeMixedItemsOfStrings:
        return kRyPropertyTypeItemsOfStrings;
    default:
        return type;
    }
}

} // namespace

bool RyExecConvertFlag(RyExecContext &context, const RyExecValue &value, bool &r_flag)
{
    // A boolean holds no reference, so the result needs no owner. r_flag is written only on
    // success.
    RyExecValue converted;
    if (!Converted(context, value, kRyExecValueTypeBool, converted)) return false;
    r_flag = converted.flag;
    return true;
}

bool RyExecStoreValueProperty(RyExecContext &context, const RyPropertyInfo &row,
                              const RyPropertyTarget &target, const RyExecValue &value)
{
    if (RyPropertyValueType plain = StoredAs(row.value_type); plain != row.value_type)
    {
        // The type is changed in a copy, which leaves the table's row alone while keeping its
        // setter and type_info. The store goes back through the context because some plain forms,
        // such as kRyPropertyTypeInt16 and kRyPropertyTypeString, have no case in the switch
        // below.
        RyPropertyInfo stored = row;
        stored.value_type = plain;
        context.StoreProperty(stored, target, value);
        return true;
    }
    switch (row.value_type)
    {
    case kRyPropertyTypeAny:
    {
        RyOwnedExecValue converted;
        if (!Converted(context, value, kRyExecValueTypeValueRef, converted.out())) return true;
        // The setter gets the address of the reference, and converted keeps ownership of it; a
        // setter that stores it must retain it.
        row.setter(context, target, &converted.slot().value);
        return true;
    }
    case kRyPropertyTypeBool:
    case kRyPropertyTypeOptionalBool:
        Store(context, row, target, value, kRyExecValueTypeBool,
              row.value_type == kRyPropertyTypeOptionalBool, &RyExecValue::flag);
        return true;
    case kRyPropertyTypeDouble:
    case kRyPropertyTypeOptionalDouble:
        Store(context, row, target, value, kRyExecValueTypeDouble,
              row.value_type == kRyPropertyTypeOptionalDouble, &RyExecValue::number);
        return true;
    case kRyPropertyTypeChar:
        Store(context, row, target, value, kRyExecValueTypeChar, false, &RyExecValue::character);
        return true;
    case kRyPropertyTypeColor:
    case kRyPropertyTypeOptionalColor:
        Store(context, row, target, value, kRyExecValueTypeColor,
              row.value_type == kRyPropertyTypeOptionalColor, &RyExecValue::color);
        return true;
    case kRyPropertyTypeRectangle:
    case kRyPropertyTypeOptionalRectangle:
        Store(context, row, target, value, kRyExecValueTypeRectangle,
              row.value_type == kRyPropertyTypeOptionalRectangle, &RyExecValue::rectangle);
        return true;
    case kRyPropertyTypePoint:
    case kRyPropertyTypeOptionalPoint:
        Store(context, row, target, value, kRyExecValueTypePoint,
              row.value_type == kRyPropertyTypeOptionalPoint, &RyExecValue::point);
        return true;
    case kRyPropertyTypeData:
        Store(context, row, target, value, kRyExecValueTypeDataRef, false, &RyExecValue::value);
        return true;
    case kRyPropertyTypeArray:
        Store(context, row, target, value, kRyExecValueTypeArrayRef, false, &RyExecValue::value);
        return true;
    case kRyPropertyTypeName:
        Store(context, row, target, value, kRyExecValueTypeNameRef, false, &RyExecValue::value);
        return true;
    case kRyPropertyTypeOptionalString:
    {
        RyPropertyInfo stored = row;
        // Optional strings share the store of plain strings, which lies outside this switch, so
        // the row is sent round again under that type. The mixed optional form is mapped straight
        // to the same type by StoredAs.
        stored.value_type = kRyPropertyTypeString;
        context.StoreProperty(stored, target, value);
        return true;
    }
    case kRyPropertyTypeOptionalUInt8:
        StoreUnsigned(context, row, target, value, 255, true);
        return true;
    case kRyPropertyTypeOptionalUInt32:
        // With the largest 32-bit number as limit the range test cannot fail here; only the 8-bit
        // row above makes use of it.
        StoreUnsigned(context, row, target, value, 0xFFFFFFFF, false);
        return true;
    case kRyPropertyTypeOptionalEnum:
    {
        auto table = static_cast<const RyEnumTable *>(row.type_info);
        if (table == nullptr) return false;
        // Tested before parsing, so an empty value clears the row and is not looked up among the
        // table's words.
        if (IsEmptyValueRef(value))
        {
            row.setter(context, target, nullptr);
            return true;
        }
        uint32_t parsed = 0;
        // The setter runs only for a value the table accepts; otherwise the row keeps what it had.
        if (context.ParseEnumValue(*table, value, parsed)) row.setter(context, target, &parsed);
        return true;
    }
    case kRyPropertyTypeLinesOfUInts:
    case kRyPropertyTypeItemsOfUInts:
        StoreList<uint32_t>(context, row, target, value,
                            row.value_type == kRyPropertyTypeLinesOfUInts ? '\n' : ',',
                            RyPropertyParseUIntList);
        return true;
    case kRyPropertyTypeLinesOfDoubles:
        StoreList<double>(context, row, target, value, '\n', RyPropertyParseRealList);
        return true;
    case kRyPropertyTypeCustom:
        StoreCustom(context, row, target, value);
        return true;
    case kRyPropertyTypeExecValue:
    {
        // No conversion takes place: the setter receives the whole exec value, tag included. It
        // gets a copy because the caller's value is const and the slot passed on is writable.
        RyOwnedExecValue copy;
        if (!RyExecValueCopy(value, copy.out()))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
            return true;
        }
        row.setter(context, target, &copy.slot());
        return true;
    }
    default:
        return false;
    }
}
