/*
 * Checks the pickle reader and writer, which are driven by tables describing the fields of a
 * record. A test usually writes a record to a memory stream, compares the bytes, reads them into a
 * zeroed record, compares again and gives the result back with RyPickleRelease under the same
 * table. Damaged input is fed straight to the reader, which must answer false, leave no reference
 * or block in the record and raise no error. Many reads are repeated over a stream that cannot
 * tell its length. The fixture owns the values that tests create and checks after each test that
 * no error is pending.
 */
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/collections/array_internal.h"
#include "foundation/collections/data_internal.h"
#include "foundation/collections/list_internal.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/collections/set_internal.h"
#include "foundation/io/pickle.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "stream_test_support.h"
#include "test_support.h"

namespace
{

// The bytes are collected whether or not the write succeeded, so a test can also see what a failed
// write had already put out.
bool Write(const RyPickleInfo &info, const void *record, Bytes &r_bytes)
{
    RyOwned<RyCustomValue> stream;
    EXPECT_TRUE(RyMemoryOutputStreamCreate(stream.out()));
    bool written = RyPickleWrite(stream, &info, record);
    r_bytes = Finish(stream);
    return written;
}

// The record has to be zeroed by the caller, who releases it with the same info after a success.
// Only the reader's answer is passed on: bytes left over in the stream are not noticed here.
bool Read(const Bytes &bytes, const RyPickleInfo &info, void *record)
{
    RyOwned<RyCustomValue> stream;
    EXPECT_TRUE(RyMemoryInputStreamCreate(bytes.data(), bytes.size(), stream.out()));
    return RyPickleRead(stream, &info, record);
}

// A stream over bytes that cannot tell how many it still holds, as a pipe or a file could.
struct Trickle
{
    // Borrowed from the caller's Bytes, which must outlive the stream.
    const uint8_t *bytes;
    uint64_t length;
    uint64_t position;
};

bool TrickleRead(RyStreamRef stream, void *r_buffer, uint64_t count)
{
    auto *trickle = static_cast<Trickle *>(RyStreamGetExtraBytesPtr(stream));
    // The position never passes the length, so the subtraction cannot wrap, while adding a huge
    // count to the position could. A read that cannot be met in full copies nothing and leaves the
    // position where it was.
    if (trickle->length - trickle->position < count) return false;
    std::memcpy(r_buffer, trickle->bytes + trickle->position, count);
    trickle->position += count;
    return true;
}

const RyStreamCallbacks kTrickleCallbacks = {.read = TrickleRead};

bool ReadTrickling(const Bytes &bytes, const RyPickleInfo &info, void *record)
{
    RyOwned<RyCustomValue> stream;
    // The stream is created with room for a Trickle in its extra bytes. That state is filled in
    // before the first read, because the callback finds its bytes and position nowhere else.
    EXPECT_TRUE(RyStreamCreate(&kTrickleCallbacks, sizeof(Trickle), stream.out()));
    *static_cast<Trickle *>(RyStreamGetExtraBytesPtr(stream)) = {bytes.data(), bytes.size(), 0};
    return RyPickleRead(stream, &info, record);
}

// Catching the error also clears it, so a message fetched here is no longer there for TearDown to
// complain about. The placeholder text lets a test state that nothing was raised by an ordinary
// comparison.
std::u16string PendingMessage()
{
    RyErrorRef error;
    if (!RyErrorCatch(error)) return u"<nothing pending>";
    std::u16string message = TextOf(RyErrorGetMessage(error));
    RyValueRelease(error);
    return message;
}

// The caller owns the result. Used as a temporary argument, it is released at the end of the full
// expression, so a test that needs the name for longer holds it in a variable or uses KeptName.
RyOwned<RyName> Name(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()));
    return name;
}

struct ValueRecord
{
    RyValueRef value;
};
// An entry gives the kind, a label, the offset of the member, the offset of the element count for
// array kinds, and a nested table for arrays of records or variants. The empty entry ends the
// table.
const RyPickleField kValueFields[] = {
    {kRyPickleKindValue, "value", offsetof(ValueRecord, value), 0, nullptr}, {}};
const RyPickleInfo kValueInfo = {sizeof(ValueRecord), kValueFields};

struct TypeRecord
{
    RyTypeInfoRef type;
};
const RyPickleField kTypeFields[] = {
    {kRyPickleKindTypeInfo, "type", offsetof(TypeRecord, type), 0, nullptr}, {}};
const RyPickleInfo kTypeInfo = {sizeof(TypeRecord), kTypeFields};

struct NumberRecord
{
    uint32_t number;
};
// A field of this kind is a bare varint with no tag byte before it, which makes this record the
// shortest way to test varints alone.
const RyPickleField kNumberFields[] = {
    {kRyPickleKindUInt, "number", offsetof(NumberRecord, number), 0, nullptr}, {}};
const RyPickleInfo kNumberInfo = {sizeof(NumberRecord), kNumberFields};

// A module-like schema that uses every field kind.
struct Point
{
    uint32_t x;
    RyValueRef label;
};
const RyPickleField kPointFields[] = {
    {kRyPickleKindUInt, "x", offsetof(Point, x), 0, nullptr},
    {kRyPickleKindValue, "label", offsetof(Point, label), 0, nullptr},
    {}};
const RyPickleInfo kPointInfo = {sizeof(Point), kPointFields};

struct Nothing
{
};
// With no fields, an element adds no bytes to the stream although sizeof(Nothing) is not 0. An
// array of these is therefore nothing but its count.
const RyPickleField kNothingFields[] = {{}};
const RyPickleInfo kNothingInfo = {sizeof(Nothing), kNothingFields};

struct Jump
{
    int32_t tag;
    uint32_t target;
};
struct Call
{
    int32_t tag;
    RyNameRef handler;
    uint32_t *arguments;
    uint32_t argument_count;
};
// The tag is missing from this table and from the one for Call because the variant array itself
// handles it: the tag stands in the stream before the fields and is set in the record on reading.
const RyPickleField kJumpFields[] = {
    {kRyPickleKindUInt, "target", offsetof(Jump, target), 0, nullptr}, {}};
const RyPickleInfo kJumpInfo = {sizeof(Jump), kJumpFields};
const RyPickleField kCallFields[] = {
    {kRyPickleKindName, "handler", offsetof(Call, handler), 0, nullptr},
    {kRyPickleKindUIntArray, "arguments", offsetof(Call, arguments), offsetof(Call, argument_count),
     nullptr},
    {}};
const RyPickleInfo kCallInfo = {sizeof(Call), kCallFields};
// The tags are deliberately not consecutive, so a tag has to be looked up rather than used as an
// index. The entry with -1 ends the table.
const RyPickleVariantCase kStepCases[] = {{1, &kJumpInfo}, {7, &kCallInfo}, {-1, nullptr}};
const RyPickleVariantInfo kStepInfo = {0, kStepCases};

struct Module
{
    uint8_t version;
    uint32_t flags;
    uint32_t kind;
    RyValueRef value;
    RyStringRef title;
    RyNameRef name;
    RyTypeInfoRef type;
    uint8_t *bytes;
    uint32_t byte_count;
    uint32_t *numbers;
    uint32_t number_count;
    RyValueRef *values;
    uint32_t value_count;
    RyNameRef *names;
    uint32_t name_count;
    RyTypeInfoRef *types;
    uint32_t type_count;
    Point *points;
    uint32_t point_count;
    Nothing *nothings;
    uint32_t nothing_count;
    // An array of pointers, each to a block of its own holding a Jump or a Call, whereas points
    // holds its records side by side in one block. The int32_t that starts each block tells which
    // record it is.
    void **steps;
    uint32_t step_count;
    // Described with a kind the serialiser does not know, to show that such a field is passed
    // over.
    uint32_t unknown;
};

// The member's name serves both as the label and for the offset, so the two cannot drift apart.
#define FIELD(kind, member)                                                                        \
    {                                                                                              \
        kind, #member, offsetof(Module, member), 0, nullptr                                        \
    }
#define ARRAY(kind, member, count, nested)                                                         \
    {                                                                                              \
        kind, #member, offsetof(Module, member), offsetof(Module, count), nested                   \
    }
// The order of this table, not that of the struct, decides the order of the bytes.
const RyPickleField kModuleFields[] = {
    FIELD(kRyPickleKindByte, version),
    FIELD(kRyPickleKindUInt, flags),
    // An enum field may carry a small number that the serialiser ignores.
    {kRyPickleKindEnum, "kind", offsetof(Module, kind), 0, reinterpret_cast<const void *>(3)},
    FIELD(kRyPickleKindValue, value),
    FIELD(kRyPickleKindString, title),
    FIELD(kRyPickleKindName, name),
    FIELD(kRyPickleKindTypeInfo, type),
    ARRAY(kRyPickleKindBytes, bytes, byte_count, nullptr),
    ARRAY(kRyPickleKindUIntArray, numbers, number_count, nullptr),
    ARRAY(kRyPickleKindValueArray, values, value_count, nullptr),
    ARRAY(kRyPickleKindNameArray, names, name_count, nullptr),
    ARRAY(kRyPickleKindTypeInfoArray, types, type_count, nullptr),
    ARRAY(kRyPickleKindRecordArray, points, point_count, &kPointInfo),
    ARRAY(kRyPickleKindRecordArray, nothings, nothing_count, &kNothingInfo),
    ARRAY(kRyPickleKindVariantArray, steps, step_count, &kStepInfo),
    {RyPickleKind(99), "unknown", offsetof(Module, unknown), 0, nullptr},
    {}};
#undef FIELD
#undef ARRAY
const RyPickleInfo kModuleInfo = {sizeof(Module), kModuleFields};

// Whether a module record holds no reference and no block. Plain numbers hold nothing to
// release, so a release leaves them as they were.
bool HoldsNothing(const Module &record)
{
    // Compared as raw memory, padding included. The copy is made with memcpy because assigning the
    // struct need not keep padding, and callers clear their records with memset for the same
    // reason. Counts are not masked out, so a count left behind after its array is gone is caught
    // too.
    Module module;
    std::memcpy(&module, &record, sizeof module);
    module.version = 0;
    module.flags = 0;
    module.kind = 0;
    module.unknown = 0;
    Module zero;
    std::memset(&zero, 0, sizeof zero);
    return std::memcmp(&module, &zero, sizeof module) == 0;
}

template <typename T> T *NewArray(size_t count)
{
    // Blocks come from the library's allocator because a filled record is later passed to
    // RyPickleRelease, which frees them just as it frees those the reader made.
    void *block;
    EXPECT_TRUE(RyMemoryNewArray(count, sizeof(T), block));
    return static_cast<T *>(block);
}

// Fixture that owns the values behind the bare references used in the tests. The helpers create a
// value, hand its reference to Keep and return the pointer, which stays valid until the fixture is
// destroyed.
class PickleTest : public testing::Test
{
  protected:
    void TearDown() override { EXPECT_FALSE(RyErrorIsPending()) << "left pending"; }

    // Values the test holds until it ends.
    RyValueRef Keep(RyValueRef value)
    {
        // Takes over the reference without retaining it again. A shared constant, or a value that
        // somebody else also releases, must be retained before it is passed here.
        m_kept.emplace_back(value);
        return value;
    }
    RyValueRef Integer(int32_t value)
    {
        RyNumberRef number;
        EXPECT_TRUE(RyNumberCreateWithInteger(value, number));
        return Keep(number);
    }
    RyValueRef Real(double value)
    {
        // Stays a real even for a whole value: Real(1.0) is pickled with tag 0x09, while
        // Integer(1) gets 0x04.
        RyNumberRef number;
        EXPECT_TRUE(RyNumberCreateWithReal(value, number));
        return Keep(number);
    }
    RyValueRef Text(const std::u16string &text)
    {
        RyStringRef string;
        EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
        return Keep(string);
    }
    RyValueRef KeptName(const char *text)
    {
        RyNameRef name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name));
        return Keep(name);
    }
    RyTypeInfoRef Handler(const std::vector<RyHandlerTypeInfoField> &parameters,
                          RyTypeInfoRef return_type)
    {
        RyTypeInfoRef type;
        // A handler without parameters passes a count of 0, and data() of an empty vector may then
        // be null.
        EXPECT_TRUE(RyHandlerTypeInfoCreate(parameters.data(), int32_t(parameters.size()),
                                            return_type, type));
        return static_cast<RyTypeInfoRef>(Keep(type));
    }

    // A module record filled with fresh values, owned as the reader would own it.
    void FillModule(Module &module)
    {
        // Clears the padding as well, which HoldsNothing compares after the record has been
        // released.
        std::memset(&module, 0, sizeof module);
        module.version = 7;
        module.flags = 300;
        module.kind = 2;
        // Retained once more for the record: the fixture keeps the first reference and
        // RyPickleRelease drops the second. The same holds for the other retained values below.
        module.value = RyValueRetain(Real(0.5));
        module.title = static_cast<RyStringRef>(RyValueRetain(Text(u"Caf\u00E9")));
        module.name = static_cast<RyNameRef>(RyValueRetain(KeptName("main")));
        module.type = RyValueRetain(
            Handler({{kRyNumberTypeInfo, kRyHandlerTypeFieldModeIn}}, kRyStringTypeInfo));
        module.byte_count = 3;
        module.bytes = NewArray<uint8_t>(3);
        module.bytes[0] = 0;
        module.bytes[1] = 0x80;
        module.bytes[2] = 0xFF;
        module.number_count = 2;
        module.numbers = NewArray<uint32_t>(2);
        module.numbers[0] = 128;
        module.numbers[1] = 0xFFFFFFFF;
        module.value_count = 2;
        module.values = NewArray<RyValueRef>(2);
        module.values[0] = RyValueRetain(kRyTrue);
        module.values[1] = RyValueRetain(Integer(-2));
        module.name_count = 1;
        module.names = NewArray<RyNameRef>(1);
        module.names[0] = static_cast<RyNameRef>(RyValueRetain(KeptName("x")));
        module.type_count = 2;
        module.types = NewArray<RyTypeInfoRef>(2);
        module.types[0] = RyValueRetain(kRyAnyTypeInfo);
        RyTypeInfoRef optional;
        EXPECT_TRUE(RyOptionalTypeInfoCreate(kRyDataTypeInfo, optional));
        // Not retained, because the reference from the create call goes straight to the record and
        // the fixture keeps none.
        module.types[1] = optional;
        module.point_count = 2;
        module.points = NewArray<Point>(2);
        module.points[0] = {1, RyValueRetain(Text(u"a"))};
        module.points[1] = {2, RyValueRetain(kRyNull)};
        module.nothing_count = 3;
        module.nothings = NewArray<Nothing>(3);
        module.step_count = 2;
        module.steps = NewArray<void *>(2);
        auto *jump = NewArray<Jump>(1);
        *jump = {1, 40};
        auto *call = NewArray<Call>(1);
        call->tag = 7;
        call->handler = static_cast<RyNameRef>(RyValueRetain(KeptName("go")));
        call->argument_count = 1;
        call->arguments = NewArray<uint32_t>(1);
        call->arguments[0] = 5;
        module.steps[0] = jump;
        module.steps[1] = call;
        // Not zero, so that reading back 0 proves the field was left out.
        module.unknown = 12345;
    }

    // Released when the fixture is destroyed, which is after TearDown has looked for a pending
    // error.
    std::vector<RyOwned<RyValue>> m_kept;
};

} // namespace

TEST_F(PickleTest, VarintsAreLittleEndianGroupsOfSevenBits)
{
    // The low seven bits come first, and the high bit marks that more follow. 300 has low bits
    // 0x2C, stored as 0xAC, and then 300 >> 7 = 2. For 0xFFFFFFFF four groups carry 28 bits, and
    // the last four bits make 0x0F.
    const struct
    {
        uint32_t number;
        Bytes bytes;
    } kCases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const auto &c : kCases)
    {
        NumberRecord record = {c.number};
        Bytes bytes;
        ASSERT_TRUE(Write(kNumberInfo, &record, bytes));
        EXPECT_EQ(bytes, c.bytes) << c.number;
        NumberRecord read = {};
        ASSERT_TRUE(Read(bytes, kNumberInfo, &read));
        EXPECT_EQ(read.number, c.number);
    }
}

TEST_F(PickleTest, VarintsThatDoNotFitThirtyTwoBitsAreRefused)
{
    // The fifth group starts at bit 28, so 0x10 in it would set bit 32. The second case has the
    // value 0 but runs to a sixth byte. The third announces another byte and ends.
    const Bytes kCases[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0x10},
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x00},
        {0x80},
    };
    for (const Bytes &bytes : kCases)
    {
        NumberRecord read = {};
        EXPECT_FALSE(Read(bytes, kNumberInfo, &read));
    }
}

TEST_F(PickleTest, ValuesHaveTheirByteForms)
{
    // A tag byte comes first. The sign of an integer lies in the tag and the magnitude follows as
    // a varint: INT32_MIN is 0x07 and then 2147483648, whose bit 31 is bit 3 of the fifth group,
    // 0x08. Other reals store their eight bytes with the highest first. Negative zero takes that
    // long form, since the short tag 0x08 would lose its sign. Text counts UTF-8 bytes, not
    // characters, so one accented letter has length 2.
    const struct
    {
        RyValueRef value;
        Bytes bytes;
    } kCases[] = {
        {kRyNull, {0x00}},
        {kRyTrue, {0x01}},
        {kRyFalse, {0x02}},
        {Integer(0), {0x03}},
        {Integer(1), {0x04}},
        {Integer(-1), {0x05}},
        {Integer(300), {0x06, 0xAC, 0x02}},
        {Integer(-2), {0x07, 0x02}},
        {Integer(INT32_MIN), {0x07, 0x80, 0x80, 0x80, 0x80, 0x08}},
        {Real(0.0), {0x08}},
        {Real(-0.0), {0x0B, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {Real(1.0), {0x09}},
        {Real(-1.0), {0x0A}},
        {Real(0.5), {0x0B, 0x3F, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {Real(2.0), {0x0B, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {KeptName("ab"), {0x0C, 0x02, 'a', 'b'}},
        {Text(u""), {0x0D, 0x00}},
        {Text(u"\u00E9"), {0x0D, 0x02, 0xC3, 0xA9}},
        {kRyEmptyData, {0x0E, 0x00}},
        {kRyStringTypeInfo, {0x19}},
    };
    for (const auto &c : kCases)
    {
        ValueRecord record = {c.value};
        Bytes bytes;
        ASSERT_TRUE(Write(kValueInfo, &record, bytes));
        EXPECT_EQ(bytes, c.bytes);
        ValueRecord read = {};
        ASSERT_TRUE(Read(bytes, kValueInfo, &read));
        EXPECT_TRUE(RyValueIsEqualTo(read.value, c.value)) << int(c.bytes[0]);
        RyPickleRelease(&kValueInfo, &read);
        // The release also empties the slot, so a record can be read into again.
        EXPECT_EQ(read.value, nullptr);
    }
}

TEST_F(PickleTest, NamesAndStringsReadBackAsTheirBytesDecode)
{
    // Each text read as a name field and as a string field, from a stream that tells its
    // length and from one that cannot, against the general UTF-8 decoding of the same bytes:
    // the name is the one that decoding names and the string is equal to it, in the same form.
    struct Texts
    {
        RyNameRef name;
        RyStringRef string;
    };
    const RyPickleField kTextFields[] = {
        {kRyPickleKindName, "name", offsetof(Texts, name), 0, nullptr},
        {kRyPickleKindString, "string", offsetof(Texts, string), 0, nullptr},
        {}};
    const RyPickleInfo kTextInfo = {sizeof(Texts), kTextFields};
    // Held for the whole test, so that this name exists while the cases are read.
    RyOwned<RyName> existing = Name("Existing");
    // The lengths 127, 128 and 129 lie around the point where the length prefix grows to two
    // bytes. The row of 126 letters and an accented one is 127 characters but 128 bytes, so it
    // needs the longer prefix.
    const std::string kCases[] = {
        "",
        "a",
        "Existing",
        // Caselessly equal to a name that exists, exactly equal to none.
        "EXISTING",
        "42",
        std::string(127, 'x'),
        std::string(128, 'y'),
        std::string(129, 'z'),
        "Caf\xC3\xA9",
        "\xE2\x82\xAC sign",
        // Not UTF-8: a lone continuation byte and a truncated sequence.
        "bad\x80",
        "end\xE2\x82",
        std::string(126, 'n') + "\xC3\xA9",
        std::string(200, 'u') + "\xCE\xA9",
    };
    for (const std::string &text : kCases)
    {
        Bytes bytes;
        // The same text twice, once for the name field and once for the string field.
        for (int copy = 0; copy < 2; copy++)
        {
            // Writes the length as a varint by hand: 200 becomes 0xC8 0x01. Two groups reach up to
            // 16383, which is plenty for these cases.
            bytes.push_back(uint8_t(text.size() & 0x7F) | (text.size() > 0x7F ? 0x80 : 0));
            if (text.size() > 0x7F) bytes.push_back(uint8_t(text.size() >> 7));
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
        RyOwned<RyString> decoded;
        ASSERT_TRUE(RyStringCreateWithBytes(text.data(), uint32_t(text.size()),
                                            kRyStringEncodingUTF8, false, decoded.out()));
        RyOwned<RyName> expected;
        ASSERT_TRUE(RyNameCreate(decoded, expected.out()));
        for (bool trickling : {false, true})
        {
            Texts read = {};
            ASSERT_TRUE(trickling ? ReadTrickling(bytes, kTextInfo, &read)
                                  : Read(bytes, kTextInfo, &read))
                << text;
            // Names are compared by pointer, because the same exact text must give the very same
            // name.
            EXPECT_EQ(read.name, expected.get()) << text;
            EXPECT_TRUE(RyStringIsEqualTo(read.string, decoded, kRyStringOptionExact)) << text;
            EXPECT_EQ(RyStringStorage(read.string)->flags & kRyStringFlagUnicode,
                      RyStringStorage(decoded)->flags & kRyStringFlagUnicode)
                << text;
            EXPECT_EQ(RyNameGetCaselessSearchKey(read.name), RyNameGetCaselessSearchKey(expected))
                << text;
            RyPickleRelease(&kTextInfo, &read);
        }
    }
    // Names that differ only in case stay separate names but share one search key.
    EXPECT_EQ(RyNameGetCaselessSearchKey(Name("EXISTING")), RyNameGetCaselessSearchKey(existing));

    // A text cut short fails, short or long, and leaves nothing.
    for (const Bytes &cut : {Bytes{0x03, 'a', 'b'}, Bytes{0x81, 0x01, 'a'}})
    {
        // The first cut announces 3 bytes and holds 2. The second announces 1 + (1 << 7) = 129 and
        // holds one, which covers the longer prefix.
        Texts read = {};
        EXPECT_FALSE(Read(cut, kTextInfo, &read));
        EXPECT_FALSE(ReadTrickling(cut, kTextInfo, &read));
        EXPECT_EQ(read.name, nullptr);
        EXPECT_EQ(PendingMessage(), u"<nothing pending>");
    }
}

TEST_F(PickleTest, NumbersReadBackAsTheSharedConstantsAndExactReals)
{
    const struct
    {
        Bytes bytes;
        RyValueRef constant;
    } kConstants[] = {
        {{0x03}, kRyZero},
        {{0x04}, kRyOne},
        {{0x05}, kRyMinusOne},
    };
    for (const auto &c : kConstants)
    {
        ValueRecord read = {};
        ASSERT_TRUE(Read(c.bytes, kValueInfo, &read));
        // Compared by pointer: the shared constant itself has to come back, not an equal number.
        EXPECT_EQ(read.value, c.constant);
        RyPickleRelease(&kValueInfo, &read);
    }

    // A real comes back a real with the very bits it had, whichever tag it went under, and is
    // written again the same way.
    const struct
    {
        const char *name;
        double real;
    } kReals[] = {
        {"zero", 0.0},       {"negative zero", -0.0}, {"one", 1.0},
        {"minus one", -1.0}, {"a half", 0.5},         {"not a number", std::nan("")},
    };
    for (const auto &c : kReals)
    {
        ValueRecord written = {Real(c.real)};
        Bytes bytes;
        ASSERT_TRUE(Write(kValueInfo, &written, bytes)) << c.name;
        ValueRecord read = {};
        ASSERT_TRUE(Read(bytes, kValueInfo, &read)) << c.name;
        auto number = static_cast<RyNumberRef>(read.value);
        EXPECT_TRUE(RyNumberIsReal(number)) << c.name;
        double back = RyNumberFetchAsReal(number);
        // The bits are compared because == would take -0.0 for 0.0 and would never find a NaN
        // equal to itself.
        EXPECT_EQ(std::memcmp(&back, &c.real, sizeof back), 0) << c.name;
        Bytes again;
        ASSERT_TRUE(Write(kValueInfo, &read, again)) << c.name;
        EXPECT_EQ(again, bytes) << c.name;
        RyPickleRelease(&kValueInfo, &read);
    }

    // Integers beyond the signed 32-bit range do not wrap: they become reals.
    const struct
    {
        Bytes bytes;
        double real;
    } kWide[] = {
        {{0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 4294967295.0},
        {{0x07, 0x81, 0x80, 0x80, 0x80, 0x08}, -2147483649.0},
    };
    for (const auto &c : kWide)
    {
        ValueRecord read = {};
        ASSERT_TRUE(Read(c.bytes, kValueInfo, &read));
        auto number = static_cast<RyNumberRef>(read.value);
        EXPECT_TRUE(RyNumberIsReal(number));
        EXPECT_EQ(RyNumberFetchAsReal(number), c.real);
        RyPickleRelease(&kValueInfo, &read);
    }
}

TEST_F(PickleTest, ContainersRoundTripAndReadBackMutable)
{
    RyArrayRef array;
    ASSERT_TRUE(RyArrayCreateMutable(array));
    Keep(array);
    ASSERT_TRUE(RyArrayStoreValue(array, true, Name("k"), kRyOne));
    ValueRecord record = {array};
    Bytes bytes;
    ASSERT_TRUE(Write(kValueInfo, &record, bytes));
    // Tag 0x0F, one entry, then the key as a length and its bytes without a tag of its own, and
    // last the value as an ordinary tagged value.
    EXPECT_EQ(bytes, (Bytes{0x0F, 0x01, 0x01, 'k', 0x04}));
    ValueRecord read = {};
    ASSERT_TRUE(Read(bytes, kValueInfo, &read));
    EXPECT_TRUE(RyArrayIsMutable(static_cast<RyArrayRef>(read.value)));
    EXPECT_TRUE(RyValueIsEqualTo(read.value, array));
    RyPickleRelease(&kValueInfo, &read);

    RyProperListRef inner;
    ASSERT_TRUE(RyProperListCreate(&kRyTrue, 1, inner));
    Keep(inner);
    RyValueRef elements[] = {Text(u"a"), inner, kRyNumberTypeInfo};
    RyProperListRef list;
    ASSERT_TRUE(RyProperListCreate(elements, 3, list));
    Keep(list);
    record = {list};
    ASSERT_TRUE(Write(kValueInfo, &record, bytes));
    // Tag 0x10 and a count of 3, followed by the elements in full: the string, the inner list with
    // its own tag and count, and the tag of the number type.
    EXPECT_EQ(bytes, (Bytes{0x10, 0x03, 0x0D, 0x01, 'a', 0x10, 0x01, 0x01, 0x17}));
    ASSERT_TRUE(Read(bytes, kValueInfo, &read));
    EXPECT_TRUE(RyProperListIsMutable(static_cast<RyProperListRef>(read.value)));
    EXPECT_TRUE(RyValueIsEqualTo(read.value, list));
    RyPickleRelease(&kValueInfo, &read);

    RyDataRef data;
    const uint8_t kData[] = {1, 2};
    ASSERT_TRUE(RyDataCreateWithBytes(kData, 2, data));
    record = {Keep(data)};
    ASSERT_TRUE(Write(kValueInfo, &record, bytes));
    EXPECT_EQ(bytes, (Bytes{0x0E, 0x02, 0x01, 0x02}));
    ASSERT_TRUE(Read(bytes, kValueInfo, &read));
    EXPECT_TRUE(RyValueIsEqualTo(read.value, data));
    RyPickleRelease(&kValueInfo, &read);
}

TEST_F(PickleTest, TypeInformationsHaveTheirByteForms)
{
    RyTypeInfoRef optional, named, alias, record_type, error_type;
    ASSERT_TRUE(RyOptionalTypeInfoCreate(kRyNumberTypeInfo, optional));
    Keep(optional);
    ASSERT_TRUE(RyNamedTypeInfoCreate(Name("Foo"), named));
    Keep(named);
    ASSERT_TRUE(RyAliasTypeInfoCreate(Name("A"), kRyStringTypeInfo, alias));
    Keep(alias);
    RyOwned<RyName> field_name = Name("f");
    RyRecordTypeInfoField field = {field_name, kRyNumberTypeInfo};
    ASSERT_TRUE(RyRecordTypeInfoCreate(&field, 1, record_type));
    Keep(record_type);
    ASSERT_TRUE(RyErrorTypeInfoCreate(Name("d"), MakeNative("m"), error_type));
    Keep(error_type);
    // The set type is written like a named type: tag 0x12, the length 16 and the name.
    Bytes set_bytes = {0x12, 16};
    for (char c : std::string("vantrel.lang.set"))
        set_bytes.push_back(uint8_t(c));

    // An optional is followed by its base type, an alias by its name and target. A handler has a
    // parameter count, then a mode byte and a type for each parameter, and the return type last;
    // mode in is 0 and mode out is 1.
    const struct
    {
        RyTypeInfoRef type;
        Bytes bytes;
        // Record and error types have no body and read back as nothing.
        bool reads_back;
    } kCases[] = {
        {kRyAnyTypeInfo, {0x14}, true},
        {kRyNullTypeInfo, {0x15}, true},
        {kRyStringTypeInfo, {0x19}, true},
        {kRyProperListTypeInfo, {0x1C}, true},
        {kRySetTypeInfo, set_bytes, true},
        {optional, {0x13, 0x17}, true},
        {named, {0x12, 0x03, 'F', 'o', 'o'}, true},
        {alias, {0x11, 0x01, 'A', 0x19}, true},
        {Handler({}, kRyNumberTypeInfo), {0x1E, 0x00, 0x17}, true},
        {Handler({{kRyNumberTypeInfo, kRyHandlerTypeFieldModeIn},
                  {kRyStringTypeInfo, kRyHandlerTypeFieldModeOut}},
                 kRyNullTypeInfo),
         {0x1E, 0x02, 0x00, 0x17, 0x01, 0x19, 0x15},
         true},
        {record_type, {0x1D}, false},
        {error_type, {0x1F}, false},
    };
    for (const auto &c : kCases)
    {
        TypeRecord record = {c.type};
        Bytes bytes;
        ASSERT_TRUE(Write(kTypeInfo, &record, bytes));
        EXPECT_EQ(bytes, c.bytes);
        TypeRecord read = {};
        // The read has to succeed even for the types that come back as nothing; only the slot
        // stays null.
        ASSERT_TRUE(Read(bytes, kTypeInfo, &read));
        // Type informations are uniqued, so a faithful read answers the very same one.
        EXPECT_EQ(read.type, c.reads_back ? c.type : nullptr) << int(c.bytes[0]);
        RyPickleRelease(&kTypeInfo, &read);
    }
}

TEST_F(PickleTest, ValuesWithoutAPickleFormFailToWrite)
{
    RySetRef set;
    ASSERT_TRUE(RySetCreateSingleton(3, set));
    RyStreamRef stream;
    ASSERT_TRUE(RyMemoryOutputStreamCreate(stream));
    RyErrorRef error;
    ASSERT_TRUE(RyErrorCreate(kRyGenericErrorTypeInfo, nullptr, error));
    RyValueRef kCases[] = {
        Keep(set),
        kRyEmptyList,
        Keep(stream),
        Keep(error),
        // A custom type itself, and the built-in type a named one is bound to.
        RyNamedTypeInfoGetBoundTypeInfo(kRyStreamTypeInfo),
        RyNamedTypeInfoGetBoundTypeInfo(kRyStringTypeInfo),
        // A slot that reading a record type left empty.
        nullptr,
    };
    for (RyValueRef value : kCases)
    {
        ValueRecord record = {value};
        Bytes bytes;
        EXPECT_FALSE(Write(kValueInfo, &record, bytes));
        // The refusal is a plain false. The writer raises no error of its own for a value it has
        // no form for.
        EXPECT_FALSE(RyErrorIsPending());
    }
}

TEST_F(PickleTest, RejectedValueBytesFailAndLeaveTheSlotEmpty)
{
    // Besides tags that are not in use, this covers an empty stream, a string that announces five
    // bytes and holds one, and a real with two of its eight bytes.
    const Bytes kCases[] = {
        {0x20},
        {0xFF},
        {},
        {0x0D, 0x05, 'a'},
        {0x0B, 0x3F, 0xE0},
        // A handler parameter mode that no handler type has.
        {0x1E, 0x01, 0x04, 0x17, 0x17},
        // Record types read back as nothing, which cannot be optional, an alias's target or
        // an element.
        {0x13, 0x1D},
        {0x11, 0x01, 'A', 0x1F},
        {0x10, 0x02, 0x04, 0x1D},
        {0x0F, 0x01, 0x01, 'k', 0x1D},
        // The proper list's second element is cut off after the first was built.
        {0x10, 0x02, 0x0D, 0x01, 'a'},
    };
    for (const Bytes &bytes : kCases)
    {
        ValueRecord read = {};
        EXPECT_FALSE(Read(bytes, kValueInfo, &read));
        // Parts built before the failure, such as the first element of a list, must not be left in
        // the slot.
        EXPECT_EQ(read.value, nullptr);
    }
}

TEST_F(PickleTest, NestingBeyondAnyModuleFailsWithoutExhaustingTheStack)
{
    // A proper list holding a proper list holding … a hundred thousand levels deep.
    Bytes nested;
    // Each level is the list tag and a count of 1, and a null closes the innermost list. The bytes
    // are complete, so the depth is the only reason to refuse them.
    for (int i = 0; i < 100000; i++)
    {
        nested.push_back(0x10);
        nested.push_back(0x01);
    }
    nested.push_back(0x00);
    ValueRecord read = {};
    EXPECT_FALSE(Read(nested, kValueInfo, &read));
    EXPECT_EQ(read.value, nullptr);

    // Optionals of optionals in a type information likewise.
    Bytes optionals(100000, 0x13);
    optionals.push_back(0x17);
    EXPECT_FALSE(Read(optionals, kValueInfo, &read));

    // A modest depth still reads.
    Bytes shallow;
    // Together with the cases above, this pins the permitted depth only to somewhere from 50 up to
    // below 100000.
    for (int i = 0; i < 50; i++)
    {
        shallow.push_back(0x10);
        shallow.push_back(0x01);
    }
    shallow.push_back(0x00);
    ASSERT_TRUE(Read(shallow, kValueInfo, &read));
    EXPECT_NE(read.value, nullptr);
    RyPickleRelease(&kValueInfo, &read);
}

TEST_F(PickleTest, FieldsFollowEachOtherInTableOrder)
{
    // The record borrows this array from the stack. That is fine for writing, but it must not be
    // passed to RyPickleRelease.
    Point points[] = {{1, kRyOne}, {2, Text(u"a")}};
    struct Small
    {
        uint8_t byte;
        uint32_t number;
        Point *points;
        uint32_t count;
    } small = {7, 300, points, 2};
    const RyPickleField kFields[] = {
        {kRyPickleKindByte, "byte", offsetof(Small, byte), 0, nullptr},
        {kRyPickleKindUInt, "number", offsetof(Small, number), 0, nullptr},
        {kRyPickleKindRecordArray, "points", offsetof(Small, points), offsetof(Small, count),
         &kPointInfo},
        {}};
    const RyPickleInfo info = {sizeof(Small), kFields};
    Bytes bytes;
    ASSERT_TRUE(Write(info, &small, bytes));
    // The byte 7, then 300 as 0xAC 0x02, the count 2, the point with x = 1 and the integer 1, and
    // the point with x = 2 and its text. Nothing separates fields or records, so a reader needs
    // the same table to find its way.
    EXPECT_EQ(bytes, (Bytes{0x07, 0xAC, 0x02, 0x02, 0x01, 0x04, 0x02, 0x0D, 0x01, 'a'}));
}

TEST_F(PickleTest, AModuleRoundTrips)
{
    Module module;
    FillModule(module);
    Bytes bytes;
    ASSERT_TRUE(Write(kModuleInfo, &module, bytes));

    Module read;
    // Cleared with memset rather than an initialiser, because HoldsNothing looks at the padding
    // too.
    std::memset(&read, 0, sizeof read);
    ASSERT_TRUE(Read(bytes, kModuleInfo, &read));
    EXPECT_EQ(read.version, 7);
    EXPECT_EQ(read.flags, 300u);
    EXPECT_EQ(read.kind, 2u);
    EXPECT_TRUE(RyValueIsEqualTo(read.value, module.value));
    EXPECT_EQ(TextOf(read.title), u"Caf\u00E9");
    // Names and types are unique, so the pointers themselves must match.
    EXPECT_EQ(read.name, module.name);
    EXPECT_EQ(read.type, module.type);
    ASSERT_EQ(read.byte_count, 3u);
    EXPECT_EQ(std::memcmp(read.bytes, module.bytes, 3), 0);
    ASSERT_EQ(read.number_count, 2u);
    EXPECT_EQ(read.numbers[1], 0xFFFFFFFFu);
    ASSERT_EQ(read.value_count, 2u);
    EXPECT_EQ(read.values[0], kRyTrue);
    EXPECT_EQ(RyNumberFetchAsInteger(static_cast<RyNumberRef>(read.values[1])), -2);
    ASSERT_EQ(read.type_count, 2u);
    EXPECT_EQ(read.types[1], module.types[1]);
    ASSERT_EQ(read.point_count, 2u);
    EXPECT_EQ(read.points[1].x, 2u);
    EXPECT_EQ(read.points[1].label, kRyNull);
    EXPECT_EQ(read.nothing_count, 3u);
    ASSERT_EQ(read.step_count, 2u);
    EXPECT_EQ(static_cast<Jump *>(read.steps[0])->tag, 1);
    EXPECT_EQ(static_cast<Jump *>(read.steps[0])->target, 40u);
    auto *call = static_cast<Call *>(read.steps[1]);
    EXPECT_EQ(call->tag, 7);
    EXPECT_EQ(call->handler, static_cast<Call *>(module.steps[1])->handler);
    ASSERT_EQ(call->argument_count, 1u);
    EXPECT_EQ(call->arguments[0], 5u);
    // Unknown kinds are neither written nor read.
    EXPECT_EQ(read.unknown, 0u);

    // Written again, the record gives the same bytes.
    Bytes again;
    ASSERT_TRUE(Write(kModuleInfo, &read, again));
    EXPECT_EQ(again, bytes);

    // A stream that cannot tell its length reads the same record.
    Module trickled;
    std::memset(&trickled, 0, sizeof trickled);
    ASSERT_TRUE(ReadTrickling(bytes, kModuleInfo, &trickled));
    ASSERT_TRUE(Write(kModuleInfo, &trickled, again));
    EXPECT_EQ(again, bytes);

    // All three records own their contents separately, and each has to be released once.
    for (Module *record : {&module, &read, &trickled})
    {
        RyPickleRelease(&kModuleInfo, record);
        EXPECT_TRUE(HoldsNothing(*record));
    }
}

TEST_F(PickleTest, EveryTruncatedModuleFailsAndLeavesTheRecordEmpty)
{
    Module module;
    FillModule(module);
    Bytes bytes;
    ASSERT_TRUE(Write(kModuleInfo, &module, bytes));
    // Only the bytes are needed from here on.
    RyPickleRelease(&kModuleInfo, &module);
    // The last known field ends in an argument that takes a byte, so each shorter prefix really
    // lacks something. Cutting at every length makes the reader fail at every point of the record
    // in turn, with different parts already built.
    for (size_t length = 0; length < bytes.size(); length++)
    {
        Bytes cut(bytes.begin(), bytes.begin() + length);
        Module read;
        std::memset(&read, 0, sizeof read);
        EXPECT_FALSE(Read(cut, kModuleInfo, &read)) << length;
        EXPECT_TRUE(HoldsNothing(read)) << length;
        // Plain numbers may still be set from the first attempt, so the record is cleared before
        // the second.
        std::memset(&read, 0, sizeof read);
        EXPECT_FALSE(ReadTrickling(cut, kModuleInfo, &read)) << length;
        EXPECT_TRUE(HoldsNothing(read)) << length;
    }
}

TEST_F(PickleTest, AFailureInsideARecordArrayEmptiesIt)
{
    // Three points, the third with a value tag that does not exist.
    const Bytes bytes = {0x03, 0x01, 0x04, 0x02, 0x0D, 0x01, 'b', 0x03, 0xFF};
    struct Points
    {
        Point *points;
        uint32_t count;
    } read = {};
    const RyPickleField kFields[] = {{kRyPickleKindRecordArray, "points", offsetof(Points, points),
                                      offsetof(Points, count), &kPointInfo},
                                     {}};
    const RyPickleInfo info = {sizeof(Points), kFields};
    EXPECT_FALSE(Read(bytes, info, &read));
    // By the time the third point fails, two labels have been read into the block; the array must
    // go as a whole, and its count with it.
    EXPECT_EQ(read.points, nullptr);
    EXPECT_EQ(read.count, 0u);
}

TEST_F(PickleTest, VariantTagsOutsideTheCaseTableFail)
{
    struct Steps
    {
        void **steps;
        uint32_t count;
    };
    const RyPickleField kFields[] = {{kRyPickleKindVariantArray, "steps", offsetof(Steps, steps),
                                      offsetof(Steps, count), &kStepInfo},
                                     {}};
    const RyPickleInfo info = {sizeof(Steps), kFields};
    // Each starts with the element count. Tag 2 lies between the known tags 1 and 7, and the
    // second case decodes to 0x7FFFFFFF, the largest int32_t. In the third, 0x28 is the target 40
    // of a valid Jump, which has to be freed again.
    const Bytes kCases[] = {
        {0x01, 0x02, 0x00},
        {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x07},
        // The second element's tag is unknown after the first was built.
        {0x02, 0x01, 0x28, 0x05},
    };
    for (const Bytes &bytes : kCases)
    {
        Steps read = {};
        EXPECT_FALSE(Read(bytes, info, &read));
        EXPECT_EQ(read.steps, nullptr);
        EXPECT_EQ(read.count, 0u);
    }

    Jump jump = {5, 1};
    void *elements[] = {&jump};
    Steps steps = {elements, 1};
    Bytes bytes;
    EXPECT_FALSE(Write(info, &steps, bytes));
    // The count was already written when the tag was found to be unknown, and a failed write does
    // not take it back.
    EXPECT_EQ(bytes, Bytes{0x01});
}

TEST_F(PickleTest, CountsBeyondWhatTheStreamHoldsAllocateNothing)
{
    // Elements of a megabyte each: had the count sized an allocation, memory would have run
    // out and left its error pending.
    struct Huge
    {
        uint32_t number;
        uint8_t padding[(1 << 20) - 4];
    };
    const RyPickleField kHugeFields[] = {
        {kRyPickleKindUInt, "number", offsetof(Huge, number), 0, nullptr}, {}};
    const RyPickleInfo kHugeInfo = {sizeof(Huge), kHugeFields};
    struct Elements
    {
        void *block;
        uint32_t count;
    };
    const struct
    {
        RyPickleKind kind;
        const void *nested;
    } kKinds[] = {
        {kRyPickleKindRecordArray, &kHugeInfo},
        // Records that write no bytes: the count alone must not run the reader for ever.
        {kRyPickleKindRecordArray, &kNothingInfo},
        {kRyPickleKindBytes, nullptr},
        {kRyPickleKindUIntArray, nullptr},
        {kRyPickleKindValueArray, nullptr},
    };
    // The count is 0xFFFFFFFF, with only two bytes behind it.
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x01, 0x02};
    for (const auto &k : kKinds)
    {
        const RyPickleField fields[] = {
            {k.kind, "elements", offsetof(Elements, block), offsetof(Elements, count), k.nested},
            {}};
        const RyPickleInfo info = {sizeof(Elements), fields};
        Elements read = {};
        // Both kinds of stream are tried because only one of them can tell the reader how little
        // is left; over the other it has to find out by running dry.
        EXPECT_FALSE(Read(bytes, info, &read)) << k.kind;
        EXPECT_EQ(PendingMessage(), u"<nothing pending>") << k.kind;
        EXPECT_FALSE(ReadTrickling(bytes, info, &read)) << k.kind;
        EXPECT_EQ(PendingMessage(), u"<nothing pending>") << k.kind;
        EXPECT_EQ(read.block, nullptr);
        EXPECT_EQ(read.count, 0u);
    }

    // Strings, data and handler parameters are counted too.
    const Bytes kValues[] = {
        {0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'},
        {0x0E, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00},
        {0x1E, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x17},
    };
    for (const Bytes &value : kValues)
    {
        ValueRecord read = {};
        EXPECT_FALSE(Read(value, kValueInfo, &read));
        EXPECT_FALSE(ReadTrickling(value, kValueInfo, &read));
        EXPECT_EQ(PendingMessage(), u"<nothing pending>");
    }
}

TEST_F(PickleTest, LongArraysGrowWhenTheStreamCannotTellItsLength)
{
    struct Numbers
    {
        uint32_t *numbers;
        uint32_t count;
        uint8_t *bytes;
        uint32_t byte_count;
    };
    const RyPickleField kFields[] = {{kRyPickleKindUIntArray, "numbers", offsetof(Numbers, numbers),
                                      offsetof(Numbers, count), nullptr},
                                     {kRyPickleKindBytes, "bytes", offsetof(Numbers, bytes),
                                      offsetof(Numbers, byte_count), nullptr},
                                     {}};
    const RyPickleInfo info = {sizeof(Numbers), kFields};
    // Numbers up to 49999 * 7 = 349993 take from one to three bytes each. The values rise
    // steadily, so an element lost or repeated while the block grows would show in the comparison.
    std::vector<uint32_t> numbers(50000);
    std::vector<uint8_t> raw(200000);
    for (size_t i = 0; i < numbers.size(); i++)
        numbers[i] = uint32_t(i * 7);
    for (size_t i = 0; i < raw.size(); i++)
        raw[i] = uint8_t(i * 13);
    // Points into the vectors, which keep ownership; only the record that was read back is
    // released.
    Numbers record = {numbers.data(), uint32_t(numbers.size()), raw.data(), uint32_t(raw.size())};
    Bytes bytes;
    ASSERT_TRUE(Write(info, &record, bytes));
    Numbers read = {};
    ASSERT_TRUE(ReadTrickling(bytes, info, &read));
    ASSERT_EQ(read.count, numbers.size());
    EXPECT_TRUE(std::equal(numbers.begin(), numbers.end(), read.numbers));
    ASSERT_EQ(read.byte_count, raw.size());
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), read.bytes));
    RyPickleRelease(&info, &read);
}

TEST_F(PickleTest, AnEmptyTableReadsAndWritesNothing)
{
    Nothing record;
    Bytes bytes;
    ASSERT_TRUE(Write(kNothingInfo, &record, bytes));
    EXPECT_TRUE(bytes.empty());
    // Reading from an empty stream succeeds because no field asks for a byte.
    EXPECT_TRUE(Read(bytes, kNothingInfo, &record));
}
