// The sort module called directly: the kinds each order needs, the stability rules of the
// merge sort, and handler orders, including handlers that answer no number or fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/types/handler.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/collections/sort_module.h"

namespace
{

// Small lists are sorted in place and written out as text, and a sort that fails must leave the
// list in the order it had. Number and Text return a reference that List takes over, so the
// elements can be made inside the call. Show puts a space after each element, which is why the
// expected texts end in one. The handler test passes its chosen answer through the handler's
// context, while the date test installs a reader that the sort module keeps until it is replaced.
RyValueRef Number(double value)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(RyNumberCreateWithReal(value, number));
    return RyValueOf(number);
}

RyValueRef Text(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(text, string));
    return RyValueOf(string);
}

// Takes over the references it is given.
RyProperListRef List(std::vector<RyValueRef> elements)
{
    RyProperListRef list = nullptr;
    EXPECT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), list));
    // By now the list holds references of its own, so giving back the ones passed in leaves it the
    // holder of the elements.
    for (RyValueRef element : elements)
        RyValueRelease(element);
    return list;
}

std::string Show(RyProperListRef list)
{
    std::string text;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(list, i);
        // Numbers are cut to whole ones, so 1 and 1.5 would look the same here; rows should sort
        // whole numbers.
        if (RyValueGetTypeCode(element) == kRyValueTypeCodeNumber)
            text += std::to_string(int(RyNumberFetchAsReal(RyValueAs<RyNumber>(element))));
        else
            text += RyStringGetCString(RyValueAs<RyString>(element));
        text += " ";
    }
    return text;
}

// Answers the empty string when no error is pending. Catching also clears the pending error, so
// each call reports a failure once.
std::string Message()
{
    RyErrorRef error = nullptr;
    if (!RyErrorCatch(error)) return "";
    // The owner releases the error after the text has been copied into the returned string.
    RyOwned<RyError> held(error);
    return RyStringGetCString(RyErrorGetMessage(error));
}

// The default order depends on the kind of the elements. An empty list shows none and is refused,
// whereas the text order accepts it because its kind is fixed. Strings sort with regard to case,
// capitals below small letters: b, C, a descending gives b a C, where a caseless order would give
// C b a.
TEST(SortModuleTest, EachOrderNeedsItsKind)
{
    struct Row
    {
        const char *name;
        bool (*sort)(RyProperListRef &);
        RyProperListRef list;
        const char *result; // or the error
        // Also decides how the result is read: as the sorted list when true, as the error message
        // when false.
        bool sorted;
    } rows[] = {
        {"numbers ascending", RySortExecSortListAscending, List({Number(3), Number(1), Number(2)}),
         "1 2 3 ", true},
        {"strings descending", RySortExecSortListDescending,
         List({Text("b"), Text("C"), Text("a")}), "b a C ", true},
        {"the empty list by default", RySortExecSortListAscending, List({}),
         "list type does not have default comparison operator", false},
        {"the empty list as text", RySortExecSortListAscendingText, List({}), "", true},
        {"mixed kinds", RySortExecSortListAscending, List({Number(1), Text("a")}),
         "list elements are not all of the same type", false},
        {"text with a number", RySortExecSortListAscendingText, List({Text("a"), Number(1)}),
         "list contains non-string element", false},
        {"numeric with text", RySortExecSortListDescendingNumeric, List({Number(1), Text("a")}),
         "list contains non-numeric element", false},
        {"binary with text", RySortExecSortListAscendingBinary, List({Text("a")}),
         "list contains non-data element", false},
    };
    // The row is not const because the sort takes its list by reference and may put another one
    // there; the list released at the end is whichever the row holds then.
    for (Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string before = Show(row.list);
        if (row.sorted)
        {
            ASSERT_TRUE(row.sort(row.list)) << Message();
            EXPECT_EQ(Show(row.list), row.result);
        }
        else
        {
            EXPECT_FALSE(row.sort(row.list));
            EXPECT_EQ(Message(), row.result);
            EXPECT_EQ(Show(row.list), before);
        }
        RyValueRelease(row.list);
    }
}

// The comparison each test handler answers.
enum class Answer
{
    Difference,
    Text,
    Failure,
};

// The handler's invoke callback. It leaves a new reference in r_result and answers true, or throws
// and answers false. The arguments are read as numbers for Difference alone, so that answer needs
// a list of numbers.
bool Compare(void *context, RyValueRef *arguments, uint32_t, RyValueRef &r_result)
{
    // The handler's context is a block holding one pointer to an Answer, so the callback gets a
    // pointer to that pointer and follows it twice.
    Answer answer = **static_cast<Answer **>(context);
    if (answer == Answer::Failure) return RyErrorThrowGeneric(RySTR("no order here"));
    if (answer == Answer::Text)
    {
        r_result = Text("1");
        return true;
    }
    double difference = RyNumberFetchAsReal(RyValueAs<RyNumber>(arguments[0])) -
                        RyNumberFetchAsReal(RyValueAs<RyNumber>(arguments[1]));
    // The difference is reduced to its sign before it becomes an integer: a difference of 0.5 cut
    // to a whole number would be 0 and read as equal.
    RyNumberRef number;
    if (!RyNumberCreateWithInteger(difference < 0 ? -1 : difference > 0 ? 1 : 0, number))
        return false;
    r_result = RyValueOf(number);
    return true;
}

TEST(SortModuleTest, HandlersOrderPairsOrLeaveTheListAlone)
{
    const RyHandlerCallbacks callbacks = {sizeof(Answer *), nullptr, Compare, nullptr, nullptr};
    // Both parameters and the result accept any type, which lets the handler answer a string where
    // a number is expected.
    RyHandlerTypeInfoField fields[] = {{kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn},
                                       {kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn}};
    RyOwned<RyTypeInfo> type;
    ASSERT_TRUE(RyHandlerTypeInfoCreate(fields, 2, kRyAnyTypeInfo, type.out()));
    // For the list 3 1 2, a text answer does not fail the sort but orders nothing, so the list
    // stays as it was. A thrown error fails the sort, and the list stays as it was too.
    struct Row
    {
        Answer answer;
        bool sorted;
        const char *result;
    } rows[] = {{Answer::Difference, true, "1 2 3 "},
                {Answer::Text, true, "3 1 2 "},
                {Answer::Failure, false, "3 1 2 "}};
    for (const Row &row : rows)
    {
        Answer answer = row.answer;
        // The handler is given the pointer and not the answer, so the answer must outlive it. It
        // does, as the handler is declared later and destroyed first.
        Answer *context = &answer;
        RyOwned<RyHandler> handler;
        ASSERT_TRUE(RyHandlerCreate(type, &callbacks, &context, handler.out()));
        RyProperListRef list = List({Number(3), Number(1), Number(2)});
        EXPECT_EQ(RySortExecSortListUsingHandler(list, handler), row.sorted);
        EXPECT_EQ(Show(list), row.result);
        if (!row.sorted)
        {
            EXPECT_EQ(Message(), "no order here");
        }
        RyValueRelease(list);
    }
}

// A stand-in for the script's date reading: "d<n>" reads as n seconds, anything else as no
// date.
bool ReadTestDate(RyValueRef element, double &r_seconds)
{
    // The kind is checked before the cast, which is how the number 1 in the list below comes to
    // count as no date.
    if (RyValueGetTypeCode(element) != kRyValueTypeCodeString) return false;
    const char *text = RyStringGetCString(RyValueAs<RyString>(element));
    if (text[0] != 'd') return false;
    // Fractions are kept, so "d1.5" reads as 1.5 and falls between "d1" and "d2".
    r_seconds = std::atof(text + 1);
    return true;
}

// What is no date keeps its own order, x y 1, and comes before the dates when ascending and after
// them when descending. Without a reader no element is a date, so the list comes out just as it
// went in.
TEST(SortModuleTest, DateTimeOrdersPutWhatIsNoDateFirstInItsOrder)
{
    struct Row
    {
        const char *name;
        bool reader, descending;
        const char *result;
    } rows[] = {
        {"ascending", true, false, "x y 1 d1 d1 d1.5 d2 d3 "},
        {"descending", true, true, "d3 d2 d1.5 d1 d1 x y 1 "},
        {"without a reader", false, false, "d3 x d1 d2 y d1.5 d1 1 "},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RySortSetDateTimeReader(row.reader ? ReadTestDate : nullptr);
        RyProperListRef list = List({Text("d3"), Text("x"), Text("d1"), Text("d2"), Text("y"),
                                     Text("d1.5"), Text("d1"), Number(1)});
        ASSERT_TRUE(row.descending ? RySortExecSortListDescendingDateTime(list)
                                   : RySortExecSortListAscendingDateTime(list))
            << Message();
        EXPECT_EQ(Show(list), row.result);
        RyValueRelease(list);
    }
    // The reader outlasts this test unless it is taken away, and later sorts by date would still
    // call it.
    RySortSetDateTimeReader(nullptr);
}

} // namespace
