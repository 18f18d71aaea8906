// The sort module. Numbers compare as −1 when the left is smaller and 1 otherwise, never 0,
// which the merge sort's stability rule then turns into the order the language has always
// had. The sort runs on a mutable copy, so a refused kind or a failing handler changes nothing.
#include "modules/collections/sort_module.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/types/handler.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

namespace
{

// Reads both numbers as reals: 3 against 5 gives -1, while 5 against 3 and 5 against 5 both give
// 1. The casts check nothing here, so the callers make sure of the kind first.
int CompareNumbers(void *, RyValueRef left, RyValueRef right)
{
    return RyNumberFetchAsReal(RyValueAs<RyNumber>(left)) <
                   RyNumberFetchAsReal(RyValueAs<RyNumber>(right))
               ? -1
               : 1;
}

// Compares with the exact string option and passes the comparison's result on, so equal strings do
// give 0.
int CompareStrings(void *, RyValueRef left, RyValueRef right)
{
    return RyStringCompareTo(RyValueAs<RyString>(left), RyValueAs<RyString>(right),
                             kRyStringOptionExact);
}

int CompareData(void *, RyValueRef left, RyValueRef right)
{
    return RyDataCompareTo(RyValueAs<RyData>(left), RyValueAs<RyData>(right));
}

using Comparison = int (*)(void *, RyValueRef, RyValueRef);

// Copies, sorts, freezes and then swaps the target. The optional failed callback lets a comparison
// report an error, since its own int result has no room for one.
bool Sort(RyProperListRef &x_target, bool descending, Comparison comparison, void *context,
          bool (*failed)(void *))
{
    // Fewer than two elements need no order, so no comparison is made and a sort by handler never
    // calls its handler.
    if (RyProperListGetLength(x_target) < 2) return true;
    RyOwned<RyProperList> copy;
    RyProperListRef frozen;
    // The order matters: failed is asked only once the sort has run and before the copy is frozen,
    // so a list sorted with made-up answers never reaches the target.
    if (!RyProperListMutableCopy(x_target, copy.out()) ||
        !RyProperListStableSort(copy, descending, comparison, context) ||
        (failed != nullptr && failed(context)) || !RyProperListCopyAndRelease(copy, frozen))
        return false;
    // Freezing used up the copy's reference, so the owner must not release it again.
    copy.forget();
    // The old list goes only now that its replacement is whole; the earlier returns leave x_target
    // pointing at it.
    RyValueRelease(x_target);
    x_target = frozen;
    return true;
}

// Checks the kind before the unchecked casts in the comparisons. An empty list passes for each
// kind.
bool AllOf(RyProperListRef list, RyValueTypeCode code, const char *message)
{
    if (RyProperListIsListOfType(list, code) || RyProperListIsEmpty(list)) return true;
    return RyErrorThrowGeneric(RySTR(message));
}

// Picks the comparison from the one kind the elements share. This happens before Sort looks at the
// length, so a single element of an unsupported kind is refused as well.
bool Default(RyProperListRef &x_target, bool descending)
{
    RyValueTypeCode code;
    if (!RyProperListIsHomogeneous(x_target, code))
        return RyErrorThrowGeneric(RySTR("list elements are not all of the same type"));
    switch (code)
    {
    case kRyValueTypeCodeNumber:
        return Sort(x_target, descending, CompareNumbers, nullptr, nullptr);
    case kRyValueTypeCodeString:
        return Sort(x_target, descending, CompareStrings, nullptr, nullptr);
    case kRyValueTypeCodeData:
        return Sort(x_target, descending, CompareData, nullptr, nullptr);
    default:
        return RyErrorThrowGeneric(RySTR("list type does not have default comparison operator"));
    }
}

// What the comparison by handler carries through the sort's untyped context. It lives on the
// caller's stack and takes no reference to the handler.
struct HandlerSort
{
    RyHandlerRef handler;
    bool failed;
};

// After a failure every later pair counts as equal; the sort is then thrown away.
int CompareByHandler(void *context, RyValueRef left, RyValueRef right)
{
    HandlerSort &sort = *static_cast<HandlerSort *>(context);
    // The sort cannot be stopped from in here, so the handler is just not called again once it has
    // failed.
    if (sort.failed) return 0;
    RyValueRef arguments[] = {left, right};
    RyValueRef answer = nullptr;
    if (!RyHandlerInvoke(sort.handler, arguments, 2, answer))
    {
        sort.failed = true;
        return 0;
    }
    // Takes over the answer's reference and releases it on each way out below, after the number
    // has been read.
    RyOwned<RyValue> held(answer);
    // A handler that answers nothing or a non-number has not failed; the pair keeps its order.
    if (answer == nullptr || RyValueGetTypeCode(answer) != kRyValueTypeCodeNumber) return 0;
    return RyNumberFetchAsInteger(RyValueAs<RyNumber>(answer));
}

bool HandlerFailed(void *context)
{
    return static_cast<HandlerSort *>(context)->failed;
}

// Shared by the date-time sorts and null until a reader is installed.
RySortDateTimeReader s_date_time_reader = nullptr;

// Pairs an element with its sort key. The element is borrowed from the target list, which must
// stay alive until the new list has been made.
struct DatedElement
{
    double seconds;
    RyValueRef element;
};

// Every element's date is read once; the elements then go stably by their seconds into a new
// list, which replaces the target only once it is whole.
bool SortByDateTime(RyProperListRef &x_target, bool descending)
{
    uint32_t length = RyProperListGetLength(x_target);
    if (length < 2) return true;
    std::vector<DatedElement> dated;
    std::vector<RyValueRef> ordered;
    // Both vectors get their full room here, so the later push_back calls do not allocate and this
    // is the one place that has to turn bad_alloc into the pending error.
    try
    {
        dated.reserve(length);
        ordered.reserve(length);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    for (uint32_t i = 0; i < length; i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(x_target, i);
        double seconds;
        // The lowest double stands for no date. With keys 200, none and 100, ascending gives none,
        // 100, 200 and descending gives 200, 100, none.
        if (s_date_time_reader == nullptr || !s_date_time_reader(element, seconds))
            seconds = std::numeric_limits<double>::lowest();
        dated.push_back({seconds, element});
    }
    // Descending swaps the comparison rather than reversing the result, so elements with equal
    // seconds keep their order in both directions. Both comparisons are strict, as stable_sort
    // requires.
    std::stable_sort(dated.begin(), dated.end(),
                     [descending](const DatedElement &left, const DatedElement &right) {
                         return descending ? left.seconds > right.seconds
                                           : left.seconds < right.seconds;
                     });
    for (const DatedElement &entry : dated)
        ordered.push_back(entry.element);
    RyProperListRef sorted;
    // Must come before the release below, because the pointers in ordered are borrowed from the
    // old list.
    if (!RyProperListCreate(ordered.data(), length, sorted)) return false;
    RyValueRelease(x_target);
    x_target = sorted;
    return true;
}

} // namespace

// Makes four functions for each direction, with Order pasted into their names. In the three typed
// ones the kind check stands left of &&, so a wrong element throws and Sort is never reached.
#define RY_SORT_HANDLERS(Order, descending)                                                        \
    bool RySortExecSortList##Order(RyProperListRef &x_target)                                      \
    {                                                                                              \
        return Default(x_target, descending);                                                      \
    }                                                                                              \
    bool RySortExecSortList##Order##Text(RyProperListRef &x_target)                                \
    {                                                                                              \
        return AllOf(x_target, kRyValueTypeCodeString, "list contains non-string element") &&      \
               Sort(x_target, descending, CompareStrings, nullptr, nullptr);                       \
    }                                                                                              \
    bool RySortExecSortList##Order##Binary(RyProperListRef &x_target)                              \
    {                                                                                              \
        return AllOf(x_target, kRyValueTypeCodeData, "list contains non-data element") &&          \
               Sort(x_target, descending, CompareData, nullptr, nullptr);                          \
    }                                                                                              \
    bool RySortExecSortList##Order##Numeric(RyProperListRef &x_target)                             \
    {                                                                                              \
        return AllOf(x_target, kRyValueTypeCodeNumber, "list contains non-numeric element") &&     \
               Sort(x_target, descending, CompareNumbers, nullptr, nullptr);                       \
    }
RY_SORT_HANDLERS(Ascending, false)
RY_SORT_HANDLERS(Descending, true)
#undef RY_SORT_HANDLERS

void RySortSetDateTimeReader(RySortDateTimeReader reader)
{
    // Replaces any earlier reader; null brings back the state in which no element is a date.
    s_date_time_reader = reader;
}

bool RySortExecSortListAscendingDateTime(RyProperListRef &x_target)
{
    return SortByDateTime(x_target, false);
}

bool RySortExecSortListDescendingDateTime(RyProperListRef &x_target)
{
    return SortByDateTime(x_target, true);
}

// Sorts by the sign of the handler's number: negative puts the left value first, positive the
// right. The direction is fixed as ascending, so a handler gets the reverse order by answering
// with the opposite sign.
bool RySortExecSortListUsingHandler(RyProperListRef &x_target, RyHandlerRef handler)
{
    // Used by pointer only while Sort runs, so a local is enough.
    HandlerSort sort = {handler, false};
    return Sort(x_target, false, CompareByHandler, &sort, HandlerFailed);
}
