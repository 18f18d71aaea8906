// What the fuzz targets of a field's text formats share: for one input, a field on the card of
// a stack of its own, over the engine's deletion pools, its stack globals and the paragraph
// operations, all let go again afterwards with any error the input left.
#pragma once

#include <memory>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/object/deletion_pool.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

class RyFuzzFieldOnCard
{
  public:
    RyFuzzFieldOnCard()
    {
        RyFuzzStartFoundation();
        RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
        RyStackGlobalsReset();
        RyParagraphRegisterOperations();
        m_stack = std::make_unique<RyStack>();
        m_stack->SetId(1000);
        auto *card = new RyCard;
        card->SetId(m_stack->NextObjectId());
        m_stack->AddCard(card);
        m_field = new RyField;
        m_field->SetId(m_stack->NextObjectId());
        card->AttachControl(m_field, nullptr);
    }
    ~RyFuzzFieldOnCard()
    {
        m_stack.reset();
        RyParagraphOperationsRegister(nullptr);
        RyDeletionPoolsFinalize();
        RyStackGlobalsReset();
        RyFuzzDropError();
    }
    RyFuzzFieldOnCard(const RyFuzzFieldOnCard &) = delete;
    RyFuzzFieldOnCard &operator=(const RyFuzzFieldOnCard &) = delete;

    RyField &Field() { return *m_field; }

  private:
    std::unique_ptr<RyStack> m_stack;
    RyField *m_field = nullptr;
};
