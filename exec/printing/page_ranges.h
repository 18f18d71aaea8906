// Page ranges as scripts write them ("all", "current", "selection", or items such as "1-3,7"):
// read into a sorted list in which ranges that overlap or touch are one, and written back. A
// range whose ends are the wrong way round is kept as given and matches no page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/interface/printer.h"

// Reads one side of a range; false when the text is no integer.
using RyPageNumberConverter = bool (*)(void *state, const char *text, size_t length,
                                       int32_t &r_number);

// The count (0 all, -1 current, -2 selection, else the number of ranges) and the ranges of a
// text, caselessly; false for a text that is none.
[[nodiscard]] bool RyPageRangesParse(const char *text, size_t length, RyPageNumberConverter convert,
                                     void *state, int32_t &r_count,
                                     std::vector<RyPrinterPageRange> &r_ranges);
// Adds a range to a sorted list, joining those it overlaps or touches.
void RyPageRangesAdd(std::vector<RyPrinterPageRange> &r_ranges, RyPrinterPageRange range);
// The text of a count and its ranges: "%d" for a range of one page, "%d-%d" otherwise.
std::string RyPageRangesFormat(int32_t count, const RyPrinterPageRange *ranges);
