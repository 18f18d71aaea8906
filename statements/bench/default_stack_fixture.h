// The default stack of a fresh dispatch root, for benchmarks whose statements act on it.
#pragma once

#include "controls/register_kinds.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "statements/bench/bench_engine.h"

class RyBenchDefaultStack
{
  public:
    RyBenchDefaultStack()
    {
        RyDispatcher = new RyDispatch;
        m_stack = new RyStack;
        RyDispatcher->AppendStack(m_stack);
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_stack);
    }
    ~RyBenchDefaultStack()
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
    }
    RyBenchDefaultStack(const RyBenchDefaultStack &) = delete;
    RyBenchDefaultStack &operator=(const RyBenchDefaultStack &) = delete;

    // A new card of the stack, made its current card.
    RyCard *NewCard()
    {
        auto *card = new RyCard;
        card->SetId(m_stack->NextObjectId());
        m_stack->AddCard(card);
        m_stack->SetCurrentCard(card);
        return card;
    }
    RyStack &Stack() { return *m_stack; }

  private:
    RyStack *m_stack;
};

// What a program of default-stack benchmarks runs between: the engine, its names, the deletion
// pools, the engine's lists and the control kinds.
inline void RyDefaultStackBenchStart()
{
    RyStatementsEngineBenchStart();
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyBenchRequire(RyEngineListsCreate());
    RyControlsRegisterKinds();
}

inline void RyDefaultStackBenchStop()
{
    RyEngineListsFree();
    RyDeletionPoolsFinalize();
    RyPredefinedNamesFinalize();
    RyStatementsEngineBenchStop();
}
