// Making modules usable: dependencies found, refused and retried, imports bound by kind, type
// entries built into named types and aliases, and the interface text.
#include <cstdlib>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "vm/module.h"
#include "vm/tests/vm_test_support.h"

namespace
{

// Adds one helper to the module fixture, so that a test can compare the outcome of making a module
// usable with a single expected string.
class LinkTest : public ModuleTest
{
  protected:
    // Success gives the empty string, and a failure gives the message, which is taken from the
    // error state in the process.
    std::string UsableError(RyScriptModuleRef module)
    {
        if (RyScriptEnsureModuleIsUsable(module)) return "";
        return TakeErrorMessage();
    }
};

TEST_F(LinkTest, RefusesModulesThatUseEachOther)
{
    // Loading doesn't look for dependencies, so test.a can be loaded before test.b exists. The
    // cycle is only noticed when the module is made usable.
    RyScriptModuleRef first = Load("module test.a\nuse test.b\n");
    Load("module test.b\nuse test.a\n");
    EXPECT_EQ(UsableError(first), "cyclic module dependency");
    // A refused module must not be left marked as usable.
    EXPECT_FALSE(first->usable);
}

struct DependencyRow
{
    const char *name;
    const char *text;
    // The complete message, compared for equality.
    const char *message;
};

TEST_F(LinkTest, ExplainsWhyADependencyCannotBeUsed)
{
    Load("module test.widget widget\n");
    // Exports one constant and one type, which gives the rows something to ask for under a missing
    // name and under the wrong kind.
    Load("module test.lib\nuse __builtin__\nimport number = __builtin__ type number\n"
         "constant Answer = 42\nexport Answer\nexport number\n");
    // Every row loads its module as test.user, so the expected messages share a prefix. The
    // dependencies loaded above stay in place for all rows.
    const DependencyRow rows[] = {
        {"a missing module", "module test.user\nuse test.absent\n",
         "test.user not usable - dependent module not found test.absent"},
        {"a widget module", "module test.user\nuse test.widget\n",
         "test.user not usable - depends on widget module test.widget"},
        {"a missing export", "module test.user\nuse test.lib\nimport x = test.lib handler Gone\n",
         "test.user not usable - test.lib.Gone not found"},
        {"a constant asked for as a type",
         "module test.user\nuse test.lib\nimport x = test.lib type Answer\n",
         "test.user not usable - test.lib.Answer expected to be type, but is constant"},
        {"a type that names a constant",
         "module test.user\nvalue = 1\nconstant c = #0\ntype = defined c\n",
         "test.user not usable - c is not a type"},
        {"a foreign type nobody exports",
         "module test.user\ntype = foreign \"VmTestNoSuchTypeFunction\"\n",
         "test.user not usable - unable to resolve foreign type 'VmTestNoSuchTypeFunction'"},
        {"a foreign type constructor nobody exports",
         "module test.user\ntype = foreign \"VmTestNoSuchConstructor:rest\"\n",
         "test.user not usable - unable to resolve foreign type constructor "
         "'VmTestNoSuchConstructor'"},
    };
    for (const DependencyRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyScriptModuleRef user = Load(row.text);
        EXPECT_EQ(UsableError(user), row.message);
        // The next row loads another module of the same name, so this one has to go first.
        RyScriptReleaseModule(user);
        // The test's own list still holds the released module; forget it by loading nothing.
        Forget(user);
    }
}

TEST_F(LinkTest, AHandlerImportFindsAForeignHandler)
{
    RyScriptModuleRef user =
        Load("module test.user\nuse __builtin__\nimport t = __builtin__ handler Throw\n");
    EXPECT_EQ(UsableError(user), "");
    // The import is the first definition of the module, ahead of anything else it could define.
    RyScriptDefinition *external = user->record.definitions[0];
    RyScriptModule *holder = user;
    // Both arguments are passed by reference and changed: external moves from the import to the
    // definition it stands for, and holder from the importing module to the one that owns it.
    RyScriptResolveDefinition(holder, external);
    // The import asked for a handler and got a foreign one, so the two kinds must count as a match
    // when imports are bound.
    EXPECT_EQ(external->kind, kRyScriptDefinitionKindForeignHandler);
    RyScriptModuleRef builtin;
    ASSERT_TRUE(RyScriptLookupModule(Name("__builtin__"), builtin));
    EXPECT_EQ(holder, builtin);
}

TEST_F(LinkTest, RetriesOnceTheDependencyExists)
{
    RyScriptModuleRef user = Load("module test.late.user\nuse test.late\n"
                                  "import x = test.late constant Answer\n");
    // The failed attempt must leave the module in a state from which it can be tried again.
    EXPECT_EQ(UsableError(user),
              "test.late.user not usable - dependent module not found test.late");
    Load("module test.late\nvalue = 7\nconstant Answer = #0\nexport Answer\n");
    // The same module object now succeeds without being loaded again.
    EXPECT_EQ(UsableError(user), "");
    // The dependency entry must now point at the module that was found.
    EXPECT_NE(user->record.dependencies[0].instance, nullptr);
}

std::string TypeName(RyTypeInfoRef type)
{
    // A type that is not named is treated as an alias, so only these two sorts may be passed in.
    RyNameRef name =
        RyTypeInfoIsNamed(type) ? RyNamedTypeInfoGetName(type) : RyAliasTypeInfoGetName(type);
    char *text = nullptr;
    if (!RyStringConvertToUTF8String(RyNameGetString(name), text)) return "?";
    std::string copy = text;
    std::free(text);
    return copy;
}

TEST_F(LinkTest, NamesExportedTypeDefinitionsAfterTheirModule)
{
    // Both typedefs share one record type and differ only in the export. Point must become a named
    // type with the module's name in front, and Hidden an alias with an empty name.
    RyScriptModuleRef module = LoadUsable(
        "module m\nuse __builtin__\nimport number = __builtin__ type number\n"
        "type fields = record (x as number)\ntypedef Point = fields\ntypedef Hidden = fields\n"
        "type = defined Point\ntype = defined Hidden\nexport Point\n");
    ASSERT_NE(module, nullptr);
    // The two "type = defined" lines are the last type entries, so counting back from the end
    // finds Point and then Hidden. A type line added after them would shift both.
    RyTypeInfoRef point = module->record.types[module->record.type_count - 2]->built;
    RyTypeInfoRef hidden = module->record.types[module->record.type_count - 1]->built;
    // Fatal, because the bound type is asked for below and only a named type has one.
    ASSERT_TRUE(RyTypeInfoIsNamed(point));
    EXPECT_EQ(TypeName(point), "m.Point");
    EXPECT_TRUE(RyTypeInfoIsRecord(RyNamedTypeInfoGetBoundTypeInfo(point)));
    ASSERT_TRUE(RyTypeInfoIsAlias(hidden));
    EXPECT_EQ(TypeName(hidden), "");
}

// Turns a list of names into strings and releases the list, so the caller must not use the list
// afterwards.
std::vector<std::string> Names(RyProperListRef list)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
    {
        char *text = nullptr;
        auto *name = RyValueAs<RyName>(RyProperListFetchElementAtIndex(list, i));
        // A name that can't be converted is left out, which makes the result shorter and fails the
        // comparison. Freeing the pointer below is fine even then if it is still null.
        if (RyStringConvertToUTF8String(RyNameGetString(name), text)) names.push_back(text);
        std::free(text);
    }
    RyValueRelease(list);
    return names;
}

TEST_F(LinkTest, AnswersQueriesAboutExportedDefinitions)
{
    // Loaded but not yet made usable, because the first query has to be refused in that state.
    RyScriptModuleRef module = Load(FixtureText("every_kind.vma"));
    RyValueRef constant = nullptr;
    EXPECT_FALSE(RyScriptQueryConstantOfModule(module, Name("Answer"), constant));
    ASSERT_TRUE(RyScriptEnsureModuleIsUsable(module)) << TakeErrorMessage();
    // The constant is exported as Answer and asked for as answer, so the lookup must ignore case.
    ASSERT_TRUE(RyScriptQueryConstantOfModule(module, Name("answer"), constant));
    EXPECT_EQ(IntegerOf(constant), 42);

    RyTypeInfoRef getter = nullptr, setter = nullptr;
    ASSERT_TRUE(RyScriptQueryPropertyOfModule(module, Name("Counter"), getter, setter));
    // The property reports the same type for reading and for writing.
    EXPECT_EQ(getter, kRyNumberTypeInfo);
    EXPECT_EQ(setter, kRyNumberTypeInfo);
    RyTypeInfoRef signature = nullptr;
    ASSERT_TRUE(RyScriptQueryEventOfModule(module, Name("Changed"), signature));
    EXPECT_EQ(RyHandlerTypeInfoGetParameterCount(signature), 1u);
    ASSERT_TRUE(RyScriptQueryHandlerSignatureOfModule(module, Name("Describe"), signature));
    EXPECT_EQ(RyHandlerTypeInfoGetReturnType(signature), kRyStringTypeInfo);
    // Native is a foreign handler, and the signature query refuses it. The handler list further
    // down leaves it out as well.
    EXPECT_FALSE(RyScriptQueryHandlerSignatureOfModule(module, Name("Native"), signature));

    // One variable serves all the list queries. Each list is released by Names before the next
    // query overwrites the pointer.
    RyProperListRef list = nullptr;
    ASSERT_TRUE(RyScriptListHandlerParametersOfModule(module, Name("Risky"), list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"total"}));
    ASSERT_TRUE(RyScriptListHandlersOfModule(module, list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Describe", "Risky"}));
    ASSERT_TRUE(RyScriptListConstantNamesOfModule(module, list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Answer"}));
    ASSERT_TRUE(RyScriptListPropertyNamesOfModule(module, list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Counter"}));
    ASSERT_TRUE(RyScriptListEventNamesOfModule(module, list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Changed"}));
    ASSERT_TRUE(RyScriptListDependenciesOfModule(module, list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"__builtin__"}));
    // A foreign handler is described with the same word as an ordinary one, and a number that is
    // no kind gives "unknown".
    EXPECT_STREQ(RyScriptDescribeDefinitionKind(kRyScriptDefinitionKindForeignHandler), "handler");
    EXPECT_STREQ(RyScriptDescribeDefinitionKind(99), "unknown");
}

TEST_F(LinkTest, WritesTheInterfaceText)
{
    RyScriptModuleRef module = LoadUsable(FixtureText("every_kind.vma"));
    RyOwned<RyCustomValue> stream;
    ASSERT_TRUE(RyMemoryOutputStreamCreate(stream.out()));
    ASSERT_TRUE(RyScriptWriteInterfaceOfModule(stream, module)) << TakeErrorMessage();
    void *buffer;
    size_t length;
    // Finishing the stream hands its buffer to the caller, who frees it below.
    ASSERT_TRUE(RyMemoryOutputStreamFinish(stream, buffer, length));
    // The length is passed explicitly, so the buffer needs no terminator.
    std::string text(static_cast<char *>(buffer), length);
    std::free(buffer);
    // Compared as one text, so the order of the definitions, the indentation and the final line
    // feed all count.
    EXPECT_EQ(text, "import module test.every\n"
                    "  record type Point\n"
                    "    x as number\n"
                    "    y as number\n"
                    "  end type\n"
                    "  constant Answer\n"
                    "  variable counter as number\n"
                    "  variable unset as nothing\n"
                    "  handler Describe(in what as any) returns string\n"
                    "  unsafe handler Risky(inout total as number) returns nothing\n"
                    "  foreign handler Native(in value as number) returns number\n"
                    "end module\n");
}

} // namespace
