// "sort cards numeric by the short name of this card" over stacks of 1,000 and 10,000 cards
// named by random numbers, each run from a fresh random order, beside "sort lines numeric" of
// the same names in a variable, in the same run. The card sort should grow as n log n and stay
// within twice the line sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exec/interface/interface.h"
#include "exec/text/strings.h"
#include "foundation/values/name.h"
#include "objects/engine/predefined_names.h"
#include "script/token_scanner.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "statements/bench/bench_engine.h"
#include "testing/bench_main.h"

namespace
{

// Times a card sort driven by a script expression against a line sort of the same numbers. The
// names come from a fixed seed, so at equal sizes both benchmarks sort the same ones, from 0 to
// 999999 with duplicates possible. SortCards gives each name to a card and parses its key
// expression once, while SortLines joins the names into one text. The card sort reorders its own
// input and so needs a shuffle before each pass; the line sort leaves its input alone.
std::vector<std::string> RandomNames(int64_t count)
{
    std::mt19937 random(2718);
    std::vector<std::string> names;
    for (int64_t i = 0; i < count; i++)
        names.push_back(std::to_string(random() % 1000000));
    return names;
}

// The caller owns the tree. The source string is released before returning, so the tree has to
// stand without this function's hold on it.
std::unique_ptr<RyExpression> Parse(const char *text)
{
    RyStringRef source;
    RyBenchRequire(RyStringCreateWithCString(text, source));
    RyTokenScanner scanner;
    RyBenchRequire(scanner.InitWithString(source));
    RyExpression *root = nullptr;
    RyBenchRequire(scanner.ParseExpression(false, true, root) == kRyParseStatusNormal);
    RyValueRelease(source);
    return std::unique_ptr<RyExpression>(root);
}

void SortCards(benchmark::State &state)
{
    RyStack stack;
    std::vector<RyCard *> cards;
    for (const std::string &name : RandomNames(state.range(0)))
    {
        auto *card = new RyCard;
        card->SetId(stack.NextObjectId());
        RyNameRef card_name = nullptr;
        RyBenchRequire(RyNameCreateWithNativeChars(name.data(), uint32_t(name.size()), card_name));
        card->SetName(card_name);
        RyValueRelease(card_name);
        stack.AddCard(card);
        // A second list of the same pointers, kept so the order can be shuffled outside the stack.
        cards.push_back(card);
    }
    std::unique_ptr<RyExpression> key = Parse("the short name of this card");
    std::mt19937 random(31);
    RyExecContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::shuffle(cards.begin(), cards.end(), random);
        // The shuffled vector becomes the stack's order, and the current card is then set to the
        // new first one, so the last sort's result does not carry over. All of this is off the
        // clock.
        stack.ReorderCards(cards.data(), uint32_t(cards.size()));
        stack.SetCurrentCard(stack.GetCards());
        state.ResumeTiming();
        RyExecInterface::ExecSortCards(context, &stack, true, RyExecStrings::kSortNumeric,
                                       key.get(), false);
        RyBenchRequire(!context.HasError());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SortCards)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void SortLines(benchmark::State &state)
{
    std::string joined;
    for (const std::string &name : RandomNames(state.range(0)))
        joined += name + "\n";
    RyStringRef text;
    RyBenchRequire(RyStringCreateWithNativeChars(joined.data(), uint32_t(joined.size()), text));
    RyExecContext context;
    for (auto _ : state)
    {
        // The result is a separate string, released within the timed part of each pass. With a
        // null key the lines are compared by their own text, so no expression is evaluated here.
        RyStringRef sorted = nullptr;
        RyBenchRequire(RyExecInterface::SortText(context, text, RyExecStrings::kChunkLine,
                                                 RyExecStrings::kSortAscending,
                                                 RyExecStrings::kSortNumeric, nullptr, sorted));
        RyValueRelease(sorted);
    }
    RyValueRelease(text);
}
BENCHMARK(SortLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            // Predefined names are set up after the engine starts and finalized before it stops.
            RyStatementsEngineBenchStart();
            RyBenchRequire(RyPredefinedNamesInitialize());
        },
        []
        {
            RyPredefinedNamesFinalize();
            RyStatementsEngineBenchStop();
        });
}
