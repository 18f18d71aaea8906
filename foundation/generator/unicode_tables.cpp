// Build-time generator of the word-break and line-break range tables of the Unicode services from
// the Unicode data files (WordBreakProperty.txt and LineBreak.txt of Debian's unicode-data).
//
//   ry_unicode_tables WORD_BREAK_FILE LINE_BREAK_FILE OUTPUT_FILE
//
// Each table covers the Basic Multilingual Plane and holds maximal runs of code points that
// share a non-zero value, as rows {first code point, length, value}, sorted by code point. The
// output is the header unicode_tables.h: the row type RyUnicodeRangeRow, kRyWordBreakRanges and
// kRyLineBreakRanges with their counts.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr unsigned kPlaneSize = 0x10000;

// The word-break classes of the engine: 0 other, 1 Katakana, 2 ALetter, 3 MidLetter, 4 MidNum,
// 5 MidNumLet, 6 Numeric, 7 ExtendNumLet. Unicode has split two of these classes since:
// Hebrew_Letter (Unicode 6.1) was ALetter and Single_Quote (Unicode 6.1, the apostrophe) was
// MidNumLet. Every other Unicode value (Extend, Format, ZWJ, CR, LF, Newline,
// Regional_Indicator, Double_Quote, WSegSpace) has no class of its own here: 0.
const std::map<std::string, int> kWordBreakClasses = {
    {"Katakana", 1},  {"ALetter", 2},      {"Hebrew_Letter", 2}, {"MidLetter", 3},    {"MidNum", 4},
    {"MidNumLet", 5}, {"Single_Quote", 5}, {"Numeric", 6},       {"ExtendNumLet", 7},
};

// Rows the engine fixes where Unicode's data says otherwise: it makes the full
// stop MidNum (4), as Unicode 4.1 did; Unicode 5.1 and later make it MidNumLet.
const std::map<unsigned, int> kWordBreakOverrides = {
    {0x002E, 4},
};

// The line-break groups of the engine: bit 0 no break before the character, bit 1 no break after
// it. No break before: the combining marks and the joiner that extends them (CM, ZWJ), closing
// punctuation and parentheses (CL, CP) and exclamation or interrogation (EX), as UAX #14's
// rules LB9, LB13 and LB14 keep them with what precedes. No break after: opening punctuation
// (OP) and quotation marks (QU). Neither: the non-breaking glue characters (GL) and the word
// joiners (WJ). Every other class, infix separators and symbols included (the engine's own rows
// give U+002C, U+002E, U+002F, U+003A and U+003B no group), is 0.
const std::map<std::string, int> kLineBreakGroups = {
    {"CM", 1}, {"ZWJ", 1}, {"CL", 1}, {"CP", 1}, {"EX", 1},
    {"OP", 2}, {"QU", 2},  {"GL", 3}, {"WJ", 3},
};

std::string Trim(const std::string &text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Reads "XXXX..YYYY ; Value # comment" lines into a plane of values; unlisted code points and
// unknown values are 0.
bool ReadProperty(const char *path, const std::map<std::string, int> &values,
                  std::vector<int> &r_plane, unsigned &r_lines)
{
    std::ifstream input(path);
    if (!input)
    {
        std::fprintf(stderr, "ry_unicode_tables: cannot read %s\n", path);
        return false;
    }
    r_plane.assign(kPlaneSize, 0);
    r_lines = 0;
    std::string line;
    while (std::getline(input, line))
    {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        size_t semicolon = line.find(';');
        if (semicolon == std::string::npos) continue;
        std::string range = Trim(line.substr(0, semicolon));
        std::string value = Trim(line.substr(semicolon + 1));
        unsigned first, last;
        size_t dots = range.find("..");
        first = unsigned(std::strtoul(range.c_str(), nullptr, 16));
        last = dots == std::string::npos
                   ? first
                   : unsigned(std::strtoul(range.c_str() + dots + 2, nullptr, 16));
        r_lines++;
        auto found = values.find(value);
        int mapped = found == values.end() ? 0 : found->second;
        for (unsigned codepoint = first; codepoint <= last && codepoint < kPlaneSize; codepoint++)
            r_plane[codepoint] = mapped;
    }
    return true;
}

struct Row
{
    unsigned first;
    unsigned length;
    int value;
};

std::vector<Row> Runs(const std::vector<int> &plane)
{
    std::vector<Row> rows;
    for (unsigned codepoint = 0; codepoint < kPlaneSize;)
    {
        int value = plane[codepoint];
        unsigned end = codepoint + 1;
        while (end < kPlaneSize && plane[end] == value)
            end++;
        if (value != 0) rows.push_back({codepoint, end - codepoint, value});
        codepoint = end;
    }
    return rows;
}

void WriteTable(std::ostringstream &out, const char *name, const char *source,
                const std::vector<Row> &rows)
{
    out << "// " << rows.size() << " ranges, from " << source << ".\n";
    out << "constexpr unsigned " << name << "Count = " << rows.size() << ";\n";
    out << "constexpr RyUnicodeRangeRow " << name << "[" << rows.size() << "] = {\n";
    char cell[64];
    for (size_t i = 0; i < rows.size(); i++)
    {
        std::snprintf(cell, sizeof cell, "{0x%04X, %u, %d},", rows[i].first, rows[i].length,
                      rows[i].value);
        out << (i % 4 == 0 ? "    " : " ") << cell;
        if (i % 4 == 3 || i + 1 == rows.size()) out << "\n";
    }
    out << "};\n\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: ry_unicode_tables WORD_BREAK LINE_BREAK OUTPUT\n");
        return 2;
    }
    std::vector<int> word_plane, line_plane;
    unsigned word_lines, line_lines;
    if (!ReadProperty(argv[1], kWordBreakClasses, word_plane, word_lines) ||
        !ReadProperty(argv[2], kLineBreakGroups, line_plane, line_lines))
        return 1;
    if (word_lines < 100 || line_lines < 1000)
    {
        std::fprintf(stderr, "ry_unicode_tables: the data files look truncated\n");
        return 1;
    }
    for (const auto &[codepoint, value] : kWordBreakOverrides)
        word_plane[codepoint] = value;

    std::vector<Row> word_rows = Runs(word_plane);
    std::vector<Row> line_rows = Runs(line_plane);
    for (const Row &row : word_rows)
        if (row.length > 0xFFFF) return 1;
    for (const Row &row : line_rows)
        if (row.length > 0xFFFF) return 1;

    std::ostringstream out;
    out << "// Generated by ry_unicode_tables from the Unicode data files; do not edit.\n";
    out << "#pragma once\n\n#include <cstdint>\n\n";
    out << "struct RyUnicodeRangeRow\n{\n    uint16_t first;\n    uint16_t length;\n"
           "    uint8_t value;\n};\n\n";
    WriteTable(out, "kRyWordBreakRanges", "WordBreakProperty.txt", word_rows);
    WriteTable(out, "kRyLineBreakRanges", "LineBreak.txt", line_rows);

    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output << out.str();
    return output ? 0 : 1;
}
