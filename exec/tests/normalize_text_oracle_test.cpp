// normalizeText against Unicode's conformance file, NormalizationTest.txt of Debian's
// unicode-data: for each row c1;c2;c3;c4;c5, NFC of c1 to c3 is c2 and of c4 and c5 is c4, NFD
// of c1 to c3 is c3 and of c4 and c5 is c5, NFKC of all five is c4 and NFKD c5. The form names
// are given in the cases a script may write them.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "exec/text/strings.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

std::vector<std::string> ConformanceRows()
{
    std::vector<std::string> rows;
    FILE *pipe = popen("bzip2 -dc /usr/share/unicode/NormalizationTest.txt.bz2", "r");
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) return rows;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
    {
        std::string text(line);
        text = text.substr(0, text.find('#'));
        if (text.find(';') == std::string::npos || text[0] == '@') continue;
        rows.push_back(text);
    }
    EXPECT_EQ(pclose(pipe), 0) << "NormalizationTest.txt.bz2 (Debian package unicode-data)";
    return rows;
}

std::u16string Column(const std::string &field)
{
    std::u16string units;
    std::istringstream in(field);
    for (std::string hex; in >> hex;)
    {
        uint32_t code = uint32_t(std::stoul(hex, nullptr, 16));
        if (code < 0x10000)
            units += char16_t(code);
        else
            units += {char16_t(0xD7C0 + (code >> 10)), char16_t(0xDC00 + (code & 0x3FF))};
    }
    return units;
}

RyOwned<RyString> Text(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

TEST(NormalizeTextOracle, MatchesNormalizationTest)
{
    std::vector<std::string> rows = ConformanceRows();
    ASSERT_GT(rows.size(), 10000u);
    const char16_t *forms[4] = {u"nfc", u"NFD", u"Nfkc", u"nfkD"};
    // expected[form][column]: the column whose text is the form of column i.
    const int expected[4][5] = {{1, 1, 1, 3, 3}, {2, 2, 2, 4, 4}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}};
    RyOwned<RyString> names[4];
    for (int f = 0; f < 4; f++)
        names[f] = Text(forms[f]);
    uint32_t failures = 0;
    for (const std::string &row : rows)
    {
        std::vector<std::string> fields;
        std::istringstream in(row);
        for (std::string field; std::getline(in, field, ';');)
            fields.push_back(field);
        ASSERT_GE(fields.size(), 5u) << row;
        RyOwned<RyString> columns[5];
        std::u16string units[5];
        for (int i = 0; i < 5; i++)
        {
            units[i] = Column(fields[i]);
            columns[i] = Text(units[i]);
        }
        for (int f = 0; f < 4; f++)
            for (int i = 0; i < 5; i++)
            {
                RyExecContext context;
                RyOwned<RyString> result;
                RyExecStrings::EvalNormalizeText(context, columns[i], names[f], result.out());
                ASSERT_TRUE(context.Succeeded()) << row;
                if (TextOf(result) != units[expected[f][i]] && ++failures <= 20)
                    ADD_FAILURE() << "form " << f << " of column " << i + 1 << " in " << row;
            }
    }
    EXPECT_EQ(failures, 0u);
}

} // namespace
