// What the field text tests over real fonts share: a field open on its card in DejaVu Sans 12
// through fontconfig, and texts made from UTF-16 units.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "controls/field/field.h"
#include "objects/appearance/font_cache.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/group_test_support.h"

inline RyOwned<RyString> MakeText(const std::u16string &units)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()));
    return string;
}

class DejaVuFieldFixture : public FontFixture
{
  protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        field = new RyField;
        field->SetId(stack->NextObjectId());
        card->AttachControl(field, nullptr);
        OpenInOrder({stack, card, field});
        ASSERT_NE(field->GetOpenFont(), nullptr);
    }

    RyOwned<RyName> face;
    RyField *field = nullptr;
};

// The same with the engine's undo list, empty at the start and the end of each test; made for
// the test when the engine has none.
class UndoFieldFixture : public DejaVuFieldFixture
{
  protected:
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        if (RyUndo == nullptr)
        {
            RyUndo = new RyUndoList;
            made_undo = true;
        }
        RyUndo->FreeAll();
    }
    void TearDown() override
    {
        RyUndo->FreeAll();
        if (made_undo)
        {
            delete RyUndo;
            RyUndo = nullptr;
        }
        DejaVuFieldFixture::TearDown();
    }

  private:
    bool made_undo = false;
};
