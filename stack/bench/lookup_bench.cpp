// Finding a control of a stack by id, against a standard hash map of the same ids measured in the
// same run: lookups of a sample of ids from an empty id cache (the first miss walks the control
// list once and caches all of it, in a table sized for it first), and the cached lookups of
// every id. Inserts grow the cache only when it is full, so a miss in a full table probes
// every slot; sizing the table ahead of the walk keeps the first lookup clear of that.
// Then putting n controls on a card and counting them, which should grow linearly with n, beside
// making, touching and freeing n blocks of a control's size in a vector: how much of the growth
// per control the memory itself brings once the controls no longer fit the caches. At the end the
// ratios are printed: cached lookups to the map's, and each size's cost per control to the
// smallest size's, for the controls and for the plain blocks.
// Beside them: a button by id inside a group on another card, as a reference without a card
// finds it, against the map at 100 and 10,000 controls; a card by name in stacks of 100 and
// 1,000 cards; a control by id and a card by name across ten stacks of 100 and of 1,000 cards
// each; and selecting and emptying a selection of 100 and 1,000 controls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/dispatch/dispatch.h"
#include "objects/object/lookups.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/control_lookup.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/tests/plain_control.h"
#include "testing/bench_main.h"

namespace
{

// A stack with n controls in its control list, ids 1002 on.
RyStack *StackWith(uint32_t n)
{
    RyStack *stack = new RyStack;
    for (uint32_t i = 0; i < n; i++)
    {
        RyControl *control = new PlainControl;
        control->SetId(stack->NextObjectId());
        stack->AppendControl(control);
    }
    return stack;
}

constexpr uint32_t kFirstSample = 200;

// Nanoseconds per item of each row's last run, by row name and size.
std::map<std::pair<std::string, uint32_t>, double> s_per_item;

// Times the benchmark's loop around `step` (n items a pass, unless it does another number) and
// keeps the cost per item under the row and n.
template <typename Step>
void TimePerItem(benchmark::State &state, const char *row, uint32_t n, Step step,
                 uint32_t items = 0)
{
    if (items == 0) items = n;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        s_per_item[{row, n}] = spent.count() / double(state.iterations() * items);
    state.SetItemsProcessed(state.iterations() * items);
}

void BM_FindControlByIdFirst(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    RyStack *stack = StackWith(n);
    for (auto _ : state)
    {
        stack->IdCacheDestroy();
        for (uint32_t i = 0; i < kFirstSample; i++)
            benchmark::DoNotOptimize(
                stack->FindControlById(kRyTypeAnyControl, 1002 + (i * 7919u) % n, false));
    }
    state.SetItemsProcessed(state.iterations() * kFirstSample);
    delete stack;
}

void BM_FindControlByIdCached(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    RyStack *stack = StackWith(n);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < n; i++)
        ids.push_back(1002 + (i * 7919u) % n);
    // Filled in list order, as a first lookup of each id would fill it.
    RyControl *control = stack->GetControls();
    do
    {
        stack->IdCacheAdd(control);
        control = static_cast<RyControl *>(control->Next());
    } while (control != stack->GetControls());
    RyBenchRequire(stack->IdCacheFind(1002 + n - 1) != nullptr);
    TimePerItem(state, "cached", n,
                [&]
                {
                    for (uint32_t id : ids)
                        benchmark::DoNotOptimize(
                            stack->FindControlById(kRyTypeAnyControl, id, false));
                });
    delete stack;
}

void BM_UnorderedMapFind(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    RyStack *stack = StackWith(n);
    std::unordered_map<uint32_t, RyControl *> map;
    RyControl *control = stack->GetControls();
    do
    {
        map.emplace(control->GetId(), control);
        control = static_cast<RyControl *>(control->Next());
    } while (control != stack->GetControls());
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < n; i++)
        ids.push_back(1002 + (i * 7919u) % n);
    TimePerItem(state, "map", n,
                [&]
                {
                    for (uint32_t id : ids)
                        benchmark::DoNotOptimize(map.find(id));
                });
    delete stack;
}

void BM_CardPutAndCount(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    TimePerItem(state, "card", n,
                [&]
                {
                    RyStack *stack = new RyStack;
                    RyCard *card = new RyCard;
                    card->SetId(stack->NextObjectId());
                    stack->AddCard(card);
                    stack->OpenWindow(kRyStackModeTopLevel);
                    for (uint32_t i = 0; i < n; i++)
                    {
                        RyControl *control = new PlainControl;
                        control->SetId(stack->NextObjectId());
                        stack->AppendControl(control);
                        card->AddControlOnTop(control);
                    }
                    uint16_t count;
                    card->CountControls(kRyTypeAnyControl, 0, nullptr, count, false);
                    benchmark::DoNotOptimize(count);
                    delete stack;
                });
}

void BM_ControlSizedBlocksMadeAndFreed(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    TimePerItem(state, "blocks", n,
                [&]
                {
                    std::vector<char *> blocks;
                    for (uint32_t i = 0; i < n; i++)
                    {
                        char *block = new char[sizeof(PlainControl)];
                        std::memset(block, int(i), sizeof(PlainControl));
                        blocks.push_back(block);
                    }
                    benchmark::DoNotOptimize(blocks.data());
                    for (char *block : blocks)
                        delete[] block;
                });
}

// A stack of n controls whose last holds the button looked for, a group on a card other than
// the current one; the button's id.
RyStack *StackWithNestedButton(uint32_t n, uint32_t &r_id)
{
    RyStack *stack = StackWith(n - 1);
    RyCard *current = new RyCard, *other = new RyCard;
    current->SetId(stack->NextObjectId());
    other->SetId(stack->NextObjectId());
    stack->AddCard(current);
    stack->AddCard(other);
    stack->SetCurrentCard(current);
    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    other->AttachControl(group, nullptr);
    RyControl *button = new PlainControl;
    r_id = stack->NextObjectId();
    button->SetId(r_id);
    group->AppendControl(button);
    return stack;
}

constexpr uint32_t kNestedLookups = 1000;

void BM_NestedButtonById(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0)), id = 0;
    RyStack *stack = StackWithNestedButton(n, id);
    RyBenchRequire(RyLookupControlInStack(stack, kRyTypeButton, id) != nullptr);
    TimePerItem(
        state, "nested", n,
        [&]
        {
            for (uint32_t i = 0; i < kNestedLookups; i++)
                benchmark::DoNotOptimize(RyLookupControlInStack(stack, kRyTypeButton, id));
        },
        kNestedLookups);
    delete stack;
}

void BM_NestedButtonMap(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0)), id = 0;
    RyStack *stack = StackWithNestedButton(n, id);
    std::unordered_map<uint32_t, RyObject *> map;
    for (uint32_t i = 1002; i <= id; i++)
        map.emplace(i, stack);
    TimePerItem(
        state, "nested map", n,
        [&]
        {
            for (uint32_t i = 0; i < kNestedLookups; i++)
                benchmark::DoNotOptimize(map.find(id));
        },
        kNestedLookups);
    delete stack;
}

void BM_CardByName(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    RyStack *stack = new RyStack;
    for (uint32_t i = 0; i < n; i++)
    {
        RyCard *card = new RyCard;
        card->SetId(stack->NextObjectId());
        RyOwned<RyName> name;
        std::string text = "card" + std::to_string(i);
        RyBenchRequire(RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name.out()));
        card->SetName(name);
        stack->AddCard(card);
    }
    // The last card is the one a search by name passes every card for.
    std::string last = "card" + std::to_string(n - 1);
    RyOwned<RyString> value;
    RyBenchRequire(RyStringCreateWithNativeChars(last.data(), uint32_t(last.size()), value.out()));
    RyBenchRequire(RyLookupCard(stack, kRyOrdinalByExpression, value, false, nullptr) != nullptr);
    TimePerItem(state, "card by name", n,
                [&] {
                    benchmark::DoNotOptimize(
                        RyLookupCard(stack, kRyOrdinalByExpression, value, false, nullptr));
                });
    delete stack;
}

// Ten main stacks of the dispatch root, each of n named cards and n controls, their ids apart
// from one stack to the next so that an id names one object of one stack.
struct TenStacks
{
    static constexpr uint32_t kStacks = 10;
    std::vector<RyStack *> stacks;

    explicit TenStacks(uint32_t n)
    {
        RyDispatcher = new RyDispatch;
        for (uint32_t s = 0; s < kStacks; s++)
        {
            auto *stack = new RyStack;
            RyOwned<RyName> name;
            std::string text = "stack" + std::to_string(s);
            RyBenchRequire(
                RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name.out()));
            stack->SetName(name);
            stack->SetOwner(RyDispatcher);
            RyDispatcher->AppendStack(stack);
            for (uint32_t i = 0; i < n; i++)
            {
                RyCard *card = new RyCard;
                card->SetId(IdOf(s, n, 2 * i));
                text = "card" + std::to_string(i);
                RyBenchRequire(
                    RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name.out()));
                card->SetName(name);
                stack->AddCard(card);
                RyControl *control = new PlainControl;
                control->SetId(IdOf(s, n, 2 * i + 1));
                stack->AppendControl(control);
            }
            stacks.push_back(stack);
        }
    }
    ~TenStacks()
    {
        delete RyDispatcher;
        RyDispatcher = nullptr;
    }
    static uint32_t IdOf(uint32_t stack, uint32_t n, uint32_t index)
    {
        return 1002 + stack * 2 * n + index;
    }
};

// The last control of the last stack, from the first: the first stack's, its file's, then
// every main stack's controls are searched.
void BM_FindObjectByIdAcrossStacks(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    TenStacks ten(n);
    uint32_t id = TenStacks::IdOf(TenStacks::kStacks - 1, n, 2 * n - 1);
    RyStack *from = ten.stacks.front();
    RyBenchRequire(from->FindObjectById(kRyTypeButton, id) != nullptr);
    TimePerItem(
        state, "object by id", n,
        [&] { benchmark::DoNotOptimize(from->FindObjectById(kRyTypeButton, id)); }, 1);
}

// `card "name" of stack "name"`: the last stack by name, then its last card by name.
void BM_CardByNameAcrossStacks(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    TenStacks ten(n);
    std::string stack_text = "stack" + std::to_string(TenStacks::kStacks - 1);
    std::string card_text = "card" + std::to_string(n - 1);
    RyOwned<RyName> stack_name;
    RyOwned<RyString> card_name;
    RyBenchRequire(RyNameCreateWithNativeChars(stack_text.data(), uint32_t(stack_text.size()),
                                               stack_name.out()));
    RyBenchRequire(RyStringCreateWithNativeChars(card_text.data(), uint32_t(card_text.size()),
                                                 card_name.out()));
    auto find = [&]
    {
        RyObject *stack = RyLookupStackByName(nullptr, stack_name);
        return stack != nullptr
                   ? RyLookupCard(stack, kRyOrdinalByExpression, card_name, false, nullptr)
                   : nullptr;
    };
    RyBenchRequire(find() != nullptr);
    TimePerItem(
        state, "card across stacks", n, [&] { benchmark::DoNotOptimize(find()); }, 1);
}

void BM_SelectAndEmpty(benchmark::State &state)
{
    uint32_t n = uint32_t(state.range(0));
    RyBenchRequire(RyEngineListsCreate());
    RyStack *stack = StackWith(n);
    std::vector<RyControl *> controls;
    RyControl *control = stack->GetControls();
    do
    {
        controls.push_back(control);
        control = static_cast<RyControl *>(control->Next());
    } while (control != stack->GetControls());
    TimePerItem(state, "select", n,
                [&]
                {
                    for (RyControl *each : controls)
                        RyBenchRequire(RySelection->Add(each, false));
                    RySelection->Clear(false);
                });
    delete stack;
    RyEngineListsFree();
}

// The ratios of the rows that ran (a filtered run prints what it has).
void PrintRatios()
{
    auto ratio = [](const char *row, uint32_t n, const char *base, uint32_t base_n)
    {
        auto a = s_per_item.find({row, n});
        auto b = s_per_item.find({base, base_n});
        if (a == s_per_item.end() || b == s_per_item.end() || b->second <= 0) return;
        std::printf("%s %u / %s %u: %.2f\n", row, n, base, base_n, a->second / b->second);
    };
    for (uint32_t n : {10000u, 100000u})
        ratio("cached", n, "map", n);
    std::printf("(goal for cached lookups: at most 2.00)\n");
    for (const char *row : {"card", "blocks"})
        for (uint32_t n : {10000u, 100000u})
            ratio(row, n, row, 1000);
    for (uint32_t n : {100u, 10000u})
        ratio("nested", n, "nested map", n);
    std::printf("(goal for a nested button by id: at most 1.50 of the map's)\n");
    ratio("nested", 10000, "nested", 100);
    std::printf("(goal: the same cost at 100 and 10,000 controls, within 0.70 to 1.30)\n");
    ratio("card by name", 1000, "card by name", 100);
    std::printf("(goal: per card, ten times the cards within 1.20 of the time per card)\n");
    ratio("object by id", 1000, "object by id", 100);
    ratio("card across stacks", 1000, "card across stacks", 100);
    std::printf("(goal across ten stacks: ten times the cards within 12.0 of the time)\n");
    ratio("select", 1000, "select", 100);
    std::printf("(goal: linear, about 1.00 per control)\n");
}

BENCHMARK(BM_FindControlByIdFirst)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FindControlByIdCached)->Arg(10000)->Arg(100000);
BENCHMARK(BM_UnorderedMapFind)->Arg(10000)->Arg(100000);
BENCHMARK(BM_CardPutAndCount)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ControlSizedBlocksMadeAndFreed)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_NestedButtonById)->Arg(100)->Arg(10000);
BENCHMARK(BM_NestedButtonMap)->Arg(100)->Arg(10000);
BENCHMARK(BM_CardByName)->Arg(100)->Arg(1000);
BENCHMARK(BM_FindObjectByIdAcrossStacks)->Arg(100)->Arg(1000);
BENCHMARK(BM_CardByNameAcrossStacks)->Arg(100)->Arg(1000);
BENCHMARK(BM_SelectAndEmpty)->Arg(100)->Arg(1000);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, nullptr, PrintRatios);
}
