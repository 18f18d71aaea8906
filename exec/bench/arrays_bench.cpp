// How add over an array (copied, and in place), split, combine and median grow with their input,
// from 10^4 to 10^6 elements: each reports its complexity fit, which should be linear (combine n
// log n, for its sort of the keys). The arithmetic runs for a second at each size: its first
// rounds at the largest size meet memory the system has yet to give the process, which later
// rounds reuse.
#include <random>
#include <string>
#include <vector>

#include "exec/bench/bench_context.h"
#include "exec/math/math.h"
#include "exec/text/arrays.h"
#include "foundation/collections/array.h"
#include "foundation/values/owned.h"
#include "script/variable.h"

namespace
{

RyStringRef Items(int64_t count)
{
    std::string text;
    for (int64_t i = 0; i < count; i++)
        text += "item" + std::to_string(i) + ",";
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string));
    return string;
}

RyStringRef Comma()
{
    RyStringRef comma;
    RyBenchRequire(RyStringCreateWithCString(",", comma));
    return comma;
}

RyArrayRef NumberArray(RyExecContext &context, int64_t count)
{
    std::string text;
    for (int64_t i = 0; i < count; i++)
        text += std::to_string(i) + ",";
    RyOwned<RyString> string, comma(Comma());
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    RyArrayRef array = nullptr;
    RyExecArrays::ExecSplit(context, string, comma, nullptr, array);
    RyBenchRequire(array != nullptr);
    return array;
}

void AddToArray(benchmark::State &state)
{
    RyExecContext context;
    RyOwned<RyArray> array(NumberArray(context, state.range(0)));
    for (auto _ : state)
    {
        RyOwned<RyArray> sum;
        RyExecMath::AddNumberToArray(context, array, 1, sum.out());
        RyBenchRequire(context.Succeeded());
    }
    state.SetComplexityN(state.range(0));
}

// What "add 1 to tArray" does when another variable holds the array too: a new array of the
// results, taking the variable's place, and the last one's numbers freed.
void AddToSharedArray(benchmark::State &state)
{
    RyExecContext context;
    RyVariable *variable = nullptr;
    RyBenchRequire(RyVariable::Create(variable));
    RyOwned<RyArray> texts(NumberArray(context, state.range(0))), shared;
    RyExecMath::AddNumberToArray(context, texts, 0, shared.out());
    RyBenchRequire(context.Succeeded() && variable->SetValue(RyValueOf(shared.get())));
    for (auto _ : state)
    {
        RyOwned<RyArray> sum;
        RyExecMath::AddNumberToArray(context, shared, 1, sum.out());
        RyBenchRequire(context.Succeeded() && variable->SetValue(RyValueOf(sum.get())));
    }
    delete variable;
    state.SetComplexityN(state.range(0));
}

// What "add 1 to tArray" does once the array's elements are numbers that only it holds: they
// change where they lie. Beside AddToArray, the copy any other array gets.
void AddToArrayInPlace(benchmark::State &state)
{
    RyExecContext context;
    RyVariable *variable = nullptr;
    RyBenchRequire(RyVariable::Create(variable));
    {
        RyOwned<RyArray> texts(NumberArray(context, state.range(0))), numbers;
        RyExecMath::AddNumberToArray(context, texts, 0, numbers.out());
        RyBenchRequire(context.Succeeded() && variable->SetValue(RyValueOf(numbers.get())));
    }
    for (auto _ : state)
        RyBenchRequire(variable->ApplyToNumbersInPlace(context, RyExecMath::AddNumberToNumber, 1) &&
                       context.Succeeded());
    delete variable;
    state.SetComplexityN(state.range(0));
}

void Split(benchmark::State &state)
{
    RyExecContext context;
    RyOwned<RyString> text(Items(state.range(0))), comma(Comma());
    for (auto _ : state)
    {
        RyOwned<RyArray> array;
        RyExecArrays::ExecSplit(context, text, comma, nullptr, array.out());
        RyBenchRequire(context.Succeeded());
    }
    state.SetComplexityN(state.range(0));
}

void Combine(benchmark::State &state)
{
    RyExecContext context;
    RyOwned<RyString> text(Items(state.range(0))), comma(Comma());
    RyOwned<RyArray> array;
    RyExecArrays::ExecSplit(context, text, comma, nullptr, array.out());
    for (auto _ : state)
    {
        RyOwned<RyString> combined;
        RyExecArrays::ExecCombine(context, array, comma, nullptr, combined.out());
        RyBenchRequire(context.Succeeded());
    }
    state.SetComplexityN(state.range(0));
}

void Median(benchmark::State &state)
{
    RyExecContext context;
    std::mt19937 random(7);
    std::vector<double> values(size_t(state.range(0)));
    for (double &value : values)
        value = double(random());
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<double> copy = values;
        state.ResumeTiming();
        double median = 0;
        RyExecMath::EvalMedian(context, copy.data(), uint32_t(copy.size()), median);
        benchmark::DoNotOptimize(median);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(AddToArray)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->MinTime(1)
    ->Complexity(benchmark::oN);
BENCHMARK(AddToSharedArray)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->MinTime(1)
    ->Complexity(benchmark::oN);
BENCHMARK(AddToArrayInPlace)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->MinTime(1)
    ->Complexity(benchmark::oN);
BENCHMARK(Split)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);
BENCHMARK(Combine)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oNLogN);
BENCHMARK(Median)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oNLogN);

int main(int argc, char **argv)
{
    return RyExecBenchmarkMain(argc, argv);
}
