// A million internet dates written and read back, beside Python's time.strftime and
// time.strptime over the same instants and the same format, embedded in this run.
#include <Python.h>

#include <cstdlib>

#include "exec/bench/bench_context.h"
#include "exec/date/date.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

namespace
{

// Each side makes one timed pass over the same million instants, turning each into text and
// parsing that text again. Before fixes the time zone and locale, then starts the formats and
// Python, and After ends them in the opposite order. The Python script repeats the count, the step
// and the format as literals, so a change to kDates or Instant must be made there too.
constexpr int64_t kDates = 1000000;

// Instants spread over 1970-2100, one every 4,000 seconds and a bit.
double Instant(int64_t k)
{
    // The last k, 999999, gives 4,110,995,889 seconds, about 130 years after 1970; a double holds
    // such whole numbers exactly.
    return double(k) * 4111.0;
}

void InternetDates(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        for (int64_t k = 0; k < kDates; k++)
        {
            RyExecDate::DateTimeRecord record, again;
            RyOwned<RyValue> text;
            RyBenchRequire(RyExecDate::SecondsToUniversal(Instant(k), record));
            RyBenchRequire(RyExecDate::FormatDateTime(
                context, record, RyExecDate::kFormInternetDate, 0, text.out()));
            RyBenchRequire(
                RyExecDate::ParseDateTime(context, text, RyExecDate::kFormInternetDate, 0, again));
            // Keeps the compiler from dropping the parsed record, which nothing else reads.
            benchmark::DoNotOptimize(again);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDates);
}

void PythonStrptime(benchmark::State &state)
{
    PyObject *globals = PyDict_New();
    // The script needs the builtins for import and range. The dictionary takes its own reference,
    // so the borrowed one is not released.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    const char *code = "import time\n"
                       "f = '%a, %d %b %Y %H:%M:%S %z'\n"
                       "for k in range(1000000):\n"
                       "    t = time.strftime(f, time.localtime(k * 4111))\n"
                       "    time.strptime(t, f)\n";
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
    state.SetItemsProcessed(int64_t(state.iterations()) * kDates);
    Py_DECREF(globals);
}

void Before()
{
    // Set before anything starts that may read them, so both sides see one zone and English day
    // and month names.
    setenv("TZ", "Europe/Berlin", 1);
    setenv("LC_ALL", "C", 1);
    RyExecBenchStart();
    RyExecDate::InitializeFormats();
    Py_Initialize();
}

void After()
{
    Py_Finalize();
    RyExecDate::FinalizeFormats();
    RyExecBenchStop();
}

} // namespace

BENCHMARK(InternetDates)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PythonStrptime)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
