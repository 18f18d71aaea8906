// Chunk expressions parse inner to outer into level slots and a source, and every misuse gives
// its parse error.
#include "statements/tests/chunk_support.h"

namespace
{

// The first code of the parse-error list, or 0 when it is empty.
int FirstParseError()
{
    // stoi reads the leading digits and stops at the first other character, so a list starting
    // "37,1,8" would give 37. It throws on text without a number, which is why the empty list is
    // answered with 0 before the call.
    RyOwned<RyString> text;
    EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
    std::string errors = Utf8(text);
    return errors.empty() ? 0 : std::stoi(errors);
}

// One expression and the outcome expected of parsing it.
struct ParseRow
{
    const char *name;
    const char *text;
    // Passed to the RyChunk constructor. The same text can fare differently as the target of a
    // put: "5" fails with 35 only because its row sets this.
    bool destination;
    // 0 when the chunk parses.
    int error;
};

const ParseRow kParseRows[] = {
    {"LevelsRunInnerToOuter", "char 1 of word 2 of line 3 of x", false, 0},
    {"LineOfCharIsOutOfOrder", "line 3 of char 1 of x", false, 37},
    {"SameControlTypeTwice", "button 1 of button 2", false, 37},
    {"GroupsNest", "control 1 of group 2 of group 3", false, 0},
    {"RangeAfterOrdinal", "last line to 3 of x", false, 39},
    {"TheTargetWithEmptyParentheses", "the target()", false, 0},
    {"TheTargetWithArgument", "the target(x)", false, 36},
    {"DestinationWithoutContainer", "char 1", true, 41},
    {"LiteralDestination", "5", true, 35},
    {"PrepositionWhereContainerExpected", "char 1 of into", false, 38},
    {"OwnerWithoutOf", "owner", false, 297},
    {"OwnerOfAChunk", "the owner of me", false, 0},
    {"ThisMe", "this me", false, 0},
    {"MarkedCards", "marked card 1", false, 0},
    {"OtherPluralWord", "lines", false, 41},
    {"LiteralAfterObjectLevels", "button 1 of 5", false, 41},
    {"ByteOfAVariable", "byte 2 to 3 of x", false, 0},
};

class ChunkParseTest : public ChunkTest, public testing::WithParamInterface<ParseRow>
{
};

// Status and error list are checked together, so a parse that fails without recording an error, or
// records one and still reports success, does not pass.
TEST_P(ChunkParseTest, ParsesOrRecordsItsError)
{
    const ParseRow &row = GetParam();
    RyParseStatus status;
    auto chunk = Parse(row.text, row.destination, status);
    if (row.error == 0)
    {
        EXPECT_EQ(status, kRyParseStatusNormal);
        EXPECT_EQ(FirstParseError(), 0);
    }
    else
    {
        EXPECT_EQ(status, kRyParseStatusError);
        EXPECT_EQ(FirstParseError(), row.error);
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ChunkParseTest, testing::ValuesIn(kParseRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The word "card" has two readings. Directly before a control type it fills the control level's
// owner_type and leaves the card level null; before an id or an expression it makes a card level
// of its own.
TEST_F(ChunkTest, CardBeforeAControlIsItsOwner)
{
    RyParseStatus status;
    auto chunk = Parse("card button 1", false, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    ASSERT_NE(chunk->GetControlLevels(), nullptr);
    EXPECT_EQ(chunk->GetControlLevels()->type, uint32_t(kRyChunkButton));
    EXPECT_EQ(chunk->GetControlLevels()->owner_type, uint32_t(kRyChunkCard));
    EXPECT_EQ(chunk->GetCardLevel(), nullptr);

    chunk = Parse("card id 5", false, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    ASSERT_NE(chunk->GetCardLevel(), nullptr);
    EXPECT_EQ(chunk->GetCardLevel()->kind, uint32_t(kRyChunkKindId));

    chunk = Parse("card (tNum + 1)", false, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    // An expression in parentheses stays unevaluated at parse time: the level keeps it in start,
    // and its kind tells that it has yet to be computed.
    EXPECT_EQ(chunk->GetCardLevel()->kind, uint32_t(kRyChunkKindExpression));
    EXPECT_NE(chunk->GetCardLevel()->start, nullptr);
}

TEST_F(ChunkTest, ObjectLevelsEndBeforeTo)
{
    RyTokenScanner scanner;
    Start(scanner, "button 1 to 10,10");
    RyChunk chunk(false);
    ASSERT_EQ(chunk.Parse(scanner, false), kRyParseStatusNormal);
    RyTokenClass token_class;
    ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal);
    EXPECT_EQ(TokenText(scanner), "to");
}

TEST_F(ChunkTest, RangesAndSources)
{
    RyParseStatus status;
    auto chunk = Parse("line 2 to 4 of x", false, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    RyChunkLevel *line = chunk->TextLevel(kRyChunkLine);
    ASSERT_NE(line, nullptr);
    // A range needs both ends: the kind marks it as one and end holds the expression after "to",
    // here 4.
    EXPECT_EQ(line->kind, uint32_t(kRyChunkKindRange));
    EXPECT_NE(line->end, nullptr);
    EXPECT_EQ(chunk->GetSourceKind(), uint32_t(kRyChunkSourceExpression));
    EXPECT_TRUE(chunk->IsLineChunk());
    EXPECT_TRUE(chunk->IsTextChunk());

    // The factor after "of the" is the source, not a part of the chunk.
    chunk = Parse("char 1 of the last word of x", false, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    EXPECT_NE(chunk->GetSourceExpression(), nullptr);
    EXPECT_TRUE(chunk->HasNoObjectLevels());
    // Had "last word" been taken as a level, this chunk would hold two text levels. Only the char
    // is one; the word is worked out inside the source expression.
    EXPECT_EQ(chunk->GetInnermostTextType(), uint32_t(kRyChunkCharacter));

    chunk = Parse("the target()", false, status);
    EXPECT_EQ(chunk->GetSourceKind(), uint32_t(kRyChunkSourceTarget));
    EXPECT_FALSE(chunk->IsTextChunk());
}

// A destination must lead to a variable it can write back to, so the source is the variable itself
// and not an expression giving its value. IsVariableOnly tells a bare name from a name with text
// levels over it: "item 2 of tVar" is false, "tVar" is true.
TEST_F(ChunkTest, DestinationNamesItsVariable)
{
    Local("tVar", "");
    RyParseStatus status;
    auto chunk = Parse("item 2 of tVar", true, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    EXPECT_EQ(chunk->GetSourceKind(), uint32_t(kRyChunkSourceVariable));
    EXPECT_NE(chunk->GetRootVariable(), nullptr);
    EXPECT_TRUE(chunk->IsVariableTextChunk());
    EXPECT_FALSE(chunk->IsVariableOnly());

    chunk = Parse("tVar", true, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    EXPECT_TRUE(chunk->IsVariableOnly());
}

TEST_F(ChunkTest, TakingTextLevelsReplacesThem)
{
    RyParseStatus status;
    auto chunk = Parse("line 1 of x", true, status);
    auto other = Parse("word 2 of line 3 of y", false, status);
    chunk->TakeTextLevels(*other);
    EXPECT_NE(chunk->TextLevel(kRyChunkWord), nullptr);
    EXPECT_EQ(other->TextLevel(kRyChunkLine), nullptr);
    EXPECT_TRUE(other->HasNoTextLevels());
    EXPECT_FALSE(chunk->IsVariableTextChunk());
}

TEST(ChunkLevelKind, Classes)
{
    EXPECT_EQ(RyChunkLevelKindClass(0), 0u);
    EXPECT_EQ(RyChunkLevelKindClass(3), 8u);
    // A single ordinal such as "last" folds into the ordinal class, while the id kind is its own
    // class and zero stays zero. The results 8 and 73 are written as numbers, so renumbering them
    // shows up here.
    EXPECT_EQ(RyChunkLevelKindClass(kRyChunkLast), uint32_t(kRyChunkKindOrdinal));
    EXPECT_EQ(RyChunkLevelKindClass(kRyChunkKindId), uint32_t(kRyChunkKindId));
    EXPECT_EQ(RyChunkLevelKindClass(kRyChunkKindRange), 73u);
}

} // namespace
