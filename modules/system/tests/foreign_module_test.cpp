// The foreign module's string types called directly: each type's C form of the same text, the
// copy, equality and hash of buffers, null buffers, imports that take the buffer over, and the
// refusal of U+0000.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/types/foreign.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/system/foreign_module.h"

namespace
{

// Runs the three C string types through their descriptors, the tables of functions that export,
// copy, compare, hash, import and finalize a buffer. Each test loops over the same rows, so a new
// type needs only a new row with its expected bytes. The descriptor functions take the address of
// the slot holding the buffer pointer, not the buffer itself. The fixture initialises the module
// before each test and finalises it afterwards, so type infos are looked up inside the tests
// through the rows' function pointers.
class ForeignModuleTest : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RyForeignModuleInitialize()); }
    void TearDown() override { RyForeignModuleFinalize(); }
};

// The type is followed through its name first, because the descriptor belongs to the foreign type
// underneath.
const RyForeignTypeDescriptor *DescriptorOf(RyTypeInfoRef type)
{
    return RyForeignTypeInfoGetDescriptor(RyTypeInfoFollowNamed(type));
}

// Takes the length from the u16string, so a U+0000 inside the text is kept instead of ending it.
RyOwned<RyString> Text(const std::u16string &units)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()));
    return string;
}

// The type is held as a function to call, not as a type info, because the table is built before
// the module is initialised. The unit is the terminator's width in bytes.
struct Row
{
    const char *name;
    RyTypeInfoRef (*type)(void);
    size_t unit;
    std::string bytes; // the C form of "é€a", terminator excluded
};

// The euro sign shows the difference between the forms: one byte 80 in the native form, AC 20 in
// the wide one (U+20AC, low byte first) and E2 82 AC in UTF-8. The literals are split before the
// letter a because a hex escape would otherwise take it as a further digit. The wide row gives its
// length, 6, since its zero bytes would end a plain C string early.
const Row kRows[] = {
    {"native", RyNativeCStringTypeInfo, 1,
     "\xE9\x80"
     "a"},
    {"wide", RyWStringTypeInfo, 2,
     std::string("\xE9\x00\xAC\x20"
                 "a\x00",
                 6)},
    {"utf-8", RyUTF8StringTypeInfo, 1,
     "\xC3\xA9\xE2\x82\xAC"
     "a"},
};

TEST_F(ForeignModuleTest, EachTypeWritesTheTextInItsForm)
{
    for (const Row &row : kRows)
    {
        SCOPED_TRACE(row.name);
        const RyForeignTypeDescriptor *descriptor = DescriptorOf(row.type());
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->bridge, kRyStringTypeInfo);
        // A value of the type is just the pointer to its buffer, whatever the text's length.
        EXPECT_EQ(descriptor->size, sizeof(void *));
        RyOwned<RyString> text = Text(u"\u00E9\u20ACa");
        void *buffer = nullptr, *copy = nullptr;
        // The false leaves the source text with the test, which compares against it again after
        // the import.
        ASSERT_TRUE(descriptor->export_value(descriptor, RyValueOf(text.get()), false, &buffer));
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(std::memcmp(buffer, row.bytes.data(), row.bytes.size()), 0);
        // The terminator is as wide as the type's unit: one zero byte for native and UTF-8, two
        // for wide.
        EXPECT_EQ(std::memcmp(static_cast<char *>(buffer) + row.bytes.size(), "\0\0", row.unit), 0);

        ASSERT_TRUE(descriptor->copy(descriptor, &buffer, &copy));
        // The copy needs memory of its own, because the import below consumes it while the first
        // buffer is finalized separately.
        EXPECT_NE(copy, buffer);
        bool equal = false;
        ASSERT_TRUE(descriptor->equal(descriptor, &buffer, &copy, equal));
        EXPECT_TRUE(equal);
        uint32_t hash = 0;
        ASSERT_TRUE(descriptor->hash(descriptor, &copy, hash));
        // The hash covers the text without its terminator: 3 bytes for native, 6 for wide and 6
        // for UTF-8.
        EXPECT_EQ(hash, RyHashBytes(row.bytes.data(), row.bytes.size()));

        // An import that releases its source takes the buffer over.
        RyValueRef imported = nullptr;
        ASSERT_TRUE(descriptor->import_value(descriptor, &copy, true, imported));
        RyOwned<RyValue> held(imported);
        // The slot is nulled by the import, so only the first buffer is left to finalize.
        EXPECT_EQ(copy, nullptr);
        ASSERT_EQ(RyValueGetTypeCode(imported), kRyValueTypeCodeString);
        EXPECT_TRUE(RyStringIsEqualTo(RyValueAs<RyString>(imported), text, kRyStringOptionExact));
        descriptor->finalize(&buffer);
    }
}

TEST_F(ForeignModuleTest, NullBuffersAndTheEmptyString)
{
    for (const Row &row : kRows)
    {
        SCOPED_TRACE(row.name);
        const RyForeignTypeDescriptor *descriptor = DescriptorOf(row.type());
        // The slot starts with a junk address, so the null check below passes only if initialize
        // really wrote to it.
        void *first = reinterpret_cast<void *>(1), *second = nullptr, *copy = nullptr;
        ASSERT_TRUE(descriptor->initialize(&first));
        EXPECT_EQ(first, nullptr);
        EXPECT_FALSE(descriptor->defined(&first));
        // Preset to the opposite of the expected answer, so an untouched output would fail the
        // test.
        bool equal = true;
        ASSERT_TRUE(descriptor->equal(descriptor, &first, &second, equal));
        EXPECT_FALSE(equal) << "two null buffers are two values";
        // The same slot compared with itself is equal even when null, unlike two separate null
        // slots.
        ASSERT_TRUE(descriptor->equal(descriptor, &first, &first, equal));
        EXPECT_TRUE(equal);
        uint32_t hash = 1;
        ASSERT_TRUE(descriptor->hash(descriptor, &first, hash));
        EXPECT_EQ(hash, 0u);
        ASSERT_TRUE(descriptor->copy(descriptor, &first, &copy));
        EXPECT_EQ(copy, nullptr);

        // An empty string still exports a real buffer holding just the terminator, which keeps it
        // distinct from a null one.
        ASSERT_TRUE(descriptor->export_value(descriptor, RyValueOf(kRyEmptyString), false, &first));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(descriptor->defined(&first));
        EXPECT_EQ(std::memcmp(first, "\0\0", row.unit), 0);
        descriptor->finalize(&first);
    }
}

TEST_F(ForeignModuleTest, ANulCannotBeExported)
{
    for (const Row &row : kRows)
    {
        SCOPED_TRACE(row.name);
        const RyForeignTypeDescriptor *descriptor = DescriptorOf(row.type());
        // The explicit length of 3 keeps the NUL and the letter after it in the text.
        RyOwned<RyString> text = Text(std::u16string(u"a\0b", 3));
        void *buffer = nullptr;
        EXPECT_FALSE(descriptor->export_value(descriptor, RyValueOf(text.get()), false, &buffer));
        // A refused export leaves the slot null, so there is nothing to finalize here.
        EXPECT_EQ(buffer, nullptr);
        RyErrorRef error = nullptr;
        ASSERT_TRUE(RyErrorCatch(error));
        // The caught error is owned by the test and released at the end of each pass.
        RyOwned<RyError> held(error);
        EXPECT_EQ(RyValueGetTypeInfo(RyValueOf(error)), RyNullInZStringErrorTypeInfo());
    }
}

} // namespace
