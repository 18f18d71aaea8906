// The built-in C types: booleans, integers of every width, floating point and pointers, with
// their conversions to and from booleans and numbers, and the foreign error types.
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/owned.h"

// Creates one foreign type per table row at start-up and keeps it in a global. The C
// representation in the row picks, at compile time, the templates that become the descriptor's
// callbacks; importing, exporting and describing are instantiated per row, because they also need
// its type or format. RyForeignInitialize fills the globals in table order and then makes the
// error types, and RyForeignFinalize releases and clears them. The accessors at the end only hand
// the globals out.
RyTypeInfoRef kRyBoolTypeInfo = nullptr;
RyTypeInfoRef kRyCBoolTypeInfo = nullptr;
RyTypeInfoRef kRyCCharTypeInfo = nullptr;
RyTypeInfoRef kRyCSCharTypeInfo = nullptr;
RyTypeInfoRef kRyCUCharTypeInfo = nullptr;
RyTypeInfoRef kRyCSShortTypeInfo = nullptr;
RyTypeInfoRef kRyCUShortTypeInfo = nullptr;
RyTypeInfoRef kRyCSIntTypeInfo = nullptr;
RyTypeInfoRef kRyCUIntTypeInfo = nullptr;
RyTypeInfoRef kRyCSLongTypeInfo = nullptr;
RyTypeInfoRef kRyCULongTypeInfo = nullptr;
RyTypeInfoRef kRyCSLongLongTypeInfo = nullptr;
RyTypeInfoRef kRyCULongLongTypeInfo = nullptr;
RyTypeInfoRef kRySInt8TypeInfo = nullptr;
RyTypeInfoRef kRyUInt8TypeInfo = nullptr;
RyTypeInfoRef kRySInt16TypeInfo = nullptr;
RyTypeInfoRef kRyUInt16TypeInfo = nullptr;
RyTypeInfoRef kRySInt32TypeInfo = nullptr;
RyTypeInfoRef kRyUInt32TypeInfo = nullptr;
RyTypeInfoRef kRySInt64TypeInfo = nullptr;
RyTypeInfoRef kRyUInt64TypeInfo = nullptr;
RyTypeInfoRef kRySIntTypeInfo = nullptr;
RyTypeInfoRef kRyUIntTypeInfo = nullptr;
RyTypeInfoRef kRySIntSizeTypeInfo = nullptr;
RyTypeInfoRef kRyUIntSizeTypeInfo = nullptr;
RyTypeInfoRef kRySIntPtrTypeInfo = nullptr;
RyTypeInfoRef kRyUIntPtrTypeInfo = nullptr;
RyTypeInfoRef kRyNaturalSIntTypeInfo = nullptr;
RyTypeInfoRef kRyNaturalUIntTypeInfo = nullptr;
RyTypeInfoRef kRyFloatTypeInfo = nullptr;
RyTypeInfoRef kRyDoubleTypeInfo = nullptr;
RyTypeInfoRef kRyNaturalFloatTypeInfo = nullptr;
RyTypeInfoRef kRyPointerTypeInfo = nullptr;

// Made after the C types. The import and export errors are thrown here on numeric overflow, the
// aggregate one when a structure field cannot be written.
RyTypeInfoRef kRyForeignImportErrorTypeInfo = nullptr;
RyTypeInfoRef kRyForeignExportErrorTypeInfo = nullptr;
RyTypeInfoRef kRyForeignAggregateExportErrorTypeInfo = nullptr;

namespace
{

// The C representations the built-in types share.
enum class CType : uint8_t
{
    Bool,
    SInt8,
    UInt8,
    SInt16,
    UInt16,
    SInt32,
    UInt32,
    SInt64,
    UInt64,
    Float,
    Double,
    Pointer,
};

// C long binds to the platform's own long, so that C functions taking or answering one are
// called correctly: 64 bits on x86-64 Linux.
constexpr CType kCSLong = sizeof(long) == 8 ? CType::SInt64 : CType::SInt32;
constexpr CType kCULong = sizeof(long) == 8 ? CType::UInt64 : CType::UInt32;

// Used only inside decltype, to map an enumerator to a type; the returned value has no meaning.
// Bool maps to a byte rather than to C++ bool, so that reading a byte other than 0 or 1 from C
// memory stays defined.
template <CType C> auto RepresentationOf()
{
    if constexpr (C == CType::Bool || C == CType::UInt8)
        return uint8_t{};
    else if constexpr (C == CType::SInt8)
        return int8_t{};
    else if constexpr (C == CType::SInt16)
        return int16_t{};
    else if constexpr (C == CType::UInt16)
        return uint16_t{};
    else if constexpr (C == CType::SInt32)
        return int32_t{};
    else if constexpr (C == CType::UInt32)
        return uint32_t{};
    else if constexpr (C == CType::SInt64)
        return int64_t{};
    else if constexpr (C == CType::UInt64)
        return uint64_t{};
    else if constexpr (C == CType::Float)
        return float{};
    else if constexpr (C == CType::Double)
        return double{};
    else
        return static_cast<void *>(nullptr);
}

// The C type that holds the contents.
template <CType C> using Rep = decltype(RepresentationOf<C>());

// Real types take a shorter way through Import and Export: they become real numbers directly and
// skip the integer range tests.
template <CType C> constexpr bool kIsReal = C == CType::Float || C == CType::Double;
// The types that a variadic C call widens.
template <CType C>
constexpr bool kPromotes = C == CType::Bool || C == CType::SInt8 || C == CType::UInt8 ||
                           C == CType::SInt16 || C == CType::UInt16 || C == CType::Float;

// One built-in type. Several rows may share a ctype, as sint32, csint and sint do, and still
// differ in name, global and description.
struct Row
{
    const char *short_name;
    // The address of the global rather than its content, since the table is fixed at compile time
    // while the types are made at start-up.
    RyTypeInfoRef *constant;
    CType ctype;
    // Bool formats take "true" or "false"; the others the contents as their C type.
    const char *format;
};

// In start-up order: the promoted types uint32, sint32 and double come before the types
// that widen to them.
constexpr Row kRows[] = {
    {"uint32", &kRyUInt32TypeInfo, CType::UInt32, "<foreign 32-bit unsigned integer %u>"},
    {"sint32", &kRySInt32TypeInfo, CType::SInt32, "<foreign 32-bit signed integer %d>"},
    {"double", &kRyDoubleTypeInfo, CType::Double, "<foreign double %lg>"},
    {"bool", &kRyBoolTypeInfo, CType::Bool, "<foreign bool %s>"},
    {"float", &kRyFloatTypeInfo, CType::Float, "<foreign float %lg>"},
    {"uint8", &kRyUInt8TypeInfo, CType::UInt8, "<foreign 8-bit unsigned integer %u>"},
    {"sint8", &kRySInt8TypeInfo, CType::SInt8, "<foreign 8-bit signed integer %d>"},
    {"uint16", &kRyUInt16TypeInfo, CType::UInt16, "<foreign 16-bit unsigned integer %u>"},
    {"sint16", &kRySInt16TypeInfo, CType::SInt16, "<foreign 16-bit signed integer %d>"},
    {"uint64", &kRyUInt64TypeInfo, CType::UInt64, "<foreign 64-bit unsigned integer %llu>"},
    {"sint64", &kRySInt64TypeInfo, CType::SInt64, "<foreign 64-bit signed integer %lld>"},
    {"uintsize", &kRyUIntSizeTypeInfo, CType::UInt64, "<foreign unsigned size %zu>"},
    {"sintsize", &kRySIntSizeTypeInfo, CType::SInt64, "<foreign signed size %zd>"},
    {"uintptr", &kRyUIntPtrTypeInfo, CType::UInt64, "<foreign unsigned intptr %zu>"},
    {"sintptr", &kRySIntPtrTypeInfo, CType::SInt64, "<foreign signed intptr %zd>"},
    {"pointer", &kRyPointerTypeInfo, CType::Pointer, "<foreign pointer %p>"},
    {"naturaluint", &kRyNaturalUIntTypeInfo, CType::UInt64,
     "<foreign natural unsigned integer %zu>"},
    {"naturalsint", &kRyNaturalSIntTypeInfo, CType::SInt64, "<foreign natural signed integer %zd>"},
    {"naturalfloat", &kRyNaturalFloatTypeInfo, CType::Double, "<foreign natural float %lg>"},
    {"cbool", &kRyCBoolTypeInfo, CType::Bool, "<foreign c bool %s>"},
    {"cuchar", &kRyCUCharTypeInfo, CType::UInt8, "<foreign c unsigned char %u>"},
    {"cschar", &kRyCSCharTypeInfo, CType::SInt8, "<foreign c signed char %d>"},
    {"cchar", &kRyCCharTypeInfo, CType::SInt8, "<foreign c char '%c'>"},
    {"cushort", &kRyCUShortTypeInfo, CType::UInt16, "<foreign c unsigned short %u>"},
    {"csshort", &kRyCSShortTypeInfo, CType::SInt16, "<foreign c signed short %d>"},
    {"cuint", &kRyCUIntTypeInfo, CType::UInt32, "<foreign c unsigned int %u>"},
    {"csint", &kRyCSIntTypeInfo, CType::SInt32, "<foreign c signed int %d>"},
    {"culong", &kRyCULongTypeInfo, kCULong, "<foreign c unsigned long %lu>"},
    {"cslong", &kRyCSLongTypeInfo, kCSLong, "<foreign c signed long %ld>"},
    {"culonglong", &kRyCULongLongTypeInfo, CType::UInt64, "<foreign c unsigned long long %llu>"},
    {"cslonglong", &kRyCSLongLongTypeInfo, CType::SInt64, "<foreign c signed long long %lld>"},
    {"uint", &kRyUIntTypeInfo, CType::UInt32, "<foreign unsigned integer %u>"},
    {"sint", &kRySIntTypeInfo, CType::SInt32, "<foreign signed integer %d>"},
};

// Goes through memcpy because contents is untyped memory that need not be aligned for the type; a
// cast and dereference would rely on both alignment and aliasing.
template <CType C> Rep<C> Read(const void *contents)
{
    Rep<C> value;
    std::memcpy(&value, contents, sizeof value);
    return value;
}

// The counterpart of Read. It writes sizeof(Rep<C>) bytes, which for Promote is more than the
// original type occupies.
template <CType C> void Write(void *contents, Rep<C> value)
{
    std::memcpy(contents, &value, sizeof value);
}

// Gives the code by which an aggregate layout or a call describes this representation.
template <CType C> uint8_t LayoutCode()
{
    switch (C)
    {
    case CType::Bool:
        return kRyForeignLayoutBool;
    case CType::SInt8:
        return kRyForeignLayoutSInt8;
    case CType::UInt8:
        return kRyForeignLayoutUInt8;
    case CType::SInt16:
        return kRyForeignLayoutSInt16;
    case CType::UInt16:
        return kRyForeignLayoutUInt16;
    case CType::SInt32:
        return kRyForeignLayoutSInt32;
    case CType::UInt32:
        return kRyForeignLayoutUInt32;
    case CType::SInt64:
        return kRyForeignLayoutSInt64;
    case CType::UInt64:
        return kRyForeignLayoutUInt64;
    case CType::Float:
        return kRyForeignLayoutFloat;
    case CType::Double:
        return kRyForeignLayoutDouble;
    case CType::Pointer:
        return kRyForeignLayoutPointer;
    }
    // Each enumerator returns inside the switch, so this only completes the function for the
    // compiler.
    return kRyForeignLayoutVoid;
}

// The built-in types own nothing, not even what a pointer points to.
void Finalize(void *) {}

bool CopyBytes(const RyForeignTypeDescriptor *descriptor, const void *source, void *target)
{
    std::memcpy(target, source, descriptor->size);
    return true;
}

// The source is left as it was, since there is no ownership to take from it.
bool MoveBytes(const RyForeignTypeDescriptor *descriptor, void *source, void *target)
{
    return CopyBytes(descriptor, source, target);
}

// Writes a real null pointer instead of leaning on the zero fill used when initialize is null.
bool InitializePointer(void *contents)
{
    Write<CType::Pointer>(contents, nullptr);
    return true;
}

// A null pointer counts as undefined, which is why an aggregate's null pointer field is imported
// as kRyNull.
bool PointerIsDefined(const void *contents)
{
    return Read<CType::Pointer>(contents) != nullptr;
}

// NaN compares unequal to everything and 0.0 equals -0.0, as C's == has it.
template <CType C>
bool Equal(const RyForeignTypeDescriptor *, const void *left, const void *right, bool &r_equal)
{
    r_equal = Read<C>(left) == Read<C>(right);
    return true;
}

// The narrow signed types hash their magnitude, so 5 and -5 collide, which is allowed for unequal
// values. The negation happens in int, so -128 gives 128 without overflow and fits the unsigned
// type. Float is widened to double first, which is exact.
template <CType C>
bool Hash(const RyForeignTypeDescriptor *, const void *contents, uint32_t &r_hash)
{
    Rep<C> value = Read<C>(contents);
    if constexpr (C == CType::Bool)
        r_hash = RyHashBool(value);
    else if constexpr (C == CType::UInt8 || C == CType::UInt16 || C == CType::UInt32)
        r_hash = RyHashUInteger(value);
    else if constexpr (C == CType::SInt8 || C == CType::SInt16)
        r_hash = RyHashUInteger(std::make_unsigned_t<Rep<C>>(value < 0 ? -value : value));
    else if constexpr (C == CType::SInt32)
        r_hash = RyHashInteger(value);
    else if constexpr (C == CType::UInt64)
        r_hash = RyHashUInt64(value);
    else if constexpr (C == CType::SInt64)
        r_hash = RyHashInt64(value);
    else if constexpr (kIsReal<C>)
        r_hash = RyHashDouble(double(value));
    else
        r_hash = RyHashPointer(value);
    return true;
}

// The callers return this result as their own, so throwing and failing are one step. The keys
// "type" and "reason" fill the placeholders in the error's message.
bool ThrowOverflow(RyTypeInfoRef error_type, RyTypeInfoRef type)
{
    return RyErrorCreateAndThrow(error_type, "type", static_cast<RyValueRef>(type), "reason",
                                 static_cast<RyValueRef>(RySTR("numeric overflow")), nullptr);
}

// Numbers are exact up to 2^53; 64-bit integers beyond that cannot travel as numbers.
constexpr double kExactLimit = 9007199254740992.0;

// A 64-bit integer becomes an integer number when it fits 32 bits, else a real number while
// it is exact.
template <CType C> bool ImportWide(RyTypeInfoRef type, Rep<C> value, RyNumberRef &r_number)
{
    // For the signed case -5 becomes an integer number, 5000000000 a real one, and 2^53 + 1 falls
    // through to the overflow error.
    if constexpr (C == CType::SInt64)
    {
        if (value >= INT32_MIN && value <= INT32_MAX)
            return RyNumberCreateWithInteger(int32_t(value), r_number);
        // The limit converts to an integer exactly, so this comparison is done in integers.
        // Converting value to double first could round 2^53 + 1 down to the limit and let it pass.
        if (value >= -int64_t(kExactLimit) && value <= int64_t(kExactLimit))
            return RyNumberCreateWithReal(double(value), r_number);
    }
    else
    {
        // The unsigned range reaches further before reals are needed: 4000000000 is still an
        // integer number here but a real one when it comes from a signed type.
        if (value <= UINT32_MAX)
            return RyNumberCreateWithUnsignedInteger(uint32_t(value), r_number);
        if (value <= uint64_t(kExactLimit)) return RyNumberCreateWithReal(double(value), r_number);
    }
    return ThrowOverflow(kRyForeignImportErrorTypeInfo, type);
}

// Takes the row index instead of the C type because an overflow error must name the exact type,
// and uint64, uintsize and uintptr share one representation. It is not instantiated for the
// pointer row.
template <size_t I>
bool Import(const RyForeignTypeDescriptor *, void *contents, bool, RyValueRef &r_value)
{
    constexpr CType C = kRows[I].ctype;
    Rep<C> value = Read<C>(contents);
    if constexpr (C == CType::Bool)
        return RyBooleanCreateWithBool(value != 0, r_value);
    else
    {
        // A separate variable is needed because the creating functions take a reference to a
        // number reference. r_value is set only once the number exists.
        RyNumberRef number;
        bool created;
        if constexpr (C == CType::SInt8 || C == CType::SInt16 || C == CType::SInt32)
            created = RyNumberCreateWithInteger(value, number);
        else if constexpr (C == CType::UInt8 || C == CType::UInt16 || C == CType::UInt32)
            created = RyNumberCreateWithUnsignedInteger(value, number);
        else if constexpr (kIsReal<C>)
            created = RyNumberCreateWithReal(double(value), number);
        else
            created = ImportWide<C>(*kRows[I].constant, value, number);
        if (!created) return false;
        r_value = number;
        return true;
    }
}

// The value is cast without a check, so it must already be of the bridge type, as
// RyForeignWriteValue makes sure before calling.
template <size_t I>
bool Export(const RyForeignTypeDescriptor *, RyValueRef value, bool release, void *contents)
{
    constexpr CType C = kRows[I].ctype;
    if constexpr (C == CType::Bool)
        Write<C>(contents, value == kRyTrue ? 1 : 0);
    else
    {
        double x = RyNumberFetchAsReal(static_cast<RyNumberRef>(value));
        if constexpr (kIsReal<C>)
            Write<C>(contents, Rep<C>(x));
        else
        {
            using Limits = std::numeric_limits<Rep<C>>;
            // Must come before the cast, as converting an out-of-range double to an integer is
            // undefined in C++. For uint8, 255 passes and 256 fails; -0.5 fails too, being below
            // 0, while 3.7 passes and is cut to 3. The exact limit matters for the 64-bit types,
            // whose maximum rounds up to a power of two as a double.
            if (x < -kExactLimit || x > kExactLimit || x < double(Limits::min()) ||
                x > double(Limits::max()))
                return ThrowOverflow(kRyForeignExportErrorTypeInfo, *kRows[I].constant);
            // NaN passes every range test; it is stored as 0.
            Write<C>(contents, std::isnan(x) ? 0 : Rep<C>(x));
        }
    }
    // Reached only after the contents are written, so on overflow the caller still holds its
    // reference.
    if (release) RyValueRelease(value);
    return true;
}

// The value passed must match the row's format. Float is widened for %lg, and integers narrower
// than int are passed as int for %u, %d and %c: a uint8 of 200 becomes the int 200 and prints the
// same.
template <size_t I>
bool Describe(const RyForeignTypeDescriptor *, const void *contents, RyStringRef &r_description)
{
    constexpr CType C = kRows[I].ctype;
    Rep<C> value = Read<C>(contents);
    if constexpr (C == CType::Bool)
        return RyStringFormat(r_description, kRows[I].format, value != 0 ? "true" : "false");
    else if constexpr (C == CType::Float)
        return RyStringFormat(r_description, kRows[I].format, double(value));
    else if constexpr (std::is_integral_v<Rep<C>> && sizeof(Rep<C>) < sizeof(int))
        return RyStringFormat(r_description, kRows[I].format, int(value));
    else
        return RyStringFormat(r_description, kRows[I].format, value);
}

// Widening for variadic calls: to 32 bits, sign-extended for the signed types and
// zero-extended for the others, and float to double.
template <CType C> void Promote(void *contents)
{
    // Float is tested first because is_signed_v is true for it as well. A sint8 of -2 becomes
    // 0xFFFFFFFE, a uint8 of 254 becomes 0x000000FE. The result overwrites contents in place, so
    // the buffer must have room for 4 bytes, or 8 for a float, though the type's own size is
    // smaller. Read finishes before Write begins, so the overlap does no harm.
    if constexpr (C == CType::Float)
        Write<CType::Double>(contents, double(Read<C>(contents)));
    else if constexpr (std::is_signed_v<Rep<C>>)
        Write<CType::SInt32>(contents, Read<C>(contents));
    else
        Write<CType::UInt32>(contents, Read<C>(contents));
}

// Reads the globals when called, so the target's row must have been created by then; otherwise a
// null pointer would be recorded as the promoted type. The cases have to agree with kPromotes and
// Promote.
template <CType C> RyTypeInfoRef PromotedType()
{
    switch (C)
    {
    case CType::Bool:
    case CType::UInt8:
    case CType::UInt16:
        return kRyUInt32TypeInfo;
    case CType::SInt8:
    case CType::SInt16:
        return kRySInt32TypeInfo;
    case CType::Float:
        return kRyDoubleTypeInfo;
    // Types of 32 bits or more, double and pointers pass through a variadic call unchanged.
    default:
        return kRyNullTypeInfo;
    }
}

// Fills a descriptor on the stack from the row and registers it as a named type, stored in the
// row's global.
template <size_t I> bool CreateRow()
{
    constexpr CType C = kRows[I].ctype;
    // Lives only until this call returns, so the created type must not keep its address; the
    // descriptor kept in the type information is a copy.
    const uint8_t layout = LayoutCode<C>();
    RyForeignTypeDescriptor descriptor{};
    descriptor.size = sizeof(Rep<C>);
    descriptor.base = kRyNullTypeInfo;
    // The bridge decides which values are accepted: booleans for Bool, numbers for the rest.
    // Pointers have none, so they accept null or a foreign pointer and get no import or export
    // callback.
    descriptor.bridge = C == CType::Pointer ? kRyNullTypeInfo
                        : C == CType::Bool  ? kRyBooleanTypeInfo
                                            : kRyNumberTypeInfo;
    descriptor.layout = &layout;
    descriptor.layout_size = 1;
    descriptor.finalize = Finalize;
    descriptor.move = MoveBytes;
    descriptor.copy = CopyBytes;
    descriptor.equal = Equal<C>;
    descriptor.hash = Hash<C>;
    descriptor.describe = Describe<I>;
    descriptor.promoted_type = PromotedType<C>();
    // A compile-time branch, since Import and Export would not compile for a pointer. The other
    // types keep initialize and defined null, so they start as zero and are always defined.
    if constexpr (C == CType::Pointer)
    {
        descriptor.initialize = InitializePointer;
        descriptor.defined = PointerIsDefined;
    }
    else
    {
        descriptor.import_value = Import<I>;
        descriptor.export_value = Export<I>;
    }
    // Left null for types that do not widen, matching their kRyNullTypeInfo promoted type.
    if constexpr (kPromotes<C>) descriptor.promote = Promote<C>;

    // Owned, so that both the text and the name are released on the early return and at the end.
    RyOwned<RyString> name_text;
    RyOwned<RyName> name;
    if (!RyStringFormat(name_text.out(), "__builtin__.%s", kRows[I].short_name) ||
        !RyNameCreateAndRelease(name_text, name.out()))
        return false;
    // The name took over the text on success, so the owner must not release it again. On failure
    // the owner still holds it.
    name_text.forget();
    return RyNamedForeignTypeInfoCreate(name, &descriptor, *kRows[I].constant);
}

// The fold over && runs the rows from left to right and stops at the first failure. The
// left-to-right order is what puts uint32, sint32 and double ahead of the types that widen to
// them.
template <size_t... I> bool CreateRows(std::index_sequence<I...>)
{
    return (CreateRow<I>() && ...);
}

// One error type: the global it is stored in, its full name, and a message whose %{...}
// placeholders name the keys given when it is thrown.
struct ErrorRow
{
    RyTypeInfoRef *constant;
    const char *name;
    const char *message;
};

// The placeholders must match the keys at the throwing calls: "type" and "reason" in
// ThrowOverflow, "field" and "reason" for aggregates.
const ErrorRow kErrorRows[] = {
    {&kRyForeignImportErrorTypeInfo, "vantrel.lang.ForeignTypeImportError",
     "error importing foreign '%{type}' value: %{reason}"},
    {&kRyForeignExportErrorTypeInfo, "vantrel.lang.ForeignTypeExportError",
     "error exporting foreign '%{type}' value: %{reason}"},
    {&kRyForeignAggregateExportErrorTypeInfo, "vantrel.lang.ForeignAggregateExportError",
     "error exporting aggregate field %{field}: %{reason}"},
};

// Stops at the first failure and leaves the types made so far in their globals.
bool CreateErrorTypes()
{
    // The error domain shared by all the rows; 7 is the length of "runtime".
    RyOwned<RyName> runtime;
    if (!RyNameCreateWithNativeChars("runtime", 7, runtime.out())) return false;
    for (const ErrorRow &row : kErrorRows)
    {
        RyOwned<RyName> name;
        if (!RyNameCreateWithNativeChars(row.name, uint32_t(std::strlen(row.name)), name.out()) ||
            !RyNamedErrorTypeInfoCreate(name, runtime, RySTR(row.message), *row.constant))
            return false;
    }
    return true;
}

} // namespace

// The null, boolean and number types must already exist, since their globals are copied into the
// descriptors. Aggregate types can be made only after this has succeeded.
bool RyForeignInitialize(void)
{
    // The index sequence follows the length of kRows, so a new row is picked up without a change
    // here. Its position still matters if it widens to another type.
    return CreateRows(std::make_index_sequence<std::size(kRows)>{}) && CreateErrorTypes();
}

// Takes the types down in the reverse order of the two groups: errors first, then C types.
void RyForeignFinalize(void)
{
    for (const ErrorRow &row : kErrorRows)
    {
        // Each global is cleared after its release, so later reads give null instead of a dangling
        // pointer.
        RyValueRelease(*row.constant);
        *row.constant = nullptr;
    }
    for (const Row &row : kRows)
    {
        RyValueRelease(*row.constant);
        *row.constant = nullptr;
    }
}

// Like the accessors that follow, this returns the global without retaining it, so the caller
// borrows the reference. The result is null before RyForeignInitialize and after
// RyForeignFinalize.
RyTypeInfoRef RyForeignBoolTypeInfo(void)
{
    return kRyBoolTypeInfo;
}

RyTypeInfoRef RyForeignCBoolTypeInfo(void)
{
    return kRyCBoolTypeInfo;
}

// Shares its signed 8-bit representation with cschar but is a type of its own, described as a
// character rather than as a number.
RyTypeInfoRef RyForeignCCharTypeInfo(void)
{
    return kRyCCharTypeInfo;
}

RyTypeInfoRef RyForeignCSCharTypeInfo(void)
{
    return kRyCSCharTypeInfo;
}

RyTypeInfoRef RyForeignCUCharTypeInfo(void)
{
    return kRyCUCharTypeInfo;
}

RyTypeInfoRef RyForeignCSShortTypeInfo(void)
{
    return kRyCSShortTypeInfo;
}

RyTypeInfoRef RyForeignCUShortTypeInfo(void)
{
    return kRyCUShortTypeInfo;
}

RyTypeInfoRef RyForeignCSIntTypeInfo(void)
{
    return kRyCSIntTypeInfo;
}

RyTypeInfoRef RyForeignCUIntTypeInfo(void)
{
    return kRyCUIntTypeInfo;
}

// The width follows the platform's long, so code that needs exactly 64 bits should ask for sint64
// instead.
RyTypeInfoRef RyForeignCSLongTypeInfo(void)
{
    return kRyCSLongTypeInfo;
}

RyTypeInfoRef RyForeignCULongTypeInfo(void)
{
    return kRyCULongTypeInfo;
}

RyTypeInfoRef RyForeignCSLongLongTypeInfo(void)
{
    return kRyCSLongLongTypeInfo;
}

RyTypeInfoRef RyForeignCULongLongTypeInfo(void)
{
    return kRyCULongLongTypeInfo;
}

RyTypeInfoRef RyForeignSInt8TypeInfo(void)
{
    return kRySInt8TypeInfo;
}

RyTypeInfoRef RyForeignUInt8TypeInfo(void)
{
    return kRyUInt8TypeInfo;
}

RyTypeInfoRef RyForeignSInt16TypeInfo(void)
{
    return kRySInt16TypeInfo;
}

RyTypeInfoRef RyForeignUInt16TypeInfo(void)
{
    return kRyUInt16TypeInfo;
}

RyTypeInfoRef RyForeignSInt32TypeInfo(void)
{
    return kRySInt32TypeInfo;
}

RyTypeInfoRef RyForeignUInt32TypeInfo(void)
{
    return kRyUInt32TypeInfo;
}

RyTypeInfoRef RyForeignSInt64TypeInfo(void)
{
    return kRySInt64TypeInfo;
}

RyTypeInfoRef RyForeignUInt64TypeInfo(void)
{
    return kRyUInt64TypeInfo;
}

// A fixed 32-bit type, the same representation as csint under another name.
RyTypeInfoRef RyForeignSIntTypeInfo(void)
{
    return kRySIntTypeInfo;
}

RyTypeInfoRef RyForeignUIntTypeInfo(void)
{
    return kRyUIntTypeInfo;
}

RyTypeInfoRef RyForeignSIntSizeTypeInfo(void)
{
    return kRySIntSizeTypeInfo;
}

RyTypeInfoRef RyForeignUIntSizeTypeInfo(void)
{
    return kRyUIntSizeTypeInfo;
}

RyTypeInfoRef RyForeignSIntPtrTypeInfo(void)
{
    return kRySIntPtrTypeInfo;
}

RyTypeInfoRef RyForeignUIntPtrTypeInfo(void)
{
    return kRyUIntPtrTypeInfo;
}

// 64 bits wide regardless of the platform's long, as the row names SInt64 directly.
RyTypeInfoRef RyForeignNaturalSIntTypeInfo(void)
{
    return kRyNaturalSIntTypeInfo;
}

RyTypeInfoRef RyForeignNaturalUIntTypeInfo(void)
{
    return kRyNaturalUIntTypeInfo;
}

RyTypeInfoRef RyForeignFloatTypeInfo(void)
{
    return kRyFloatTypeInfo;
}

RyTypeInfoRef RyForeignDoubleTypeInfo(void)
{
    return kRyDoubleTypeInfo;
}

// Represented as a double, so it passes through variadic calls without widening.
RyTypeInfoRef RyForeignNaturalFloatTypeInfo(void)
{
    return kRyNaturalFloatTypeInfo;
}

// The one built-in type without a bridge: its values stay foreign values unless the pointer is
// null.
RyTypeInfoRef RyForeignPointerTypeInfo(void)
{
    return kRyPointerTypeInfo;
}
