// Where a line of field text may break: before white space, and between the characters of
// scripts written without spaces unless either side forbids it.
#pragma once

// Both are code units, a before b.
bool RyIsLineBreakOpportunity(char16_t a, char16_t b);
