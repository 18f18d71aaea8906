// Mouse moves over a card of groups against the same moves over as many controls lying on the
// card itself, in the same run: g groups of c children each, placed in a grid, and the same
// g × c children with no groups. The moves sweep the card in rows, so that every control is
// entered and left. The nested card should take at most 1.5 times the flat one, and the time
// should grow with the children the moves pass, not with the whole card.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "script/diagnostic_list.h"
#include "stack/bench/bench_engine.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"

namespace
{

using Root = RyStackBenchRoot;

using PlainControl = RyStackBenchControl;

// Each group a 100 × 100 square of the card, ten to a row; its children 10 × 10 squares in it.
constexpr int16_t kGroupSide = 100, kChildSide = 10;

struct Card
{
    Root root;
    RyStack *stack = new RyStack;
    RyCard *card = new RyCard;
    int16_t width = 0, height = 0;

    Card(uint32_t groups, uint32_t children, bool nested)
    {
        stack->SetOwner(&root);
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        for (uint32_t g = 0; g < groups; g++)
        {
            int16_t left = int16_t(g % 10 * kGroupSide), top = int16_t(g / 10 * kGroupSide);
            RyGroup *group = nullptr;
            if (nested)
            {
                group = new RyGroup;
                group->SetId(stack->NextObjectId());
                group->SetFlag(true, kRyGroupFlagLockLocation);
                group->SetRect({left, top, uint16_t(kGroupSide), uint16_t(kGroupSide)});
                card->AttachControl(group, nullptr);
            }
            for (uint32_t c = 0; c < children; c++)
            {
                auto *child = new PlainControl;
                child->SetId(stack->NextObjectId());
                child->SetRect({int16_t(left + c % 10 * kChildSide),
                                int16_t(top + c / 10 * kChildSide), uint16_t(kChildSide),
                                uint16_t(kChildSide)});
                if (group != nullptr)
                    group->AppendControl(child);
                else
                    card->AttachControl(child, nullptr);
            }
        }
        width = int16_t(groups < 10 ? groups * kGroupSide : 10 * kGroupSide);
        height = int16_t((groups + 9) / 10 * kGroupSide);
        stack->SetRect({0, 0, uint16_t(width), uint16_t(height)});
        stack->OpenWindow(kRyStackModeTopLevel);
    }
    ~Card()
    {
        stack->CloseWindow();
        delete stack;
        RyDeletionPoolDrainCurrent();
    }
    // One sweep: through the middle of every child, row by row.
    uint64_t Sweep()
    {
        uint64_t moves = 0;
        for (int16_t y = kChildSide / 2; y < height; y += kChildSide)
            for (int16_t x = kChildSide / 2; x < width; x += kChildSide)
            {
                (void)card->MouseMove(x, y);
                moves++;
            }
        return moves;
    }
};

void BM_MovesOverGroups(benchmark::State &state)
{
    Card card(uint32_t(state.range(0)), uint32_t(state.range(1)), true);
    uint64_t moves = 0;
    for (auto _ : state)
        moves += card.Sweep();
    state.SetItemsProcessed(int64_t(moves));
}

void BM_MovesOverFlatControls(benchmark::State &state)
{
    Card card(uint32_t(state.range(0)), uint32_t(state.range(1)), false);
    uint64_t moves = 0;
    for (auto _ : state)
        moves += card.Sweep();
    state.SetItemsProcessed(int64_t(moves));
}

// Groups by children: the 100 groups of 100 the goal names, and 10 groups of 100 and 100 of
// 10 for the growth with the children passed.
void Sizes(benchmark::internal::Benchmark *bench)
{
    bench->Args({100, 100})->Args({10, 100})->Args({100, 10})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MovesOverFlatControls)->Apply(Sizes);
BENCHMARK(BM_MovesOverGroups)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStackBenchStartLists, RyStackBenchStopLists);
}
