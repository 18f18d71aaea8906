// The value holders new-style externals receive, driven through the interface table as an
// external would: each value form in and out, numbers read from text and from reals, appends,
// queries and array elements, with the codes each refusal answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"
#include "foundation/values/number.h"
#include "objects/externals/variables.h"
#include "testing/test_text.h"

namespace
{

// Gives the tests the function table an external would use, and each test calls the engine through
// it. The fixture makes a fresh holder before each test and releases it afterwards; between those,
// a test stores a value in one form and fetches it in another. An answer of 0 means success and
// other numbers name the refusal, so the tests check exact codes. Text and keys fetched as C
// strings are the caller's to free, and element holders handed out are the caller's to release.
const RyExternalInterface &Engine()
{
    return *RyExternalInterfaceGet();
}

class ExternalVariables : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(Engine().variable_create(&m_variable), 0); }
    // Expects a plain 0, so a test that retains the holder or makes others must balance those
    // itself before it ends.
    void TearDown() override { EXPECT_EQ(Engine().variable_release(m_variable), 0); }

    void StoreText(const char *text)
    {
        // The table takes one untyped, non-const pointer for every form, hence the cast. For this
        // form it is the text itself and not the address of a pointer to it.
        ASSERT_EQ(Engine().variable_store(m_variable, kRyExternalValueUtf8CString,
                                          const_cast<char *>(text)),
                  0);
    }
    std::string FetchText()
    {
        // Starts as null, so a fetch that fails gives "<null>" and not a stray pointer, and
        // freeing it is still harmless.
        char *text = nullptr;
        EXPECT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueUtf8CString, &text), 0);
        // Copied before the free, since the fetched text belongs to the caller.
        std::string copy = text != nullptr ? text : "<null>";
        free(text);
        return copy;
    }

    RyExternalVariableRef m_variable = nullptr;
};

TEST_F(ExternalVariables, TextBecomesIntegersAsTheOptionsSay)
{
    const struct
    {
        const char *text;
        uint32_t options;
        // Three refusals are told apart: 10 for text that is not a number at all, 11 for a number
        // with a fraction, and 16 for a whole number outside the range of the form. So "12.0"
        // passes as 12, but "12." is not accepted as a number.
        int error;
        int32_t value;
    } rows[] = {
        {"12.0", kRyExternalValueInteger, 0, 12},
        {"12.5", kRyExternalValueInteger, 11, 0},
        {"  42  ", kRyExternalValueInteger, 0, 42},
        {"0x1F", kRyExternalValueInteger, 0, 31},
        {"-0X1f", kRyExternalValueInteger, 0, -31},
        {"017", kRyExternalValueInteger | kRyExternalConvertOctalsOn, 0, 15},
        {"017", kRyExternalValueInteger | kRyExternalConvertOctalsOff, 0, 17},
        {"12.", kRyExternalValueInteger, 10, 0},
        {"12x", kRyExternalValueInteger, 10, 0},
        {"   ", kRyExternalValueInteger, 10, 0},
        {"2147483648", kRyExternalValueInteger, 16, 0},
        {"-2147483648", kRyExternalValueInteger, 0, INT32_MIN},
        {"4294967296", kRyExternalValueCardinal, 16, 0},
        {"-1", kRyExternalValueCardinal, 16, 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " " + std::to_string(row.options));
        StoreText(row.text);
        int32_t value = 0;
        EXPECT_EQ(Engine().variable_fetch(m_variable, row.options, &value), row.error);
        // The value is checked only on success, so the rows make no promise about what a refused
        // fetch leaves in it.
        if (row.error == 0)
        {
            EXPECT_EQ(value, row.value);
        }
    }
    // The largest unsigned value needs its own variable, because the rows above hold their results
    // as signed 32-bit numbers.
    StoreText("4294967295");
    uint32_t cardinal = 0;
    EXPECT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueCardinal, &cardinal), 0);
    EXPECT_EQ(cardinal, 4294967295u);
}

TEST_F(ExternalVariables, RealsBecomeIntegersOnlyWhenWhole)
{
    const struct
    {
        // The limits are not symmetric: 2147483648 is one past the largest signed value and is
        // refused with 16, while -2147483648 is the smallest and fits.
        double real;
        int error;
        int32_t value;
    } rows[] = {
        {2147483648.0, 16, 0}, {-2147483648.0, 0, INT32_MIN},
        {7.0 + 1e-16, 0, 7},   {8.0 - 1e-16, 0, 8},
        {7.25, 11, 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.real);
        // The row is const and the table wants a non-const pointer, so a copy is handed over.
        double real = row.real;
        ASSERT_EQ(Engine().variable_store(m_variable, kRyExternalValueReal, &real), 0);
        int32_t value = 0;
        EXPECT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueInteger, &value), row.error);
        if (row.error == 0)
        {
            EXPECT_EQ(value, row.value);
        }
    }
    // Spaces around the number and an exponent are accepted, but trailing words, as in the text
    // below, make the whole text fail.
    StoreText(" -2.5e3 ");
    double real = 0;
    EXPECT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueReal, &real), 0);
    EXPECT_EQ(real, -2500.0);
    StoreText("2.5 apples");
    EXPECT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueReal, &real), 10);
}

TEST_F(ExternalVariables, EachFormGoesInAndComesOut)
{
    bool flag = true;
    ASSERT_EQ(Engine().variable_store(m_variable, kRyExternalValueBoolean, &flag), 0);
    EXPECT_EQ(FetchText(), "true");
    StoreText("FALSE");
    // The flag still holds true from the store, so reading false proves that the fetch wrote it
    // and that letter case does not matter.
    ASSERT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueBoolean, &flag), 0);
    EXPECT_FALSE(flag);
    StoreText("maybe");
    // Text that is neither true nor false gets a code of its own, not the 10 of a failed number.
    EXPECT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueBoolean, &flag), 9);

    // The closing zero marks the end, since this form carries no length.
    const uint16_t units[] = {u'h', 0xE9, 0};
    ASSERT_EQ(Engine().variable_store(m_variable, kRyExternalValueUtf16CString,
                                      const_cast<uint16_t *>(units)),
              0);
    EXPECT_EQ(FetchText(), "h\xC3\xA9");
    RyExternalUnicodeString counted{};
    ASSERT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueUtf16Chars, &counted), 0);
    // The length counts 16-bit units and leaves out the closing zero.
    EXPECT_EQ(counted.length, 2u);
    EXPECT_EQ(counted.buffer[1], 0xE9);
    // The buffer was allocated for the caller; the cast only removes the const that free does not
    // accept.
    free(const_cast<uint16_t *>(counted.buffer));

    // Native text with a zero byte is no C string; the counted form still gives it.
    RyExternalString bytes{"a\0b", 3};
    ASSERT_EQ(Engine().variable_store(m_variable, kRyExternalValueNativeChars, &bytes), 0);
    const char *cstring = nullptr;
    // A C string would end after "a" and silently lose the rest, so the fetch is refused.
    EXPECT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueNativeCString, &cstring), 13);
    RyExternalString native{};
    ASSERT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueNativeChars, &native), 0);
    EXPECT_EQ(std::string(native.buffer, native.length), std::string("a\0b", 3));
    char first = 0;
    // The single-character form takes the first character and does not mind that more follow.
    ASSERT_EQ(Engine().variable_fetch(m_variable, kRyExternalValueNativeChar, &first), 0);
    EXPECT_EQ(first, 'a');

    int32_t number = 99;
    EXPECT_EQ(Engine().variable_store(m_variable, 17, &number), 8) << "no such form";
    // A missing holder and a missing value are told apart, by 3 and 4.
    EXPECT_EQ(Engine().variable_store(nullptr, kRyExternalValueInteger, &number), 3);
    EXPECT_EQ(Engine().variable_store(m_variable, kRyExternalValueInteger, nullptr), 4);
}

TEST_F(ExternalVariables, AppendsJoinTextAndPrependingIsNotOffered)
{
    StoreText("a");
    int32_t five = 5;
    ASSERT_EQ(Engine().variable_append(m_variable, kRyExternalValueInteger, &five), 0);
    // Above the signed 32-bit range, so treating it as signed would append a negative number.
    uint32_t big = 4000000000u;
    ASSERT_EQ(Engine().variable_append(m_variable, kRyExternalValueCardinal, &big), 0);
    double half = 0.5;
    ASSERT_EQ(Engine().variable_append(
                  m_variable, kRyExternalValueReal | kRyExternalNumberFormatGeneral, &half),
              0);
    // The pieces join with nothing between them: "a", "5", "4000000000" and "0.5".
    EXPECT_EQ(FetchText(), "a540000000000.5");
    // Prepending and editing are in the table but answer 2, even for a valid holder and value.
    EXPECT_EQ(Engine().variable_prepend(m_variable, kRyExternalValueInteger, &five), 2);
    EXPECT_EQ(Engine().variable_edit(m_variable, kRyExternalValueInteger, &five, 0, 0), 2);
}

TEST_F(ExternalVariables, QueriesDescribeTheHolderAndItsValue)
{
    bool answer = false;
    ASSERT_EQ(Engine().variable_query(m_variable, 1, &answer), 0);
    EXPECT_TRUE(answer) << "made by the external";
    ASSERT_EQ(Engine().variable_query(m_variable, 7, &answer), 0);
    EXPECT_TRUE(answer) << "empty";
    ASSERT_EQ(Engine().variable_retain(m_variable), 0);
    uint32_t count = 0;
    ASSERT_EQ(Engine().variable_query(m_variable, 4, &count), 0);
    // One reference comes from SetUp and one from the retain above; the release below brings it
    // back to one for TearDown.
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(Engine().variable_release(m_variable), 0);
    double real = 1.5;
    ASSERT_EQ(Engine().variable_store(m_variable, kRyExternalValueReal, &real), 0);
    uint32_t kind = 0;
    ASSERT_EQ(Engine().variable_query(m_variable, 3, &kind), 0);
    EXPECT_EQ(kind, 2u);
    // An unknown query number is refused with 19.
    EXPECT_EQ(Engine().variable_query(m_variable, 99, &kind), 19);

    RyExternalVariableRef other = nullptr;
    ASSERT_EQ(Engine().variable_create(&other), 0);
    StoreText("left");
    // The two holders swap their values, so this one receives the empty value of the new holder.
    // Exchanging again brings "left" back, which shows that the first swap did not lose it.
    ASSERT_EQ(Engine().variable_exchange(m_variable, other), 0);
    EXPECT_EQ(FetchText(), "");
    ASSERT_EQ(Engine().variable_exchange(m_variable, other), 0);
    EXPECT_EQ(FetchText(), "left");
    ASSERT_EQ(Engine().variable_clear(m_variable), 0);
    EXPECT_EQ(FetchText(), "");
    ASSERT_EQ(Engine().variable_release(other), 0);
}

TEST_F(ExternalVariables, ArrayElementsAreLookedUpIteratedAndRemoved)
{
    // Starts away from zero, so the 0 expected below must have been written by the call.
    uint64_t iterator = 7;
    const char *key = nullptr;
    RyExternalVariableRef element = nullptr;
    EXPECT_EQ(Engine().variable_iterate_keys(m_variable, &iterator, kRyExternalValueUtf8CString,
                                             &key, &element),
              0);
    EXPECT_EQ(iterator, 0u) << "an empty value has no keys";
    // With 0 as the fourth argument a missing key is only looked up: the call succeeds and gives a
    // null element. With 1, as below, the element is made.
    EXPECT_EQ(Engine().variable_lookup_key(m_variable, kRyExternalValueUtf8CString,
                                           const_cast<char *>("k"), 0, &element),
              0);
    EXPECT_EQ(element, nullptr);

    // Ensuring an element makes the array and stores the empty string under the key.
    ASSERT_EQ(Engine().variable_lookup_key(m_variable, kRyExternalValueUtf8CString,
                                           const_cast<char *>("one"), 1, &element),
              0);
    ASSERT_NE(element, nullptr);
    // The element comes with a reference for the caller. Releasing it does not remove it from the
    // array, as the count of 1 shows.
    ASSERT_EQ(Engine().variable_release(element), 0);
    uint32_t count = 0;
    ASSERT_EQ(Engine().variable_count_keys(m_variable, &count), 0);
    EXPECT_EQ(count, 1u);
    bool is_array = false;
    ASSERT_EQ(Engine().variable_query(m_variable, 5, &is_array), 0);
    EXPECT_TRUE(is_array);

    // The iterator is 0 from the first call, which starts the walk at the first key.
    ASSERT_EQ(Engine().variable_iterate_keys(m_variable, &iterator, kRyExternalValueUtf8CString,
                                             &key, &element),
              0);
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key, "one");
    free(const_cast<char *>(key));
    ASSERT_EQ(Engine().variable_release(element), 0);
    // Both are cleared because the first pass left them pointing at a freed key and a released
    // holder. A null key after the next call is what marks the end, since that call also answers
    // 0.
    key = nullptr;
    element = nullptr;
    EXPECT_EQ(Engine().variable_iterate_keys(m_variable, &iterator, kRyExternalValueUtf8CString,
                                             &key, &element),
              0);
    EXPECT_EQ(key, nullptr) << "no key is left";

    // A key must be given in a text form, so the integer form is refused with 8 before the array
    // is changed.
    EXPECT_EQ(Engine().variable_remove_key(m_variable, kRyExternalValueInteger,
                                           const_cast<char *>("one")),
              8);
    ASSERT_EQ(Engine().variable_remove_key(m_variable, kRyExternalValueUtf8CString,
                                           const_cast<char *>("ONE")),
              0)
        << "caseless by default";
    ASSERT_EQ(Engine().variable_count_keys(m_variable, &count), 0);
    EXPECT_EQ(count, 0u);

    StoreText("text");
    // Text that is not empty is refused as no array, unlike the empty value above, which iterates
    // as having no keys.
    EXPECT_EQ(Engine().variable_count_keys(m_variable, &count), 14);
    char *text = nullptr;
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    // This holder is a local C++ object wrapped around an existing array, so it needs no create or
    // release through the table.
    RyExternalValueVariable holder(RyValueOf(array.get()));
    // An array has no text form, so the fetch is refused with 12.
    EXPECT_EQ(Engine().variable_fetch(holder.AsRef(), kRyExternalValueUtf8CString, &text), 12);
}

TEST(ExternalInterface, TheTableAnswersItsQueries)
{
    EXPECT_EQ(Engine().version, 7u);
    double scale = 0;
    EXPECT_EQ(Engine().interface_query(2, &scale), 0);
    EXPECT_GT(scale, 0);
    EXPECT_EQ(Engine().interface_query(3, &scale), 36);
    bool unicode = false;
    EXPECT_EQ(Engine().context_query(19, 0, &unicode), 0);
    EXPECT_TRUE(unicode);
    // Unknown numbers get different codes in the two queries: 20 here and 36 for the interface
    // query above.
    EXPECT_EQ(Engine().context_query(77, 0, &unicode), 20);
    char delimiter = 0;
    // The legacy query takes no form argument and writes a single char.
    EXPECT_EQ(Engine().context_query_legacy(8, &delimiter), 0);
    EXPECT_EQ(delimiter, ',');
    char *line = nullptr;
    ASSERT_EQ(Engine().context_query(9, kRyExternalValueUtf8CString, &line), 0);
    EXPECT_STREQ(line, "\n");
    free(line);
    // The same query is refused when the requested form does not suit its text.
    EXPECT_EQ(Engine().context_query(9, kRyExternalValueInteger, &line), 8);

    int ran = 0;
    // Captures nothing, so the unary plus below can turn it into a plain function pointer, which
    // the cast to an untyped pointer needs.
    auto callback = [](void *context) { *static_cast<int *>(context) += 1; };
    EXPECT_EQ(Engine().engine_run_on_main_thread(reinterpret_cast<void *>(+callback), &ran, 0x10),
              0);
    // The callback has already run when the call returns, so its context may be a local variable.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Engine().engine_run_on_main_thread(reinterpret_cast<void *>(+callback), &ran, 0x11),
              2);
    EXPECT_EQ(Engine().engine_run_on_main_thread(reinterpret_cast<void *>(+callback), &ran, 0), 2)
        << "waiting on the safe queue";
    // A null object is refused with a code of its own, with no message sent.
    EXPECT_EQ(Engine().object_dispatch(nullptr, 0, "x", nullptr, 0, nullptr), 23);
}

} // namespace
