// The URL commands hand their work to script handlers; the socket statements' forms and
// failures; the media control interface answers for a system without one.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "exec/tests/runtime_values.h"
#include "objects/engine/open_tables.h"
#include "objects/utilities/utilities.h"
#include "script/result_variable.h"
#include "script/tests/exec_script_support.h"
#include "statements/tests/runtime/network_fixture.h"

namespace
{

// Lookups are not needed here, but the socket tests' fixture runs a test handler the same way.
using NetworkCommands = NetworkSockets;

// A URL library in the object's own script.
const char kUrlLibrary[] = R"(
on loadURL pUrl, pMessage
  global gOut
  put "load " & pUrl & " " & pMessage & "/" after gOut
end loadURL
on unloadURL pUrl
  global gOut
  put "unload " & pUrl & "/" after gOut
end unloadURL
on postURL pData, pUrl
  global gOut
  put "post " & pData & " " & pUrl & "/" after gOut
  return empty with urlresult "posted"
end postURL
on getCachedURLs
  return "http://a.test/" & lf & "http://b.test/"
end getCachedURLs
on getURLStatus pUrl
  return "cached"
end getURLStatus
)";

// The object's own script is the URL library here, so each command ends in a handler that adds to
// gOut. The post handler returns empty with a urlresult, and it is that urlresult, "posted", that
// the script then finds in "it".
TEST_F(NetworkCommands, UrlCommandsReachTheirHandlers)
{
    std::string out = Run(R"(
load url "http://a.test/x" with message "loaded"
unload url "http://a.test/x"
post "k=v" to url "http://a.test/form"
put it & "/" after gOut
put the number of lines of the cachedURLs & "/" after gOut
put the urlStatus of "http://a.test/x" after gOut)",
                          kUrlLibrary);
    // Read from left to right this is the order of the statements. The load, unload and post
    // handlers end their own text with a slash, then come "posted" from "it", 2 for the two lines
    // getCachedURLs returns, and "cached" from getURLStatus.
    EXPECT_EQ(out, "load http://a.test/x loaded/unload http://a.test/x/post k=v "
                   "http://a.test/form/posted/2/cached");
    EXPECT_EQ(ExecErrorText(), "");
}

// No library is passed, so the load statement leaves no trace. The post is given a text that is no
// URL and reports that through the result, the only text that reaches gOut.
TEST_F(NetworkCommands, UrlCommandsWithoutHandlersDoNothing)
{
    std::string out = Run(R"(load url "http://a.test/x"
post "data" to url "not a url"
put the result after gOut)");
    EXPECT_EQ(out, "invalid URL: not a url");
}

TEST_F(NetworkCommands, UrlQueriesWithoutALibraryAnswerEmpty)
{
    // The brackets make an empty answer visible: two empty values come out as "[][]" and cannot be
    // mistaken for statements that did not run.
    std::string out = Run(R"(put "[" & the cachedURLs & "]" after gOut
put "[" & the urlStatus of "http://a.test/x" & "]" after gOut)");
    EXPECT_EQ(out, "[][]");
}

// Delete url removes a file itself and hands any other scheme to a "deleteURL" handler; a text
// that is no URL is refused.
TEST_F(NetworkCommands, DeleteUrlDeletesFilesAndSendsOtherSchemes)
{
    // The process id in the name keeps test programs that run at the same time from deleting each
    // other's file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("network_delete_url_" + std::to_string(getpid()));
    std::ofstream(file) << "x";
    const char handler[] = "on deleteURL pUrl\nglobal gOut\nput \"del \" & pUrl after gOut\n"
                           "end deleteURL\n";
    // The order of the rows matters: the first one deletes the file, and the second needs it gone
    // to get its failure. Both have the deleteURL handler in their script, so their empty output
    // shows that file URLs do not reach it.
    const struct
    {
        const char *name;
        std::string body;
        const char *out;
        const char *result;
    } rows[] = {
        {"a file", "delete url \"file:" + file.string() + "\"", "", ""},
        {"a missing file", "delete url \"binfile:" + file.string() + "\"", "",
         "can't delete that file"},
        {"another scheme", "delete url \"http://a.test/x\"", "del http://a.test/x", ""},
        {"no URL", "delete url \"c:/x\"", "", "invalid URL: c:/x"},
    };
    for (const auto &row : rows)
    {
        RyExecErrors->Clear();
        // The body empties gOut first, so that text a handler wrote in an earlier row cannot count
        // for this one.
        EXPECT_EQ(Run("put empty into gOut\n" + row.body, handler), row.out) << row.name;
        // A refused or failed delete is told through the result and is no execution error, so both
        // are checked for every row.
        EXPECT_EQ(Result(), row.result) << row.name;
        EXPECT_EQ(ExecErrorText(), "") << row.name;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The URL handlers are sent with messages unlocked, and the lock is back afterwards.
TEST_F(NetworkCommands, UrlHandlersRunUnlockedAndTheLockComesBack)
{
    const char handlers[] = "on getURL pUrl\nglobal gOut\nput \"get \" & pUrl & \"/\" after gOut\n"
                            "return empty with urlresult \"got\"\nend getURL\n"
                            "on putURL pValue, pUrl\nglobal gOut\n"
                            "put \"put \" & pValue & \"/\" after gOut\nend putURL\n";
    // The script is compiled but no test body is run: the two URL functions are called directly
    // below, which lets the lock be looked at between them.
    ASSERT_EQ(Compile((std::string("on test\nend test\n") + handlers).c_str()), "");
    RyExecContext context;
    context.SetObject(&object);
    RyLockMessages = true;
    RyOwned<RyValue> got;
    RyGetUrlContents(context, TestString("http://a.test/x"), got.out());
    EXPECT_TRUE(RyLockMessages);
    RyPutUrlContents(context, TestString("http://a.test/y"), RyValueOf(TestString("v").get()));
    EXPECT_TRUE(RyLockMessages);
    // The lock is a global, so it is put down again for whatever runs next.
    RyLockMessages = false;
    // The getURL handler returns empty, so "got" can only have come from its urlresult.
    EXPECT_EQ(ElementTextOf(context, got), "got");
    EXPECT_EQ(Global("gOut"), "get http://a.test/x/put v/");
    EXPECT_EQ(ExecErrorText(), "");
}

TEST_F(NetworkCommands, StatementFormsAndTheirFailures)
{
    const struct
    {
        const char *name;
        const char *body;
        const char *result;
        const char *error;
    } rows[] = {
        {"accept beyond the ports", "accept connections on port 65536 with message \"m\"", "",
         "4,"},
        {"datagram read without message",
         "accept datagrams on port 0 with message \"m\"\nread from socket it for 1", "", "779,"},
        {"verification clause after the message",
         "open socket to \"127.0.0.1:1\" with message \"m\" with verification for host \"h\"\n"
         "close socket \"127.0.0.1:1\"",
         "", ""},
        {"secure open without verification",
         "open secure socket to \"nowhere.invalid:1|x\" without verification", "", ""},
        {"an extension file that cannot be opened", "load extension from file \"x.lcm\"",
         "can't open file", ""},
        {"extension data that holds no module",
         "load extension from data \"this text is not a module image\"", "not a module", ""},
        {"unloading an extension", "unload extension \"com.x\"", "module not loaded", ""},
    };
    for (const auto &row : rows)
    {
        RyExecErrors->Clear();
        (void)Run(row.body);
        // A row that expects an error and names no result leaves the result unchecked. "accept
        // beyond the ports" is such a row: only its error is compared.
        if (row.result[0] != '\0' || row.error[0] == '\0')
        {
            EXPECT_EQ(Result(), row.result) << row.name;
        }
        std::string errors = ExecErrorText();
        if (row.error[0] == '\0')
        {
            EXPECT_EQ(errors, "") << row.name;
        }
        else
        {
            // rfind from position 0 asks whether the text starts with the code. The comma belongs
            // to the code, so "4," does not match an error 40.
            EXPECT_EQ(errors.rfind(row.error, 0), 0u) << row.name << ": " << errors;
        }
    }
}

TEST_F(NetworkCommands, MediaControlAnswersNotSupported)
{
    std::string out = Run("put mcisendstring(\"play cdaudio\") & \"/\" & the result into gOut");
    // The function's own value is the empty text before the slash; the reason stands in the result
    // after it.
    EXPECT_EQ(out, "/not supported");
    // It has no form after "the".
    EXPECT_EQ(Compile("on t\nget the mcisendstring of \"x\"\nend t").rfind("240,2,", 0), 0u);
}

} // namespace
