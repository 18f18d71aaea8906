// The pickle encodings of values and type informations: one tag byte and a body. Type
// information tags double as value tags, so a value may be a type information.
#include <cmath>
#include <cstdint>

#include "foundation/collections/array_internal.h"
#include "foundation/collections/data_internal.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/io/pickle_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/owned.h"

namespace
{

// These numbers go onto the stream, so changing one breaks pickles already written. Tags 0 to 16
// stand for plain values and 17 to 31 for type informations; 20 to 28 are listed in kBuiltinTypes
// instead. RyPickleReadValue tests for a type by range, so the type tags have to stay in one run.
enum Tag : uint8_t
{
    kTagNull = 0,
    kTagTrue = 1,
    kTagFalse = 2,
    kTagZero = 3,
    kTagOne = 4,
    kTagMinusOne = 5,
    kTagPositive = 6,
    kTagNegative = 7,
    kTagRealZero = 8,
    kTagRealOne = 9,
    kTagRealMinusOne = 10,
    kTagReal = 11,
    kTagName = 12,
    kTagString = 13,
    kTagData = 14,
    kTagArray = 15,
    kTagProperList = 16,
    kTagAlias = 17,
    kTagNamed = 18,
    kTagOptional = 19,
    kTagRecord = 29,
    kTagHandler = 30,
    kTagError = 31,
};

// Values and types nest by recursion; nesting deeper than any real module needs fails, so that
// a hostile pickle cannot exhaust the stack.
constexpr uint32_t kMaximumNesting = 512;
// Counts the guards alive at the moment. Values and types share it because they nest in one
// another: a list may hold a type that is built from further types.
uint32_t s_nesting = 0;

// Made at the top of a recursive reader, it counts one level for as long as that call runs. It
// does not stop anything by itself: the reader has to test Allowed before it goes on.
class NestingGuard
{
  public:
    // The test comes before the increment: the 512th guard sees 511 and is allowed, the 513th sees
    // 512 and is refused. A refused guard counts as well, because the destructor takes one off in
    // either case.
    NestingGuard() : m_allowed(s_nesting < kMaximumNesting) { s_nesting++; }
    ~NestingGuard() { s_nesting--; }
    // A copy would run the destructor too and lower the count twice for one increment.
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool Allowed() const { return m_allowed; }

  private:
    bool m_allowed;
};

// Holds the address of the constant and not its value, so the constant is looked up at each use
// instead of when the table is set up.
struct BuiltinType
{
    RyTypeInfoRef *constant;
    uint8_t tag;
};

// The built-in types with a tag of their own, recognised by identity.
const BuiltinType kBuiltinTypes[] = {
    {&kRyAnyTypeInfo, 20},    {&kRyNullTypeInfo, 21},  {&kRyBooleanTypeInfo, 22},
    {&kRyNumberTypeInfo, 23}, {&kRyNameTypeInfo, 24},  {&kRyStringTypeInfo, 25},
    {&kRyDataTypeInfo, 26},   {&kRyArrayTypeInfo, 27}, {&kRyProperListTypeInfo, 28},
};

// A type information that has to exist: record and error types, which read back as nothing,
// cannot stand where one is needed.
bool ReadPresentTypeInfo(RyStreamRef stream, RyTypeInfoRef &r_type)
{
    if (!RyPickleReadTypeInfo(stream, r_type)) return false;
    // When this turns a success into a failure the reference is null, so there is nothing to
    // release.
    return r_type != nullptr;
}

// An element of an array or a proper list, which cannot be empty.
bool ReadPresentValue(RyStreamRef stream, RyValueRef &r_value)
{
    if (!RyPickleReadValue(stream, r_value)) return false;
    return r_value != nullptr;
}

// Reads the count, a mode and a type for each parameter, and then the return type. Once the block
// exists, ok carries the first failure past the remaining steps instead of returning, so that the
// releases at the end run on either outcome.
bool ReadHandlerTypeInfo(RyStreamRef stream, RyTypeInfoRef &r_type)
{
    uint32_t count;
    // The count is handed on as a signed 32-bit number below, so a larger one is refused before
    // that cast.
    if (!RyPickleReadVarint(stream, count) || count > uint32_t(INT32_MAX)) return false;
    // Each parameter takes a mode byte and at least a type tag.
    RyPickleElements parameters;
    // With 10 bytes known to be left, a count of 6 is refused, as 10 / 2 = 5. No block exists
    // after a failure here, hence the plain return.
    if (!RyPickleElementsBegin(stream, count, sizeof(RyHandlerTypeInfoField), 2, parameters))
        return false;
    bool ok = true;
    for (uint32_t i = 0; ok && i < count; i++)
    {
        uint8_t mode;
        // Reserving comes first because it may move the block; the field's address is therefore
        // taken afresh in each round. The mode is checked while still a plain byte, before the
        // cast to the enum.
        ok = RyPickleElementsReserve(parameters, i) && RyStreamReadUInt8(stream, mode) &&
             mode <= kRyHandlerTypeFieldModeVariadic;
        if (ok)
        {
            auto &field = static_cast<RyHandlerTypeInfoField *>(parameters.block)[i];
            field.mode = RyHandlerTypeFieldMode(mode);
            // The type goes straight into the block, where the release loop finds it even if a
            // later parameter fails.
            ok = ReadPresentTypeInfo(stream, field.type);
        }
    }
    RyTypeInfoRef return_type = nullptr;
    // Taken after the loop, when the block can no longer move.
    auto *fields = static_cast<RyHandlerTypeInfoField *>(parameters.block);
    ok = ok && ReadPresentTypeInfo(stream, return_type) &&
         RyHandlerTypeInfoCreate(fields, int32_t(count), return_type, r_type);
    RyValueRelease(return_type);
    // Runs over the room and not over count, because a read that failed early may have allocated
    // fewer slots than the count asked for. Slots that no parameter reached are zero-filled.
    for (size_t i = 0; i < parameters.room; i++)
        RyValueRelease(fields[i].type);
    RyMemoryDeleteArray(parameters.block);
    return ok;
}

// The tag is an argument because the caller has already taken it off the stream: RyPickleReadValue
// must see it to learn that a type follows. Tags in the built-in table have no body and yield
// another reference to the shared constant.
bool ReadTypeInfoWithTag(RyStreamRef stream, uint8_t tag, RyTypeInfoRef &r_type)
{
    for (const BuiltinType &builtin : kBuiltinTypes)
        if (builtin.tag == tag)
        {
            r_type = RyValueRetain(*builtin.constant);
            return true;
        }
    switch (tag)
    {
    case kTagAlias:
    {
        RyOwned<RyName> name;
        RyOwned<RyTypeInfo> target;
        // The order of the operands is the order on the stream, name before target, and the first
        // failure skips the rest. The owners let go of the name and target on each way out.
        return RyPickleReadName(stream, name.out()) && ReadPresentTypeInfo(stream, target.out()) &&
               RyAliasTypeInfoCreate(name, target, r_type);
    }
    case kTagNamed:
    {
        RyOwned<RyName> name;
        return RyPickleReadName(stream, name.out()) && RyNamedTypeInfoCreate(name, r_type);
    }
    case kTagOptional:
    {
        RyOwned<RyTypeInfo> base;
        return ReadPresentTypeInfo(stream, base.out()) && RyOptionalTypeInfoCreate(base, r_type);
    }
    case kTagRecord:
    case kTagError:
        // These carry no body, so there is nothing to rebuild them from.
        r_type = nullptr;
        // True with a null reference lets a record's type field stay empty while the fields after
        // it are still read. Places that need a type go through ReadPresentTypeInfo and fail
        // instead.
        return true;
    case kTagHandler:
        return ReadHandlerTypeInfo(stream, r_type);
    default:
        return false;
    }
}

// The local is needed because a RyValueRef cannot be passed where a reference to RyNumberRef is
// filled in; r_value is set on success alone.
bool ReadReal(double real, RyValueRef &r_value)
{
    RyNumberRef number;
    if (!RyNumberCreateWithReal(real, number)) return false;
    r_value = number;
    return true;
}

// A branch either leaves a reference in number, which passes to the caller at the end, or returns
// by itself. RyPickleReadValue sends number tags only, so the default branch stands for kTagReal
// and its double.
bool ReadNumber(RyStreamRef stream, uint8_t tag, RyValueRef &r_value)
{
    RyNumberRef number;
    switch (tag)
    {
    case kTagZero:
        number = RyValueRetain(kRyZero);
        break;
    case kTagOne:
        number = RyValueRetain(kRyOne);
        break;
    case kTagMinusOne:
        number = RyValueRetain(kRyMinusOne);
        break;
    // The real tags stand for reals: a value read back keeps the kind it was written with.
    case kTagRealZero:
        return ReadReal(0.0, r_value);
    case kTagRealOne:
        return ReadReal(1.0, r_value);
    case kTagRealMinusOne:
        return ReadReal(-1.0, r_value);
    case kTagPositive:
    {
        // A varint beyond the 32-bit signed range becomes a real rather than wrapping.
        uint32_t value;
        if (!RyPickleReadVarint(stream, value) || !RyNumberCreateWithUnsignedInteger(value, number))
            return false;
        break;
    }
    case kTagNegative:
    {
        uint32_t magnitude;
        if (!RyPickleReadVarint(stream, magnitude)) return false;
        // Widened before the negation so that no magnitude overflows. 2147483648 gives
        // -2147483648, which is INT32_MIN and stays an integer; 2147483649 lies one beyond and
        // becomes a real.
        int64_t value = -int64_t(magnitude);
        bool made = value >= INT32_MIN ? RyNumberCreateWithInteger(int32_t(value), number)
                                       : RyNumberCreateWithReal(double(value), number);
        if (!made) return false;
        break;
    }
    default:
    {
        double real;
        if (!RyStreamReadDouble(stream, real) || !RyNumberCreateWithReal(real, number))
            return false;
        break;
    }
    }
    r_value = number;
    return true;
}

bool ReadData(RyStreamRef stream, RyValueRef &r_value)
{
    uint32_t count;
    uint8_t *bytes;
    if (!RyPickleReadVarint(stream, count) || !RyPickleReadBytes(stream, count, bytes))
        return false;
    RyDataRef data;
    // On success the data value takes over the block. On failure it still belongs to this
    // function, which has to free it.
    if (!RyDataCreateWithBytesAndRelease(bytes, count, data))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    r_value = data;
    return true;
}

// An entry is a bare name followed by a tagged value that must not be null. The half-built array
// is held by its owner, so an early return lets go of it, and take passes it to the caller once
// the last entry is in.
bool ReadArray(RyStreamRef stream, RyValueRef &r_value)
{
    uint32_t count;
    RyOwned<RyArray> array;
    if (!RyPickleReadVarint(stream, count) || !RyArrayCreateMutable(array.out())) return false;
    // The array grows entry by entry, so a count larger than the input costs nothing.
    for (uint32_t i = 0; i < count; i++)
    {
        // Declared inside the loop, so the references to this key and value are dropped at the end
        // of each round, whether or not the entry was stored.
        RyOwned<RyName> key;
        RyOwned<RyValue> value;
        if (!RyPickleReadName(stream, key.out()) || !ReadPresentValue(stream, value.out()) ||
            !RyArrayStoreValue(array, true, key, value))
            return false;
    }
    r_value = array.take();
    return true;
}

// Works as ReadArray does, without keys. Elements are pushed onto the back, so the list comes out
// in stream order, and a count beyond the input ends at the first element that cannot be read.
bool ReadProperList(RyStreamRef stream, RyValueRef &r_value)
{
    uint32_t count;
    RyOwned<RyProperList> list;
    if (!RyPickleReadVarint(stream, count) || !RyProperListCreateMutable(list.out())) return false;
    for (uint32_t i = 0; i < count; i++)
    {
        RyOwned<RyValue> element;
        if (!ReadPresentValue(stream, element.out()) ||
            !RyProperListPushElementOntoBack(list, element))
            return false;
    }
    r_value = list.take();
    return true;
}

bool WriteTag(RyStreamRef stream, uint8_t tag)
{
    return RyStreamWriteUInt8(stream, tag);
}

// Integers and reals have separate tags, so 1 goes out as kTagOne and 1.0 as kTagRealOne. Integers
// 0, 1 and -1 take one byte; 300 takes three, kTagPositive and the varint bytes 0xAC 0x02.
bool WriteNumber(RyStreamRef stream, RyNumberRef number)
{
    if (RyNumberIsInteger(number))
    {
        int32_t value = RyNumberFetchAsInteger(number);
        if (value == 0) return WriteTag(stream, kTagZero);
        if (value == 1) return WriteTag(stream, kTagOne);
        if (value == -1) return WriteTag(stream, kTagMinusOne);
        if (value > 0)
            return WriteTag(stream, kTagPositive) && RyPickleWriteVarint(stream, uint32_t(value));
        // The sign lives in the tag and the varint holds the magnitude. Widening comes first
        // because INT32_MIN has no positive 32-bit counterpart: it goes out as 2147483648, which
        // ReadNumber turns back into the same integer.
        return WriteTag(stream, kTagNegative) &&
               RyPickleWriteVarint(stream, uint32_t(-int64_t(value)));
    }
    double real = RyNumberFetchAsReal(number);
    // The tag of 0.0 carries no sign, so -0.0 goes under the general tag with its bits.
    if (real == 0.0 && !std::signbit(real)) return WriteTag(stream, kTagRealZero);
    if (real == 1.0) return WriteTag(stream, kTagRealOne);
    if (real == -1.0) return WriteTag(stream, kTagRealMinusOne);
    // NaN equals none of the constants above, so it ends up here as well.
    return WriteTag(stream, kTagReal) && RyStreamWriteDouble(stream, real);
}

bool WriteData(RyStreamRef stream, RyDataRef data)
{
    uint32_t count = RyDataGetLength(data);
    // Empty data ends with its zero count, and the byte pointer is not asked for.
    return WriteTag(stream, kTagData) && RyPickleWriteVarint(stream, count) &&
           (count == 0 || RyStreamWrite(stream, RyDataGetBytePtr(data), count));
}

// ReadArray loops by the count written here, so the iteration has to yield exactly that many
// entries. Keys go out as bare strings, since a name is the one thing that can stand there, while
// values carry a tag.
bool WriteArray(RyStreamRef stream, RyArrayRef array)
{
    if (!WriteTag(stream, kTagArray) || !RyPickleWriteVarint(stream, RyArrayGetCount(array)))
        return false;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
        if (!RyPickleWriteString(stream, RyNameGetString(key)) ||
            !RyPickleWriteValue(stream, value))
            return false;
    return true;
}

// The count comes first and the elements follow in iteration order, which ReadProperList rebuilds
// by pushing. An element that has no pickle form fails the whole list, with the bytes before it
// already on the stream.
bool WriteProperList(RyStreamRef stream, RyProperListRef list)
{
    if (!WriteTag(stream, kTagProperList) ||
        !RyPickleWriteVarint(stream, RyProperListGetLength(list)))
        return false;
    uint32_t cursor = 0;
    RyValueRef element;
    while (RyProperListIterate(list, cursor, element))
        if (!RyPickleWriteValue(stream, element)) return false;
    return true;
}

// Follows the order ReadHandlerTypeInfo expects: the count, a mode and a type for each parameter,
// then the return type. The types recurse through RyPickleWriteTypeInfo, and a null one fails the
// write.
bool WriteHandlerTypeInfo(RyStreamRef stream, RyTypeInfoRef type)
{
    uint32_t count = RyHandlerTypeInfoGetParameterCount(type);
    if (!WriteTag(stream, kTagHandler) || !RyPickleWriteVarint(stream, count)) return false;
    for (uint32_t i = 0; i < count; i++)
        if (!RyStreamWriteUInt8(stream, uint8_t(RyHandlerTypeInfoGetParameterMode(type, i))) ||
            !RyPickleWriteTypeInfo(stream, RyHandlerTypeInfoGetParameterType(type, i)))
            return false;
    return RyPickleWriteTypeInfo(stream, RyHandlerTypeInfoGetReturnType(type));
}

} // namespace

bool RyPickleReadTypeInfo(RyStreamRef stream, RyTypeInfoRef &r_type)
{
    NestingGuard guard;
    uint8_t tag;
    // The guard is asked first, so a level too deep fails without taking a byte from the stream.
    return guard.Allowed() && RyStreamReadUInt8(stream, tag) &&
           ReadTypeInfoWithTag(stream, tag, r_type);
}

// Writes the tag and body that ReadTypeInfoWithTag takes back. Alias, optional and handler types
// recurse into the types they are built from: an optional of kRyNumberTypeInfo is the two bytes 19
// and 23.
bool RyPickleWriteTypeInfo(RyStreamRef stream, RyTypeInfoRef type)
{
    if (type == nullptr) return false;
    // Every built-in type with a tag of its own is a named type too, so identity comes first.
    for (const BuiltinType &builtin : kBuiltinTypes)
        if (type == *builtin.constant) return WriteTag(stream, builtin.tag);
    if (RyTypeInfoIsAlias(type))
        return WriteTag(stream, kTagAlias) &&
               RyPickleWriteString(stream, RyNameGetString(RyAliasTypeInfoGetName(type))) &&
               RyPickleWriteTypeInfo(stream, RyAliasTypeInfoGetTarget(type));
    if (RyTypeInfoIsNamed(type))
        return WriteTag(stream, kTagNamed) &&
               RyPickleWriteString(stream, RyNameGetString(RyNamedTypeInfoGetName(type)));
    if (RyTypeInfoIsOptional(type))
        return WriteTag(stream, kTagOptional) &&
               RyPickleWriteTypeInfo(stream, RyOptionalTypeInfoGetBaseTypeInfo(type));
    // The tag is the whole encoding: nothing of the type's content is written, and the reader
    // answers with null.
    if (RyTypeInfoIsRecord(type)) return WriteTag(stream, kTagRecord);
    if (RyTypeInfoIsError(type)) return WriteTag(stream, kTagError);
    if (RyTypeInfoIsHandler(type)) return WriteHandlerTypeInfo(stream, type);
    return false;
}

// Takes one tag and hands the body to the reader for it. Arrays and lists come back here for their
// elements, so a number in a list in a list uses three levels of nesting.
bool RyPickleReadValue(RyStreamRef stream, RyValueRef &r_value)
{
    NestingGuard guard;
    uint8_t tag;
    if (!guard.Allowed() || !RyStreamReadUInt8(stream, tag)) return false;
    switch (tag)
    {
    case kTagNull:
        r_value = RyValueRetain(kRyNull);
        return true;
    case kTagTrue:
        r_value = RyValueRetain(kRyTrue);
        return true;
    case kTagFalse:
        r_value = RyValueRetain(kRyFalse);
        return true;
    case kTagZero:
    case kTagOne:
    case kTagMinusOne:
    case kTagPositive:
    case kTagNegative:
    case kTagRealZero:
    case kTagRealOne:
    case kTagRealMinusOne:
    case kTagReal:
        return ReadNumber(stream, tag, r_value);
    case kTagName:
    {
        RyNameRef name;
        if (!RyPickleReadName(stream, name)) return false;
        r_value = name;
        return true;
    }
    case kTagString:
    {
        RyStringRef string;
        if (!RyPickleReadString(stream, string)) return false;
        r_value = string;
        return true;
    }
    case kTagData:
        return ReadData(stream, r_value);
    case kTagArray:
        return ReadArray(stream, r_value);
    case kTagProperList:
        return ReadProperList(stream, r_value);
    default:
    {
        RyTypeInfoRef type;
        // The tag is already off the stream and this level already counted, so
        // RyPickleReadTypeInfo cannot be used here. A record or error type gives a true answer
        // with a null value, which ReadPresentValue refuses for elements of arrays and lists.
        if (tag < kTagAlias || tag > kTagError || !ReadTypeInfoWithTag(stream, tag, type))
            return false;
        r_value = type;
        return true;
    }
    }
}

bool RyPickleWriteValue(RyStreamRef stream, RyValueRef value)
{
    // A slot left empty by reading a record or error type has nothing to write.
    if (value == nullptr) return false;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return WriteTag(stream, kTagNull);
    case kRyValueTypeCodeBoolean:
        // Told apart by identity with kRyTrue, so a boolean that is not that very object goes out
        // as false.
        return WriteTag(stream, value == kRyTrue ? kTagTrue : kTagFalse);
    case kRyValueTypeCodeNumber:
        return WriteNumber(stream, static_cast<RyNumberRef>(value));
    case kRyValueTypeCodeName:
        return WriteTag(stream, kTagName) &&
               RyPickleWriteString(stream, RyNameGetString(static_cast<RyNameRef>(value)));
    case kRyValueTypeCodeString:
        return WriteTag(stream, kTagString) &&
               RyPickleWriteString(stream, static_cast<RyStringRef>(value));
    case kRyValueTypeCodeData:
        return WriteData(stream, static_cast<RyDataRef>(value));
    case kRyValueTypeCodeArray:
        return WriteArray(stream, static_cast<RyArrayRef>(value));
    case kRyValueTypeCodeProperList:
        return WriteProperList(stream, static_cast<RyProperListRef>(value));
    case kRyValueTypeCodeTypeInfo:
        // No value tag goes in front, because the type's own tag already tells it from other
        // values: kRyNumberTypeInfo as a value is the single byte 23.
        return RyPickleWriteTypeInfo(stream, static_cast<RyTypeInfoRef>(value));
    default:
        // List builders, sets, custom values, records, handlers, errors and foreign values
        // have no pickle form.
        return false;
    }
}
