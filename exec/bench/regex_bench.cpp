// matchText, replaceText and the regular-expression filter of lines with eight patterns over
// 1 MiB of mixed text, beside Python's re.search, re.sub and a filtering comprehension over the
// same text with the same patterns, embedded in the same run: the engine should be no slower
// on any pattern. Both sides compile each pattern once, outside the timed loop.
#include <Python.h>

#include <cstring>
#include <string>

#include "exec/bench/bench_context.h"
#include "exec/text/filters.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"

namespace
{

// Runs each pattern of this table through three engine operations and the matching Python
// expressions, with the pattern's index as the benchmark argument and the pattern as the row's
// label. One generated text feeds both sides: the engine rows read it as an engine string, the
// Python rows decode it into a str. Engine rows prepare their pattern string before the loop and
// check the context for an error after each evaluation, while the Python rows go through one
// function and differ only in their expression.
const char *const kPatterns[] = {
    "zebra quartz",                  // absent: a scan of the whole text
    "[0-9]{4}-[0-9]{2}-[0-9]{2}",    // dates
    "\\b[A-Z][a-z]+ [A-Z][a-z]+\\b", // two capitalised words
    "(\\w+)@(\\w+)\\.org",           // addresses with groups
    "(?i)warning",                   // without case
    "cat|dog|owl|yak|elk",           // alternatives
    "(?m)^error: .*$",               // lines that start so
    "\\d+\\.\\d+ café",              // numbers before a word with an accent
};

// About 1 MiB of lines of words, numbers, dates, addresses and some accented and CJK text.
const std::string &MixedText()
{
    static const std::string text = []
    {
        const char *const words[] = {"the",   "quick",  "Brown", "fox",     "jumps",
                                     "over",  "lazy",   "dog",   "Warning", "café",
                                     "naïve", "日本語", "data",  "value",   "Alpha",
                                     "Beta",  "owl",    "river", "stone"};
        std::string t;
        // The fixed seed makes the text the same in every run, so results from different runs can
        // be compared.
        uint64_t state = 27;
        // The size is tested in UTF-8 bytes before each line, so the text ends with a whole line
        // and passes 1 MiB by less than that line's length.
        for (uint32_t line = 0; t.size() < (1u << 20); line += 1)
        {
            state = state * 6364136223846793005u + 1442695040888963407u;
            // The low bits of such a generator repeat after short periods, so the upper 31 are
            // used. This one number decides everything about the line.
            uint32_t r = uint32_t(state >> 33);
            if (r % 17 == 0) t += "error: ";
            for (uint32_t w = 0; w < 8 + r % 5; w += 1)
            {
                // The shift cycles through 0, 4, 8 and 12, and the XOR with w * 7 sets apart words
                // that share a shift. For r = 100, word 0 is 100 % 19 = 5, "over", and word 4 is
                // (100 ^ 28) % 19 = 120 % 19 = 6, "lazy". The 19 must match the length of the word
                // list.
                t += words[(r >> (w % 4 * 4) ^ w * 7) % 19];
                t += ' ';
            }
            if (r % 5 == 0) t += std::to_string(r % 1000) + "." + std::to_string(r % 97) + " ";
            // Adding 10 keeps month and day at two digits, as the date pattern needs: r = 14 gives
            // 2026-12-24.
            if (r % 7 == 0)
                t += "2026-" + std::to_string(10 + r % 3) + "-" + std::to_string(10 + r % 19) + " ";
            if (r % 11 == 0) t += "user" + std::to_string(r % 300) + "@site.net ";
            t += '\n';
        }
        return t;
    }();
    return text;
}

RyStringRef EngineText()
{
    // Made on the first call and shared by all engine rows, which borrow the reference and must
    // not release it.
    static RyStringRef text = []
    {
        RyStringRef t;
        RyBenchRequire(RyStringCreateWithBytes(MixedText().data(), uint32_t(MixedText().size()),
                                               kRyStringEncodingUTF8, false, t));
        return t;
    }();
    return text;
}

RyOwned<RyString> EnginePattern(benchmark::State &state)
{
    RyOwned<RyString> pattern;
    const char *source = kPatterns[state.range(0)];
    // Read as UTF-8 because one pattern holds an accented letter; the length is therefore in
    // bytes.
    RyBenchRequire(RyStringCreateWithBytes(source, uint32_t(strlen(source)), kRyStringEncodingUTF8,
                                           false, pattern.out()));
    state.SetLabel(kPatterns[state.range(0)]);
    return pattern;
}

void EngineMatchText(benchmark::State &state)
{
    RyOwned<RyString> pattern = EnginePattern(state);
    RyStringRef text = EngineText();
    RyExecContext context;
    for (auto _ : state)
    {
        bool matched = false;
        RyExecFilters::EvalMatchText(context, text, pattern, nullptr, 0, matched);
        // Checked in every pass, so that an evaluation that failed early is not timed as a fast
        // one.
        RyBenchRequire(!context.HasError());
        // The answer is kept but not tested, because false is correct for a pattern that is absent
        // from the text.
        benchmark::DoNotOptimize(matched);
    }
}

void EngineReplaceText(benchmark::State &state)
{
    RyOwned<RyString> pattern = EnginePattern(state);
    RyOwned<RyString> replacement;
    RyBenchRequire(RyStringCreateWithCString("<X>", replacement.out()));
    RyStringRef text = EngineText();
    RyExecContext context;
    for (auto _ : state)
    {
        // Owned inside the loop, so freeing the result is part of the timed pass, as it is with
        // Py_XDECREF on the Python side.
        RyOwned<RyString> result;
        RyExecFilters::EvalReplaceText(context, text, pattern, replacement, result.out());
        RyBenchRequire(!context.HasError());
        benchmark::DoNotOptimize(result.get());
    }
}

void EngineFilterLines(benchmark::State &state)
{
    RyOwned<RyString> pattern = EnginePattern(state);
    RyStringRef text = EngineText();
    RyExecContext context;
    for (auto _ : state)
    {
        RyOwned<RyString> kept;
        RyExecFilters::ExecFilterWithRegex(context, text, pattern, false, true, kept.out());
        RyBenchRequire(!context.HasError());
        benchmark::DoNotOptimize(kept.get());
    }
}

// Evaluates the expression with `text` and the compiled pattern `p` in its globals.
void Python(benchmark::State &state, const char *expression)
{
    if (!Py_IsInitialized()) Py_InitializeEx(0);
    state.SetLabel(kPatterns[state.range(0)]);
    PyObject *globals = PyDict_New();
    // The import statement in the setup code and chr in the filter expression both need the
    // builtins.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject *text =
        PyUnicode_FromStringAndSize(MixedText().data(), Py_ssize_t(MixedText().size()));
    PyObject *pattern = PyUnicode_FromString(kPatterns[state.range(0)]);
    PyDict_SetItemString(globals, "text", text);
    PyDict_SetItemString(globals, "source", pattern);
    // The setup leaves p in the same dictionary that the timed expression is evaluated with, so
    // compiling the pattern stays out of the loop.
    PyObject *ran =
        PyRun_String("import re\np = re.compile(source)\n", Py_file_input, globals, globals);
    PyObject *code = Py_CompileString(expression, "<bench>", Py_eval_input);
    if (ran == nullptr || code == nullptr)
    {
        PyErr_Print();
        state.SkipWithError("Python setup failed");
    }
    for (auto _ : state)
    {
        PyObject *result = code != nullptr ? PyEval_EvalCode(code, globals, globals) : nullptr;
        if (result == nullptr) state.SkipWithError("Python failed");
        Py_XDECREF(result);
    }
    Py_XDECREF(code);
    Py_XDECREF(ran);
    // The dictionary holds its own references to the text and the pattern, so these two releases
    // drop only the local ones.
    Py_XDECREF(pattern);
    Py_XDECREF(text);
    Py_DECREF(globals);
}

void PythonSearch(benchmark::State &state)
{
    Python(state, "p.search(text)");
}

void PythonSub(benchmark::State &state)
{
    Python(state, "p.sub('<X>', text)");
}

void PythonFilterLines(benchmark::State &state)
{
    // Both uses of chr(10) stand for the newline. The comprehension can see p because it is a
    // global, not a local of the evaluated expression.
    Python(state, "chr(10).join([l for l in text.split(chr(10)) if p.search(l)])");
}

} // namespace

// Both ends of the range are included and index the pattern table, so a ninth pattern would need 8
// as the upper end in all six registrations.
BENCHMARK(EngineMatchText)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(PythonSearch)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineReplaceText)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(PythonSub)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFilterLines)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(PythonFilterLines)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyExecBenchStart,
                           []
                           {
                               // Python is running only if one of its rows was run, since they
                               // start it on demand.
                               if (Py_IsInitialized()) Py_FinalizeEx();
                               RyExecBenchStop();
                           });
}
