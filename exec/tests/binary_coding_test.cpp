// binaryEncode and binaryDecode: the letters' edge cases, their errors, and the numeric letters
// against Python's struct module on the same values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exec/text/filters.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

// Creates an engine string from exactly text.size() bytes, so zeros inside the text count. The
// caller owns the returned reference, and Encode and Decode hand it straight to an owner. A failed
// creation is recorded as a test failure, but the run goes on.
RyStringRef Text(const std::string &text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string));
    return string;
}

// Writes bytes as lower-case pairs with one space between them and none at the end, so 0x61 0x62
// gives "61 62". A count of zero gives an empty text without reading the pointer. The Python
// command below prints the same form, so the two texts compare directly.
std::string Hex(const uint8_t *bytes, size_t count)
{
    std::string text;
    // A space, two digits and the terminating zero fill these four characters exactly.
    char pair[4];
    for (size_t i = 0; i < count; i++)
    {
        std::snprintf(pair, sizeof pair, i == 0 ? "%02x" : " %02x", bytes[i]);
        text += pair;
    }
    return text;
}

// The bytes in hexadecimal, "error N" for a recorded error, "fails" for the status alone.
std::string Outcome()
{
    RyOwned<RyString> errors;
    EXPECT_TRUE(RyExecErrors->CopyText(errors.out()));
    std::string text = Utf8(errors);
    // The text up to the first comma is taken as the code, or the whole text if there is no comma.
    // Because Encode and Decode clear the list first, that code comes from the call under test.
    if (!text.empty()) return "error " + text.substr(0, text.find(','));
    return "fails";
}

// Calls the routine directly with each argument as text, so "258" has to be converted to a number
// by the routine itself. Answers the bytes through Hex, or Outcome's text once the context reports
// an error.
std::string Encode(const std::string &format, const std::vector<std::string> &arguments)
{
    RyExecErrors->Clear();
    RyExecContext context;
    // The values own the arguments and refs merely borrows them, so values must outlive the call.
    // Growth of the vector moves the owners but not the values they point to, which keeps the
    // earlier refs valid.
    std::vector<RyOwned<RyValue>> values;
    std::vector<RyValueRef> refs;
    for (const std::string &argument : arguments)
    {
        values.emplace_back(RyValueOf(Text(argument)));
        refs.push_back(values.back().get());
    }
    RyOwned<RyString> text(Text(format));
    RyOwned<RyData> data;
    RyExecFilters::EvalBinaryEncode(context, text, refs.data(), uint32_t(refs.size()), data.out());
    if (context.HasError()) return Outcome();
    return Hex(RyDataGetBytePtr(data), RyDataGetLength(data));
}

// Each slot as its text, "unset" for an empty one, then the converted count.
std::string Decode(const std::string &format, const std::string &bytes, uint32_t variables)
{
    // Without this a code left by an earlier row would be reported for a later row that fails by
    // status alone.
    RyExecErrors->Clear();
    RyExecContext context;
    RyOwned<RyString> text(Text(format));
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    // Every slot starts null, so one that the call leaves alone is shown as "unset".
    std::vector<RyValueRef> slots(variables, nullptr);
    // No row expects 99, so a call that forgets to write the count shows up in the compared text.
    uint32_t converted = 99;
    RyExecFilters::EvalBinaryDecode(context, text, data, slots.data(), variables, converted);
    if (context.HasError()) return Outcome();
    std::string result;
    for (RyValueRef slot : slots)
    {
        // Takes over the slot's reference, so the value is released at the end of each turn, after
        // its text has been copied.
        RyOwned<RyValue> held(slot);
        RyOwned<RyString> shown;
        if (slot == nullptr)
            result += "unset";
        else if (context.ConvertToString(slot, shown.out()))
            result += Utf8(shown);
        // The bar closes each slot, unset ones included. "abc|1" is therefore one slot holding abc
        // and a count of one.
        result += "|";
    }
    return result + std::to_string(converted);
}

TEST(BinaryCoding, EncodeTable)
{
    const struct
    {
        const char *name;
        const char *format;
        std::vector<std::string> arguments;
        // Hexadecimal bytes, "error N" when a code is recorded, or "fails" when the call sets the
        // error status and records none. An encoding row can also end in filler: in "U pads with
        // spaces" five bytes hold a, one two-byte space and a single zero, as half a space does
        // not fit.
        const char *expected;
    } rows[] = {
        {"a pads with zeros", "a5", {"abc"}, "61 62 63 00 00"},
        {"A pads with spaces", "A5", {"abc"}, "61 62 63 20 20"},
        {"a cuts", "a2", {"abc"}, "61 62"},
        {"a star takes all", "a*", {"abc"}, "61 62 63"},
        {"B most significant first", "B8", {"1"}, "80"},
        {"b least significant first", "b8", {"1"}, "01"},
        {"B partial byte", "B3", {"101"}, "a0"},
        {"b partial byte", "b3", {"101"}, "05"},
        {"b bad digit", "b2", {"12"}, "error 49"},
        {"H high nibble first", "H4", {"1A2"}, "1a 20"},
        {"h low nibble first", "h2", {"A"}, "0a"},
        {"H star", "H*", {"abc"}, "ab c0"},
        {"H bad digit", "H2", {"1g"}, "error 49"},
        {"n big-endian", "n", {"258"}, "01 02"},
        {"s little-endian", "s", {"258"}, "02 01"},
        {"N of minus one", "N", {"-1"}, "ff ff ff ff"},
        {"i out of range", "i", {"3000000000"}, "00 00 00 80"},
        {"I through 64 bits", "I", {"3000000000"}, "00 5e d0 b2"},
        {"i truncates toward zero", "i", {"-2.9"}, "fe ff ff ff"},
        {"c takes three arguments", "c3", {"1", "2", "-1"}, "01 02 ff"},
        {"c with too few", "c3", {"1", "2"}, "error 50"},
        {"star is one number", "C*", {"7", "8"}, "07"},
        {"not a number", "C", {"seven"}, "error 49"},
        {"too few arguments", "a2a2", {"ab"}, "error 50"},
        {"count zero consumes", "a0C", {"skipped", "9"}, "09"},
        {"x of a count", "x3", {"anything"}, "00 00 00"},
        {"x star is the text length", "x*", {"four"}, "00 00 00 00"},
        {"unknown letter", "q", {"1"}, "error 49"},
        {"at sign", "@", {"1"}, "error 49"},
        {"u in UTF-16LE", "u{UTF-16LE}*", {"ab"}, "61 00 62 00"},
        {"u keeps whole characters", "u{utf8}3", {"ab\xe9"}, "61 62 00"},
        {"U pads with spaces", "U{utf16le}5", {"a"}, "61 00 20 00 00"},
        {"unknown encoding", "u{Latin1}*", {"a"}, "fails"},
        {"missing brace", "u{utf8*", {"a"}, "fails"},
        {"count beyond 32 bits", "a4294967296", {"a"}, "fails"},
        {"d", "d", {"1.5"}, "00 00 00 00 00 00 f8 3f"},
        {"f", "f", {"-2"}, "00 00 00 c0"},
        {"NaN through a signed letter", "N", {"nan"}, "80 00 00 00"},
        // An empty format writes no bytes, whatever it is given.
        {"empty format", "", {}, ""},
        {"empty format with an argument", "", {"1"}, ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Encode(row.format, row.arguments), row.expected) << row.name;
    RyExecErrors->Clear();
}

// Checks how slots, count and read position move separately. With "a6C" on "abcd" the six bytes
// are not there, so the first slot stays unset, the position stays put and C reads 'a' as 97, for
// a count of 1. With "x2C" the skip leaves its slot unset yet is counted, which gives 2.
TEST(BinaryCoding, DecodeTable)
{
    using namespace std::string_literals;
    const struct
    {
        const char *name;
        const char *format;
        // A std::string, since several rows contain zero bytes. Their literals need the s suffix:
        // "\x01\x00\x00\x00\x02"s has five bytes, where a plain literal would be cut after the
        // first.
        std::string bytes;
        // The number of slots offered. The converted count may exceed it: "Cx4" with one variable
        // answers 2, because the x past the last variable still counts.
        uint32_t variables;
        const char *expected;
    } rows[] = {
        {"A strips spaces and zeros", "A6", "abc   ", 1, "abc|1"},
        {"a keeps them", "a4", "ab  ", 1, "ab  |1"},
        {"a beyond the data stays unset", "a6C", "abcd", 2, "unset|97|1"},
        {"x uses up a variable", "x2C", "\x01\x02\x03", 2, "unset|3|2"},
        {"C2 with one variable", "C2", "\x01\x02", 1, "error 47"},
        {"more directives than variables", "CC", "\x01\x02", 1, "error 45"},
        {"unknown letter", "q", "\x01", 1, "error 46"},
        {"signed and unsigned bytes", "cC", "\xff\xff", 2, "-1|255|2"},
        {"n and m", "nm", "\xff\xfe\xff\xfe", 2, "-2|65534|2"},
        {"i and N", "iN", "\xfe\xff\xff\xff\xff\xff\xff\xfe", 2, "-2|-2|2"},
        {"numbers stop at the end", "i2", "\x01\x00\x00\x00\x02"s, 2, "1|unset|1"},
        {"B bits", "B*", "\xa0", 1, "10100000|1"},
        {"b bits", "b3", "\x05", 1, "101|1"},
        {"H nibbles", "H3", "\x1a\x20", 1, "1a2|1"},
        {"h nibbles", "h*", "\x1a", 1, "a1|1"},
        {"u in UTF-16LE", "u{utf16le}4", "a\0b\0"s, 1, "ab|1"},
        {"U strips encoded spaces", "U{utf16le}*", "a\0 \0 \0"s, 1, "a|1"},
        {"u beyond the data stays unset", "u{utf8}9C", "ab", 2, "unset|97|1"},
        {"x past the last variable", "Cx4", "\x05\x06", 1, "5|2"},
        {"unknown encoding", "u{windows}*", "ab", 1, "fails"},
        {"count zero uses no slot", "a0C", "\x07", 1, "7|1"},
        // An empty format reads nothing, from no bytes as from some.
        {"empty format, no bytes", "", "", 1, "unset|0"},
        {"empty format, some bytes", "", "ab", 1, "unset|0"},
        {"no bytes", "C", "", 1, "unset|0"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Decode(row.format, row.bytes, row.variables), row.expected) << row.name;
    // Leaves the shared error list empty for whichever test runs next in this process.
    RyExecErrors->Clear();
}

// Python's struct reads the same letters alike for values in their ranges.
TEST(BinaryCoding, NumbersAgreeWithPythonStruct)
{
    // The sign before Python's letter sets the byte order, < for little-endian and > for
    // big-endian, and also selects fixed sizes without alignment. The values are texts that serve
    // both as Python literals and as arguments to Encode.
    const struct
    {
        char letter;
        const char *python;
        std::vector<std::string> values;
    } rows[] = {
        {'c', "<b", {"-128", "-1", "0", "127"}},
        {'C', "<B", {"0", "200", "255"}},
        {'s', "<h", {"-32768", "-2", "32767"}},
        {'S', "<H", {"0", "65535", "4660"}},
        {'n', ">h", {"-32768", "258", "32767"}},
        {'m', ">H", {"1", "65535"}},
        {'i', "<i", {"-2147483648", "2147483647"}},
        {'I', "<I", {"0", "4294967295"}},
        {'N', ">i", {"-2147483648", "-1", "305419896"}},
        {'M', ">I", {"4294967295", "16909060"}},
        {'f', "<f", {"1.5", "-0.25", "1e10"}},
        {'d', "<d", {"3.141592653589793", "-1e300"}},
    };
    for (const auto &row : rows)
    {
        std::string values;
        for (const std::string &value : row.values)
            values += (values.empty() ? "" : ",") + value;
        // Python packs the values one by one, joins the bytes and prints them in Hex's form. The
        // shell sees the program in double quotes, so the Python code inside uses single quotes
        // throughout.
        std::string command = std::string("python3 -c \"import struct; print(' '.join('%02x' % b "
                                          "for b in b''.join(struct.pack('") +
                              row.python + "', v) for v in [" + values + "])))\"";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        // The longest row packs two doubles, 16 bytes or 47 characters, so one line fits with
        // ample room.
        char line[512] = {};
        ASSERT_NE(fgets(line, sizeof line, pipe), nullptr) << row.letter;
        EXPECT_EQ(pclose(pipe), 0);
        std::string expected(line, std::strcspn(line, "\n"));
        // The count is the number of values, so "c4" takes four arguments and later fills four
        // slots.
        std::string format = std::string(1, row.letter) + std::to_string(row.values.size());
        EXPECT_EQ(Encode(format, row.values), expected) << row.letter;

        std::string bytes;
        // Steps over two digits and a space: "80 ff 00 7f" is read at 0, 3, 6 and 9.
        for (size_t i = 0; i < expected.size(); i += 3)
            bytes += char(std::stoi(expected.substr(i, 2), nullptr, 16));
        // Decodes Python's bytes, not Encode's, so matching mistakes in both directions cannot
        // cancel out.
        std::string decoded = Decode(format, bytes, uint32_t(row.values.size()));
        std::string shown;
        RyExecContext context;
        for (const std::string &value : row.values)
        {
            RyOwned<RyString> text;
            // The expected text comes from the engine's own number formatting, so only the value
            // is compared. For f the value is first narrowed to a float, as four bytes hold no
            // more; a value like 0.1 would otherwise differ after the round trip.
            ASSERT_TRUE(context.FormatReal(row.letter == 'f' ? double(float(std::stod(value)))
                                                             : std::stod(value),
                                           text.out()));
            shown += Utf8(text) + "|";
        }
        // Every slot must be filled, so the count equals the number of values, as in
        // "-128|-1|0|127|4".
        EXPECT_EQ(decoded, shown + std::to_string(row.values.size())) << row.letter;
    }
    RyExecErrors->Clear();
}

} // namespace
