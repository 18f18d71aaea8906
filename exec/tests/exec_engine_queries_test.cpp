/*
 * Checks what the engine's query routines answer: name lists, fixed values, global names, the
 * result, UUIDs, DNS servers, the command line and the environment. Where it can, a test works out
 * the expected answer by another path, from the keyword tables or the resolver configuration, and
 * compares the two. The routines hand their answer back through an out parameter and record errors
 * in the context, so tests read both. Several tests change process-wide state, such as the secure
 * mode mask, the captured command line or RyNoUI, and reset it themselves.
 */
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "exec/engine/engine.h"
#include "exec/security/secure_mode.h"
#include "exec/tests/runtime_values.h"
#include "foundation/system/system.h"
#include "objects/engine/globals.h"
#include "objects/object/object.h"
#include "script/keyword_tables.h"
#include "script/variable.h"

namespace
{

using E = RyExecEngine;

class EngineQueries : public ExecTest
{
};

// A delimiter at the very end adds no empty item, and an empty text gives no items: "a,b," split
// at commas gives "a" and "b".
std::vector<std::string> Lines(const std::string &text, char delimiter = '\n')
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line, delimiter);)
        lines.push_back(line);
    return lines;
}

// Every word of the table of that type, read straight from the built rows.
std::multiset<std::string> TableWords(RyKeywordTableIndex index, RyKeywordType type)
{
    // A multiset keeps repeats, so a name that is listed twice on one side but once on the other
    // makes the comparison fail, while order does not matter.
    std::multiset<std::string> words;
    const RyKeywordTable &table = kRyKeywordTables[index];
    for (uint16_t i = 0; i < table.count; i++)
        if (table.rows[i].type == type) words.insert(table.rows[i].name);
    return words;
}

// Runs a name query in a context of its own, so that an error in one list cannot carry over to the
// next.
std::multiset<std::string> Answered(void (*query)(RyExecContext &, RyStringRef &))
{
    RyExecContext context;
    RyOwned<RyString> names;
    query(context, names.out());
    EXPECT_TRUE(context.Succeeded());
    std::vector<std::string> lines = Lines(Utf8(names));
    return std::multiset<std::string>(lines.begin(), lines.end());
}

TEST_F(EngineQueries, NameListsFollowTheKeywordTables)
{
    std::multiset<std::string> commands = Answered(E::EvalCommandNames);
    EXPECT_EQ(commands, TableWords(kRyKeywordTableCommands, kRyKeywordTypeCommand));
    EXPECT_EQ(commands.size(), 141u);
    // These words belong to the structure of a script and are not of the command type, so the list
    // must leave them out.
    for (const char *block : {"case", "catch", "default", "else", "end", "finally", "then"})
        EXPECT_EQ(commands.count(block), 0u) << block;
    EXPECT_EQ(commands.count("put"), 1u);
    EXPECT_EQ(Answered(E::EvalFunctionNames),
              TableWords(kRyKeywordTableFactors, kRyKeywordTypeFunction));
    EXPECT_EQ(Answered(E::EvalPropertyNames),
              TableWords(kRyKeywordTableFactors, kRyKeywordTypeProperty));
    // The constants are checked by their number and one sample name, not row by row against a
    // table.
    std::multiset<std::string> constants = Answered(E::EvalConstantNames);
    EXPECT_EQ(constants.size(), 49u);
    EXPECT_EQ(constants.count("scrollbarfactor"), 1u);
}

TEST_F(EngineQueries, FixedAnswers)
{
    RyExecContext context;
    RyOwned<RyName> version, platform;
    E::EvalVersion(context, version.out());
    E::EvalPlatform(context, platform.out());
    EXPECT_EQ(Utf8(RyNameGetString(version)), "9.6.2");
    EXPECT_EQ(Utf8(RyNameGetString(platform)), "Win32");
    // The numbers start at 0, and the flag below at false, so a query that wrote nothing would
    // fail the expectations.
    int32_t build = 0, heap = 0, stack = 0;
    E::EvalBuildNumber(context, build);
    E::EvalHeapSpace(context, heap);
    E::EvalStackSpace(context, stack);
    EXPECT_EQ(build, 15536);
    EXPECT_EQ(heap, 1000000);
    EXPECT_EQ(stack, 1000000);
    bool has = false;
    E::EvalHasMemory(context, 4096, has);
    EXPECT_TRUE(has);
}

TEST_F(EngineQueries, GlobalNamesLeaveOutUnsetGlobals)
{
    RyVariable *set, *unset;
    // Ensuring a global creates it without a value. Both names are created, but just gQueryHeld is
    // given one, and that is what puts it in the list.
    ASSERT_TRUE(RyVariableEnsureGlobal(Key("gQueryHeld"), set));
    ASSERT_TRUE(RyVariableEnsureGlobal(Key("gQueryDeclared"), unset));
    ASSERT_TRUE(set->SetValue(RyValueOf(Integer(3).get())));
    RyExecContext context;
    RyOwned<RyString> names;
    E::EvalGlobalNames(context, names.out());
    std::vector<std::string> globals = Lines(Utf8(names), ',');
    // Other globals may exist in the process, so the test looks for its two names and does not
    // compare the whole list.
    std::set<std::string> found(globals.begin(), globals.end());
    EXPECT_EQ(found.count("gQueryHeld"), 1u);
    EXPECT_EQ(found.count("gQueryDeclared"), 0u);
}

TEST_F(EngineQueries, Result)
{
    RyExecContext context;
    context.SetTheResultToCString("done here");
    RyOwned<RyValue> result;
    E::EvalResult(context, result.out());
    EXPECT_EQ(ElementTextOf(context, result), "done here");
    context.SetTheResultToEmpty();
}

TEST_F(EngineQueries, Uuids)
{
    RyExecContext context;
    RyOwned<RyString> md5, sha1, random;
    // The namespace and name decide the MD5 and SHA-1 results, so those can be compared in full.
    // The random one can be checked just by its length and by the version digit at index 14, after
    // two groups and their hyphens (8 + 1 + 4 + 1).
    RyOwned<RyString> dns = TestString("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    E::EvalMD5Uuid(context, dns, TestString("abc"), md5.out());
    E::EvalSHA1Uuid(context, dns, TestString("abc"), sha1.out());
    E::EvalRandomUuid(context, random.out());
    ASSERT_TRUE(context.Succeeded());
    EXPECT_EQ(Utf8(md5), "5bd670ce-29c8-3369-a8a1-10ce44c7259e");
    EXPECT_EQ(Utf8(sha1), "6cb8e707-0fc5-5f55-88d4-d4fed43e64a8");
    std::string text = Utf8(random);
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4');

    RyOwned<RyString> none;
    // The failing call comes last, after the check that the context succeeded. A namespace that is
    // not a UUID leaves the output null and records an error.
    E::EvalMD5Uuid(context, TestString("not a uuid"), TestString("abc"), none.out());
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(ExecErrorText(), "787,0,0");
}

} // namespace

namespace
{

// The servers named by the resolver configuration, in their order, read here line by line.
TEST_F(EngineQueries, DnsServersFollowTheResolverConfiguration)
{
    // Stays empty when the file cannot be opened or names no server; the query must then succeed
    // with an empty text.
    std::string expected, line;
    std::ifstream resolver("/etc/resolv.conf");
    while (std::getline(resolver, line))
    {
        std::istringstream words(line);
        std::string keyword, address;
        // Both words must be read, so a blank line or a keyword without an address is skipped. The
        // line break goes before each address but the first, which leaves none at the end.
        if (words >> keyword >> address && keyword == "nameserver")
            expected += (expected.empty() ? "" : "\n") + address;
    }
    RyExecContext context;
    RyOwned<RyString> servers;
    E::EvalDnsServers(context, servers.out());
    ASSERT_TRUE(context.Succeeded()) << ExecErrorText();
    EXPECT_EQ(Utf8(servers), expected);

    // With the network bit set the query must refuse. A second context keeps that error apart from
    // the successful call above.
    RySecureModeMask |= 1u << kRySecureModeNetwork;
    RyExecContext denied;
    RyOwned<RyString> none;
    E::EvalDnsServers(denied, none.out());
    // The mask is cleared before the expectations, so the network limit does not reach later
    // tests.
    RySecureModeMask = 0;
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_NE(ExecErrorText().find("680"), std::string::npos) << ExecErrorText();
}

TEST_F(EngineQueries, CommandLine)
{
    // The first word is the command name and is not counted as an argument, so three words give
    // two arguments and number 2 is "file one".
    const char *argv[] = {"/usr/bin/engine", "-x", "file one"};
    ASSERT_TRUE(RySCommandLineCapture(3, argv));
    RyExecContext context;
    RyOwned<RyString> name, second, beyond;
    RyOwned<RyArray> arguments;
    E::EvalCommandName(context, name.out());
    E::EvalCommandArguments(context, arguments.out());
    E::EvalCommandArgumentAt(context, 2, second.out());
    // A number past the end answers an empty text without an error, whereas 0 is an error that
    // leaves the output null.
    E::EvalCommandArgumentAt(context, 99, beyond.out());
    ASSERT_TRUE(context.Succeeded());
    EXPECT_EQ(Utf8(name), "/usr/bin/engine");
    EXPECT_EQ(RyArrayGetCount(arguments), 2u);
    EXPECT_EQ(ElementText(context, arguments, "1"), "-x");
    EXPECT_EQ(Utf8(second), "file one");
    EXPECT_EQ(Utf8(beyond), "");
    RyOwned<RyString> zero;
    E::EvalCommandArgumentAt(context, 0, zero.out());
    EXPECT_EQ(zero.get(), nullptr);
    EXPECT_EQ(ExecErrorText(), "862,0,0");
    // A count of 0 replaces the made-up command line, so later tests do not see its words.
    ASSERT_TRUE(RySCommandLineCapture(0, argv));
}

TEST_F(EngineQueries, Environment)
{
    RyExecContext context;
    // RyNoUI is global. It is saved here and put back before the expectations, and the two calls
    // between show that the query reads it anew on each call.
    bool saved = RyNoUI;
    RyOwned<RyString> with_ui, without_ui, processor;
    RyNoUI = false;
    E::EvalEnvironment(context, with_ui.out());
    RyNoUI = true;
    E::EvalEnvironment(context, without_ui.out());
    RyNoUI = saved;
    E::EvalProcessor(context, processor.out());
    EXPECT_EQ(Utf8(with_ui), "installer");
    EXPECT_EQ(Utf8(without_ui), "installer command line");
    EXPECT_FALSE(Utf8(processor).empty());
}

} // namespace
