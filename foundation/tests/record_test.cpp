/*
 * Builds records from a two-field type and checks creation, storing, fetching, iteration, copying
 * and conversion to and from arrays. The fixture supplies the type, Width as a number and label as
 * a string, plus one value that fits each field, and the tests combine these. Where a refusal
 * should raise an error, Caught takes the pending error and returns its text; where a call may
 * simply have no answer, the tests check that nothing is pending.
 */
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/record_internal.h"
#include "test_support.h"

namespace
{

// A function that returns a value cannot use ASSERT_TRUE, so a failed creation is reported here
// but does not stop the test.
RyOwned<RyName> Field(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()));
    return name;
}

class RecordTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // This order is the one in which RyRecordCreate expects its values and in which iteration
        // yields them. Width and label already exist, because member initialisers run before
        // SetUp.
        RyRecordTypeInfoField fields[] = {{width, kRyNumberTypeInfo}, {label, kRyStringTypeInfo}};
        ASSERT_TRUE(RyRecordTypeInfoCreate(fields, 2, type.out()));
        ASSERT_TRUE(RyNumberCreateWithInteger(12, twelve.out()));
    }

    // The marker text for no error lets a test check that some error was raised without fixing its
    // wording.
    std::u16string Caught()
    {
        RyErrorRef error;
        if (!RyErrorCatch(error)) return u"<nothing pending>";
        std::u16string message = TextOf(RyErrorGetMessage(error));
        // The message has been copied out by now, so the error can be released.
        RyValueRelease(error);
        return message;
    }

    RyOwned<RyName> width = Field("Width");
    RyOwned<RyName> label = Field("label");
    RyOwned<RyTypeInfo> type;
    RyOwned<RyNumber> twelve;
    RyOwned<RyString> text = MakeNative("twelve");
};

} // namespace

TEST_F(RecordTest, CreationChecksEveryField)
{
    RyValueRef good[] = {twelve, text};
    RyOwned<RyRecord> record;
    ASSERT_TRUE(RyRecordCreate(type, good, 2, record.out()));
    EXPECT_FALSE(RyRecordIsMutable(record));

    EXPECT_FALSE(RyRecordCreate(type, good, 1, record.out()));
    EXPECT_EQ(Caught(), u"record does not conform to target type: not enough fields");

    // Neither value fits its field now, and the error names Width, the first of the two.
    RyValueRef swapped[] = {text, twelve};
    EXPECT_FALSE(RyRecordCreate(type, swapped, 2, record.out()));
    EXPECT_EQ(Caught(),
              u"record field Width does not conform to target type <type: vantrel.lang.number>");
}

TEST_F(RecordTest, FieldsAreFoundCaselessly)
{
    RyOwned<RyRecord> record;
    ASSERT_TRUE(RyRecordCreateMutable(type, record.out()));
    ASSERT_TRUE(RyRecordStoreValue(record, Field("width"), twelve));
    RyValueRef value;
    ASSERT_TRUE(RyRecordFetchValue(record, Field("WIDTH"), value));
    // This compares references: the fetch hands back the very number that was stored. The name was
    // created as Width, stored as width and fetched as WIDTH.
    EXPECT_EQ(value, twelve.get());
    EXPECT_FALSE(RyRecordFetchValue(record, Field("height"), value));
    EXPECT_FALSE(RyErrorIsPending());

    // The type check applies to each store, so a mutable record refuses a string for its number
    // field.
    EXPECT_FALSE(RyRecordStoreValue(record, Field("width"), text));
    EXPECT_EQ(Caught(), u"");

    // The label still holds null, which a string field does not accept.
    RyOwned<RyRecord> copy;
    EXPECT_FALSE(RyRecordCopy(record, copy.out()));
    EXPECT_NE(Caught(), u"<nothing pending>");

    // Iteration starts from a cursor of 0, which each call moves on. Fields come in type order
    // under their declared names, an unset one comes as null, and the third call ends it.
    uint32_t cursor = 0;
    RyNameRef name;
    ASSERT_TRUE(RyRecordIterate(record, cursor, name, value));
    EXPECT_EQ(name, width.get());
    ASSERT_TRUE(RyRecordIterate(record, cursor, name, value));
    EXPECT_EQ(value, kRyNull);
    EXPECT_FALSE(RyRecordIterate(record, cursor, name, value));
}

TEST_F(RecordTest, ArrayRoundTripAndValueSemantics)
{
    RyValueRef values[] = {twelve, text};
    RyOwned<RyRecord> record;
    ASSERT_TRUE(RyRecordCreate(type, values, 2, record.out()));
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyRecordEncodeAsArray(record, array.out()));
    EXPECT_EQ(RyArrayGetCount(array), 2u);
    RyOwned<RyRecord> decoded;
    ASSERT_TRUE(RyRecordDecodeFromArray(array, type, decoded.out()));
    EXPECT_TRUE(RyValueIsEqualTo(record, decoded));
    EXPECT_EQ(RyValueHash(record), RyValueHash(decoded));
    EXPECT_EQ(RyValueGetTypeInfo(record), type.get());

    RyOwned<RyString> description;
    EXPECT_FALSE(RyValueCopyDescription(record, description.out()));
    EXPECT_FALSE(RyErrorIsPending());

    RyOwned<RyRecord> writer;
    ASSERT_TRUE(RyRecordMutableCopy(record, writer.out()));
    RyOwned<RyNumber> other;
    ASSERT_TRUE(RyNumberCreateWithInteger(13, other.out()));
    // If the copy shared storage with the record, this write would change both and they would
    // still compare equal.
    ASSERT_TRUE(RyRecordStoreValue(writer, width, other));
    EXPECT_FALSE(RyValueIsEqualTo(record, writer));
}
