// The interface commands and functions beside baselines measured in the same run: compiling a
// handler of 10,000 lines of navigation, window, lock, effect and input statements against one of
// 10,000 puts; the pointer, key and display functions evaluated through their nodes against
// their routines called directly; a visual effect with a literal name run 10^5 times
// against as many puts of that literal into a variable; and the engine-wide settings read and set
// against the item delimiter.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "exec/interface/interface.h"
#include "foundation/values/name.h"
#include "objects/object/object.h"
#include "script/token_scanner.h"
#include "stack/core/visual_effects.h"
#include "statements/bench/bench_engine.h"
#include "testing/bench_main.h"

namespace
{

// Builds small scripts as text and times either compiling or running them, and times single
// functions evaluated from a parsed expression against the bare routine. Handler wraps these
// lines, or numbered puts, in one handler for Compile. EvaluateNode serves the Node benchmarks,
// each of which has a Routine twin, and RunRepeated runs one statement n times inside a handler.
// Paired benchmarks share a harness or do the same releases, so the gap between them is the cost
// of the feature. The engine has to be running first, which main arranges through its start and
// stop functions.
const char *const kInterfaceLines[] = {
    "go to the next card",
    "go card 2 of stack \"S\" of stack \"M\" as modal",
    "hide button 1 with visual effect dissolve very fast",
    "show button 1 at 10,20",
    "lock screen for visual effect in rect 0,0,10,10",
    "unlock screen with visual effect wipe left",
    "visual effect iris open slowly with sound \"s\" and angle 5",
    "push card",
    "pop card into tCard",
    "click with button 3 at 10,20 with shiftkey",
    "drag from 1,1 to 5,5",
    "type \"abc\"",
    "move button 1 to 10,10 in 2 seconds without waiting",
    "drawer stack \"M\" at \"left\" aligned to \"top\"",
    "lock messages",
    "unlock error dialogs",
    "play audioclip \"a\" looping tempo 120",
    "prepare videoclip \"v\" at 10,10",
    "record sound file \"x.wav\"",
    "crop image 1 to 0,0,10,10",
    "flip image 1 horizontal",
    "rotate image 1 by 90",
    "import snapshot from rect 0,0,10,10 at size 5,5",
    "export image 1 to file \"x.png\" as png with 16 color palette",
    "put the selectedButton of family 1 & the mouseChar into tValue",
};

// Cycles through the table by remainder: with 25 entries, i = 25 takes entry 0 again and a count
// of 10,000 uses each entry 400 times. The other form writes "put 0 into tValue" up to "put 9999
// into tValue", so each line has its own number. A count of 0 leaves an empty handler.
std::string Handler(bool interface_lines, int count)
{
    std::string script = "on test\n";
    const int kinds = int(sizeof kInterfaceLines / sizeof kInterfaceLines[0]);
    for (int i = 0; i < count; i++)
        script += interface_lines ? std::string(kInterfaceLines[i % kinds]) + "\n"
                                  : "put " + std::to_string(i) + " into tValue\n";
    return script + "end test\n";
}

void Compile(benchmark::State &state, bool interface_lines)
{
    // The owner is declared first so that it is destroyed last, after the object that was given
    // it.
    RyObject owner, object;
    object.SetOwner(&owner);
    std::string script = Handler(interface_lines, int(state.range(0)));
    RyStringRef text;
    // Made once outside the loop, so building the string is not timed. It has to outlive the loop,
    // because every pass hands it to SetScript again.
    RyBenchRequire(RyStringCreateWithNativeChars(script.data(), uint32_t(script.size()), text));
    for (auto _ : state)
    {
        object.SetScript(text);
        if (!object.ParseScript()) state.SkipWithError("the handler failed to compile");
    }
    RyValueRelease(text);
}

void CompileInterfaceStatements(benchmark::State &state)
{
    Compile(state, true);
}
BENCHMARK(CompileInterfaceStatements)->Arg(10000)->Unit(benchmark::kMillisecond);

void CompilePutLines(benchmark::State &state)
{
    Compile(state, false);
}
BENCHMARK(CompilePutLines)->Arg(10000)->Unit(benchmark::kMillisecond);

// The expression parsed once and evaluated again and again.
void EvaluateNode(benchmark::State &state, const char *expression)
{
    // Released only after the tree is deleted, so the text is there for as long as the nodes are
    // evaluated.
    RyStringRef text;
    RyBenchRequire(RyStringCreateWithCString(expression, text));
    RyTokenScanner scanner;
    RyBenchRequire(scanner.InitWithString(text));
    RyExpression *root = nullptr;
    RyBenchRequire(scanner.ParseExpression(false, true, root) == kRyParseStatusNormal);
    RyExecContext context;
    for (auto _ : state)
    {
        // Each pass starts from an empty value and releases its result, so strings and names do
        // not pile up.
        RyExecValue value = RyExecValueEmpty();
        root->Eval(context, value);
        benchmark::DoNotOptimize(value.bits);
        RyExecValueRelease(value);
    }
    delete root;
    RyValueRelease(text);
}

void NodeMouseH(benchmark::State &state)
{
    EvaluateNode(state, "the mouseH");
}
BENCHMARK(NodeMouseH);

void RoutineMouseH(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        int32_t x = 0;
        RyExecInterface::EvalMouseH(context, x);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(RoutineMouseH);

void NodeShiftKey(benchmark::State &state)
{
    EvaluateNode(state, "the shiftKey");
}
BENCHMARK(NodeShiftKey);

void RoutineShiftKey(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        // The routine hands back a name that the caller releases, so the release is timed here
        // just as it is in EvaluateNode.
        RyNameRef key = nullptr;
        RyExecInterface::EvalShiftKey(context, key);
        benchmark::DoNotOptimize(key);
        RyValueRelease(key);
    }
}
BENCHMARK(RoutineShiftKey);

void NodeScreenRect(benchmark::State &state)
{
    EvaluateNode(state, "the screenRect");
}
BENCHMARK(NodeScreenRect);

void RoutineScreenRect(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        RyStringRef rect = nullptr;
        RyExecInterface::EvalScreenRects(context, false, false, false, rect);
        benchmark::DoNotOptimize(rect);
        RyValueRelease(rect);
    }
}
BENCHMARK(RoutineScreenRect);

// One handler run: the statement repeated n times, then the queue emptied.
void RunRepeated(benchmark::State &state, const char *statement)
{
    RyObject owner, object;
    object.SetOwner(&owner);
    // The count arrives as the handler's parameter, so the script does the looping and C++ sends
    // one message per pass. One timed pass is therefore n statements: at 100,000 repeats, 5 ms
    // means 50 ns for each, the script's loop included.
    std::string script =
        "on test n\nrepeat n\n" + std::string(statement) + "\nend repeat\nend test\n";
    RyStringRef text;
    RyBenchRequire(RyStringCreateWithNativeChars(script.data(), uint32_t(script.size()), text));
    object.SetScript(text);
    // Released before the parse, so the object has to keep its own hold on the text from SetScript
    // onward.
    RyValueRelease(text);
    RyBenchRequire(object.ParseScript());
    RyNameRef name = RyNAME("test");
    RyParameter count;
    RyExecValue value = RyExecValueEmpty();
    value.number = double(state.range(0));
    value.type = kRyExecValueTypeDouble;
    count.SetExecValue(value);
    for (auto _ : state)
    {
        if (object.Message(name, &count) != kRyExecStatusNormal)
            state.SkipWithError("the handler failed");
        // Without this, effects queued by one pass would still be there in the next. It is called
        // whatever the statement is, so paired benchmarks both pay for it.
        RyVisualEffectsDiscard();
    }
    RyValueRelease(name);
}

void VisualEffectLiteral(benchmark::State &state)
{
    // Quoted, so the name reaches the statement as a string, where the table's visual effect line
    // spells it in bare words.
    RunRepeated(state, "visual effect \"dissolve very fast\"");
}
BENCHMARK(VisualEffectLiteral)->Arg(100000)->Unit(benchmark::kMillisecond);

void PutLiteral(benchmark::State &state)
{
    RunRepeated(state, "put \"dissolve very fast\" into tName");
}
BENCHMARK(PutLiteral)->Arg(100000)->Unit(benchmark::kMillisecond);

// The engine-wide settings beside the item delimiter, which the running context keeps: reading
// and setting each 10^5 and 10^6 times, and the busy cursor's frames stepped 10^4 and 10^5 times.
void ReadIdleRate(benchmark::State &state)
{
    RunRepeated(state, "put the idleRate into tValue");
}
BENCHMARK(ReadIdleRate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void ReadItemDelimiter(benchmark::State &state)
{
    RunRepeated(state, "put the itemDelimiter into tValue");
}
BENCHMARK(ReadItemDelimiter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void SetLockMessages(benchmark::State &state)
{
    // Every round sets the same value, so no round leaves a different setting for the next.
    RunRepeated(state, "set the lockMessages to false");
}
BENCHMARK(SetLockMessages)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void SetItemDelimiter(benchmark::State &state)
{
    RunRepeated(state, "set the itemDelimiter to comma");
}
BENCHMARK(SetItemDelimiter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void SetBusyCursor(benchmark::State &state)
{
    RunRepeated(state, "set the cursor to busy");
}
// A tenth of the counts used for the settings above, and ten times apart like them, so a cost that
// grows faster than the count shows up.
BENCHMARK(SetBusyCursor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStatementsEngineBenchStart, RyStatementsEngineBenchStop);
}
