// Splitting 1 MiB of "k=v," pairs into an array of keys and values, native and UTF-16, beside
// Python's own str.split with a dict comprehension over the same text, embedded in this run.
#include <Python.h>
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_split.h"
#include "foundation/values/owned.h"
#include "testing/bench_main.h"

namespace
{

// Makes one text of numbered pairs and times cutting it up in three ways. Before creates the two
// string objects and starts the interpreter, so it has to run ahead of the benchmarks, and After
// undoes both once they are done. NativePairs and UnicodePairs hand their string to SplitPairs,
// while PythonPairs builds the text again and runs a statement on it.
std::string PairText()
{
    std::string text;
    // The size is tested between pairs, so the text ends with a whole pair and its comma, slightly
    // past 1 MiB. Keys are distinct but values repeat: i = 100 gives "k100=v3,".
    for (size_t i = 0; text.size() < 1024 * 1024; i++)
    {
        text += 'k';
        text += std::to_string(i);
        text += "=v";
        text += std::to_string(i % 97);
        text += ',';
    }
    return text;
}

RyStringRef s_native = nullptr;
RyStringRef s_unicode = nullptr;

void SplitPairs(benchmark::State &state, RyStringRef text)
{
    RyOwned<RyString> items, equals;
    RyBenchRequire(RyStringCreateWithCString(",", items.out()) &&
                   RyStringCreateWithCString("=", equals.out()));
    for (auto _ : state)
    {
        RyOwned<RyArray> array;
        RyBenchRequire(RyStringSplit(text, items, equals, kRyStringOptionExact, array.out()));
        benchmark::DoNotOptimize(array.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * RyStringGetLength(text));
}

void NativePairs(benchmark::State &state)
{
    SplitPairs(state, s_native);
}

void UnicodePairs(benchmark::State &state)
{
    SplitPairs(state, s_unicode);
}

void PythonPairs(benchmark::State &state)
{
    PyObject *globals = PyDict_New();
    // Names in the executed code resolve through this dictionary. PyEval_GetBuiltins returns a
    // borrowed reference, so there is nothing to release here.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject *text = PyUnicode_FromString(PairText().c_str());
    PyDict_SetItemString(globals, "text", text);
    Py_DECREF(text);
    // The text's last comma makes split return an empty final element, which "if e" drops.
    const char *code = "d = {k: v for k, _, v in (e.partition('=') for e in text.split(',') if e)}";
    for (auto _ : state)
    {
        PyObject *result = PyRun_String(code, Py_file_input, globals, globals);
        if (result == nullptr)
        {
            PyErr_Print();
            state.SkipWithError("python failed");
        }
        Py_XDECREF(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024);
    Py_DECREF(globals);
}

void Before()
{
    std::string text = PairText();
    // The text is pure ASCII, so widening each byte gives its UTF-16 unit.
    std::u16string units(text.begin(), text.end());
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), s_native) &&
                   RyStringCreateUnicodeWithChars(units.data(), uint32_t(units.size()), s_unicode));
    Py_Initialize();
}

void After()
{
    Py_Finalize();
    RyValueRelease(s_native);
    RyValueRelease(s_unicode);
}

} // namespace

BENCHMARK(NativePairs)->Unit(benchmark::kMillisecond);
BENCHMARK(UnicodePairs)->Unit(benchmark::kMillisecond);
BENCHMARK(PythonPairs)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
