// Handlers compiled into an object's script and run through its messages: parse codes, the first
// definition winning, arguments and statuses, the debugger's retry and watches, listings, and
// the per-object copies of a behaviour's script locals, which the object model keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/name.h"
#include "objects/engine/watched_variables.h"
#include "script/behavior_table.h"
#include "script/run_state.h"
#include "script/tests/exec_script_support.h"
#include "script/variable.h"

namespace
{

class HandlersTest : public ScriptRunTest
{
  protected:
    void TearDown() override
    {
        RyExitToTop = false;
        RyMessagePassed = false;
        RyPreserveVariables = false;
        RyDebugTracing = false;
        RyDebugTraceErrorHook = nullptr;
        ScriptRunTest::TearDown();
    }

    RyObjectHandler *Find(RyHandlerKind kind, const char *name)
    {
        RyOwned<RyName> key;
        EXPECT_TRUE(RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), key.out()));
        RyObjectHandler *handler = nullptr;
        if (object.GetHandlerList()->FindHandler(kind, key, handler) != kRyExecStatusNormal)
            return nullptr;
        return handler;
    }
};

TEST_F(HandlersTest, ParseCodes)
{
    struct Row
    {
        const char *name;
        const char *script;
        const char *first_error;
    };
    const Row rows[] = {
        {"private getprop", "private getprop x\nend x", "165,"},
        {"private before a handler word", "private x", "165,"},
        {"command word as name", "on put\nend put", "169,"},
        {"no name", "on\n", "175,"},
        {"end with another name", "on a\nend b", "167,"},
        {"end without a name", "on a\nend", "174,"},
        {"script ends inside", "on a\nput 1 into x\n", "173,"},
        {"misplaced else", "on a\nelse\nend a", "176,"},
        {"not a statement", "on a\n42\nend a", "173,"},
        {"parameter twice", "on a x, x\nend a", "493,"},
        {"function word as parameter", "on a abs\nend a", "170,"},
        {"statement fails", "on a\nput 1 into\nend a", "166,"},
        {"declaration fails", "local = 3", "172,"},
        {"next outside the loop word", "on a\nnext handler\nend a", "166,"},
    };
    for (const Row &row : rows)
    {
        std::string errors = Compile(row.script);
        EXPECT_NE(errors.find(row.first_error), std::string::npos) << row.name << ": " << errors;
    }
    EXPECT_EQ(Compile("on log\nend log\nprivate on x\nend x\nprivate function f\nend f"), "");
    ASSERT_NE(Find(kRyHandlerKindCommand, "x"), nullptr);
    EXPECT_TRUE(Find(kRyHandlerKindCommand, "x")->IsPrivate());
    EXPECT_NE(Find(kRyHandlerKindCommand, "log"), nullptr);
}

TEST_F(HandlersTest, FirstDefinitionWinsAndKeptHandlersAreFoundAfterAFailure)
{
    EXPECT_EQ(Compile("on mouseUp\nput 1 into gFirstWins\nend mouseUp\n"
                      "on mouseUp\nput 2 into gFirstWins\nend mouseUp"),
              "");
    ASSERT_EQ(Compile("global gFirstWins\non mouseUp\nput 1 into gFirstWins\nend mouseUp\n"
                      "on mouseUp\nput 2 into gFirstWins\nend mouseUp"),
              "");
    EXPECT_EQ(Send("mouseup"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gFirstWins"), "1");

    // Handlers kept before an error stay reachable in the list, in whatever order they were
    // written.
    std::string script;
    for (const char *name : {"zeta", "alpha", "mid", "beta", "omega", "gamma"})
        script += std::string("on ") + name + "\nend " + name + "\n";
    script += "on broken\nend other\n";
    RyObjectHandlerList list;
    EXPECT_FALSE(list.ParseString(&object, TestString(script.c_str())));
    RyParseErrors->Clear();
    for (const char *name : {"zeta", "alpha", "mid", "beta", "omega", "gamma"})
    {
        RyOwned<RyName> key;
        ASSERT_TRUE(RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), key.out()));
        EXPECT_TRUE(list.HasHandler(kRyHandlerKindCommand, key)) << name;
    }
}

TEST_F(HandlersTest, ExtraArgumentsGetSlotsOfTheirOwn)
{
    ASSERT_EQ(Compile("global gParamCount, gFifth, gName, gSecond\n"
                      "on three a, b, c\nput paramCount() into gParamCount\n"
                      "put param(5) into gFifth\nput param(0) into gName\nput b into gSecond\n"
                      "end three"),
              "");
    EXPECT_EQ(Send("three", {"1", "2", "3", "4", "5"}), kRyExecStatusNormal);
    EXPECT_EQ(Global("gParamCount"), "5");
    EXPECT_EQ(Global("gFifth"), "5");
    EXPECT_EQ(Global("gName"), "three");
    EXPECT_EQ(Global("gSecond"), "2");
}

// Each call has its own parameters and locals, a recursive one too, and a call that reuses
// the storage of an ended one starts from the declarations again.
TEST_F(HandlersTest, EveryCallStartsFromTheDeclarations)
{
    ASSERT_EQ(Compile("global gTrail\n"
                      "on down n\nlocal tMine = \"s\"\nput tWord after gTrail\n"
                      "put n into tWord\nput n after tMine\nif n then down false\n"
                      "put tMine after gTrail\nput tWord after gTrail\nput \",\" after gTrail\n"
                      "end down"),
              "");
    EXPECT_EQ(Send("down", {"true"}), kRyExecStatusNormal);
    EXPECT_EQ(Global("gTrail"), "tWordtWordsfalsefalse,struetrue,");
    EXPECT_EQ(Send("down", {"false"}), kRyExecStatusNormal);
    EXPECT_EQ(Global("gTrail"), "tWordtWordsfalsefalse,struetrue,tWordsfalsefalse,");
}

TEST_F(HandlersTest, GetPropWithoutKeySeesTheFirstArgumentAfterTheKey)
{
    ASSERT_EQ(Compile("global gProp, gPropCount\n"
                      "getprop size v\nput v into gProp\nput paramCount() into gPropCount\n"
                      "end size"),
              "");
    EXPECT_EQ(Send("size", {"the key", "value"}, kRyHandlerKindGetProp), kRyExecStatusNormal);
    EXPECT_EQ(Global("gProp"), "value");
    EXPECT_EQ(Global("gPropCount"), "2");
}

TEST_F(HandlersTest, ByReferenceParameters)
{
    ASSERT_EQ(Compile("global gByRef\n"
                      "on caller\nput 1 into v\nbump v\nput v into gByRef\nbump 3\nend caller\n"
                      "on bump @a\nput a + 1 into a\nend bump"),
              "");
    EXPECT_EQ(Send("caller"), kRyExecStatusError);
    EXPECT_EQ(Global("gByRef"), "2");
    // The literal argument cannot be bound: 242 at the line before "on bump", column 1.
    EXPECT_NE(ExecErrorText().find("242,7,1,bump"), std::string::npos) << ExecErrorText();
}

TEST_F(HandlersTest, StatusesBecomeTheHandlersOutcome)
{
    ASSERT_EQ(Compile("global gAfterExit\n"
                      "on passer\npass passer\nend passer\n"
                      "on looper\nnext repeat\nend looper\n"
                      "on outer\ninner\nput 1 into gAfterExit\nend outer\n"
                      "on inner\nexit to top\nend inner\n"
                      "on leaver\nexit leaver\nput 1 into gAfterExit\nend leaver\n"
                      "on thrower\nthrow \"mine\"\nend thrower"),
              "");
    RyMessagePassed = false;
    EXPECT_EQ(Send("passer"), kRyExecStatusPass);
    EXPECT_TRUE(RyMessagePassed);

    EXPECT_EQ(Send("looper"), kRyExecStatusError);
    std::string errors = ExecErrorText();
    EXPECT_EQ(errors.substr(0, 15), "241,6,1,looper\n") << errors;
    EXPECT_NE(errors.find("353,"), std::string::npos) << errors;

    RyExecErrors->Clear();
    EXPECT_EQ(Send("leaver"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gAfterExit"), "");
    EXPECT_EQ(Send("outer"), kRyExecStatusNormal);
    EXPECT_TRUE(RyExitToTop);
    EXPECT_EQ(Global("gAfterExit"), "");
    // While exiting to top no message is sent.
    EXPECT_EQ(Send("leaver"), kRyExecStatusNotHandled);
    RyExitToTop = false;

    EXPECT_EQ(Send("thrower"), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText(), "mine");
}

TEST_F(HandlersTest, FailingStepRecords241AtOnceUnlessTheDebuggerTakesIt)
{
    ASSERT_EQ(Compile("global gRetry\non fails\nput 1 + gRetry into gDone\nend fails"), "");
    RyVariable *retry = RyVariableFindGlobalWithCString("gRetry");
    ASSERT_TRUE(retry->SetValue(RyValueOf(TestString("x").get())));
    EXPECT_EQ(Send("fails"), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 24), "395,3,1\n465,3,1\n241,3,1,") << ExecErrorText();

    // The debugger fixes the variable the first time it is asked.
    RyExecErrors->Clear();
    RyDebugTracing = true;
    static int asked;
    asked = 0;
    RyDebugTraceErrorHook = [](RyExecContext &, uint16_t, uint16_t, uint16_t code)
    {
        asked++;
        EXPECT_EQ(code, 241);
        RyVariable *fixed = RyVariableFindGlobalWithCString("gRetry");
        fixed->SetNumber(2);
        return true;
    };
    EXPECT_EQ(Send("fails"), kRyExecStatusNormal);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ExecErrorText().find("241"), std::string::npos) << ExecErrorText();
}

TEST_F(HandlersTest, PreservedScriptLocalsKeepTheirValues)
{
    const char *script = "local sKept\nlocal sReset = 5\n"
                         "on change\nput 7 into sKept\nput 8 into sReset\nend change\n"
                         "on report\nput sKept, sReset into gReport\nend report";
    ASSERT_EQ(Compile((std::string("global gReport\n") + script).c_str()), "");
    EXPECT_EQ(Send("change"), kRyExecStatusNormal);
    RyPreserveVariables = true;
    ASSERT_EQ(Compile((std::string("global gReport\n") + script).c_str()), "");
    EXPECT_EQ(Send("report"), kRyExecStatusNormal);
    EXPECT_EQ(Global("gReport"), "7,5");
}

TEST_F(HandlersTest, Listing)
{
    ASSERT_EQ(Compile("on a\nend a\n\nprivate function b\nend b\ngetprop c\nend c"), "");
    object.SetLongName(TestString("button \"x\""));
    struct Row
    {
        bool include_private, with_object;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {true, false, {"M a 1 2", "PF b 4 5", "G c 6 7"}},
        {false, true, {"M a 1 2 button \"x\"", "G c 6 7"}},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyArray> lines;
        ASSERT_TRUE(object.GetHandlerList()->ListHandlers(row.include_private, row.with_object,
                                                          lines.out()));
        ASSERT_EQ(RyArrayGetCount(lines), row.lines.size());
        for (size_t i = 0; i < row.lines.size(); i++)
        {
            RyValueRef line;
            ASSERT_TRUE(RyArrayFetchValueAtIndex(lines, int32_t(i + 1), line));
            EXPECT_EQ(Utf8(RyValueAs<RyString>(line)), row.lines[i]);
        }
    }
}

TEST_F(HandlersTest, DeclarationCountsDoNotWrap)
{
    RyObjectHandlerList list;
    for (uint32_t i = 0; i < kRyMaxDeclarations; i++)
    {
        RyOwned<RyName> name;
        ASSERT_TRUE(RyNameCreateWithIndex(int32_t(i), name.out()));
        RyVariableRef *reference;
        ASSERT_EQ(list.NewScriptLocal(name, nullptr, reference, false), kRyParseStatusNormal);
        delete reference;
    }
    RyVariableRef *reference;
    EXPECT_EQ(list.NewScriptLocal(kRyEmptyName, nullptr, reference, false), kRyParseStatusError);
    EXPECT_EQ(list.GetScriptLocalCount(), kRyMaxDeclarations);
}

TEST_F(HandlersTest, TooManyArgumentsAreRefused)
{
    ASSERT_EQ(Compile("on many\nend many"), "");
    RyParameterChain chain;
    for (uint32_t i = 0; i <= kRyMaxDeclarations; i++)
    {
        RyParameter *parameter = new RyParameter;
        parameter->SetNext(chain.GetFirst());
        chain.Slot() = parameter;
    }
    RyObjectHandler *handler = Find(kRyHandlerKindCommand, "many");
    EXPECT_EQ(object.ExecuteHandler(handler, chain.GetFirst()), kRyExecStatusError);
    EXPECT_EQ(ExecErrorText().substr(0, 4), "242,");
}

} // namespace

namespace
{

struct WatchLog
{
    static inline std::vector<std::string> told;
    static void Hook(RyExecContext &, RyValueRef, RyNameRef name)
    {
        told.push_back(Utf8(RyNameGetString(name)));
    }
};

RyNameRef WatchName(const char *text)
{
    RyNameRef name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name));
    return name;
}

TEST_F(HandlersTest, WatchesTheFirstEntryThatAppliesDecides)
{
    ASSERT_EQ(Compile("global gWatched\n"
                      "on watchedHere\nput 1 into tLocal\nput 2 into gWatched\nend watchedHere\n"
                      "on elsewhere\nput 3 into tLocal\nend elsewhere"),
              "");
    RyOwned<RyName> here(WatchName("watchedHere")), local(WatchName("tLocal")),
        global(WatchName("gWatched"));
    RyOwned<RyString> never = TestString("\"FALSE\"");
    RyWatchedVariable entries[] = {
        {nullptr, here, local, nullptr},
        // Applies to the global first, and its condition is never true.
        {nullptr, nullptr, global, never},
        {nullptr, nullptr, global, nullptr},
    };
    auto *saved_hook = RyDebugWatchVariable;
    RyWatchedVariables = entries;
    RyWatchedVariableCount = 3;
    RyDebugWatchVariable = WatchLog::Hook;
    WatchLog::told.clear();
    EXPECT_EQ(Send("watchedHere"), kRyExecStatusNormal);
    EXPECT_EQ(Send("elsewhere"), kRyExecStatusNormal);
    RyWatchedVariables = nullptr;
    RyWatchedVariableCount = 0;
    RyDebugWatchVariable = saved_hook;
    EXPECT_EQ(WatchLog::told, std::vector<std::string>{"tLocal"});
}

TEST_F(HandlersTest, ItOutsideAHandlerChangesNothing)
{
    RyExecContext context;
    EXPECT_EQ(context.GetItVariable(), nullptr);
    context.SetItToValue(RyValueOf(TestString("x").get()));
    EXPECT_EQ(context.GetStatus(), kRyExecStatusNormal);
}

} // namespace

namespace
{

TEST_F(HandlersTest, BehaviourScriptLocalsAreCopiedPerObject)
{
    ASSERT_EQ(Compile("local sShared = 5\non bump\nput sShared + 1 into sShared\nend bump"), "");
    RyObjectHandler *bump = Find(kRyHandlerKindCommand, "bump");
    // Two objects use the behaviour whose script is the object's.
    RyOwned<RyName> stack;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Library", 7, stack.out()));
    RyBehaviorUse *first = nullptr, *second = nullptr;
    ASSERT_TRUE(RyBehaviorTableAcquire(nullptr, 1004, stack, first));
    ASSERT_TRUE(RyBehaviorTableAcquire(nullptr, 1004, stack, second));
    first->GetKey()->Bind(&object);
    for (int i = 0; i < 2; i++)
    {
        RyExecContext context(&object, object.GetHandlerList(), bump);
        context.SetBehaviour(first);
        EXPECT_EQ(bump->Exec(context, nullptr), kRyExecStatusNormal);
    }
    RyExecContext context(&object, object.GetHandlerList(), bump);
    context.SetBehaviour(second);
    EXPECT_EQ(bump->Exec(context, nullptr), kRyExecStatusNormal);
    RyExecContext reader;
    double value;
    ASSERT_TRUE(reader.ConvertToReal(first->GetScriptLocal(0)->GetValueRef(), value));
    EXPECT_EQ(value, 7);
    ASSERT_TRUE(reader.ConvertToReal(second->GetScriptLocal(0)->GetValueRef(), value));
    EXPECT_EQ(value, 6);
    first->Release();
    second->Release();
    RyBehaviorTableFinalize();
    // The script's own variable is untouched.
    ASSERT_TRUE(
        reader.ConvertToReal(object.GetHandlerList()->GetScriptLocal(0)->GetValueRef(), value));
    EXPECT_EQ(value, 5);
}

} // namespace

namespace
{

// Over a recompile each object's copies follow their variables: with variables preserved a
// local declared again keeps each object's value at its new position, one declared with a
// value or new starts from the declaration; any other recompile starts every copy anew.
TEST_F(HandlersTest, BehaviourCopiesFollowARecompile)
{
    const char *before = "local sKept\nlocal sFresh = 1\n"
                         "on bump\nput 10 into sKept\nput 20 into sFresh\nend bump";
    const char *after = "local sNew = 3\nlocal sFresh = 2\nlocal sKept\n"
                        "on bump\nend bump";
    ASSERT_EQ(Compile(before), "");
    RyObjectHandler *bump = Find(kRyHandlerKindCommand, "bump");
    RyOwned<RyName> stack;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Library", 7, stack.out()));
    RyBehaviorUse *use = nullptr, *idle = nullptr;
    ASSERT_TRUE(RyBehaviorTableAcquire(nullptr, 1005, stack, use));
    ASSERT_TRUE(RyBehaviorTableAcquire(nullptr, 1005, stack, idle));
    use->GetKey()->Bind(&object);
    RyExecContext context(&object, object.GetHandlerList(), bump);
    context.SetBehaviour(use);
    EXPECT_EQ(bump->Exec(context, nullptr), kRyExecStatusNormal);

    auto text = [](RyBehaviorUse *of, uint32_t index)
    {
        RyVariable *copy = of->GetScriptLocal(index);
        if (copy == nullptr) return std::string("(none)");
        RyExecContext reader;
        RyOwned<RyString> value;
        EXPECT_TRUE(reader.ConvertToString(copy->GetValueRef(), value.out()));
        return Utf8(value);
    };
    EXPECT_EQ(text(use, 0), "10");
    RyPreserveVariables = true;
    ASSERT_EQ(Compile(after), "");
    EXPECT_EQ(text(use, 0), "3");
    EXPECT_EQ(text(use, 1), "2");
    EXPECT_EQ(text(use, 2), "10");
    // An object that never ran the script keeps what its copy would have started with.
    EXPECT_EQ(text(idle, 2), "sKept");

    RyPreserveVariables = false;
    ASSERT_EQ(Compile(before), "");
    EXPECT_EQ(text(use, 0), "sKept");
    EXPECT_EQ(text(use, 1), "1");
    EXPECT_EQ(text(use, 2), "(none)");
    use->Release();
    idle->Release();
    RyBehaviorTableFinalize();
}

// In a tag-mode script the page text between sections inside a handler is output where it
// stands, through the message box.
TEST_F(HandlersTest, TagTextIsPutIntoTheMessageBox)
{
    RyTokenScanner scanner;
    ASSERT_TRUE(
        scanner.InitWithObject(&object, object.GetHandlerList(),
                               TestString("<?vn\non page\n?>Hello, page<?vn\nend page\n?>")));
    scanner.SetTagMode(true);
    RyTokenClass token_class;
    RyParseStatus status;
    while ((status = scanner.Next(token_class)) == kRyParseStatusEndOfLine)
        ASSERT_EQ(scanner.SkipEndOfLine(), kRyParseStatusNormal);
    ASSERT_EQ(status, kRyParseStatusNormal);
    ASSERT_TRUE(scanner.IsToken("on"));
    RyObjectHandler handler(kRyHandlerKindCommand, false);
    ASSERT_EQ(handler.Parse(scanner, false), kRyParseStatusNormal);
    RyVariable *message_box = RyVariableFindGlobalWithCString("msg");
    ASSERT_NE(message_box, nullptr);
    message_box->Clear();
    RyExecContext context(&object, object.GetHandlerList(), &handler);
    EXPECT_EQ(handler.Exec(context, nullptr), kRyExecStatusNormal);
    EXPECT_EQ(Global("msg"), "Hello, page");
}

TEST_F(HandlersTest, NameListings)
{
    ASSERT_EQ(Compile("global gScriptA, gScriptB\nlocal sOne\nconstant kLimit = 3\n"
                      "on names p1, p2\nglobal gScriptB, gOwn\nlocal tLocal\nend names"),
              "");
    RyObjectHandler *handler = Find(kRyHandlerKindCommand, "names");
    RyOwned<RyString> names;
    ASSERT_TRUE(handler->GetVariableNames(true, names.out()));
    EXPECT_EQ(Utf8(names), "p1,p2\nit,tLocal\nsOne\ngScriptB,gOwn,gScriptA");
    ASSERT_TRUE(handler->GetVariableNames(false, names.out()));
    EXPECT_EQ(Utf8(names), "p1,p2\nit,tLocal\nsOne");
    RyOwned<RyList> list;
    ASSERT_TRUE(object.GetHandlerList()->GetConstantNames(list.out()));
    ASSERT_TRUE(RyListCopyAsString(list, names.out()));
    EXPECT_EQ(Utf8(names), "kLimit");
    ASSERT_TRUE(object.GetHandlerList()->GetScriptLocalNames(list.out()));
    ASSERT_TRUE(RyListCopyAsString(list, names.out()));
    EXPECT_EQ(Utf8(names), "sOne");
    ASSERT_TRUE(object.GetHandlerList()->GetGlobalNamesAsString(names.out()));
    EXPECT_EQ(Utf8(names), "gScriptA,gScriptB");
}

// The proper-list forms hold each name as an element, in the order of the comma lists.
std::vector<std::string> Elements(RyProperListRef list)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(list, i);
        EXPECT_EQ(RyValueGetTypeCode(element), kRyValueTypeCodeName);
        names.push_back(Utf8(RyNameGetString(RyValueAs<RyName>(element))));
    }
    return names;
}

TEST_F(HandlersTest, NameProperLists)
{
    ASSERT_EQ(Compile("global gScriptA, gScriptB\n"
                      "on names p1, p2\nglobal gScriptB, gOwn\nlocal tLocal\n"
                      "constant kOwn = 1\nend names"),
              "");
    RyObjectHandler *handler = Find(kRyHandlerKindCommand, "names");
    using Lister = bool (RyObjectHandler::*)(RyProperListRef &) const;
    struct Row
    {
        const char *name;
        Lister lister;
        std::vector<std::string> names;
    } rows[] = {
        {"parameters", &RyObjectHandler::GetParamNameList, {"p1", "p2"}},
        {"locals", &RyObjectHandler::GetLocalNameList, {"it", "tLocal"}},
        {"globals own then script's",
         &RyObjectHandler::GetGlobalNameList,
         {"gScriptB", "gOwn", "gScriptA"}},
        {"constants", &RyObjectHandler::GetConstantNameList, {"kOwn"}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyProperList> list;
        ASSERT_TRUE((handler->*row.lister)(list.out()));
        EXPECT_EQ(Elements(list), row.names);
    }
}

TEST_F(HandlersTest, WalksOfTheScriptStopAtTheFirstRefusal)
{
    ASSERT_EQ(Compile("global gOne, gTwo\nlocal sOne, sTwo\nconstant kOne = 1, kTwo = 2\n"
                      "function f\nend f\non c\nend c\nafter c\nend c"),
              "");
    const RyObjectHandlerList *list = object.GetHandlerList();
    std::vector<std::string> seen;
    auto name = [](RyNameRef n) { return Utf8(RyNameGetString(n)); };
    EXPECT_TRUE(list->ForEachHandler(
        [&](RyHandlerKind kind, RyObjectHandler *handler)
        {
            seen.push_back(std::to_string(kind) + name(handler->GetName()));
            return true;
        }));
    EXPECT_EQ(seen, (std::vector<std::string>{"1c", "2f", "6c"}));
    seen.clear();
    EXPECT_FALSE(list->ForEachHandler(
        [&](RyHandlerKind, RyObjectHandler *handler)
        {
            seen.push_back(name(handler->GetName()));
            return false;
        }));
    EXPECT_EQ(seen.size(), 1u);

    seen.clear();
    EXPECT_FALSE(list->ForEachConstant(
        [&](RyNameRef constant, RyValueRef)
        {
            seen.push_back(name(constant));
            return seen.size() < 1;
        }));
    EXPECT_EQ(seen, (std::vector<std::string>{"kOne"}));
    seen.clear();
    EXPECT_TRUE(list->ForEachScriptLocal(
        [&](RyVariable *variable)
        {
            seen.push_back(name(variable->GetName()));
            return true;
        }));
    EXPECT_EQ(seen, (std::vector<std::string>{"sOne", "sTwo"}));
    seen.clear();
    EXPECT_FALSE(list->ForEachGlobal(
        [&](RyVariable *variable)
        {
            seen.push_back(name(variable->GetName()));
            return seen.size() < 2;
        }));
    EXPECT_EQ(seen, (std::vector<std::string>{"gOne", "gTwo"}));
}

} // namespace

namespace
{

TEST_F(HandlersTest, RunawayRecursionEndsInErrorTwo)
{
    ASSERT_EQ(Compile("on dive\ndive\nend dive"), "");
    struct Row
    {
        const char *name;
        uint32_t limit;
    };
    // A limit beyond the thread's stack is held to the room the stack really has.
    const Row rows[] = {{"the set limit", 400000}, {"beyond the real stack", UINT32_MAX}};
    uint32_t kept = RyRecursionLimit;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyExecErrors->Clear();
        RyRecursionLimit = row.limit;
        EXPECT_EQ(Send("dive"), kRyExecStatusError);
        EXPECT_EQ(ExecErrorText().substr(0, 6), "2,0,0\n") << ExecErrorText().substr(0, 80);
    }
    RyRecursionLimit = kept;
}

} // namespace
