// The encoding, conversion, digest, identifier and array-encoding functions, compiled in
// scripts and run through their handlers: published vectors, round trips, and the codes of
// bad operands and malformed forms.
#include <gtest/gtest.h>

#include "script/tests/function_run_support.h"

namespace
{

using EncodingFunctionsTest = FunctionRunTest;

// The bytes of an expression (the first `digits` hex digits of them) as lower-case hex, into
// gOut.
std::string Hex(const std::string &expression, const char *digits = "*")
{
    // The script lands in two lines. binaryDecode writes the hex digits into the variable named as
    // its third argument, tHex, while get takes the call's own answer into it. With digits as "4"
    // the pattern is H4, which reads four digits, so two bytes. The expression is spliced in as it
    // stands, so it must be script source with its own quotes.
    return std::string("get binaryDecode(\"H") + digits + "\", " + expression +
           ", tHex)\nput tHex into gOut";
}

// A row whose body may be built.
struct BuiltRow
{
    // The body is a std::string because Hex returns a temporary. A plain pointer into that
    // temporary would dangle as soon as the table had been built.
    const char *name;
    std::string body;
    const char *expected;
};

// The rows take the output through the padding cases. "f" has 8 bits, which fill two sextets and
// take two signs of padding; "fo" has 16 bits, which fill three and take one; "foo" has 24 bits,
// fills four and takes none.
TEST_F(EncodingFunctionsTest, Base64FollowsRfc4648)
{
    // RFC 4648, section 10.
    const FunctionRow rows[] = {
        {"empty", "", ""},
        {"f", "f", "Zg=="},
        {"fo", "fo", "Zm8="},
        {"foo", "foo", "Zm9v"},
        {"foob", "foob", "Zm9vYg=="},
        {"fooba", "fooba", "Zm9vYmE="},
        {"foobar", "foobar", "Zm9vYmFy"},
    };
    for (const FunctionRow &row : rows)
    {
        // The vector is pasted between script quotes, so a body or expected text holding a quote
        // would break the compiled line.
        EXPECT_EQ(Run(std::string("put base64Encode(\"") + row.body + "\") into gOut"),
                  row.expected)
            << row.name;
        EXPECT_EQ(Run(std::string("put base64Decode(\"") + row.expected + "\") into gOut"),
                  row.body)
            << row.name;
    }
    // The prefix form "the ... of" is parsed differently from the parenthesised call, so it gets a
    // check of its own.
    EXPECT_EQ(Run("put the base64Encode of \"foo\" into gOut"), "Zm9v");
}

TEST_F(EncodingFunctionsTest, FormsGiveTheirRoutinesResults)
{
    // Some expected values need working out. 3000000000 is above the signed 32-bit maximum
    // 2147483647, and 00000080 is 0x80000000 with its low byte first, where plain wrapping would
    // give 005ed0b2. numToByte(321) gives "A" because 321 - 256 is 65. Character 15 of a uuid is
    // its version digit, after 8 digits, a dash, 4 digits and a dash: 4 for random, 3 in the md5
    // row, 5 in the sha1 row. Random output cannot be pinned, so those rows test length or
    // version.
    const BuiltRow rows[] = {
        {"urlEncode escapes all but the unreserved", "put urlEncode(\"a b&c/~\") into gOut",
         "a+b%26c%2F%7E"},
        {"urlEncode of a native byte", "put urlEncode(numToChar(233)) into gOut", "%E9"},
        {"urlDecode", "put urlDecode(\"a+b%26c%2f\") into gOut", "a b&c/"},
        {"compress then decompress", "put decompress(compress(\"hello hello\")) into gOut",
         "hello hello"},
        {"compress makes a gzip member", Hex("compress(\"x\")", "4"), "1f8b"},
        {"isoToMac then macToIso",
         "put macToIso(isoToMac(\"caf\" & numToChar(233))) is \"caf\" "
         "& numToChar(233) into gOut",
         "true"},
        {"isoToMac of e acute", Hex("isoToMac(numToChar(233))"), "8e"},
        {"numToByte", "put numToByte(65) & numToByte(321) into gOut", "AA"},
        {"byteToNum", "put byteToNum(\"A\") into gOut", "65"},
        {"binaryEncode of a signed word", Hex("binaryEncode(\"i\", 3000000000)"), "00000080"},
        {"binaryEncode of texts", "put binaryEncode(\"a3a*\", \"xyzw\", \"!\") into gOut", "xyz!"},
        {"baseConvert down", "put baseConvert(\"FF\", 16, 10) into gOut", "255"},
        {"baseConvert up", "put baseConvert(255, 10, 2) into gOut", "11111111"},
        {"textEncode with one argument is native", Hex("textEncode(numToChar(233))"), "e9"},
        {"textEncode to UTF-8", Hex("textEncode(numToChar(233), \"UTF-8\")"), "c3a9"},
        {"textEncode names alike",
         "put textEncode(\"ab\", \"utf_8\") is textEncode(\"ab\", "
         "\"UTF08\") into gOut",
         "true"},
        {"textDecode of UTF-8",
         "put textDecode(textEncode(\"h\" & numToChar(233), \"utf8\"), \"UTF-8\") is \"h\" & "
         "numToChar(233) into gOut",
         "true"},
        {"textDecode with one argument is native", "put textDecode(\"abc\") into gOut", "abc"},
        {"uniEncode gives UTF-16", Hex("uniEncode(\"ab\")"), "61006200"},
        {"uniDecode of uniEncode",
         "put uniDecode(uniEncode(\"x\" & numToChar(233))) is \"x\" & numToChar(233) into gOut",
         "true"},
        {"messageDigest evaluates its name", Hex("messageDigest(\"abc\", \"SHA-256\")"),
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"messageDigest md5", Hex("messageDigest(\"\", \"md5\")"),
         "d41d8cd98f00b204e9800998ecf8427e"},
        {"randomBytes gives that many bytes",
         "get binaryDecode(\"H*\", randomBytes(16), tHex)\nput the length of tHex into gOut", "32"},
        {"uuid without arguments", "put the length of uuid() && char 15 of uuid() into gOut",
         "36 4"},
        {"uuid random in capitals", "put char 15 of uuid(\"RANDOM\") into gOut", "4"},
        {"uuid md5",
         "put uuid(\"md5\", \"6ba7b810-9dad-11d1-80b4-00c04fd430c8\", \"abc\") into gOut",
         "5bd670ce-29c8-3369-a8a1-10ce44c7259e"},
        {"uuid sha1",
         "put uuid(\"sha1\", \"6ba7b810-9dad-11d1-80b4-00c04fd430c8\", \"abc\") into gOut",
         "6cb8e707-0fc5-5f55-88d4-d4fed43e64a8"},
    };
    // The rows share one assertion, so the row's name in the message is what tells which form
    // failed.
    for (const BuiltRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

// binaryEncode with H* builds the input from hex, which keeps bytes outside ASCII out of the test
// source. UTF-16 stands low byte first: U+65E5 is e565 and U+672C is 2c67. The rows also vary the
// capitals of the language names ("Japanese", "japanese", "RUSSIAN"), so a lookup that minded case
// would fail here.
TEST_F(EncodingFunctionsTest, UniCodingWithALanguage)
{
    // The bytes as iconv gives them (CP932, CP1251, MACINTOSH and UTF-16LE).
    const BuiltRow rows[] = {
        {"japanese to UTF-16", Hex("uniEncode(binaryEncode(\"H*\", \"93fa967b\"), \"Japanese\")"),
         "e5652c67"},
        {"UTF-16 to japanese", Hex("uniDecode(binaryEncode(\"H*\", \"e5652c67\"), \"japanese\")"),
         "93fa967b"},
        {"russian to UTF-16", Hex("uniEncode(binaryEncode(\"H*\", \"cff0e8e2e5f2\"), \"russian\")"),
         "1f0440043804320435044204"},
        {"UTF-16 to russian",
         Hex("uniDecode(binaryEncode(\"H*\", \"1f0440043804320435044204\"), \"RUSSIAN\")"),
         "cff0e8e2e5f2"},
        {"UTF-16 to Mac Roman", Hex("uniDecode(binaryEncode(\"H*\", \"e900\"), \"roman\")"), "8e"},
        {"UTF-8 to UTF-16", Hex("uniEncode(binaryEncode(\"H*\", \"c3a9\"), \"utf8\")"), "e900"},
        {"unicode is UTF-16 itself", Hex("uniDecode(binaryEncode(\"H*\", \"e900\"), \"unicode\")"),
         "e900"},
        {"an unknown language is native", Hex("uniEncode(numToChar(233), \"Klingon\")"), "e900"},
        {"the language form gives data", "put uniDecode(uniEncode(\"ab\"), \"ansi\") into gOut",
         "ab"},
    };
    for (const BuiltRow &row : rows)
        EXPECT_EQ(Run(row.body), row.expected) << row.name;
}

TEST_F(EncodingFunctionsTest, ArraysComeBackFromTheirBytes)
{
    // The array holds a whole number, a text and a nested array with a fraction, so a form that
    // lost types or depth would show in the joined answer.
    const char *fill = "put 1 into tA[\"x\"]\nput \"two\" into tA[\"y\"]\nput 3.5 into "
                       "tA[\"z\"][\"inner\"]\n";
    // The leading 5 is the length of the key list: x, y and z with two separators between them.
    // Using the length keeps the check independent of the order in which the keys are listed.
    const FunctionRow rows[] = {
        {"tagged form", "put arrayDecode(arrayEncode(tA)) into tB", "5|1|two|3.5"},
        {"tagged form for a new version", "put arrayDecode(arrayEncode(tA, \"7.0.0\")) into tB",
         "5|1|two|3.5"},
        {"object-stream form", "put arrayDecode(arrayEncode(tA, \"6.5.0\")) into tB",
         "5|1|two|3.5"},
    };
    for (const FunctionRow &row : rows)
    {
        // The rows differ in the encoding line alone; the array filled before it and the read-out
        // after it are shared, so the forms must decode to the same contents.
        std::string body = std::string(fill) + row.body +
                           "\nput length(the keys of tB) & \"|\" & tB[\"x\"] & \"|\" & tB[\"y\"] & "
                           "\"|\" & tB[\"z\"][\"inner\"] into gOut";
        EXPECT_EQ(Run(body), row.expected) << row.name;
    }
    // Two hex digits are the first byte, which tells the forms apart: 06 for the tagged form and
    // 05 for the object-stream form chosen by version "6.5.0". Without this check the round trips
    // above would pass even if the version argument were ignored.
    EXPECT_EQ(Run(std::string(fill) + Hex("arrayEncode(tA)", "2")), "06");
    EXPECT_EQ(Run(std::string(fill) + Hex("arrayEncode(tA, \"6.5.0\")", "2")), "05");
    // A leading byte of 2 belongs to neither form. The decode then gives a value without keys, and
    // the brackets show that the last line did run and put an empty list between them.
    EXPECT_EQ(Run("put arrayDecode(numToByte(2) & \"anything\") into tB\nput \"[\" & the keys of "
                  "tB & \"]\" into gOut"),
              "[]");
}

TEST_F(EncodingFunctionsTest, BadOperandsRecordTheirCodes)
{
    // The operand 1 + "x" fails because "x" is no number, which is how a row makes an argument's
    // evaluation fail. Bases 1 and 37 lie just outside the range 2 to 36. The bad-version row
    // fills tA first, so that the version is the one thing wrong with the call.
    const FunctionRow rows[] = {
        {"uuid random with more", "get uuid(\"random\", 1, 2)", "784"},
        {"uuid of an unknown kind", "get uuid(\"foo\")", "785"},
        {"uuid md5 with a bad namespace", "get uuid(\"md5\", \"not a uuid\", \"x\")", "787"},
        {"textEncode to Latin1", "get textEncode(\"a\", \"Latin1\")", "836"},
        {"textDecode from Windows", "get textDecode(\"a\", \"Windows\")", "833"},
        {"arrayEncode with a bad version", "put 1 into tA[1]\nget arrayEncode(tA, \"abc\")", "632"},
        {"arrayEncode of a failing operand", "get arrayEncode(1 + \"x\")", "669"},
        {"baseConvert from base 1", "get baseConvert(\"1\", 1, 10)", "41"},
        {"baseConvert to base 37", "get baseConvert(\"1\", 10, 37)", "39"},
        {"uniEncode with a failing language", "get uniEncode(\"a\", 1 + \"x\")", "610"},
        {"uniDecode with a failing language", "get uniDecode(\"a\", 1 + \"x\")", "608"},
        {"messageDigest of an unknown kind", "get messageDigest(\"a\", \"nope\")", ""},
    };
    for (const FunctionRow &row : rows)
    {
        std::string codes = RunErrorCodes(row.body);
        // An empty expected text means that some error must be recorded, whichever its code. The
        // other rows ask for one code among those recorded, because a failure can leave several
        // entries.
        if (row.expected[0] == 0)
            EXPECT_NE(codes, "") << row.name;
        else
            EXPECT_TRUE(HasCode(codes, row.expected)) << row.name << ": " << codes;
    }
}

TEST_F(EncodingFunctionsTest, RandomBytesEmptiesTheResult)
{
    // The handler sets returns "x", so the result is not empty before the call. Without that step
    // the result could be empty anyway, and the test would pass even if randomBytes left it alone.
    EXPECT_EQ(Run("sets\nget randomBytes(1)\nput the result into gOut",
                  "on sets\nreturn \"x\"\nend sets\n"),
              "");
}

TEST_F(EncodingFunctionsTest, MessageDigestEvaluatesItsTypeFirst)
{
    // Both operands fail, so the recorded code shows which was evaluated first. The type is the
    // second argument as written, and its failure must end the call before the other operand can
    // record 902.
    std::string codes = RunErrorCodes("get messageDigest(1 + \"x\", 2 + \"y\")");
    EXPECT_TRUE(HasCode(codes, "901")) << codes;
    EXPECT_FALSE(HasCode(codes, "902")) << codes;
}

TEST_F(EncodingFunctionsTest, MalformedFormsRecordTheirParseCodes)
{
    // These bodies are compiled and not run, so the operands can be plain numbers and x needs no
    // value. The rows break the argument count. The uuid row has two arguments because none, one
    // and three do compile: uuid("random", 1, 2) above gets past the parser and fails when run,
    // with 784.
    const FunctionRow rows[] = {
        {"base64Encode with two arguments", "put base64Encode(1, 2) into x", "26"},
        {"base64Decode without its argument", "put base64Decode() into x", "25"},
        {"baseConvert with two arguments", "put baseConvert(1, 2) into x", "27"},
        {"binaryEncode with an empty list", "put binaryEncode() into x", "29"},
        {"compress with two arguments", "put compress(1, 2) into x", "54"},
        {"decompress without its argument", "put decompress() into x", "74"},
        {"urlEncode with two arguments", "put urlEncode(1, 2) into x", "438"},
        {"urlDecode without its argument", "put urlDecode() into x", "437"},
        {"uniEncode with three arguments", "put uniEncode(1, 2, 3) into x", "432"},
        {"textEncode with three arguments", "put textEncode(1, 2, 3) into x", "543"},
        {"textDecode without its argument", "put textDecode() into x", "542"},
        {"messageDigest with one argument", "put messageDigest(1) into x", "578"},
        {"randomBytes without its argument", "put randomBytes() into x", "497"},
        {"uuid with two arguments", "put uuid(1, 2) into x", "524"},
        {"arrayEncode with three arguments", "put arrayEncode(1, 2, 3) into x", "477"},
        {"arrayDecode with two arguments", "put arrayDecode(1, 2) into x", "476"},
        {"numToByte without its argument", "put numToByte() into x", "474"},
        {"byteToNum with two arguments", "put byteToNum(1, 2) into x", "475"},
    };
    // The code needs to be among those the compile reports, so further entries after the first
    // failure do not break a row.
    for (const FunctionRow &row : rows)
        EXPECT_TRUE(HasCode(ParseErrorCodes(row.body), row.expected)) << row.name;
}

} // namespace
