// The installer's "_internal" verbs run from scripts. The "_internal" statement itself is not
// built yet: a test-only one stands in for it, finding the verb in the installer's table,
// letting the verb parse and run, and turning any status but normal into an error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "installer/internal_verbs.h"
#include "installer/payload_commands.h"
#include "installer/tests/zip64_writer.h"
#include "platform/host/host_faults.h"
#include "platform/host/host_mapping.h"
#include "script/result_variable.h"
#include "script/tests/exec_script_support.h"
#include "script/variable.h"
#include "testing/temporary_folder.h"

namespace
{

std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void RunCommand(const std::string &command)
{
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Bytes that deflate compresses somewhat but not to nothing.
std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 1;
    for (size_t i = 0; i < size; i++)
    {
        state = state * 1103515245 + 12345;
        bytes[i] = char("abcdefgh"[(state >> 16) & 7] + (i % 97 == 0 ? 1 : 0));
    }
    return bytes;
}

constexpr uint16_t kInternalId = 56;
constexpr uint16_t kUnknownVerb = 494;

// "_internal" verb words, then what the verb parses.
class TestInternal : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override
    {
        InitPosition(scanner);
        RyTokenClass token_class;
        if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyParseStatusError;
        RyOwned<RyString> first(RyValueRetain(scanner.GetTokenString()));
        RyTokenScanner::Mark after_first = scanner.GetMark();
        RyOwned<RyString> second;
        if (scanner.Next(token_class) == kRyParseStatusNormal)
            second.reset(RyValueRetain(scanner.GetTokenString()));
        const RyInternalVerb *verb = RyInstallerFindInternalVerb(first, second);
        if (verb == nullptr)
        {
            RyParseErrors->AddFromScanner(kUnknownVerb, scanner);
            return kRyParseStatusError;
        }
        if (verb->second == nullptr) scanner.ReturnTo(after_first);
        m_verb.reset(verb->create());
        return m_verb->Parse(scanner);
    }
    void Exec(RyExecContext &context) override
    {
        m_verb->Exec(context);
        if (context.GetStatus() != kRyExecStatusNormal) context.SetStatus(kRyExecStatusError);
    }
    static RyStatement *Create() { return new TestInternal; }

  private:
    std::unique_ptr<RyStatement> m_verb;
};

class InternalCommandsTest : public ScriptRunTest
{
  protected:
    LentCreator<RyStatementCreator, kRyStatementCreatorCount> m_internal{
        RyStatementCreators, kInternalId, &TestInternal::Create};
    RyTemporaryFolder folder{"ry_internal"};

    void SetUp() override
    {
        ScriptRunTest::SetUp();
        WriteFileBytes(folder.PathOf("stored.txt"), "stored bytes");
        WriteFileBytes(folder.PathOf("big.txt"), PatternBytes(200000));
        RunCommand("cd " + folder.Path().string() + " && zip -q -0 p.zip stored.txt && zip -q -9 " +
                   "p.zip big.txt");
    }
    void TearDown() override
    {
        RyInstallerPayloadClose();
        ScriptRunTest::TearDown();
    }

    // Runs the lines in a handler with the globals gIt and gLog, the handler's "it" stored in
    // the first at its end.
    void Run(const std::string &lines, const std::string &more = "")
    {
        std::string script = "global gIt\nglobal gLog\non runTest\n" + lines +
                             "\nput it into gIt\nend runTest\n" + more;
        ASSERT_EQ(Compile(script.c_str()), "");
        Send("runTest");
    }
    // "the result" as the commands left it.
    static std::string Result()
    {
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), text.out()));
        return Utf8(text);
    }
    std::string OpenLine() const
    {
        return "_internal payload open \"" + folder.PathOf("p.zip") + "\"";
    }
};

TEST_F(InternalCommandsTest, ListAndDescribe)
{
    Run(OpenLine());
    EXPECT_EQ(Result(), "");
    // The list answers in "it" and leaves a previous result in place.
    Run("setResult\n_internal payload list", "on setResult\nreturn \"previous\"\nend setResult");
    EXPECT_EQ(Global("gIt"), "stored.txt\x04"
                             "big.txt");
    EXPECT_EQ(Result(), "previous");
    Run("_internal payload describe \"stored.txt\"");
    RunCommand("python3 -c \"import zipfile; i = zipfile.ZipFile('" + folder.PathOf("p.zip") +
               "').getinfo('stored.txt'); print(',%d,%d,,%d,' % (i.CRC, i.file_size, " +
               "i.compress_size), end='')\" > " + folder.PathOf("crc.txt"));
    EXPECT_EQ(Global("gIt"), ReadFileBytes(folder.PathOf("crc.txt")));
    EXPECT_EQ(Result(), "");
    Run("_internal payload describe \"missing.txt\"");
    EXPECT_EQ(Result(), "describe failed");
}

// Sizes past 4 GiB come out whole, as the ZIP64 field gives them.
TEST_F(InternalCommandsTest, DescribeGivesSizesPastFourGibibytesWhole)
{
    Zip64Item zeros = Zip64DeflatedZeros("zeros.bin", (uint64_t(1) << 32) + 12345);
    WriteFileBytes(folder.PathOf("large.zip"), WriteZip64({zeros}).bytes);
    Run("_internal payload open \"" + folder.PathOf("large.zip") +
        "\"\n_internal payload describe \"zeros.bin\"");
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(Global("gIt"), "," + std::to_string(zeros.crc) + ",4294979641,," +
                                 std::to_string(zeros.data.size()) + ",");
}

TEST_F(InternalCommandsTest, ExtractIntoItSendsProgressPerPiece)
{
    std::string progress = "on payloadProgress pItem, pDone, pTotal\nput pItem after gLog\n"
                           "put \":\" after gLog\nput pDone after gLog\nput \"/\" after gLog\n"
                           "put pTotal after gLog\nput \" \" after gLog\nend payloadProgress";
    Run("put empty into gLog\n" + OpenLine() + "\n_internal payload extract \"stored.txt\"",
        progress);
    EXPECT_EQ(Global("gIt"), "stored bytes");
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(Global("gLog"), "stored.txt:12/12 ");
    Run("put empty into gLog\n_internal payload extract \"big.txt\"", progress);
    EXPECT_EQ(Global("gIt"), PatternBytes(200000));
    EXPECT_EQ(Global("gLog"), "big.txt:65536/200000 big.txt:131072/200000 big.txt:196608/200000 "
                              "big.txt:200000/200000 ");
}

TEST_F(InternalCommandsTest, ExtractToAFileLeavesItEmpty)
{
    std::string target = folder.PathOf("out.txt");
    Run(OpenLine() + "\nput \"x\" into it\n_internal payload extract \"big.txt\" to \"" + target +
        "\"");
    EXPECT_EQ(Global("gIt"), "");
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(ReadFileBytes(target), PatternBytes(200000));
    Run("_internal payload extract \"missing.txt\" to \"" + target + "\"");
    EXPECT_EQ(Result(), "extract failed");
    EXPECT_EQ(ReadFileBytes(target), PatternBytes(200000));
    Run("_internal payload extract \"big.txt\" to \"" + folder.PathOf("none/out.txt") + "\"");
    EXPECT_EQ(Result(), "could not open file");
}

// A progress handler that closes the payload does not pull the archive from under the
// extraction: it ends whole, and the payload is closed afterwards.
TEST_F(InternalCommandsTest, CloseInsideProgressWaitsForTheExtraction)
{
    Run(OpenLine() + "\n_internal payload extract \"big.txt\"",
        "on payloadProgress\n_internal payload close\nend payloadProgress");
    EXPECT_EQ(Global("gIt"), PatternBytes(200000));
    EXPECT_EQ(Result(), "");
    EXPECT_FALSE(RyInstallerPayloadIsOpen());
    Run("_internal payload list");
    EXPECT_EQ(Result(), "payload not open");
}

// "payload install": one answer line per listed item, in the list's order, and one progress
// message per item once its file is in place; a close from that handler waits for the rest.
TEST_F(InternalCommandsTest, InstallAnswersEachItemsDigestOrWhyItFailed)
{
    std::string stored = folder.PathOf("installed/stored.txt");
    std::string big = folder.PathOf("installed/big.txt");
    RunCommand("mkdir " + folder.PathOf("installed"));
    RunCommand("md5sum " + folder.PathOf("stored.txt") + " " + folder.PathOf("big.txt") + " > " +
               folder.PathOf("md5.txt"));
    std::string sums = ReadFileBytes(folder.PathOf("md5.txt"));
    std::string stored_md5 = sums.substr(0, 32);
    std::string big_md5 = sums.substr(sums.find('\n') + 1, 32);
    std::string progress = "on payloadProgress pItem, pDone, pTotal\nput pItem after gLog\n"
                           "put \":\" after gLog\nput pDone after gLog\nput \"/\" after gLog\n"
                           "put pTotal after gLog\nput \" \" after gLog\nend payloadProgress";
    Run("put empty into gLog\n" + OpenLine() +
            "\n_internal payload install \"stored.txt\" & tab & \"" + stored +
            "\" & return & \"missing.txt\" & tab & \"" + folder.PathOf("installed/m") +
            "\" & return & \"big.txt\" & tab & \"" + folder.PathOf("none/big.txt") + "\" & return",
        progress);
    EXPECT_EQ(Global("gIt"), stored_md5 + "\t\n\textract failed\n\tcould not open file");
    EXPECT_EQ(Result(), "extract failed");
    EXPECT_EQ(Global("gLog"), "stored.txt:12/12 ");
    EXPECT_EQ(ReadFileBytes(stored), "stored bytes");
    Run("_internal payload install \"big.txt\" & tab & \"" + big +
            "\" & return & \"stored.txt\" & " + "tab & \"" + stored + "\"",
        "on payloadProgress\n_internal payload close\nend payloadProgress");
    EXPECT_EQ(Global("gIt"), big_md5 + "\t\n" + stored_md5 + "\t");
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(ReadFileBytes(big), PatternBytes(200000));
    EXPECT_FALSE(RyInstallerPayloadIsOpen());
    Run("_internal payload install \"big.txt\" & tab & \"" + big + "\"");
    EXPECT_EQ(Result(), "payload not open");
}

TEST_F(InternalCommandsTest, OpenFailuresAndCommandsWithoutAPayload)
{
    WriteFileBytes(folder.PathOf("not.zip"), "this is no archive at all, not even close");
    struct Row
    {
        std::string lines;
        const char *result;
    };
    const Row rows[] = {
        {"_internal payload open \"" + folder.PathOf("missing.zip") + "\"",
         "could not load paylod from file"},
        {"_internal payload open \"" + folder.PathOf("not.zip") + "\"",
         "could not open payload: payload has no central directory"},
        // The test program carries no ".payload" section.
        {"_internal payload open", "could not find payload"},
        {"_internal payload list", "payload not open"},
        {"_internal payload describe \"a\"", "payload not open"},
        {"_internal payload extract \"a\"", "payload not open"},
        {"_internal payload patch \"a\" to \"b\" into \"c\"", "payload not open"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.lines);
        Run(row.lines);
        EXPECT_EQ(Result(), row.result);
        EXPECT_FALSE(RyInstallerPayloadIsOpen());
    }
}

TEST_F(InternalCommandsTest, PatchBuildsTheFileFromTwoItems)
{
    // Adds nothing to the eight base bytes, then appends "xyz".
    std::string patch("\0\0\0\x0c\0\0\0\x08\0\0\0\x03\0\0\0\x0b"
                      "\0\0\0\x08\0\0\0\x03\0\0\0\0",
                      28);
    WriteFileBytes(folder.PathOf("new.patch"), patch + std::string(8, '\0') + "xyz");
    WriteFileBytes(folder.PathOf("base.bin"), "12345678");
    RunCommand("cd " + folder.Path().string() + " && zip -q p.zip new.patch base.bin");
    std::string target = folder.PathOf("patched.bin");
    Run(OpenLine() + "\n_internal payload patch \"new.patch\" to \"base.bin\" into \"" + target +
        "\"");
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(ReadFileBytes(target), "12345678xyz");
    Run("_internal payload patch \"base.bin\" to \"new.patch\" into \"" + target + "\"");
    EXPECT_EQ(Result(), "patch failed");
    EXPECT_EQ(ReadFileBytes(target), "12345678xyz");
}

TEST_F(InternalCommandsTest, SystemQuestions)
{
    char *own = HostGetExecutablePath();
    std::string executable = own;
    std::free(own);
    Run("_internal listTasksWithModule \"" + executable + "\"");
    EXPECT_NE(("\n" + Result() + "\n").find("\n" + executable + ",\n"), std::string::npos);
    Run("_internal canDeleteKey \"hkcu\\Software\\Missing\"");
    EXPECT_EQ(Result(), "true");
    Run("_internal canDeleteKey \"HKEY_USERS\\x\"");
    EXPECT_EQ(Result(), "false");
    Run("_internal canDeleteFile \"" + folder.PathOf("missing") + "\"");
    EXPECT_EQ(Result(), "false");
    Run("put \"kept\" into gLog\n_internal showBalloon \"title\", \"message\"\n_internal bounce\n"
        "_internal bounceCancel");
    EXPECT_EQ(Global("gLog"), "kept");
}

// A script makes a file it wrote durable before it renames it over another; a failing sync is
// told, never taken for a durable file.
TEST_F(InternalCommandsTest, SyncFileTellsWhetherTheFileReachedTheDisk)
{
    WriteFileBytes(folder.PathOf("written"), "bytes");
    RunCommand("ln -sf written " + folder.PathOf("link"));
    const struct
    {
        const char *name;
        std::string path;
        bool fail_sync;
        const char *result;
    } rows[] = {
        {"a written file", folder.PathOf("written"), false, ""},
        {"its folder", folder.Path().string(), false, ""},
        {"a missing file", folder.PathOf("missing"), false, "could not sync file"},
        {"a link, not followed", folder.PathOf("link"), false, "could not sync file"},
        {"a sync that fails", folder.PathOf("written"), true, "could not sync file"},
    };
    for (const auto &row : rows)
    {
        if (row.fail_sync) HostFaultArm(kHostFaultSync, 1, kHostErrorInputOutput);
        Run("_internal syncFile \"" + row.path + "\"");
        HostFaultReset();
        EXPECT_EQ(Result(), row.result) << row.name;
    }
    EXPECT_EQ(ReadFileBytes(folder.PathOf("written")), "bytes");
}

TEST_F(InternalCommandsTest, ParseErrors)
{
    struct Row
    {
        const char *line;
        const char *code;
    };
    const Row rows[] = {
        {"_internal payload Open", "494"},
        {"_internal Payload open", "494"},
        {"_internal payload describe", "301"},
        {"_internal payload extract", "301"},
        {"_internal payload extract \"a\" to", "301"},
        {"_internal payload install", "301"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.line);
        std::string script = std::string("on runTest\n") + row.line + "\nend runTest";
        object.SetOwner(&owner);
        object.SetScript(TestString(script.c_str()));
        EXPECT_FALSE(object.ParseScript());
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        EXPECT_NE(("\n" + Utf8(text)).find("\n" + std::string(row.code) + ","), std::string::npos)
            << Utf8(text);
        RyParseErrors->Clear();
    }
}

} // namespace
