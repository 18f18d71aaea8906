// Speed of the expression parser: 1 MiB of generated expressions, one per line, parsed and
// freed, beside the same expressions written in Tcl's syntax and parsed by Tcl_ParseExpr in
// the same run. Both sides parse one expression per call and free what it made.
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <string>
#include <vector>

#include "foundation/strings/strings.h"
#include "script/syntax_node.h"
#include "script/token_scanner.h"
#include "statements/bench/bench_engine.h"
#include "testing/bench_main.h"

namespace
{

// One expression in both syntaxes: every precedence level, nested parentheses, numbers,
// quoted literals and words. Operators are matched one for one, so both texts have the same
// shape and nearly the same length.
struct Pair
{
    std::string ours;
    std::string tcl;
};

Pair Expression(uint32_t index)
{
    std::string n = std::to_string(index % 1000);
    std::string w = "tWord" + n;
    std::string ours = "((" + w + " + 12.5) * tCount - tTotal / 4 ^ 2 ^ 1 mod 7 wrap 3) & \"text " +
                       n + "\" && tName <= " + n +
                       " and not (tLeft <> tRight or (tMask bitand 5 bitor 6 bitxor 7) = " + n +
                       ") or -tQ contains \"q\"";
    std::string tcl = "(($" + w + " + 12.5) * $tCount - $tTotal / 4 ** 2 ** 1 % 7 % 3) eq \"text " +
                      n + "\" ne $tName <= " + n +
                      " && ! ($tLeft != $tRight || ($tMask & 5 | 6 ^ 7) == " + n +
                      ") || -$tQ in \"q\"";
    return {ours, tcl};
}

// Expressions up to the size, one per line, with where each Tcl expression starts.
struct Texts
{
    std::u16string ours;
    std::string tcl;
    std::vector<std::pair<size_t, size_t>> tcl_spans;
    size_t expressions = 0;
};

Texts Generate(size_t bytes)
{
    Texts texts;
    std::string ours;
    for (uint32_t i = 0; ours.size() < bytes; i++)
    {
        Pair pair = Expression(i);
        ours += pair.ours + "\n";
        texts.tcl_spans.emplace_back(texts.tcl.size(), pair.tcl.size());
        texts.tcl += pair.tcl + "\n";
        texts.expressions++;
    }
    texts.ours.assign(ours.begin(), ours.end());
    return texts;
}

void ParseExpressions(benchmark::State &state)
{
    Texts texts = Generate(size_t(state.range(0)));
    RyStringRef string;
    if (!RyStringCreateWithChars(texts.ours.data(), uint32_t(texts.ours.size()), string))
    {
        state.SkipWithError("the text cannot be made");
        return;
    }
    for (auto _ : state)
    {
        RyTokenScanner scanner;
        if (!scanner.InitWithString(string))
        {
            state.SkipWithError("the scanner cannot start");
            break;
        }
        for (size_t i = 0; i < texts.expressions; i++)
        {
            RyExpression *root;
            if (scanner.ParseExpression(false, true, root) != kRyParseStatusNormal)
                state.SkipWithError("an expression did not parse");
            delete root;
            scanner.SkipEndOfLine();
        }
    }
    RyValueRelease(string);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texts.ours.size()));
}
BENCHMARK(ParseExpressions)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void TclParseExpressions(benchmark::State &state)
{
    Texts texts = Generate(size_t(state.range(0)));
    Tcl_Interp *interp = Tcl_CreateInterp();
    for (auto _ : state)
    {
        for (const auto &[start, length] : texts.tcl_spans)
        {
            Tcl_Parse parse;
            if (Tcl_ParseExpr(interp, texts.tcl.data() + start, int(length), &parse) != TCL_OK)
            {
                state.SkipWithError(Tcl_GetStringResult(interp));
                break;
            }
            Tcl_FreeParse(&parse);
        }
    }
    Tcl_DeleteInterp(interp);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texts.tcl.size()));
}
BENCHMARK(TclParseExpressions)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStatementsBenchStart, RyStatementsBenchStop);
}
