// Page ranges come from scripts and from stack files: the parser against a plain model that
// reads each comma-separated item on its own and marks the pages it covers. The parsed list must
// be sorted, its ranges that hold pages apart by at least one page, cover exactly the pages the
// items cover (checked over the first pages), and read back the same from its own text.
#include <cctype>
#include <string>
#include <vector>

#include "exec/printing/page_ranges.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

// Sides are plain decimal numbers of up to nine digits, so that the model needs no overflow.
bool Convert(void *, const char *text, size_t length, int32_t &r_number)
{
    if (length == 0 || length > 9) return false;
    int32_t number = 0;
    for (size_t index = 0; index < length; ++index)
    {
        if (text[index] < '0' || text[index] > '9') return false;
        number = number * 10 + (text[index] - '0');
    }
    r_number = number;
    return true;
}

constexpr int32_t kPagesChecked = 64;

bool Covers(const std::vector<RyPrinterPageRange> &ranges, int32_t page)
{
    for (const RyPrinterPageRange &range : ranges)
        if (page >= range.from && page <= range.to) return true;
    return false;
}

bool IsWord(const std::string &text, const char *word)
{
    if (text.size() != strlen(word)) return false;
    for (size_t index = 0; index < text.size(); ++index)
        if (std::tolower(static_cast<unsigned char>(text[index])) != word[index]) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<RyPrinterPageRange> model;
    bool model_valid = true;
    bool word =
        text.empty() || IsWord(text, "all") || IsWord(text, "current") || IsWord(text, "selection");
    for (size_t start = 0; !word && start <= text.size();)
    {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        size_t dash = item.find('-');
        RyPrinterPageRange range;
        std::string from = item.substr(0, dash);
        if (!Convert(nullptr, from.data(), from.size(), range.from))
            model_valid = false;
        else if (dash == std::string::npos)
            range.to = range.from;
        else if (std::string to = item.substr(dash + 1);
                 !Convert(nullptr, to.data(), to.size(), range.to))
            model_valid = false;
        if (!model_valid) break;
        model.push_back(range);
        start = end + 1;
    }

    int32_t count = 0;
    std::vector<RyPrinterPageRange> ranges;
    bool parsed = RyPageRangesParse(text.data(), text.size(), Convert, nullptr, count, ranges);
    RY_FUZZ_CHECK(parsed == model_valid);
    if (!parsed) return 0;
    if (word)
    {
        RY_FUZZ_CHECK(count <= 0 && ranges.empty());
        return 0;
    }
    RY_FUZZ_CHECK(count == int32_t(ranges.size()) && count > 0);
    for (size_t index = 1; index < ranges.size(); ++index)
    {
        RY_FUZZ_CHECK(ranges[index - 1].from <= ranges[index].from);
        const RyPrinterPageRange &a = ranges[index - 1], &b = ranges[index];
        if (a.from <= a.to && b.from <= b.to) RY_FUZZ_CHECK(int64_t(a.to) + 1 < b.from);
    }
    for (int32_t page = 0; page < kPagesChecked; ++page)
        RY_FUZZ_CHECK(Covers(ranges, page) == Covers(model, page));

    std::string again = RyPageRangesFormat(count, ranges.data());
    int32_t count_again = 0;
    std::vector<RyPrinterPageRange> ranges_again;
    RY_FUZZ_CHECK(
        RyPageRangesParse(again.data(), again.size(), Convert, nullptr, count_again, ranges_again));
    RY_FUZZ_CHECK(count_again == count);
    for (size_t index = 0; index < ranges.size(); ++index)
        RY_FUZZ_CHECK(ranges_again[index].from == ranges[index].from &&
                      ranges_again[index].to == ranges[index].to);
    return 0;
}
