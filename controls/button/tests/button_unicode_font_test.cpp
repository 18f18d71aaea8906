// A button and a group whose font entries are Unicode fonts, in a stack file of a format that
// stores such objects' strings as UTF-16: their labels read as the text they hold, and the file
// saved again, in its own format and in the newest, keeps the labels and the Unicode fonts. A
// button in the group without a font of its own takes the group's Unicode font, and with it the
// encoding of its label.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/button/button.h"
#include "foundation/values/name.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/variant_factories.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "testing/test_text.h"

namespace
{

RyOwned<RyName> Named(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::char_traits<char>::length(text)),
                                            name.out()));
    return name;
}

RyOwned<RyString> Text16(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// Replaces every copy of what by with, which has its length, so that no offset moves.
std::string Replaced(std::string bytes, const std::string &what, const std::string &with)
{
    EXPECT_EQ(what.size(), with.size());
    size_t found = 0, count = 0;
    while ((found = bytes.find(what, found)) != std::string::npos)
    {
        bytes.replace(found, what.size(), with);
        found += with.size();
        count++;
    }
    EXPECT_NE(count, 0u) << what;
    return bytes;
}

constexpr uint32_t kButtonId = 1003, kGroupId = 1004, kInnerId = 1005;

class ButtonUnicodeFontTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyButtonRegisterKind();
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyControlKindRegister(kRyKindButton, nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // A 5500 stack file as a writer of Unicode objects makes it: our writer stores a button
    // and a group whose fonts sit in the table under a stand-in name and whose labels are
    // native placeholders of the right byte length; the stand-in becomes the table's Unicode
    // form of the name ("Tahoma,unicode") and the placeholders the labels' UTF-16 bytes.
    static std::string UnicodeObjectsFile()
    {
        RyStack *made = nullptr;
        EXPECT_TRUE(RyModeCreateStack(made));
        std::unique_ptr<RyStack> stack(made);
        stack->SetName(Named("Unicode"));
        stack->SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        RyOwned<RyName> stand_in = Named("Tahoma-unicode");
        auto *button = new RyButton;
        button->SetId(kButtonId);
        button->SetName(Named("Greeting"));
        button->SetRect({10, 10, 120, 24});
        button->SetLabel(Text16(u"ABCDEF"));
        button->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize | kRyObjectFontStyle,
                                  stand_in, 12, 0);
        card->AttachControl(button, nullptr);
        auto *group = new RyGroup;
        group->SetId(kGroupId);
        group->SetName(Named("Panel"));
        group->SetRect({10, 40, 200, 100});
        group->SetLabel(Text16(u"GHIJKL"));
        group->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize | kRyObjectFontStyle,
                                 stand_in, 14, 0);
        card->AttachControl(group, nullptr);
        auto *inner = new RyButton;
        inner->SetId(kInnerId);
        inner->SetName(Named("Inner"));
        inner->SetRect({20, 60, 80, 20});
        inner->SetLabel(Text16(u"MNOPQR"));
        group->AppendControl(inner);
        std::string bytes = Written(
            [&](RyIOHandle *h) { return RyDispatcher->WriteStackStream(stack.get(), h, 5500); });
        bytes = Replaced(bytes, "Tahoma-unicode", "Tahoma,unicode");
        // "При", "日本語" and "ΩΣΔ", big-endian.
        bytes = Replaced(bytes, "ABCDEF", std::string("\x04\x1F\x04\x40\x04\x38", 6));
        bytes = Replaced(bytes, "MNOPQR", std::string("\x03\xA9\x03\xA3\x03\x94", 6));
        return Replaced(bytes, "GHIJKL", std::string("\x65\xE5\x67\x2C\x8A\x9E", 6));
    }

    static std::unique_ptr<RyStack> Read(const std::string &bytes)
    {
        ReadHandle handle(bytes);
        RyStack *read = nullptr;
        const char *message = nullptr;
        EXPECT_EQ(RyDispatcher->ReadStackStream(nullptr, handle, nullptr, read, message),
                  kRyIOStatusNormal)
            << (message != nullptr ? message : "");
        return std::unique_ptr<RyStack>(read);
    }

    static std::string Write(RyStack &stack, uint32_t version)
    {
        return Written([&](RyIOHandle *h)
                       { return RyDispatcher->WriteStackStream(&stack, h, version); });
    }
};

TEST_F(ButtonUnicodeFontTest, LabelsOfUnicodeFontObjectsReadAsUtf16AndKeepTheirFontsWhenSaved)
{
    const std::string original = UnicodeObjectsFile();
    std::unique_ptr<RyStack> first = Read(original);
    ASSERT_NE(first, nullptr);
    const std::string again_5500 = Write(*first, 5500);
    const std::string newest = Write(*first, 8100);
    // The labels stay UTF-16 and the font entries Unicode ones.
    for (const std::string *saved : {&again_5500, &newest})
        EXPECT_NE(saved->find("Tahoma,unicode"), std::string::npos);
    EXPECT_NE(again_5500.find(std::string("\x00\x07\x04\x1F\x04\x40\x04\x38\x00", 9)),
              std::string::npos);
    EXPECT_NE(again_5500.find(std::string("\x00\x07\x65\xE5\x67\x2C\x8A\x9E\x00", 9)),
              std::string::npos);
    EXPECT_NE(again_5500.find(std::string("\x00\x07\x03\xA9\x03\xA3\x03\x94\x00", 9)),
              std::string::npos);

    struct Case
    {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"the file as written", original},
        {"saved again in 5500", again_5500},
        {"saved in 8100", newest},
    };
    for (const Case &row : cases)
    {
        SCOPED_TRACE(row.what);
        std::unique_ptr<RyStack> stack = Read(row.bytes);
        ASSERT_NE(stack, nullptr);
        RyCard *card = stack->GetCards();
        ASSERT_NE(card, nullptr);
        auto *button = dynamic_cast<RyButton *>(card->FindControlById(kButtonId, kRyTypeButton, 0));
        auto *group = dynamic_cast<RyGroup *>(card->FindControlById(kGroupId, kRyTypeGroup, 0));
        auto *inner = dynamic_cast<RyButton *>(
            group != nullptr ? group->FindControlById(kInnerId, kRyTypeButton) : nullptr);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(group, nullptr);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(Utf8(button->GetLabel()), "При");
        EXPECT_EQ(Utf8(group->GetLabel()), "日本語");
        EXPECT_EQ(Utf8(inner->GetLabel()), "ΩΣΔ");
        for (RyObject *object : {static_cast<RyObject *>(button), static_cast<RyObject *>(group),
                                 static_cast<RyObject *>(inner)})
        {
            RyNameRef font = nullptr;
            uint16_t size = 0, style = 0;
            (void)object->GetEffectiveFontAttrs(font, size, style);
            EXPECT_EQ(Utf8(RyNameGetString(font)), "Tahoma") << object->GetTypeName();
            EXPECT_TRUE(object->HasUnicodeText()) << object->GetTypeName();
        }
        // From the first save on, a read and a write keep the bytes.
        if (&row == &cases[0]) continue;
        uint32_t version = &row == &cases[2] ? 8100 : 5500;
        EXPECT_EQ(HexOf(Write(*stack, version)), HexOf(row.bytes));
    }
}

} // namespace
