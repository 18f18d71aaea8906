// Files: opening with byte-order detection, reading units, writing text and numbers, line
// endings, positions and the soft texts of each failure.
#include "exec/tests/exec_files_support.h"

namespace
{

using Files = RyExecFiles;

// The helpers hide the context plumbing: an engine call goes through Run, whose answer carries
// `it`, `result` and `is_data`. A soft failure shows as text in `result`, a script error in
// RyExecErrors.
class FilesIO : public FilesTest
{
  protected:
    // Returns nothing, so a test that cares about the outcome asks ResultText or EncodingOf
    // afterwards.
    void Open(const std::string &path, uint32_t mode, uint32_t encoding = Files::kEncodingDetect)
    {
        Run([&](RyExecContext &c) { Files::ExecOpenFile(c, Name(path), mode, encoding); });
    }
    ReadAnswer ReadFor(const std::string &path, uint32_t count, uint32_t unit)
    {
        return Run(
            [&](RyExecContext &c) {
                Files::ExecReadFromFileFor(c, false, Name(path), count, unit, 0,
                                           Files::kTimeMilliseconds);
            });
    }
    // Hands back the result text alone; the empty string means that the write succeeded.
    std::string Write(const std::string &path, const char16_t *text,
                      uint32_t unit = Files::kUnitChar)
    {
        return Run([&](RyExecContext &c)
                   { Files::ExecWriteToFile(c, false, Name(path), Text(text), unit); })
            .result;
    }
    // Looks into the open-file table itself, since the detected encoding is kept in the row's
    // `flag`. A path without a row answers 99 instead of an encoding.
    uint32_t EncodingOf(const std::string &path)
    {
        // Left unset on purpose to be filled by RyFindOpenFile, and read only after that call has
        // answered true.
        uint32_t index;
        if (!RyFindOpenFile(Name(path), index)) return 99;
        return RyOpenFiles[index].flag;
    }
};

struct SignatureRow
{
    const char *name;
    // Backslash octal escapes spelled out as text, which MakeFile turns into bytes. Raw bytes
    // would not do here, because a zero byte would end the C string early.
    const char *bytes;
    uint32_t encoding;
};

TEST_F(FilesIO, ByteOrderSignaturesNameTheEncodingAndReadingStartsAfterThem)
{
    // The UTF-32LE signature FF FE 00 00 begins with the UTF-16LE one, FF FE, so detection has to
    // try the longer one first. With the order reversed, the first row would come out as UTF-16LE.
    const SignatureRow rows[] = {
        {"utf32le", "\\377\\376\\000\\000A\\000\\000\\000", Files::kEncodingUTF32LE},
        {"utf32be", "\\000\\000\\376\\377\\000\\000\\000A", Files::kEncodingUTF32BE},
        {"utf16be", "\\376\\377\\000A", Files::kEncodingUTF16BE},
        {"utf16le", "\\377\\376A\\000", Files::kEncodingUTF16LE},
        {"utf8", "\\357\\273\\277A", Files::kEncodingUTF8},
        {"none", "A", Files::kEncodingNative},
    };
    for (const SignatureRow &row : rows)
    {
        std::string path = MakeFile(row.name, row.bytes);
        Open(path, Files::kOpenRead);
        EXPECT_EQ(EncodingOf(path), row.encoding) << row.name;
        // One character must be exactly the A. If the signature were not skipped it would be
        // decoded first, and if the encoding were wrong the zero bytes around the A would show.
        ReadAnswer answer = ReadFor(path, 1, Files::kUnitChar);
        EXPECT_EQ(answer.it, "A") << row.name;
    }
    // A missing file opened for update is native, and a driver never looks.
    std::string fresh = m_folder.PathOf("fresh");
    Open(fresh, Files::kOpenUpdate);
    EXPECT_EQ(EncodingOf(fresh), Files::kEncodingNative);
}

TEST_F(FilesIO, WriteModeTakesTheOldContentsEncodingAndWritesNoSignature)
{
    std::string path = MakeFile("old16", "\\377\\376A\\000");
    // Write mode discards the old contents, so their signature has to be examined before the file
    // is cut to nothing.
    Open(path, Files::kOpenWrite);
    EXPECT_EQ(EncodingOf(path), Files::kEncodingUTF16LE);
    EXPECT_EQ(Write(path, u"\u00E9"), "");
    Run([&](RyExecContext &c) { Files::ExecCloseFile(c, Name(path)); });
    // U+00E9 is E9 00 in UTF-16LE. The explicit length 2 keeps the zero byte in the expected
    // string, and an exact match also shows that neither FF FE nor the old A is left.
    EXPECT_EQ(Contents(path), std::string("\xE9\x00", 2));
}

TEST_F(FilesIO, TextWritesStoreCRLFAndTextReadsAnswerOneLineFeed)
{
    std::string path = m_folder.PathOf("lines");
    Open(path, Files::kOpenWrite);
    EXPECT_EQ(Write(path, u"a\nb"), "");
    Run([&](RyExecContext &c) { Files::ExecCloseFile(c, Name(path)); });
    // Three characters become four bytes: the line feed alone grows into a carriage return and a
    // line feed.
    EXPECT_EQ(Contents(path), "a\r\nb");

    std::string crlf = MakeFile("crlf", "one\\r\\ntwo\\r\\nthree");
    Open(crlf, Files::kOpenRead);
    EXPECT_EQ(ReadFor(crlf, 1, Files::kUnitLine).it, "one\n");
    ReadAnswer second = ReadFor(crlf, 1, Files::kUnitLine);
    EXPECT_EQ(second.it, "two\n");
    // A line that ends in its line ending leaves the result empty, even though the next read will
    // meet the end of the file.
    EXPECT_EQ(second.result, "");
    ReadAnswer last = ReadFor(crlf, 1, Files::kUnitLine);
    // The last line has no ending, so the read runs into the end of the file. It still delivers
    // what it found, without adding a line feed, and reports eof in the same answer.
    EXPECT_EQ(last.it, "three");
    EXPECT_EQ(last.result, "eof");
}

// Made by python3's codecs: CRLF lines in UTF-16LE and a UTF-8 file with a signature.
TEST_F(FilesIO, UnicodeLinesAreDecodedAndEndInOneLineFeed)
{
    std::string path = m_folder.PathOf("utf16");
    // Inside the shell's double quotes a backslash before u, U, r or n is left alone, so Python
    // itself decodes the escapes. The encode call binds tighter than the plus, so it applies to
    // the text and not to the signature in front.
    std::string command = "python3 -c \"import codecs,sys; open(sys.argv[1],'wb').write("
                          "codecs.BOM_UTF16_LE + 'caf\\u00e9\\r\\n\\U0001F600\\n'"
                          ".encode('utf-16-le'))\" '" +
                          path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Open(path, Files::kOpenRead);
    EXPECT_EQ(EncodingOf(path), Files::kEncodingUTF16LE);
    // The first line ends in CRLF and the second in a bare line feed, and both must answer a
    // single line feed. U+1F600 takes two UTF-16 units, which have to be joined into one four-byte
    // UTF-8 sequence.
    EXPECT_EQ(ReadFor(path, 1, Files::kUnitLine).it, "caf\xC3\xA9\n");
    EXPECT_EQ(ReadFor(path, 1, Files::kUnitLine).it, "\xF0\x9F\x98\x80\n");
    EXPECT_EQ(ReadFor(path, 1, Files::kUnitLine).result, "eof");
}

TEST_F(FilesIO, BinaryReadsAnswerDataAndNumbersInHostOrder)
{
    std::string ten = MakeFile("ten", "0123456789");
    Open(ten, Files::kOpenRead, Files::kEncodingBinary);
    // Asks for far more than the ten bytes there are: a short read answers what it got as data,
    // together with eof.
    ReadAnswer all = ReadFor(ten, 4096, Files::kUnitByte);
    EXPECT_TRUE(all.is_data);
    EXPECT_EQ(all.it, "0123456789");
    EXPECT_EQ(all.result, "eof");

    std::string numbers = MakeFile("numbers", "\\001\\000\\000\\000\\377\\377\\377\\377");
    Open(numbers, Files::kOpenRead, Files::kEncodingBinary);
    // The eight bytes are two little-endian numbers. FF FF FF FF is -1 as a signed unit and
    // 4294967295 as an unsigned one, and several numbers are joined by commas.
    EXPECT_EQ(ReadFor(numbers, 2, Files::kUnitInt4).it, "1,-1");
    // The first read used up all eight bytes; opening the file again puts the position back to the
    // start.
    Open(numbers, Files::kOpenRead, Files::kEncodingBinary);
    EXPECT_EQ(ReadFor(numbers, 2, Files::kUnitUInt4).it, "1,4294967295");
}

struct NumberRow
{
    const char *name;
    const char16_t *text;
    uint32_t unit;
    // A std::string rather than a C string, because the layouts contain zero bytes and need an
    // explicit length.
    std::string bytes;
};

TEST_F(FilesIO, NumericUnitsWriteTheirLayouts)
{
    // The uint8 row shows the order inside an eight-byte integer: the high 32-bit half comes
    // first, then the low half, each little-endian, so 5 is 00 00 00 00 05 00 00 00. For -1 all
    // bytes are alike and the order can't be seen. The real 1.5 is 3FF8000000000000 stored from
    // its lowest byte up. Empty text holds no numbers, so it writes nothing and still succeeds.
    const NumberRow rows[] = {
        {"int4", u"1,-1", Files::kUnitInt4, std::string("\x01\0\0\0\xFF\xFF\xFF\xFF", 8)},
        {"int8", u"-1", Files::kUnitInt8, std::string(8, '\xFF')},
        {"uint8", u"5", Files::kUnitUInt8, std::string("\0\0\0\0\x05\0\0\0", 8)},
        {"int2", u"-2", Files::kUnitInt2, std::string("\xFE\xFF", 2)},
        {"real8", u"1.5", Files::kUnitReal8, std::string("\0\0\0\0\0\0\xF8\x3F", 8)},
        {"empty", u"", Files::kUnitInt4, std::string()},
    };
    for (const NumberRow &row : rows)
    {
        std::string path = m_folder.PathOf(row.name);
        Open(path, Files::kOpenWrite, Files::kEncodingBinary);
        EXPECT_EQ(Write(path, row.text, row.unit), "") << row.name;
        Run([&](RyExecContext &c) { Files::ExecCloseFile(c, Name(path)); });
        EXPECT_EQ(Contents(path), row.bytes) << row.name;
    }
}

TEST_F(FilesIO, ANumericUnitGivenTextRaises222AndWritesNothing)
{
    std::string path = m_folder.PathOf("bad");
    Open(path, Files::kOpenWrite, Files::kEncodingBinary);
    // Cleared beforehand so that the 222 looked for below can only come from this write.
    RyExecErrors->Clear();
    // The closing `true` goes with a call that is meant to raise a script error; calls with a soft
    // failure leave it out.
    Run([&](RyExecContext &c)
        { Files::ExecWriteToFile(c, false, Name(path), Text(u"abc"), Files::kUnitInt4); },
        true);
    EXPECT_NE(ExecErrorText().find("222"), std::string::npos) << ExecErrorText();
    RyExecErrors->Clear();
    EXPECT_EQ(Contents(path), "");
}

TEST_F(FilesIO, WordsKeepTheSpacesThatSurroundThem)
{
    std::string path = MakeFile("words", "  one two three four");
    Open(path, Files::kOpenRead, Files::kEncodingNative);
    // The two leading spaces and the one after "three" belong to the answer, and the read stops
    // right before "four".
    EXPECT_EQ(ReadFor(path, 3, Files::kUnitWord).it, "  one two three ");
}

TEST_F(FilesIO, Utf8ReadsDecodeBrokenSequencesAsReplacementAndGoOn)
{
    // The bytes are E2 82 41 C3 A9. E2 82 starts a three-byte sequence that the A breaks off: the
    // two stray bytes become one U+FFFD together, and the A is not swallowed but read as the next
    // character.
    std::string path = MakeFile("broken", "\\342\\202A\\303\\251");
    Open(path, Files::kOpenRead, Files::kEncodingUTF8);
    ReadAnswer answer = ReadFor(path, 3, Files::kUnitChar);
    // The literal is split because "\xBDA" would be taken as a single hexadecimal escape.
    EXPECT_EQ(answer.it, "\xEF\xBF\xBD"
                         "A\xC3\xA9");
    // A character is a grapheme: e and its combining accent come as one.
    std::string combining = MakeFile("combining", "e\\314\\201x");
    Open(combining, Files::kOpenRead, Files::kEncodingUTF8);
    // The reader has to look past the e to find the accent, and past the accent to see that the
    // character is over. The next read shows that the x it looked at was not lost.
    EXPECT_EQ(ReadFor(combining, 1, Files::kUnitChar).it, "e\xCC\x81");
    EXPECT_EQ(ReadFor(combining, 1, Files::kUnitChar).it, "x");
}

TEST_F(FilesIO, LinesReadOneByOneLeaveTheFileWhereTheyEnd)
{
    // python3 writes lines of several scripts with both line endings, and its own reading
    // (universal newlines) gives the lines each read must answer.
    std::string path = m_folder.PathOf("mixed");
    std::string expected = m_folder.PathOf("expected");
    // The seed makes the lines repeatable. Each has up to 300 words and may be empty, and every
    // third one ends in CRLF. The expected lines are joined by zero bytes, which no line contains,
    // and `[:-1]` drops the empty piece after the last line feed.
    std::string script =
        "import random\n"
        "random.seed(7)\n"
        "words = ['plain', 'caf\\u00e9', '\\u041f\\u0440\\u0438', '\\u65e5\\u672c', "
        "'\\U0001F642', 'x,y']\n"
        "lines = [' '.join(random.choice(words) for _ in range(random.randint(0, 300)))"
        " for _ in range(400)]\n"
        "with open('" +
        path +
        "', 'w', encoding='utf-8', newline='') as f:\n"
        "    f.write(''.join(l + ('\\r\\n' if i % 3 == 0 else '\\n') for i, l in "
        "enumerate(lines)))\n"
        "with open('" +
        path + "', encoding='utf-8') as f, open('" + expected +
        "', 'w', encoding='utf-8', newline='') as g:\n"
        "    g.write('\\0'.join(f.read().split('\\n')[:-1]))\n";
    // The quoted 'EOF' stops the shell from changing anything in the script, so the backslash
    // escapes reach Python as they stand.
    ASSERT_EQ(std::system(("python3 -c \"$(cat <<'EOF'\n" + script + "EOF\n)\"").c_str()), 0);
    std::string want = Contents(expected);
    std::vector<std::string> lines;
    for (size_t at = 0;;)
    {
        size_t end = want.find('\0', at);
        // For the last piece `end` is npos; the huge count that results is cut by substr to what
        // is left of the string.
        lines.push_back(want.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 400u);
    Open(path, Files::kOpenRead, Files::kEncodingUTF8);
    for (size_t i = 0; i < lines.size(); i++)
    {
        ReadAnswer answer = ReadFor(path, 1, Files::kUnitLine);
        ASSERT_EQ(answer.it, lines[i] + "\n") << "line " << i;
        ASSERT_EQ(answer.result, "") << "line " << i;
        // A character read in between starts where the line ended.
        if (i % 50 == 7 && i + 1 < lines.size() && !lines[i + 1].empty())
        {
            // With "plain x,y" next, this read takes the "p". An empty next line is skipped by the
            // condition, because the character read would then be its line ending.
            ReadAnswer first = ReadFor(path, 1, Files::kUnitChar);
            // Moving by 0 must keep the position the reader has reached, whatever it has read
            // ahead; otherwise the next line would start in the wrong place.
            Run([&](RyExecContext &c) { Files::ExecSeekRelative(c, Name(path), 0); });
            std::string head = first.it;
            ASSERT_EQ(lines[i + 1].compare(0, head.size(), head), 0) << "line " << i + 1;
            // The coming line read can answer only the rest, so the expected line loses the
            // character already taken: "plain x,y" becomes "lain x,y".
            lines[i + 1].erase(0, head.size());
        }
    }
    EXPECT_EQ(ReadFor(path, 1, Files::kUnitLine).result, "eof");
}

TEST_F(FilesIO, PositionsSeeksAndSoftFailures)
{
    std::string path = MakeFile("abc", "abcdef");
    Open(path, Files::kOpenUpdate, Files::kEncodingBinary);
    ReadAnswer zero = Run(
        [&](RyExecContext &c)
        {
            // Positions for reading count from 1, so 0 is a soft failure and 2 below answers "b".
            Files::ExecReadFromFileAtFor(c, false, Name(path), 0, 1, Files::kUnitByte, 0,
                                         Files::kTimeMilliseconds);
        });
    EXPECT_EQ(zero.result, "error seeking in file");
    ReadAnswer second = Run(
        [&](RyExecContext &c)
        {
            Files::ExecReadFromFileAtFor(c, false, Name(path), 2, 1, Files::kUnitByte, 0,
                                         Files::kTimeMilliseconds);
        });
    EXPECT_EQ(second.it, "b");
    // A negative position counts back from the end: -1 stands before the last byte, the "f".
    Run([&](RyExecContext &c) { Files::ExecSeekTo(c, Name(path), -1); });
    EXPECT_EQ(ReadFor(path, 1, Files::kUnitByte).it, "f");
    // For this write, position 0 is the first byte, unlike the reads above. The X replaces the "a"
    // and the rest stays, as the next read shows.
    EXPECT_EQ(
        Run([&](RyExecContext &c)
            { Files::ExecWriteToFileAt(c, false, Name(path), Text(u"X"), Files::kUnitChar, 0); })
            .result,
        "");
    ReadAnswer rest = Run(
        [&](RyExecContext &c)
        {
            // The file holds no \x04, so the read goes on to the end and answers all six
            // characters with eof.
            Files::ExecReadFromFileAtUntil(c, false, Name(path), 1, Text(u"\x04"), 0,
                                           Files::kTimeMilliseconds);
        });
    EXPECT_EQ(rest.it, "Xbcdef");
    EXPECT_EQ(rest.result, "eof");

    std::string empty = MakeFile("empty", "");
    Open(empty, Files::kOpenRead);
    EXPECT_EQ(Run(
                  [&](RyExecContext &c)
                  {
                      Files::ExecReadFromFileUntil(c, false, Name(empty), Text(u"\x04"), 0,
                                                   Files::kTimeMilliseconds);
                  })
                  .result,
              "eof");
    EXPECT_EQ(Write(empty, u"x"), "file is not open for write");
    // Opening for neither reading nor writing is refused with a soft text, not a script error.
    Open(m_folder.PathOf("neither"), Files::kOpenNeither);
    EXPECT_EQ(ResultText(), "can't open that file");
}

TEST_F(FilesIO, NamesCompareExactlyAndReopeningReplacesTheRow)
{
    std::string path = MakeFile("A.txt", "x");
    Open(path, Files::kOpenRead);
    Open(path, Files::kOpenRead);
    EXPECT_EQ(RyOpenFileCount, 1);
    // Differs from the open name only in the case of one letter, and must therefore not find its
    // row.
    std::string lower = m_folder.PathOf("a.txt");
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecCloseFile(c, Name(lower)); }).result,
              "file is not open");
    RyOwned<RyString> list;
    Run([&](RyExecContext &c) { Files::EvalOpenFiles(c, list.out()); });
    EXPECT_EQ(Utf8(list), path);
    EXPECT_EQ(Run([&](RyExecContext &c) { Files::ExecCloseFile(c, Name(path)); }).result, "");
    EXPECT_EQ(RyOpenFileCount, 0);
}

TEST_F(FilesIO, StandardInputIsReadWithoutWaiting)
{
    RyIOHandle *saved = RyIOStandardInput;
    static const char kInput[] = "cancel\nrest";
    // The handle is created straight into the global that the stdin reads use, so the real one has
    // to be saved before. The size leaves out the terminating zero, which would otherwise be read
    // as input.
    ASSERT_TRUE(RyIOHandleCreateWithData(kInput, sizeof kInput - 1, RyIOStandardInput));
    bool saved_ui = RyNoUI;
    RyNoUI = true;
    ReadAnswer line =
        Run([&](RyExecContext &c)
            { Files::ExecReadFromStdinFor(c, 1, Files::kUnitLine, 0, Files::kTimeMilliseconds); });
    EXPECT_EQ(line.it, "cancel\n");
    EXPECT_EQ(line.result, "");
    ReadAnswer rest =
        Run([&](RyExecContext &c)
            { Files::ExecReadFromStdinFor(c, 1, Files::kUnitLine, 0, Files::kTimeMilliseconds); });
    EXPECT_EQ(rest.it, "rest");
    EXPECT_EQ(rest.result, "eof");
    // Closing comes before restoring: the other way round, the real standard input would be closed
    // and the temporary handle lost.
    RyIOHandleClose(RyIOStandardInput);
    RyIOStandardInput = saved;
    RyNoUI = saved_ui;
}

TEST_F(FilesIO, EncodingNamesOfTheForClause)
{
    // The name cp1252 is accepted and means the native encoding. The last two rows fail in
    // different ways, macroman with 843 and klingon with 842, and both leave the encoding at 0.
    struct
    {
        const char *name;
        uint32_t encoding;
        const char *error;
    } rows[] = {{"Binary", Files::kEncodingBinary, ""},
                {"UTF16LE", Files::kEncodingUTF16LE, ""},
                {"cp1252", Files::kEncodingNative, ""},
                {"macroman", 0, "843"},
                {"klingon", 0, "842"}};
    for (const auto &row : rows)
    {
        // Each row starts with an empty error list, so that the 842 or 843 found belongs to that
        // row.
        RyExecErrors->Clear();
        RyExecContext context;
        uint32_t encoding = 0;
        Files::ParseEncodingName(context, TestString(row.name), encoding);
        EXPECT_EQ(encoding, row.encoding) << row.name;
        if (row.error[0] != '\0')
        {
            EXPECT_NE(ExecErrorText().find(row.error), std::string::npos) << row.name;
        }
    }
    RyExecErrors->Clear();
}

} // namespace

namespace
{

// The table counts its rows in 16 bits: the open that would need the 65,536th row is refused
// with its own soft text instead of wrapping the count.
TEST_F(FilesIO, AFullTableRefusesTheOpen)
{
    RyOwned<RyName> filler = Name("filler");
    // Rows are added directly, without opening files, so filling the table needs no 65,535 file
    // handles. The loop ends when the count reaches the largest value that 16 bits hold.
    while (RyOpenFileCount < UINT16_MAX)
    {
        RyOpenFile row{};
        // Every row gets a reference of its own to the shared name, apart from the one `filler`
        // gives up at the end of the test.
        row.name = RyValueRetain(filler.get());
        row.mode = RyExecFiles::kOpenNeither;
        row.flag = RyExecFiles::kEncodingNative;
        ASSERT_TRUE(RyAddOpenFile(row));
    }
    std::string path = MakeFile("one-more", "x");
    Open(path, RyExecFiles::kOpenRead);
    EXPECT_EQ(ResultText(), "can't open that file");
    // The refused open must leave the count as it was; one more row would have wrapped it to 0.
    EXPECT_EQ(RyOpenFileCount, UINT16_MAX);
}

} // namespace
