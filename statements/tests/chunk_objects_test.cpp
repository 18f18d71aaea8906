// Chunks that start from an object: "me" and "this me" in a behaviour, a control as start
// object ending the walk, and puts into objects that cannot take them.
#include "objects/object/object.h"
#include "script/behavior_table.h"
#include "statements/tests/chunk_support.h"

namespace
{

// A control of a chosen type and nothing more.
class TestControl : public RyObject
{
  public:
    explicit TestControl(uint32_t type) : m_type(type) {}
    uint32_t GetType() const override { return m_type; }

  private:
    uint32_t m_type;
};

class ChunkObjectTest : public ChunkTest
{
  protected:
    // A chunk parsed in the object's script.
    std::unique_ptr<RyChunk> ParseIn(RyObject &object, const char *text, bool destination)
    {
        RyTokenScanner scanner;
        RyOwned<RyString> string = TestString(text);
        EXPECT_TRUE(scanner.InitWithObject(&object, &m_list, string));
        auto chunk = std::make_unique<RyChunk>(destination);
        EXPECT_EQ(chunk->Parse(scanner, false), kRyParseStatusNormal);
        return chunk;
    }

    TestControl m_button{kRyChunkButton};
    TestControl m_graphic{kRyChunkGraphic};
};

TEST_F(ChunkObjectTest, LevelsAfterAControlAreNotApplied)
{
    auto chunk = ParseIn(m_button, "field 1 of me", false);
    RyObjectPart found;
    chunk->EvalObjectReference(m_context, found, true);
    EXPECT_EQ(found.object, &m_button);
    EXPECT_EQ(ExecErrorText(), "");
    RyObject *object = nullptr;
    uint32_t part_id = 7;
    EXPECT_TRUE(chunk->GetObjectAndPart(m_context, object, part_id));
    EXPECT_EQ(object, &m_button);
    EXPECT_EQ(part_id, 0u);
    // A chunk of plain text denotes no object.
    RyParseStatus status;
    auto text = Parse("char 1 of \"abc\"", false, status);
    EXPECT_FALSE(text->GetObjectPtr(m_context, found));
    EXPECT_TRUE(m_context.HasError());
}

TEST_F(ChunkObjectTest, MeInABehaviourIsTheObjectItRunsFor)
{
    RyOwned<RyName> stack;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Library", 7, stack.out()));
    RyBehaviorUse *use = nullptr;
    ASSERT_TRUE(RyBehaviorTableAcquire(nullptr, 2001, stack, use));
    // The behaviour's script belongs to the graphic and runs for the button.
    auto me = ParseIn(m_graphic, "me", false);
    auto this_me = ParseIn(m_graphic, "this me", false);
    RyExecContext context(&m_button);
    context.SetBehaviour(use);
    RyObjectPart found;
    me->EvalObjectReference(context, found, true);
    EXPECT_EQ(found.object, &m_button);
    this_me->EvalObjectReference(context, found, true);
    EXPECT_EQ(found.object, &m_graphic);
    // Outside a behaviour "me" is the object whose script it is.
    RyExecContext plain(&m_button);
    me->EvalObjectReference(plain, found, true);
    EXPECT_EQ(found.object, &m_graphic);
    use->Release();
}

TEST_F(ChunkObjectTest, PutsIntoObjectsThatTakeNoText)
{
    auto graphic = ParseIn(m_graphic, "me", true);
    EXPECT_FALSE(graphic->SetText(m_context, 7, TestString("x"), false));
    EXPECT_EQ(ExecErrorText(), "97,0,0");

    RyExecErrors->Clear();
    m_context.SetStatus(kRyExecStatusNormal);
    auto character = ParseIn(m_graphic, "char 1 of me", true);
    EXPECT_FALSE(character->SetText(m_context, 7, TestString("x"), false));
    EXPECT_EQ(ExecErrorText(), "94,0,0\n83,0,0");

    RyExecErrors->Clear();
    m_context.SetStatus(kRyExecStatusNormal);
    auto button = ParseIn(m_button, "me", true);
    EXPECT_FALSE(button->SetText(m_context, 7, TestString("x"), true));
    EXPECT_EQ(ExecErrorText(), "766,0,0");
}

TEST_F(ChunkObjectTest, ReferencesWithoutAStartObjectAnswerNotFound)
{
    struct Row
    {
        const char *text;
        const char *errors;
    };
    const Row rows[] = {
        {"button 1", "91,0,0"},
        // A url gives a stack only through a stack level by expression.
        {"card 1 of url \"file:x\"", "91,0,0"},
        {"the target", "92,0,0"},
        // A text that names no object is not one.
        {"char 1 of \"plain\"", ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.text);
        RyExecErrors->Clear();
        m_context.SetStatus(kRyExecStatusNormal);
        RyParseStatus status;
        auto chunk = Parse(row.text, false, status);
        ASSERT_EQ(status, kRyParseStatusNormal);
        RyObjectPart found;
        chunk->EvalObjectReference(m_context, found, false);
        EXPECT_EQ(found.object, nullptr);
        EXPECT_EQ(ExecErrorText(), row.errors);
    }
}

TEST_F(ChunkObjectTest, AReparsedTextThatIsNoReferenceFails)
{
    Local("tRef", "line 2 of x");
    RyParseStatus status;
    auto chunk = Parse("char 1 of tRef", false, status);
    ASSERT_EQ(status, kRyParseStatusNormal);
    RyObjectPart found;
    chunk->EvalObjectReference(m_context, found, true);
    EXPECT_EQ(found.object, nullptr);
    EXPECT_EQ(ExecErrorText(), "69,0,0,line 2 of x");
    // Asked for text, the value itself is used.
    m_context.SetStatus(kRyExecStatusNormal);
    EXPECT_EQ(Fetch("char 1 of tRef"), "l");
}

} // namespace

namespace
{

TEST_F(ChunkObjectTest, CustomPropertiesOfTheObject)
{
    auto me = ParseIn(m_button, "me", false);
    RyOwned<RyName> property;
    ASSERT_TRUE(RyNameCreateWithNativeChars("uColour", 7, property.out()));
    RyValueRef value = RyValueOf(TestString("red").take());
    EXPECT_TRUE(me->SetOrGetCustomProperty(m_context, property, nullptr, false, value));
    RyValueRelease(value);
    value = nullptr;
    EXPECT_TRUE(me->SetOrGetCustomProperty(m_context, property, nullptr, true, value));
    RyOwned<RyString> text;
    ASSERT_TRUE(m_context.ConvertToString(value, text.out()));
    EXPECT_EQ(Utf8(text), "red");
    RyValueRelease(value);

    // A text chunk has no custom properties; the error carries the chunk's position.
    auto character = ParseIn(m_button, "char 1 of me", false);
    value = nullptr;
    EXPECT_FALSE(character->SetOrGetCustomProperty(m_context, property, nullptr, true, value));
    EXPECT_EQ(ExecErrorText(), "90,1,1");
}

} // namespace
