// The error-number part of ry_keyword_table_generator: turns script/error_numbers.txt into the
// header of named error numbers.
#pragma once

// Reads the table, checks it and writes the header; false after saying what is wrong on
// standard error.
bool RyErrorNumberTableGenerate(const char *source, const char *output);
