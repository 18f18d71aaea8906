// The installer build's hooks: put without a container, the server-only properties, the URL
// fallbacks behind script URLs, and the recording features it lacks.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/modes/variant_hooks.h"
#include "objects/system/facade.h"
#include "objects/utilities/utilities.h"
#include "script/exec_context.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// Many calls below wrap the result in a temporary, which lives until the end of the full
// expression, so the borrowed reference inside the value stays valid during the call.
RyOwned<RyString> Str(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// The message box is the global variable "msg". It is looked up again and converted in a fresh
// context on each call, so the text read does not depend on the context used for the put.
std::string MessageBox()
{
    RyOwned<RyString> text;
    RyExecContext context;
    EXPECT_TRUE(
        context.ConvertToString(RyVariableFindGlobalWithCString("msg")->GetValueRef(), text.out()));
    return Utf8(text);
}

TEST(ModeHooks, PutWithoutAContainerGoesToTheMessageBox)
{
    RyExecContext context;
    // The three modes build on what is there: plain replaces, append gives "bc" and prepend gives
    // "abc". A last plain put shows that the old text is dropped.
    EXPECT_TRUE(RyModePutIntoMessageBox(context, kRyPutModePlain, RyValueOf(Str("b").get())));
    EXPECT_EQ(MessageBox(), "b");
    EXPECT_TRUE(RyModePutIntoMessageBox(context, kRyPutModeAppend, RyValueOf(Str("c").get())));
    EXPECT_TRUE(RyModePutIntoMessageBox(context, kRyPutModePrepend, RyValueOf(Str("a").get())));
    EXPECT_EQ(MessageBox(), "abc");
    EXPECT_TRUE(RyModePutIntoMessageBox(context, kRyPutModePlain, RyValueOf(Str("new").get())));
    EXPECT_EQ(MessageBox(), "new");
    // Modes outside those three are refused, and the check after the loop shows that no refused
    // call touched the text.
    for (uint32_t mode : {0u, 5u, 6u, 7u, 8u, 9u})
        EXPECT_FALSE(RyModePutIntoMessageBox(context, mode, RyValueOf(Str("x").get())));
    EXPECT_EQ(MessageBox(), "new");
}

TEST(ModeHooks, ServerPropertiesHaveFixedAnswers)
{
    // Setting a server property needs only to be accepted here; the answers below are the same
    // fixed ones whatever was set.
    RyModeSetServerProperty(0, RyValueOf(Str("abc").get()));
    RyOwned<RyString> session(RyModeGetSessionId());
    EXPECT_EQ(RyStringGetLength(session), 0u);
    EXPECT_EQ(RyModeGetErrorMode(), 0);
    EXPECT_EQ(RyModeGetOutputLineEndings(), 2);
    EXPECT_EQ(RyModeGetOutputTextEncoding(), 0);
    RyOwned<RyString> version(RyModeMediaFrameworkVersion());
    EXPECT_EQ(Utf8(version), "0.0");
    RyExecContext context;
    RyOwned<RyString> formats;
    RyModeRecordFormats(context, formats.out());
    EXPECT_EQ(RyStringGetLength(formats), 0u);
    EXPECT_EQ(RyModeRecordLoudness(context), 0);
}

TEST(ModeHooks, UrlsNobodyHandlesFallBackToNothing)
{
    ASSERT_TRUE(RySystemServicesInitialize());
    RyExecContext context;
    // The result is filled beforehand so that the http fallback can be seen to leave it alone
    // while giving an empty string.
    context.SetTheResultToStaticCString("kept");
    // The variable goes in unset and is released after each fetch, so the call has to store a
    // value on every path, including the one for an invalid URL.
    RyValueRef value;
    RyGetUrlContents(context, Str("http://example.invalid/x"), value);
    EXPECT_EQ(RyStringGetLength(RyValueAs<RyString>(value)), 0u);
    RyValueRelease(value);
    RyOwned<RyString> result;
    ASSERT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
    EXPECT_EQ(Utf8(result), "kept");

    // The name starts with a digit, which the scheme test refuses, so the result reports the URL
    // instead of being kept.
    RyGetUrlContents(context, Str("1abc"), value);
    RyValueRelease(value);
    ASSERT_TRUE(context.ConvertToString(RyTheResult->GetValueRef(), result.out()));
    EXPECT_EQ(Utf8(result), "invalid URL: 1abc");

    RyTemporaryFolder folder("ry_hooks");
    std::string url = "file:" + folder.PathOf("note.txt");
    RyPutUrlContents(context, Str(url.c_str()), RyValueOf(Str("one\ntwo").get()));
    // A successful put clears the result, which still held the message about the invalid URL.
    EXPECT_TRUE(RyTheResult->IsUnset());
    RyGetUrlContents(context, Str(url.c_str()), value);
    EXPECT_EQ(Utf8(RyValueAs<RyString>(value)), "one\ntwo");
    RyValueRelease(value);
    std::string binurl = "binfile:" + folder.PathOf("note.txt");
    RyGetUrlContents(context, Str(binurl.c_str()), value);
    // The text has 7 characters but the file holds 8 bytes, because the file: form stores the
    // newline as two bytes and turns it back when reading. The binfile: form returns the bytes as
    // they are, as data and not as a string.
    EXPECT_EQ(RyDataGetLength(RyValueAs<RyData>(value)), 8u);
    RyValueRelease(value);
    EXPECT_FALSE(RyErrorIsPending());
}

} // namespace
