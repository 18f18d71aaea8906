// Readers for Unicode's own data and test files, for the Unicode conformance tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/strings/utf16.h"

// The file's lines without their comments, empty lines and "@" directives left out.
inline std::vector<std::string> ReadUnicodeDataLines(const std::string &path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line))
    {
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '@') continue;
        lines.push_back(line);
    }
    return lines;
}

inline std::string UnicodeDataPath(const char *name)
{
    return std::string(RY_UNICODE_DATA_DIR) + "/" + name;
}

// The fields of a line split at a separator.
inline std::vector<std::string> SplitUnicodeFields(const std::string &line, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// Hexadecimal code points separated by spaces.
inline std::vector<uint32_t> ParseCodepoints(const std::string &text)
{
    std::vector<uint32_t> codepoints;
    const char *cursor = text.c_str();
    for (;;)
    {
        char *end;
        unsigned long value = std::strtoul(cursor, &end, 16);
        if (end == cursor) return codepoints;
        codepoints.push_back(uint32_t(value));
        cursor = end;
    }
}

inline void AppendCodepoint(std::u16string &x_text, uint32_t codepoint)
{
    char16_t units[2];
    x_text.append(units, RyUtf16Encode(codepoint, units));
}

inline std::u16string ParseUnits(const std::string &text)
{
    std::u16string units;
    for (uint32_t codepoint : ParseCodepoints(text))
        AppendCodepoint(units, codepoint);
    return units;
}
