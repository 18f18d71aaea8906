// The callers made per shim signature against the general value path: each library call of the
// table answers the same (its result, or its error's message) with the callers in place and with
// every builtin handler's caller taken away, and the calls of the table do take their callers.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "vm/shaped_shim_call.h"
#include "vm/tests/vm_test_support.h"
#include "vm/vm_state.h"

namespace
{

// The elements are borrowed for the call, while the new list's own reference passes to the
// returned owner. In the table below the elements are temporaries, which live until the whole add
// statement ends.
RyOwned<RyValue> List(std::vector<RyValueRef> elements)
{
    RyProperListRef list = nullptr;
    EXPECT_TRUE(RyProperListCreate(elements.data(), uint32_t(elements.size()), list));
    return RyOwned<RyValue>(RyValueOf(list));
}

// Takes UTF-16 code units, so a test can build a string that holds half a surrogate pair. The
// length counts units: U+1F600 counts as two.
RyOwned<RyValue> Units(const std::u16string &text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
    return RyOwned<RyValue>(RyValueOf(string));
}

RyOwned<RyValue> Boolean(bool value)
{
    // The constants are shared and the returned owner will release what it holds, so it needs a
    // reference of its own.
    return RyOwned<RyValue>(RyValueRetain(value ? kRyTrue : kRyFalse));
}

// The two runs produce different objects, so they are compared by description. The text also
// carries the kind of value, as in "<foreign unsigned integer 4>", so a right number in a wrong
// type does not pass.
std::string Describe(RyValueRef value)
{
    RyOwned<RyString> description;
    if (!RyValueCopyDescription(value, description.out())) return "<no description>";
    return StringOf(RyValueOf(description.get()));
}

// Every foreign handler of the builtin modules with a caller of its own, with that caller.
std::vector<std::pair<RyScriptForeignHandlerDefinition *, const RyBuiltinShapedShim *>>
ShapedHandlers(std::set<std::string> *r_names)
{
    // Carries the results through the callback's untyped context, since a lambda passed as a plain
    // function pointer cannot capture. The names pointer may be null, and then only the pairs are
    // gathered.
    struct Visit
    {
        // The handler pointers lead into the modules' own records, so a write through them changes
        // what later calls see. The caller is kept beside each one so that it can be put back.
        std::vector<std::pair<RyScriptForeignHandlerDefinition *, const RyBuiltinShapedShim *>>
            found;
        std::set<std::string> *names;
    } visit{{}, r_names};
    EXPECT_TRUE(RyScriptForEachBuiltinModule(
        [](void *context, RyScriptModuleRef module)
        {
            auto &x_visit = *static_cast<Visit *>(context);
            for (uint32_t i = 0; i < module->record.definition_count; i++)
            {
                RyScriptDefinition *definition = module->record.definitions[i];
                if (definition->kind != kRyScriptDefinitionKindForeignHandler) continue;
                auto *handler = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(definition);
                // Handlers without a caller are left out, so clearing and restoring the list
                // touches just those that had one.
                if (handler->shaped == nullptr) continue;
                x_visit.found.emplace_back(handler, handler->shaped);
                if (x_visit.names != nullptr)
                    x_visit.names->insert(StringOf(
                        RyValueOf(RyNameGetString(RyScriptDefinitionName(module, definition)))));
            }
            // True keeps the walk going; false would end it at the first module.
            return true;
        },
        &visit));
    return visit.found;
}

class ShapedShimTest : public ModuleTest
{
  protected:
    void SetUp() override { m_module = LoadUsable(FixtureText("shaped_calls.vma")); }

    // A row owns its arguments and merely lends them to the calls, so the same table can be run
    // once with the callers and once without.
    struct Row
    {
        const char *handler;
        std::vector<RyOwned<RyValue>> arguments;
    };

    std::vector<std::string> Answers(std::vector<Row> &x_rows)
    {
        std::vector<std::string> answers;
        for (Row &row : x_rows)
        {
            std::vector<RyValueRef> arguments;
            for (RyOwned<RyValue> &argument : row.arguments)
                arguments.push_back(argument.get());
            // Twice each, so that the second call runs as the decided shim's own step.
            for (int pass = 0; pass < 2; pass++)
            {
                RyOwned<RyValue> result;
                // The condition runs Call to its end before either branch is evaluated, so
                // Describe reads a result that has been filled in. The row at index i gives the
                // answers at 2i and 2i + 1, a failed call gives its message in place of a value,
                // and the handler's name in front shows which row differs.
                answers.push_back(std::string(row.handler) + ": " +
                                  (Call(m_module, row.handler, arguments, result)
                                       ? Describe(result)
                                       : "error " + TakeErrorMessage()));
            }
        }
        return answers;
    }

    RyScriptModuleRef m_module = nullptr;
};

TEST_F(ShapedShimTest, CallersAnswerAsTheGeneralValuePath)
{
    auto rows = [&]
    {
        std::vector<Row> table;
        // The arguments are moved in one at a time, in order. A braced list of owners could only
        // be copied into the vector.
        auto add = [&](const char *handler, auto &&...arguments)
        {
            Row row{handler, {}};
            (row.arguments.push_back(std::move(arguments)), ...);
            table.push_back(std::move(row));
        };
        add("Pushed", List({Integer(1)}), Integer(2), Boolean(false));
        add("Pushed", List({}), String("x"), Boolean(true));
        add("Pushed", List({Integer(1)}), Real(0.5), Boolean(true));
        add("Popped", List({Integer(1), Integer(2)}), Boolean(false));
        add("Popped", List({Integer(1), Integer(2)}), Boolean(true));
        add("Popped", List({}), Boolean(true));
        add("PushedTwiceAndPopped", Integer(1), String("b"), Boolean(true), Boolean(false));
        add("PushedTwiceAndPopped", Integer(1), String("b"), Boolean(true), Boolean(true));
        add("PushedTwiceAndPopped", Integer(1), String("b"), Boolean(false), Boolean(true));
        add("Fetched", Integer(2), List({Integer(7), Integer(8)}));
        add("Fetched", Integer(-1), List({Integer(7), Integer(8)}));
        // Index 3 is past a list of two elements, so this row asks for something that is not
        // there.
        add("Fetched", Integer(3), List({Integer(7), Integer(8)}));
        // INT32_MIN has no positive counterpart in 32 bits, so a path that negates a negative
        // index to count from the end would overflow here.
        add("Fetched", Integer(INT32_MIN), List({}));
        for (bool last : {false, true})
        {
            add("UnitOffsetAfter", Boolean(last), String("b"), Integer(1), String("abcb"));
            add("UnitOffsetAfter", Boolean(last), String("b"), Integer(0), String("abcb"));
            add("UnitOffsetAfter", Boolean(last), String("b"), Integer(-1), String("abcb"));
            add("UnitOffsetAfter", Boolean(last), String("cb"), Integer(2), String("abcbcb"));
            add("UnitOffsetAfter", Boolean(last), String(""), Integer(1), String("abc"));
            add("UnitOffsetAfter", Boolean(last), String("a"), Integer(1), String(""));
            add("UnitOffsetAfter", Boolean(last), String("a"), Integer(9), String("abc"));
            add("UnitOffsetAfter", Boolean(last), Units(u"\U0001F600"), Integer(1),
                Units(u"a\U0001F600b\U0001F600"));
            // U+1F600 is the pair D83D DE00, and DE00 alone is its second half. In the text it
            // stands as the third and sixth units, so it matches by units though it is no whole
            // character.
            add("UnitOffsetAfter", Boolean(last), Units(u"\xDE00"), Integer(2),
                Units(u"a\U0001F600b\U0001F600"));
            add("UnitOffsetAfter", Boolean(last), String("b"), Integer(1),
                Units(u"\u00E9b\u4E00b"));
            // The accent U+0301 is a unit of its own but joins the e before it. The first b is
            // therefore the third unit, but the second character if the accent counts with its e,
            // which tells the two ways of counting apart.
            add("CharOffsetAfter", Boolean(last), String("b"), Integer(1),
                Units(u"e\u0301be\u0301b"));
            add("CharOffsetAfter", Boolean(last), Units(u"\U0001F600"), Integer(1),
                Units(u"a\U0001F600b\U0001F600"));
        }
        add("PutAfterOf", String("def"), String("abc"));
        add("PutAfterOf", Units(u"\U0001F600"), String(""));
        add("PutAfterOf", String("x"), RyOwned<RyValue>(RyValueRetain(kRyNull)));
        // Doubles narrowed into floats: exact, rounded, past the float range, negative zero and
        // not a number.
        add("RectOfDoubles", Real(1.5), Real(2.25), Real(10), Real(20));
        add("RectOfDoubles", Real(0.1), Real(99.99), Real(1.0 / 3), Real(-7.7));
        // The largest float is about 3.4028235e38, so 1e40 is far beyond it, and 1e-50 is below
        // the smallest float above zero. The last value lies halfway between the largest float and
        // 2 to the power 128, where rounding to nearest tips over into infinity.
        add("RectOfDoubles", Real(1e40), Real(-1e40), Real(1e-50), Real(3.4028235677973366e38));
        // Not a number is unequal even to itself, so this row depends on the answers being
        // compared as text.
        add("RectOfDoubles", Real(-0.0), Real(0), Real(std::nan("")), Real(1));
        return table;
    }();
    std::vector<std::string> shaped = Answers(rows);

    std::set<std::string> names;
    auto handlers = ShapedHandlers(&names);
    // A handler that had lost its caller would take the general path in both runs, and the
    // comparison would then pass without testing anything.
    for (const char *name :
         {"ExecPushSingleElementOnto", "ExecPopElement", "FetchElementOf", "OffsetOfCodeunitsAfter",
          "OffsetOfCharsAfter", "ExecPutStringAfter", "RectangleMakeWithLTRB"})
        EXPECT_EQ(names.count(name), 1u) << name << " has no caller of its own";
    for (auto &[handler, caller] : handlers)
        handler->shaped = nullptr;
    std::vector<std::string> general = Answers(rows);
    // The definitions belong to the builtin modules, not to the fixture's module, so a null left
    // here would outlast this comparison.
    for (auto &[handler, caller] : handlers)
        handler->shaped = caller;
    EXPECT_EQ(shaped, general);
    // The table reaches the answers it is about, not only errors.
    EXPECT_NE(
        std::find(shaped.begin(), shaped.end(), "UnitOffsetAfter: <foreign unsigned integer 4>"),
        shaped.end())
        << testing::PrintToString(shaped);
}

} // namespace
