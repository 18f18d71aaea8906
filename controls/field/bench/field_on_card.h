// A field of the texts, a paragraph each, on the card of a stack in DejaVu Sans 12 with the
// rectangle's size; the stack and card are open, the field opened when asked. The benchmark's
// main has initialised the graphics, the names, the deletion pools and the dispatch root.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/field/field.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "testing/bench_main.h"

class RyBenchFieldOnCard
{
  public:
    RyBenchFieldOnCard(const std::vector<std::u16string> &texts, uint16_t width, uint16_t height)
    {
        m_stack = new RyStack;
        RyOwned<RyName> name;
        RyBenchRequire(RyNameCreateWithNativeChars("DejaVu Sans", 11, name.out()));
        m_stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, name, 12, 0);
        RyDispatcher->AppendStack(m_stack);
        auto *card = new RyCard;
        card->SetId(m_stack->NextObjectId());
        m_stack->AddCard(card);
        m_field = new RyField;
        m_field->SetId(m_stack->NextObjectId());
        m_field->SetRect({0, 0, width, height});
        card->AttachControl(m_field, nullptr);
        std::u16string all;
        for (const std::u16string &text : texts)
            all += (all.empty() ? u"" : u"\n") + text;
        RyOwned<RyString> string;
        RyBenchRequire(RyStringCreateWithChars(all.data(), uint32_t(all.size()), string.out()));
        RyBenchRequire(m_field->SetText(0, string));
        (void)m_stack->Open();
        (void)card->Open();
        m_card = card;
    }
    RyBenchFieldOnCard(const RyBenchFieldOnCard &) = delete;
    RyBenchFieldOnCard &operator=(const RyBenchFieldOnCard &) = delete;
    ~RyBenchFieldOnCard()
    {
        while (m_field->GetOpenCount() != 0)
            (void)m_field->Close();
        while (m_card->GetOpenCount() != 0)
            (void)m_card->Close();
        while (m_stack->GetOpenCount() != 0)
            (void)m_stack->Close();
        RyDispatcher->RemoveStack(m_stack);
        delete m_stack;
    }
    RyField &Field() { return *m_field; }

  private:
    RyStack *m_stack = nullptr;
    RyCard *m_card = nullptr;
    RyField *m_field = nullptr;
};
