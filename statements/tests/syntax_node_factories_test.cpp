// The node factories: which node each id makes and what a fresh node holds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/keyword_tables.h"
#include "script/syntax_node_factories.h"
#include "script/tests/script_test_support.h"
#include "statements/syntax_node_shells.h"

namespace
{

// A word missing from the commands table records a failure but does not stop the test, since the
// fatal ASSERT macros cannot be used in a function that returns a value. The id is then 0, for
// which RyNewStatement gives a bare RyStatement rather than null, so the caller runs on with a
// node of the wrong kind.
uint16_t CommandId(const char *word)
{
    const RyKeywordRow *row =
        RyKeywordTableLookup(kRyKeywordTableCommands, word, uint32_t(std::strlen(word)));
    EXPECT_NE(row, nullptr) << word;
    return row != nullptr ? row->id : 0;
}

// Searches the factors table instead of the commands table. The fallback id 0 makes RyNewFunction
// return null, so a misspelt word also stops the calling test at its own null check.
uint16_t FactorId(const char *word)
{
    const RyKeywordRow *row =
        RyKeywordTableLookup(kRyKeywordTableFactors, word, uint32_t(std::strlen(word)));
    EXPECT_NE(row, nullptr) << word;
    return row != nullptr ? row->id : 0;
}

// The factory hands back a raw pointer that the caller must delete; wrapping it at once frees the
// node even when an ASSERT leaves the test early.
std::unique_ptr<RyStatement> Command(const char *word)
{
    return std::unique_ptr<RyStatement>(RyNewStatement(CommandId(word)));
}

// Words that must all make the same node type. The first one serves as the reference, so the list
// may not be empty.
struct SynonymRow
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char *name;
    std::vector<const char *> words;
};

const SynonymRow kSynonymRows[] = {
    {"StopRelease", {"stop", "release"}},
    {"CreateNew", {"create", "new"}},
    {"ClearDelete", {"clear", "delete"}},
    {"DehiliteUnhilite", {"dehilite", "unhilite"}},
    {"HandlerWords", {"command", "function", "getprop", "on", "private", "setprop"}},
};

class SynonymTest : public testing::TestWithParam<SynonymRow>
{
};

TEST_P(SynonymTest, GiveOneKind)
{
    const SynonymRow &row = GetParam();
    std::unique_ptr<RyStatement> first = Command(row.words[0]);
    ASSERT_NE(first, nullptr);
    // Without this check, words that all fell through to the bare statement would still agree with
    // each other and pass.
    EXPECT_NE(typeid(*first), typeid(RyStatement));
    // The loop takes in the first word again, which shows that two separate calls with the same id
    // also agree.
    for (const char *word : row.words)
    {
        std::unique_ptr<RyStatement> node = Command(word);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(typeid(*node), typeid(*first)) << word;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SynonymTest, testing::ValuesIn(kSynonymRows),
                         [](const auto &info) { return std::string(info.param.name); });

// One setting of a fresh node, read through its kind.
template <typename Kind, typename Field> uint32_t Read(RyStatement *node, Field Kind::*field)
{
    // The cast accepts the named kind or a class derived from it, which lets enable, hilite and
    // unhilite be read through RyDisableStatement.
    auto *kind = dynamic_cast<Kind *>(node);
    EXPECT_NE(kind, nullptr) << typeid(*node).name();
    // Widening to uint32_t lets flags, enumerators and small integers share one expected column,
    // with true read as 1. UINT32_MAX is expected by no row, so a node of the wrong kind cannot
    // match by chance.
    return kind != nullptr ? uint32_t(kind->*field) : UINT32_MAX;
}

// Visual settings come as one Words value from a getter, so the member pointers that Read takes do
// not fit here. On a wrong kind the recorded failure is what fails the test, whatever the default
// Words holds.
RyVisualStatement::Words ReadVisualWords(RyStatement *node)
{
    auto *visual = dynamic_cast<RyVisualStatement *>(node);
    EXPECT_NE(visual, nullptr);
    return visual != nullptr ? visual->GetWords() : RyVisualStatement::Words{};
}

struct SettingRow
{
    const char *name;
    const char *word;
    // A plain function pointer, so the lambdas in the rows must stay without captures.
    uint32_t (*read)(RyStatement *node);
    uint32_t expected;
};

// Expected values are literal numbers, so renumbering an enumerator fails its row even where the
// names still agree. Words that share a kind are told apart by their fields: disable and enable
// both hold property 261, but value 1 against 0, and hilite and unhilite do the same with property
// 470.
const SettingRow kSettingRows[] = {
    {"CallDelayUnitIsTicks", "call",
     [](RyStatement *n) { return Read(n, &RySendStatement::time_unit); }, 237},
    {"CallWaitsForReply", "call",
     [](RyStatement *n) { return Read(n, &RySendStatement::wait_for_reply); }, 1},
    {"CallDoesNotSend", "call", [](RyStatement *n) { return Read(n, &RySendStatement::send); }, 0},
    {"SendSends", "send", [](RyStatement *n) { return Read(n, &RySendStatement::send); }, 1},
    {"SendDelayUnitIsTicks", "send",
     [](RyStatement *n) { return Read(n, &RySendStatement::time_unit); }, 237},
    {"DisableProperty", "disable",
     [](RyStatement *n) { return Read(n, &RyDisableStatement::property); }, 261},
    {"DisableValue", "disable", [](RyStatement *n) { return Read(n, &RyDisableStatement::value); },
     1},
    {"EnableProperty", "enable",
     [](RyStatement *n) { return Read(n, &RyDisableStatement::property); }, 261},
    {"EnableValue", "enable", [](RyStatement *n) { return Read(n, &RyDisableStatement::value); },
     0},
    {"HiliteProperty", "hilite",
     [](RyStatement *n) { return Read(n, &RyDisableStatement::property); }, 470},
    {"HiliteValue", "hilite", [](RyStatement *n) { return Read(n, &RyDisableStatement::value); },
     1},
    {"UnhiliteProperty", "unhilite",
     [](RyStatement *n) { return Read(n, &RyDisableStatement::property); }, 470},
    {"UnhiliteValue", "unhilite",
     [](RyStatement *n) { return Read(n, &RyDisableStatement::value); }, 0},
    {"Toplevel", "toplevel",
     [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); }, 1},
    {"Modeless", "modeless",
     [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); }, 3},
    {"Palette", "palette",
     [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); }, 4},
    {"Modal", "modal", [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); },
     5},
    {"Sheet", "sheet", [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); },
     6},
    {"Pulldown", "pulldown",
     [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); }, 7},
    {"Popup", "popup", [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); },
     8},
    {"Option", "option", [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); },
     9},
    {"Drawer", "drawer", [](RyStatement *n) { return Read(n, &RyTopLevelStatement::window_mode); },
     13},
    {"Union", "union", [](RyStatement *n) { return Read(n, &RyUnionStatement::operation); }, 1},
    {"Intersect", "intersect", [](RyStatement *n) { return Read(n, &RyUnionStatement::operation); },
     3},
    {"Difference", "difference",
     [](RyStatement *n) { return Read(n, &RyUnionStatement::operation); }, 5},
    {"Symmetric", "symmetric", [](RyStatement *n) { return Read(n, &RyUnionStatement::operation); },
     6},
    {"RepeatLoopsForever", "repeat",
     [](RyStatement *n) { return Read(n, &RyRepeatStatement::loop_form); }, 3},
    {"SortNoUnit", "sort", [](RyStatement *n) { return Read(n, &RySortStatement::unit); }, 60},
    {"SortAscending", "sort", [](RyStatement *n) { return Read(n, &RySortStatement::order); }, 12},
    {"SortText", "sort", [](RyStatement *n) { return Read(n, &RySortStatement::sort_type); }, 7},
    {"ReadCharacters", "read", [](RyStatement *n) { return Read(n, &RyReadStatement::unit); }, 2},
    {"WriteCharacters", "write", [](RyStatement *n) { return Read(n, &RyWriteStatement::unit); },
     2},
    {"VisualNormalSpeed", "visual",
     [](RyStatement *n) { return uint32_t(ReadVisualWords(n).speed); }, 32},
    {"VisualNoImage", "visual", [](RyStatement *n) { return uint32_t(ReadVisualWords(n).image); },
     0},
};

class SettingTest : public testing::TestWithParam<SettingRow>
{
};

TEST_P(SettingTest, FreshNodeHoldsIt)
{
    const SettingRow &row = GetParam();
    std::unique_ptr<RyStatement> node = Command(row.word);
    ASSERT_NE(node, nullptr);
    // The reader only borrows the node; the unique_ptr keeps ownership until the test ends.
    EXPECT_EQ(row.read(node.get()), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingTest, testing::ValuesIn(kSettingRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SyntaxNodeFactories, CopyAndCutDifferInWhetherTheyCut)
{
    std::unique_ptr<RyStatement> copy = Command("copy");
    std::unique_ptr<RyStatement> cut = Command("cut");
    auto *copy_node = dynamic_cast<RyClipboardStatement *>(copy.get());
    auto *cut_node = dynamic_cast<RyClipboardStatement *>(cut.get());
    // Both casts are checked before either node is used, so a wrong kind ends the test instead of
    // dereferencing null.
    ASSERT_NE(copy_node, nullptr);
    ASSERT_NE(cut_node, nullptr);
    EXPECT_FALSE(copy_node->IsCut());
    EXPECT_TRUE(cut_node->IsCut());
}

TEST(SyntaxNodeFactories, ScreenRectsIsThePluralOfOneKind)
{
    std::unique_ptr<RyExpression> single(RyNewFunction(FactorId("screenrect")));
    std::unique_ptr<RyExpression> plural(RyNewFunction(FactorId("screenrects")));
    auto *single_node = dynamic_cast<RyScreenRectFunction *>(single.get());
    auto *plural_node = dynamic_cast<RyScreenRectFunction *>(plural.get());
    ASSERT_NE(single_node, nullptr);
    ASSERT_NE(plural_node, nullptr);
    EXPECT_FALSE(single_node->plural);
    EXPECT_TRUE(plural_node->plural);
}

TEST(SyntaxNodeFactories, IdsWithoutACommandGiveABareStatement)
{
    // Gaps between the command ids and both ends of the 16-bit range. The typeid comparison is
    // exact, so a node of any derived kind fails here.
    for (uint16_t id :
         {uint16_t(0), uint16_t(91), uint16_t(103), uint16_t(123), uint16_t(137), uint16_t(0xFFFF)})
    {
        std::unique_ptr<RyStatement> node(RyNewStatement(id));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(typeid(*node), typeid(RyStatement)) << id;
    }
}

// Unlike statements and operators, an unknown function id gives null, so callers of RyNewFunction
// have to check its result.
TEST(SyntaxNodeFactories, IdsWithoutAFunctionGiveNone)
{
    std::vector<uint16_t> ids = {0, 106, 182, 257, 281, 0x8000};
    // Both ends count, which adds twelve ids. The keyword walk in EveryKeywordReachesItsNode
    // excludes the same range, so a change to one must be made in the other.
    for (uint16_t id = 222; id <= 233; id++)
        ids.push_back(id);
    for (uint16_t id : ids)
        EXPECT_EQ(RyNewFunction(id), nullptr) << id;
}

TEST(SyntaxNodeFactories, OperatorPrecedences)
{
    // Indexed by operator id: id 4 must have precedence 12, and id 27 must have 11. Entry 0 only
    // fills the slot, as the loop starts at 1. If the count grows without a new entry here, the
    // missing one is zero and that id is compared with 0.
    const uint32_t precedences[kRyOperatorCreatorCount] = {0,  1,  13, 13, 12, 13, 11, 11, 11, 11,
                                                           10, 10, 9,  9,  8,  8,  8,  8,  8,  7,
                                                           7,  7,  6,  5,  4,  3,  2,  11, 8,  8};
    for (uint16_t id = 1; id < kRyOperatorCreatorCount; id++)
    {
        std::unique_ptr<RyExpression> node(RyNewOperator(id));
        ASSERT_NE(node, nullptr);
        EXPECT_NE(typeid(*node), typeid(RyExpression)) << id;
        EXPECT_EQ(node->GetPrecedence(), precedences[id]) << id;
    }
    // An id beyond the operators gives a bare expression, not null, and it carries the precedence
    // of a plain factor.
    std::unique_ptr<RyExpression> bare(RyNewOperator(30));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(typeid(*bare), typeid(RyExpression));
    EXPECT_EQ(bare->GetPrecedence(), kRyPrecedenceFactor);
}

// Every word of the tables that the factories serve reaches a node of its own, and every
// fresh node starts empty and is freed whole.
TEST(SyntaxNodeFactories, EveryKeywordReachesItsNode)
{
    const RyKeywordTable &commands = kRyKeywordTables[kRyKeywordTableCommands];
    for (uint16_t i = 0; i < commands.count; i++)
    {
        const RyKeywordRow &row = commands.rows[i];
        // Rows of other types share this table and are passed over. Reading the table itself means
        // a newly added command is tested without any change here.
        if (row.type != kRyKeywordTypeCommand) continue;
        std::unique_ptr<RyStatement> node(RyNewStatement(row.id));
        ASSERT_NE(node, nullptr) << row.name;
        EXPECT_NE(typeid(*node), typeid(RyStatement)) << row.name;
        EXPECT_EQ(node->GetLine(), 0);
        EXPECT_EQ(node->GetNext(), nullptr);
    }
    const RyKeywordTable &factors = kRyKeywordTables[kRyKeywordTableFactors];
    for (uint16_t i = 0; i < factors.count; i++)
    {
        const RyKeywordRow &row = factors.rows[i];
        if (row.type == kRyKeywordTypeFunction)
        {
            std::unique_ptr<RyExpression> node(RyNewFunction(row.id));
            // These rows are typed as functions although the factory makes nothing for them.
            // Checking for null, rather than skipping them, makes the test fail once one of them
            // gains a node.
            if (row.id >= 222 && row.id <= 233)
                EXPECT_EQ(node, nullptr) << row.name;
            else
            {
                ASSERT_NE(node, nullptr) << row.name;
                EXPECT_EQ(node->GetPrecedence(), kRyPrecedenceFactor) << row.name;
                EXPECT_EQ(node->GetLeft(), nullptr);
                EXPECT_EQ(node->GetRight(), nullptr);
            }
        }
        else if (row.type >= kRyKeywordTypeUnaryOperator &&
                 row.type <= kRyKeywordTypeOpenParenthesis)
        {
            // The range test above depends on the order of the keyword type enumerators: a type
            // placed between its two ends would be sent to RyNewOperator too. Types outside it
            // that are not functions are ignored.
            std::unique_ptr<RyExpression> node(RyNewOperator(row.id));
            ASSERT_NE(node, nullptr) << row.name;
            EXPECT_NE(typeid(*node), typeid(RyExpression)) << row.name;
        }
    }
    // Asked for by number instead of through a keyword row. A null result would fail as well,
    // since casting null gives null.
    std::unique_ptr<RyStatement> literal_output(RyNewStatement(35));
    EXPECT_NE(dynamic_cast<RyHtmlLiteralStatement *>(literal_output.get()), nullptr);
}

TEST(SyntaxNodeFactories, ShellsFailWithoutAnErrorOfTheirOwn)
{
    // The error list is shared between tests, so it is emptied first; otherwise the last check
    // could see errors left by an earlier one.
    RyParseErrors->Clear();
    RyTokenScanner scanner;
    StartScanner(scanner, u"1 + 2");
    // Every command and function now has its own node: only the handler words remain.
    std::unique_ptr<RyStatement> handler_word = Command("on");
    EXPECT_EQ(handler_word->Parse(scanner), kRyParseStatusError);
    EXPECT_TRUE(RyParseErrors->IsEmpty());
}

TEST(SyntaxNodeFactories, BareStatementParsesAndRecordsItsPosition)
{
    RyTokenScanner scanner;
    StartScanner(scanner, u"\n  beep 1");
    RyTokenClass token_class;
    // A statement parses with its command word current, and starts where that word does.
    ASSERT_EQ(scanner.NextAcrossLines(token_class), kRyParseStatusNormal);
    std::unique_ptr<RyStatement> node(RyNewStatement(0));
    EXPECT_EQ(node->Parse(scanner), kRyParseStatusNormal);
    EXPECT_EQ(node->GetLine(), 2);
    EXPECT_EQ(node->GetColumn(), 3);
}

// A node with no evaluation of its own costs the statement that runs it, not the process.
TEST(SyntaxNodeFactories, BareExpressionFailsItsEvaluation)
{
    std::unique_ptr<RyExpression> bare(RyNewOperator(30));
    RyExecContext context;
    // The type starts as none, so the final check shows that the failed evaluation delivered no
    // result.
    RyExecValue value = {{nullptr}, kRyExecValueTypeNone};
    // Capture has to begin before Eval and ends when the text is fetched. The comparison is exact,
    // so any further output to stderr in between would fail it.
    testing::internal::CaptureStderr();
    bare->Eval(context, value);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: eval method for expression not implemented properly\n");
    // The failure travels in the context, which is where running code has to look for it.
    EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
    EXPECT_EQ(value.type, kRyExecValueTypeNone);
}

} // namespace
