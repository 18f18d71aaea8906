// The styled-text holder that carries a field's paragraphs through the clipboard: its record is
// its kind byte and the paragraph records, read up to the first byte that starts none, and a
// pickle of one brings its paragraphs back with their styles to the field that takes them.
#include "controls/field/styled_text_holder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/handle.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "stack/pickle/object_pickle.h"
#include "testing/test_text.h"

namespace
{

// Describe compares a run's whole style with this value, so a run with any other style is shown as
// not bold.
constexpr uint16_t kBold = 0x57;

// An EXPECT is used because an ASSERT returns without a value and can't stand in a function that
// returns one. On failure the caller gets an empty holder.
RyOwned<RyString> Text(const char *utf8)
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8, uint32_t(std::strlen(utf8)), kRyStringEncodingUTF8,
                                        false, text.out()));
    return text;
}

class StyledTextHolderTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, around everything registered here.
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyParagraphRegisterOperations();
        RyFieldRegisterKind();
        RyStyledTextRegisterKind();
    }
    void TearDown() override
    {
        // The registrations outlive a single test, so they are withdrawn here. The font table goes
        // too, since a test that saves runs fills it.
        RyObjectPickleSetStyledTextMaker(nullptr);
        RyControlKindRegister(kRyKindField, nullptr);
        RyParagraphOperationsRegister(nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // Paragraphs of the texts, the second word of the first bold.
    RyDListNode *Paragraphs(std::initializer_list<const char *> texts)
    {
        RyDListNode *list = nullptr;
        for (const char *text : texts)
        {
            auto *paragraph = new RyParagraph(&field);
            paragraph->SetText(Text(text));
            RyDListNode::AppendTo(paragraph, list);
        }
        auto *first = static_cast<RyParagraph *>(list);
        EXPECT_NE(first->EnsureBlocks(), nullptr);
        EXPECT_NE(first->GetBlocks()->Split(4), nullptr);
        EXPECT_TRUE(first->GetBlocks()->GetNext()->SetFont(nullptr, 0, kBold));
        return list;
    }

    // The texts joined by "|", bold stretches between asterisks.
    static std::string Describe(const RyParagraph *first)
    {
        std::string out;
        const RyParagraph *paragraph = first;
        // The paragraphs form a ring, as do the blocks of each one, so both walks test for the
        // start only after a step. A null list gives an empty text.
        if (paragraph != nullptr) do
            {
                if (paragraph != first) out += '|';
                std::string text = Utf8(paragraph->GetText());
                const RyBlock *run = paragraph->GetBlocks();
                if (run == nullptr)
                    out += text;
                else
                    do
                    {
                        bool bold = run->GetFontStyle() == kBold;
                        // Block positions are used as byte offsets into the UTF-8 text, which fits
                        // only while the texts are plain ASCII.
                        std::string piece = text.substr(run->GetStart(), run->GetLength());
                        out += bold ? "*" + piece + "*" : piece;
                        run = run->GetNext();
                    } while (run != paragraph->GetBlocks());
                paragraph = paragraph->GetNext();
            } while (paragraph != first);
        return out;
    }

    RyField field;
};

TEST_F(StyledTextHolderTest, AnEmptyHolderIsItsKindByteAndReadsBackEmpty)
{
    RyStyledText empty;
    std::string bytes =
        Written([&empty](RyIOHandle *handle) { return empty.Save(handle, 0, false, 8100); });
    EXPECT_EQ(HexOf(bytes), "19");
    RyStyledText read;
    // The length is given because a string made from a bare literal would end at the zero and hold
    // nothing. Load starts past the kind byte, and this zero starts no paragraph, so reading ends
    // normally with none.
    ReadHandle handle(std::string("\0", 1));
    ASSERT_EQ(read.Load(handle, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetParagraphs(), nullptr);
}

TEST_F(StyledTextHolderTest, ReadingStopsAtTheNextObjectsKindAndLeavesItUnread)
{
    RyStyledText holder;
    holder.SetParagraphs(Paragraphs({"one two", "three"}));
    // Runs name their fonts by the table the pickle writes first.
    ASSERT_TRUE(RyLogicalFontTableBuild(&holder, 0));
    std::string bytes =
        Written([&holder](RyIOHandle *handle) { return holder.Save(handle, 0, false, 8100); });
    ASSERT_EQ(uint8_t(bytes[0]), kRyKindStyledText);
    // The kind byte is dropped, as Load expects it to be read already, and a button's kind follows
    // the records as the next object would.
    ReadHandle handle(bytes.substr(1) + char(kRyKindButton));
    RyStyledText read;
    ASSERT_EQ(read.Load(handle, 8100), kRyIOStatusNormal);
    EXPECT_EQ(Describe(read.GetParagraphs()), "one *two*|three");
    uint8_t next = 0;
    // Load has to see this byte to know the paragraphs are over, yet it must still be there for
    // whoever reads the next object.
    ASSERT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
    EXPECT_EQ(next, kRyKindButton);

    // Cut inside the records, the holder keeps none of what it read.
    for (size_t size : {size_t(1), bytes.size() / 2, bytes.size() - 1})
    {
        // Size 1 leaves no bytes at all, so even an empty holder needs the byte that ends it. The
        // largest size lacks just the last byte of the records.
        ReadHandle cut(bytes.substr(1, size - 1));
        RyStyledText partial;
        EXPECT_NE(partial.Load(cut, 8100), kRyIOStatusNormal) << size;
        EXPECT_EQ(partial.GetParagraphs(), nullptr) << size;
    }
}

TEST_F(StyledTextHolderTest, APickledHolderBringsItsParagraphsToTheFieldThatTakesThem)
{
    RyOwned<RyData> pickle;
    ASSERT_TRUE(RyStyledTextPickle(&field, Paragraphs({"one two", "", "three"}), pickle.out()));
    RyObject **objects = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyObjectPickleRead(pickle, nullptr, objects, count));
    ASSERT_EQ(count, 1u);
    // The object and the array that held its pointer are freed separately: the unique_ptr takes
    // the object, and delete[] below frees the array alone.
    std::unique_ptr<RyObject> object(objects[0]);
    delete[] objects;
    auto *holder = dynamic_cast<RyStyledText *>(object.get());
    ASSERT_NE(holder, nullptr);
    RyField taker;
    // The paragraphs leave the holder and get the taking field as their parent, which the loop
    // below checks on each one.
    RyDListNode *taken = holder->TakeParagraphs(&taker);
    EXPECT_EQ(holder->GetParagraphs(), nullptr);
    EXPECT_EQ(Describe(static_cast<RyParagraph *>(taken)), "one *two*||three");
    for (RyDListNode *node = taken; node != nullptr;)
    {
        EXPECT_EQ(static_cast<RyParagraph *>(node)->GetParent(), &taker);
        // RemoveFrom moves the head in taken as it unlinks, and leaves it null after the last
        // paragraph, which ends the loop. The next node is read from there because the deleted one
        // can't be asked.
        delete RyDListNode::RemoveFrom(node, taken);
        node = taken;
    }
    // Nothing to pickle is refused.
    EXPECT_FALSE(RyStyledTextPickle(&field, nullptr, pickle.out()));
}

} // namespace
