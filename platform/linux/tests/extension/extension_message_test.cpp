// Extension libraries on the message path, from script text: loading them, their handlers
// answering script messages with converted arguments and results, their errors becoming
// execution errors, and unloading taking them off the path again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/engine_hooks.h"
#include "modules/extension/extension_registry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/script_lists.h"
#include "objects/utilities/utilities.h"
#include "script/tests/exec_script_support.h"
#include "script/variable.h"
#include "stack/core/stack.h"
#include "testing/temporary_folder.h"
#include "vm/assembler/assembler.h"

namespace
{

// Foundation, VM and the engine variables, once for the whole program.
class ExtensionEnvironment : public testing::Environment
{
  public:
    // Each step is an ASSERT, so the first failure leaves the function and the later steps never
    // run on a half-started engine. The order matters: the foundation comes first, and the
    // extension registry is initialized before its hooks are installed.
    void SetUp() override
    {
        ASSERT_TRUE(RyFoundationStartup());
        ASSERT_TRUE(RySInitialize());
        // The engine module's handlers reach the script world through the table it fills.
        RyEngineModuleInstall();
        ASSERT_TRUE(RyScriptInitialize());
        // The error lists exist before the engine's globals are initialized, and TearDown deletes
        // them only after those globals are finalized.
        RyParseErrors = new RyDiagnosticList;
        RyExecErrors = new RyDiagnosticList;
        ASSERT_TRUE(RyEngineGlobalsInitialize());
        ASSERT_TRUE(RyExtensionInitialize());
        // The loaded libraries' handlers end the dispatch root's message path.
        RyExtensionInstallEngineHooks();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the engine's extension entry, which comes last there, is emptied
        // before the registry is finalized, and the foundation goes last.
        RyEngineExtensions = {};
        RyExtensionFinalize();
        RyEngineGlobalsFinalize();
        delete RyParseErrors;
        delete RyExecErrors;
        // Both pointers are nulled together, so nothing in the remaining shutdown can reach a
        // deleted list through them.
        RyParseErrors = RyExecErrors = nullptr;
        RyScriptFinalize();
        RySFinalize();
        RyFoundationShutdown();
    }
};

// Registration happens while this constant is initialized, before the tests run. googletest takes
// ownership of the environment and deletes it, so the pointer must not be deleted here.
const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new ExtensionEnvironment);

// The names on the left of each import are the ones the library text below uses. Plus, for
// instance, stands for IntegerPlusInteger, so renaming an alias here means renaming it in Library
// too.
const char kHeader[] = "use __builtin__\n"
                       "use com.vantrel.arithmetic\n"
                       "import any = __builtin__ type any\n"
                       "import string = __builtin__ type string\n"
                       "import number = __builtin__ type number\n"
                       "import list = __builtin__ type list\n"
                       "import sint = __builtin__ type sint\n"
                       "import undefined = __builtin__ type undefined\n"
                       "import Throw = __builtin__ handler Throw\n"
                       "import Plus = com.vantrel.arithmetic handler IntegerPlusInteger\n";

// A library with a handler per case; `tag` tells two such libraries apart.
std::string Library(const std::string &name, const std::string &tag)
{
    // Starting with a std::string operand makes every later + a string concatenation. Numbered
    // registers begin after a handler's parameters: Which has none and starts at %0, AddOne starts
    // at %1 and Pair at %2. In AddOne the sum lands in %3, so x = 41 with %1 = 1 returns 42. The
    // tag goes into a quoted literal unescaped, so it must not contain a quotation mark.
    return "module " + name + " library\n" + kHeader +
           "handler AddOne(in x as sint) returns sint\n"
           "  assignconst %1, 1\n"
           "  invoke Plus, %2, x, %1, %3\n"
           "  return %3\n"
           "end handler\n"
           "handler Which() returns string\n"
           "  assignconst %0, \"" +
           tag +
           "\"\n"
           "  return %0\n"
           "end handler\n"
           "handler Pair(in a as any, in b as number) returns list\n"
           "  assignconst %2, [\"first\", \"second\"]\n"
           "  return %2\n"
           "end handler\n"
           "handler Fill(out x as string) returns undefined\n"
           "  assignconst x, \"filled\"\n"
           "  return\n"
           "end handler\n"
           "handler Fail() returns undefined\n"
           "  assignconst %0, \"deep trouble\"\n"
           "  invoke Throw, %1, %0\n"
           "  return\n"
           "end handler\n"
           "export AddOne\nexport Which\nexport Pair\nexport Fill\nexport Fail\n";
}

class ExtensionMessageTest : public ScriptRunTest
{
  protected:
    // Stands at the end of the owner chain. A message that the test's object does not handle
    // travels up to it, and there the loaded libraries get their turn.
    RyDispatch root;
    // Holds the module images and other input files of one test. As a member it outlives TearDown,
    // so it is still there while the registry is finalized.
    RyTemporaryFolder folder{"ry_extension"};

    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // Without this link a message the script does not handle would have no route to the root,
        // and no library handler could answer it.
        owner.SetOwner(&root);
    }
    void TearDown() override
    {
        // Finalizing and initializing again drops whatever the test loaded, so the next test
        // begins with no libraries. It also leaves the registry initialized, as the environment's
        // own TearDown expects when it finalizes it for the last time.
        RyExtensionFinalize();
        ASSERT_TRUE(RyExtensionInitialize());
        RyScriptListsClear();
        ScriptRunTest::TearDown();
    }

    // The module's image in a file of the test's folder.
    std::string Image(const std::string &text, const std::string &leaf)
    {
        std::vector<uint8_t> image;
        std::string error;
        // EXPECT, not ASSERT, because a fatal assertion can only be used in a function returning
        // void. A module that does not assemble is reported here with the assembler's message, and
        // the load that follows is then likely to fail as well.
        EXPECT_TRUE(RyAssembleModule(text, leaf + ".vma", image, error)) << error;
        std::string path = folder.PathOf(leaf + ".vmx");
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so the image is complete on disk before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
        return path;
    }
    // Runs the lines as the handler "run" of the object; the status of the send.
    RyExecStatus Run(const std::string &lines)
    {
        // gOut is declared global outside the handler, so what the lines put into it can be read
        // through Global after the handler has ended.
        std::string script = "global gOut\non run\n" + lines + "\nend run";
        // A script that does not compile gives the same status as one that fails while running.
        // Tests that expect an error from Run therefore look at the error text as well.
        if (!Compile(script.c_str()).empty()) return kRyExecStatusError;
        return Send("run");
    }
    std::string Load(const std::string &path)
    {
        // A load that fails still ends normally and leaves its reason in the result, so the status
        // is expected to be normal either way. The returned text is empty on success and the
        // reason otherwise. The path sits inside a quoted script literal and must not contain a
        // quotation mark.
        EXPECT_EQ(Run("load extension from file \"" + path + "\"\nput the result into gOut"),
                  kRyExecStatusNormal);
        return Global("gOut");
    }
};

TEST_F(ExtensionMessageTest, HandlersAnswerScriptMessagesWithConvertedValues)
{
    // Every row needs this library, so a failed load ends the test here.
    ASSERT_EQ(Load(Image(Library("test.greet", "one"), "greet")), "");
    struct Row
    {
        const char *name;
        const char *lines;
        const char *out;
    };
    // In the first row the text "41" becomes the integer 41, AddOne returns 42, and the result
    // reads back as "42". The list from Pair arrives with keys 1 and 2, which join to
    // "firstsecond". A literal given to Fill has no variable to receive "filled", so "ran" only
    // shows that the script went on after the call.
    const Row rows[] = {
        {"a text argument reaches an integer parameter", "addOne \"41\"\nput the result into gOut",
         "42"},
        {"a function call", "put addOne(9) into gOut", "10"},
        {"a proper list comes back as an array from 1",
         "pair \"x\", 2\nput the result into tList\nput tList[1] & tList[2] into gOut",
         "firstsecond"},
        {"an out parameter fills the variable", "fill tVar\nput tVar into gOut", "filled"},
        {"an out parameter given a literal leaves it", "fill \"lit\"\nput \"ran\" into gOut",
         "ran"},
        {"handler names are caseless", "WHICH\nput the result into gOut", "one"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Run(row.lines), kRyExecStatusNormal) << ExecErrorText();
        EXPECT_EQ(Global("gOut"), row.out);
        // Keeps one row's errors out of the text printed for the next.
        RyExecErrors->Clear();
    }
}

TEST_F(ExtensionMessageTest, FailuresBecomeExecutionErrors)
{
    ASSERT_EQ(Load(Image(Library("test.greet", "one"), "greet")), "");
    struct Row
    {
        const char *name;
        const char *message;
        // The arrays behind these lists live as long as rows, because the rows are initialized in
        // place. Copying a Row copies only the view, so a copy must not outlive the original.
        std::initializer_list<const char *> arguments;
        // Searched for anywhere in the error text. The trailing comma ends the code, so "885,"
        // cannot match a longer number that merely starts with 885.
        const char *error;
    };
    const Row rows[] = {
        {"a thrown error gives its domain and message", "fail", {}, "864,0,0,deep trouble"},
        {"too few arguments", "addOne", {}, "885,"},
        {"too many arguments", "which", {"1"}, "886,"},
        {"an argument that is no number", "addOne", {"abc"}, "899,"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Sent directly with its arguments, with no script compiled for the row, so a compile
        // error cannot be mistaken for the expected failure.
        EXPECT_EQ(Send(row.message, row.arguments), kRyExecStatusError);
        EXPECT_NE(ExecErrorText().find(row.error), std::string::npos) << ExecErrorText();
        RyExecErrors->Clear();
    }
    // The thrown error's backtrace follows its domain and message.
    EXPECT_EQ(Send("fail"), kRyExecStatusError);
    // The list was cleared after the last row, so this text comes from the one send just above.
    // The three codes are looked up separately, and their order is not checked.
    std::string errors = ExecErrorText();
    EXPECT_NE(errors.find("863,"), std::string::npos) << errors;
    EXPECT_NE(errors.find("865,"), std::string::npos) << errors;
    EXPECT_NE(errors.find("866,"), std::string::npos) << errors;
}

TEST_F(ExtensionMessageTest, UnloadTakesTheLibraryOffThePath)
{
    ASSERT_EQ(Load(Image(Library("test.older", "older"), "older")), "");
    ASSERT_EQ(Load(Image(Library("test.newer", "newer"), "newer")), "");
    ASSERT_EQ(Run("put the loadedextensions into gOut"), kRyExecStatusNormal);
    // The list has one name per line with the latest load first, the same order in which the
    // libraries are asked.
    EXPECT_EQ(Global("gOut"), "test.newer\ntest.older");
    // The library loaded last answers a handler both have.
    ASSERT_EQ(Run("which\nput the result into gOut"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gOut"), "newer");
    // The name is given in capitals although the module is called test.newer: names match in any
    // letter case when unloading.
    ASSERT_EQ(Run("unload extension \"TEST.NEWER\"\nput the result into gOut"),
              kRyExecStatusNormal);
    EXPECT_EQ(Global("gOut"), "");
    ASSERT_EQ(Run("which\nput the result into gOut"), kRyExecStatusNormal);
    // The older library was only hidden by the newer one, so its handler answers again without
    // being reloaded.
    EXPECT_EQ(Global("gOut"), "older");
    ASSERT_EQ(Run("unload extension \"test.newer\"\nput the result into gOut"),
              kRyExecStatusNormal);
    // Unloading a module that is not there is no execution error: the script ends normally and the
    // result carries the message.
    EXPECT_EQ(Global("gOut"), "module not loaded");
    ASSERT_EQ(Run("unload extension \"test.older\""), kRyExecStatusNormal);
    // With both libraries gone nothing on the path has the handler. Sending directly shows this as
    // its own status, distinct from an error.
    EXPECT_EQ(Send("which"), kRyExecStatusNotHandled);
}

TEST_F(ExtensionMessageTest, LoadFailuresAnswerInTheResult)
{
    std::string main = Library("com.acme.widget", "main");
    EXPECT_EQ(Load(folder.PathOf("missing.vmx")), "can't open file");
    std::ofstream(folder.PathOf("junk.vmx")) << "not a module";
    // Only a non-empty result is required, so the wording for a malformed file can change without
    // breaking the test.
    EXPECT_NE(Load(folder.PathOf("junk.vmx")), "");
    EXPECT_EQ(Send("which"), kRyExecStatusNotHandled);
    // A support module must be named under the main module.
    std::vector<uint8_t> both, support;
    std::string error;
    ASSERT_TRUE(RyAssembleModule(main, "main.vma", both, error)) << error;
    // The name com.acme.widgetx starts with the same characters as com.acme.widget but has no dot
    // after them. It must still be refused, so comparing the leading characters alone would not be
    // enough.
    ASSERT_TRUE(RyAssembleModule("module com.acme.widgetx\n", "x.vma", support, error)) << error;
    // A file may hold several images end to end. The first is the main module and those after it
    // are its support modules.
    both.insert(both.end(), support.begin(), support.end());
    std::ofstream(folder.PathOf("pair.vmx"), std::ios::binary)
        .write(reinterpret_cast<const char *>(both.data()), std::streamsize(both.size()));
    EXPECT_EQ(Load(folder.PathOf("pair.vmx")),
              "failed to load modules: support modules' names did not begin with "
              "'com.acme.widget'");
    // The main module's own image is sound, yet its handlers are not reachable either: one refused
    // support module stops the whole file from loading.
    EXPECT_EQ(Send("which"), kRyExecStatusNotHandled);
}

// A record parameter takes a script array with one element per field, found in any letter case;
// a record returned comes back as an array keyed by its field names.
TEST_F(ExtensionMessageTest, RecordsTravelAsArraysKeyedByTheirFields)
{
    ASSERT_EQ(Load(Image("module test.records library\n"
                         "use __builtin__\n"
                         "import number = __builtin__ type number\n"
                         "type point = record (x as number, y as number)\n"
                         "typedef Point = point\n"
                         "handler Mirror(in p as Point) returns Point\n"
                         "  return p\n"
                         "end handler\n"
                         "export Mirror\n",
                         "records")),
              "");
    // The keys are capitals while the fields are x and y, and one value is a number and the other
    // text, so this covers both the caseless lookup and the conversion of each field.
    const char *const fill = "put 3 into tA[\"X\"]\nput \"4\" into tA[\"Y\"]\n";
    ASSERT_EQ(Run(std::string(fill) + "mirror tA\nput the result into tR\n"
                                      "put tR[\"x\"] & \",\" & tR[\"y\"] & \",\" & "
                                      "the number of elements of tR into gOut"),
              kRyExecStatusNormal)
        << ExecErrorText();
    // The two fields and then the element count: 3, 4 and exactly 2 elements.
    EXPECT_EQ(Global("gOut"), "3,4,2");
    // Each row spoils the array in one way after the fill has run again: three elements, one
    // element, or two with a value that does not convert. All give the code that a single
    // unconvertible argument gives.
    struct Row
    {
        const char *name;
        const char *lines;
    } refused[] = {
        {"an extra key", "put 5 into tA[\"Z\"]\nmirror tA"},
        {"a missing key", "delete variable tA[\"Y\"]\nmirror tA"},
        {"a field that is no number", "put \"abc\" into tA[\"X\"]\nmirror tA"},
    };
    for (const Row &row : refused)
    {
        SCOPED_TRACE(row.name);
        RyExecErrors->Clear();
        EXPECT_EQ(Run(std::string(fill) + row.lines), kRyExecStatusError);
        EXPECT_NE(ExecErrorText().find("899,"), std::string::npos) << ExecErrorText();
    }
    // The loop clears before each row, so the last row's errors are still there to be removed.
    RyExecErrors->Clear();
}

// The library a binding names is looked up in the library mapping under "module/library",
// then under the bare name; either loads it from beside the engine under that key.
TEST_F(ExtensionMessageTest, TheLibraryMappingNamesTheLibraryABindingLoads)
{
    // The first line replaces the whole mapping from text in the form key:value, and the second
    // adds one key through array notation. The values x and y turn up in no expected path, because
    // a match yields "./" and the key.
    ASSERT_EQ(Run("set the vurlibrarymapping to \"com.acme.zip/zlib1:x\"\n"
                  "set the vurlibrarymapping[\"zlib2\"] to \"y\""),
              kRyExecStatusNormal)
        << ExecErrorText();
    // ZLIB1 matches in spite of its case, but the path keeps the spelling asked for. For com.other
    // neither "com.other/zlib1" nor "zlib1" is a key, so the name comes back unchanged, as it does
    // for zlib3. zlib2 is found under its bare name.
    struct Row
    {
        const char *module, *library, *path;
    } rows[] = {
        {"com.acme.zip", "zlib1", "./com.acme.zip/zlib1"},
        {"com.acme.zip", "ZLIB1", "./com.acme.zip/ZLIB1"},
        {"com.other", "zlib1", "zlib1"},
        {"com.acme.zip", "zlib2", "./zlib2"},
        {"com.acme.zip", "zlib3", "zlib3"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.module) + " " + row.library);
        // Declared inside the loop, so each row's strings are released before the next row creates
        // its own.
        RyOwned<RyString> module_name, library, path;
        ASSERT_TRUE(RyStringCreateWithCString(row.module, module_name.out()));
        ASSERT_TRUE(RyStringCreateWithCString(row.library, library.out()));
        ASSERT_TRUE(RyExtensionMapForeignLibrary(module_name, library, path.out()));
        EXPECT_STREQ(RyStringGetCString(path), row.path);
    }

    // A real library (the C library's maths) placed beside the engine under the mapped key.
    const char kMaths[] = "/lib/x86_64-linux-gnu/libm.so.6";
    // The path exists only on some systems. Where it is missing, the mapping rows above have still
    // been checked, but the test is reported as skipped.
    if (!std::ifstream(kMaths)) GTEST_SKIP() << "no " << kMaths;
    RyOwned<RyString> engine;
    ASSERT_TRUE(RyLibraryGetEngineFolder(engine.out()));
    std::filesystem::path beside =
        std::filesystem::path(RyStringGetCString(engine)) / "com.acme.zip";
    std::filesystem::create_directories(beside);
    // Overwriting lets the copy succeed when an earlier run left its file behind. The file ends in
    // .so although the mapped path does not, so the suffix is supplied during loading.
    std::filesystem::copy_file(kMaths, beside / "zlib1.so",
                               std::filesystem::copy_options::overwrite_existing);
    // The module must be called com.acme.zip, because its name is the first half of the mapping
    // key. The binding "zlib1>cos" then gives the library and the symbol to find in it.
    ASSERT_EQ(Load(Image("module com.acme.zip library\n"
                         "use __builtin__\n"
                         "import double = __builtin__ type double\n"
                         "foreign handler Cos(in x as double) returns double binds \"zlib1>cos\"\n"
                         "handler Cosine(in x as double) returns double\n"
                         "  invoke Cos, %1, x\n"
                         "  return %1\n"
                         "end handler\n"
                         "export Cosine\n",
                         "zip")),
              "");
    EXPECT_EQ(Run("put cosine(0) into gOut"), kRyExecStatusNormal) << ExecErrorText();
    // The cosine of 0 is exactly 1, so no rounding can disturb the comparison, and the double
    // reads back as "1" without decimals.
    EXPECT_EQ(Global("gOut"), "1");
    // This folder lies beside the engine, not in the test's temporary folder, so the test has to
    // remove it itself.
    std::filesystem::remove_all(beside);
}

// An extension's own images: a file in the resource folder it was loaded with, read while its
// handler runs. Files are found for the engine's target, so the script runs in a stack, the
// default one while it runs, even for the absolute path the folder gives. A file is read on demand,
// so a leaf that names none there fails when its size is first asked for.
TEST_F(ExtensionMessageTest, AnExtensionReadsImagesFromItsResourceFolder)
{
    // A 3 × 1 BMP, 24 bits a pixel, its one row padded to 12 bytes.
    const std::vector<uint8_t> bmp = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 54, 0,  0, 0, 40, 0, 0,
                                      0,   3,   0,  0, 0, 1, 0, 0, 0, 1, 0,  24, 0, 0, 0,  0, 0,
                                      0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0,  0, 0,
                                      0,   0,   0,  1, 2, 3, 4, 5, 6, 7, 8,  9,  0, 0, 0};
    std::filesystem::create_directories(folder.PathOf("resources"));
    std::ofstream(folder.PathOf("resources/three.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bmp.data()), std::streamsize(bmp.size()));
    // Both invokes name %9 for a return value that nothing reads. The useful results come back
    // through the last argument of each call, image and then width.
    std::string path = Image("module test.pictures library\n"
                             "use __builtin__\n"
                             "use com.vantrel.canvas\n"
                             "import string = __builtin__ type string\n"
                             "import uint = __builtin__ type uint\n"
                             "import Image = com.vantrel.canvas type Image\n"
                             "import OfResource = com.vantrel.canvas handler "
                             "ImageMakeWithResourceFile\n"
                             "import WidthOf = com.vantrel.canvas handler ImageGetWidth\n"
                             "handler ResourceWidth(in leaf as string) returns uint\n"
                             "  local image as Image\n"
                             "  local width as uint\n"
                             "  invoke OfResource, %9, leaf, image\n"
                             "  invoke WidthOf, %9, image, width\n"
                             "  return width\n"
                             "end handler\n"
                             "export ResourceWidth\n",
                             "pictures");
    RyStack stack;
    stack.SetOwner(&root);
    // The path is now object, stack, root, so messages still reach the library handlers at the
    // root.
    owner.SetOwner(&stack);
    // Written out instead of using Load, which has no way to pass a resource path.
    ASSERT_EQ(Run("load extension from file \"" + path + "\" with resource path \"" +
                  folder.PathOf("resources") + "\"\nput the result into gOut"),
              kRyExecStatusNormal)
        << ExecErrorText();
    ASSERT_EQ(Global("gOut"), "");
    ASSERT_EQ(Run("put resourceWidth(\"three.bmp\") into gOut"), kRyExecStatusNormal)
        << ExecErrorText();
    EXPECT_EQ(Global("gOut"), "3");
    EXPECT_EQ(Run("put resourceWidth(\"none.bmp\") into gOut"), kRyExecStatusError);
    // The text shows that the failure comes from asking for the size, not from a script that did
    // not compile or a handler that was not found.
    EXPECT_NE(ExecErrorText().find("Unable to get image geometry."), std::string::npos)
        << ExecErrorText();
    RyExecErrors->Clear();
    // The stack is a local and is destroyed when the test returns, before TearDown runs, so the
    // object must be moved off it first.
    owner.SetOwner(&root);
}

} // namespace
