// Page ranges read from and written as text.
#include "exec/printing/page_ranges.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// The length test comes first, so the loop never reads past the end of word. Only the text's ASCII
// capitals are folded, so word must be given in lower case.
bool IsWord(const char *text, size_t length, const char *word)
{
    if (length != strlen(word)) return false;
    for (size_t index = 0; index < length; ++index)
    {
        char c = text[index];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[index]) return false;
    }
    return true;
}

// A range that runs backwards, such as 5-3, joins nothing and stays in the list as it was given.
bool WellFormed(const RyPrinterPageRange &range)
{
    return range.from <= range.to;
}

// Two ranges that share or border on a page are one.
bool Joins(const RyPrinterPageRange &first, const RyPrinterPageRange &second)
{
    // The sums are made in 64 bits so that adding 1 to the largest page number cannot overflow.
    // 1-3 and 4-6 join, since 4 <= 3 + 1; 1-3 and 5-6 do not.
    return WellFormed(first) && WellFormed(second) &&
           int64_t(second.from) <= int64_t(first.to) + 1 &&
           int64_t(first.from) <= int64_t(second.to) + 1;
}

} // namespace

// Keeps the list ordered by first page, which the binary search relies on. Adding 4 to 1-3,5-7
// first joins leftwards into 1-4, then rightwards into 1-7.
void RyPageRangesAdd(std::vector<RyPrinterPageRange> &r_ranges, RyPrinterPageRange range)
{
    auto at = std::upper_bound(r_ranges.begin(), r_ranges.end(), range,
                               [](const RyPrinterPageRange &a, const RyPrinterPageRange &b)
                               { return a.from < b.from; });
    at = r_ranges.insert(at, range);
    // Join with the neighbours on either side as long as they touch.
    while (at != r_ranges.begin() && Joins(*(at - 1), *at))
    {
        (at - 1)->from = std::min((at - 1)->from, at->from);
        (at - 1)->to = std::max((at - 1)->to, at->to);
        // Erasing may move the elements, so the iterator is taken anew and stepped back onto the
        // joined range.
        at = r_ranges.erase(at) - 1;
    }
    while (at + 1 != r_ranges.end() && Joins(*at, *(at + 1)))
    {
        at->from = std::min(at->from, (at + 1)->from);
        at->to = std::max(at->to, (at + 1)->to);
        r_ranges.erase(at + 1);
    }
}

// The ranges are gathered in a local list, so a failure leaves both results untouched.
bool RyPageRangesParse(const char *text, size_t length, RyPageNumberConverter convert, void *state,
                       int32_t &r_count, std::vector<RyPrinterPageRange> &r_ranges)
{
    if (length == 0 || IsWord(text, length, "all"))
    {
        r_count = kRyPrinterRangesAll;
        r_ranges.clear();
        return true;
    }
    if (IsWord(text, length, "current") || IsWord(text, length, "selection"))
    {
        r_count =
            IsWord(text, length, "current") ? kRyPrinterRangesCurrent : kRyPrinterRangesSelection;
        r_ranges.clear();
        return true;
    }
    std::vector<RyPrinterPageRange> ranges;
    const char *end = text + length;
    // The bound includes the end, so "1," gives a second, empty item, which the converter accepts
    // or refuses.
    for (const char *item = text; item <= end;)
    {
        const char *item_end = std::find(item, end, ',');
        // The first dash splits the item: "2-5-7" hands "5-7" to the converter as the last page.
        const char *dash = std::find(item, item_end, '-');
        RyPrinterPageRange range;
        if (!convert(state, item, size_t(dash - item), range.from)) return false;
        if (dash == item_end)
            range.to = range.from;
        else if (!convert(state, dash + 1, size_t(item_end - dash - 1), range.to))
            return false;
        RyPageRangesAdd(ranges, range);
        item = item_end + 1;
    }
    if (ranges.size() > size_t(INT32_MAX)) return false;
    r_count = int32_t(ranges.size());
    r_ranges = std::move(ranges);
    return true;
}

std::string RyPageRangesFormat(int32_t count, const RyPrinterPageRange *ranges)
{
    if (count == kRyPrinterRangesSelection) return "selection";
    if (count == kRyPrinterRangesCurrent) return "current";
    // The ranges are not read here, so they may be null.
    if (count <= 0) return "all";
    std::string text;
    for (int32_t index = 0; index < count; ++index)
    {
        // Two numbers of up to 11 characters, the dash and the terminator need 24 bytes.
        char item[32];
        if (ranges[index].from == ranges[index].to)
            snprintf(item, sizeof item, "%d", ranges[index].from);
        else
            snprintf(item, sizeof item, "%d-%d", ranges[index].from, ranges[index].to);
        if (index > 0) text += ',';
        text += item;
    }
    return text;
}
