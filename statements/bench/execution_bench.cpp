// Speed of running script code, each beside a baseline measured in the same run: reading a
// bound variable and finding globals against a hash map find, finding a handler among 1000
// against a map find, a three-parameter handler call against a map find plus a std::function
// call and against an embedded Python calling a three-parameter function, number formatting
// against snprintf, and one parsed expression evaluated again and again against Tcl
// evaluating the same expression from a cached object and Python evaluating it from a
// compiled code object.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/values/name.h"
#include "objects/object/object.h"
#include "script/handler_list.h"
#include "script/number_text.h"
#include "script/variable_ref.h"
#include "statements/bench/bench_engine.h"
#include "testing/bench_main.h"

namespace
{

// The caller owns the returned name and gives it back with RyValueRelease; MakeString hands over
// its string on the same terms.
RyNameRef MakeName(const std::string &text)
{
    RyNameRef name;
    RyBenchRequire(RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name));
    return name;
}

RyStringRef MakeString(const std::string &text)
{
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string));
    return string;
}

// The reference is tied to its variable before the loop, so a pass times the read and the release
// of the value, with no search by name.
void BoundVariableRead(benchmark::State &state)
{
    RyVariable *variable;
    RyBenchRequire(RyVariable::Create(variable));
    variable->SetNumber(42);
    RyVariableRef reference(variable);
    RyExecContext context;
    for (auto _ : state)
    {
        RyExecValue value = RyExecValueEmpty();
        reference.Eval(context, value);
        benchmark::DoNotOptimize(value.number);
        RyExecValueRelease(value);
    }
    delete variable;
}
BENCHMARK(BoundVariableRead);

void MapRead(benchmark::State &state)
{
    std::unordered_map<std::string, double> map;
    for (int i = 0; i < int(state.range(0)); i++)
        map["gGlobal" + std::to_string(i)] = i;
    // Built before the loop, so that a pass pays for hashing and comparing the key but not for
    // making it.
    std::string key = "gGlobal0";
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key));
}
BENCHMARK(MapRead)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// The global found is the oldest, the last the list reaches.
void EnsureGlobal(benchmark::State &state)
{
    std::vector<RyNameRef> names;
    for (int i = 0; i < int(state.range(0)); i++)
    {
        // The size is part of each name: a run of 100 makes gBench100_0 to gBench100_99, which
        // cannot meet the globals of the run of 10.
        names.push_back(
            MakeName("gBench" + std::to_string(state.range(0)) + "_" + std::to_string(i)));
        RyVariable *variable;
        RyBenchRequire(RyVariableEnsureGlobal(names.back(), variable));
    }
    // The name already has its global by now, so the loop times finding one and not making one.
    for (auto _ : state)
    {
        RyVariable *variable;
        RyBenchRequire(RyVariableEnsureGlobal(names.front(), variable));
        benchmark::DoNotOptimize(variable);
    }
    for (RyNameRef name : names)
        RyValueRelease(name);
}
BENCHMARK(EnsureGlobal)->Arg(10)->Arg(100)->Arg(1000);

// An object with its script already parsed: the constructor does the parsing, which keeps it out
// of the timed loops.
struct Script
{
    // Scripts compile only while their object has a live owner.
    RyObject owner;
    // Members are destroyed in reverse order, so declaring the object after its owner makes the
    // owner outlive it.
    RyObject object;
    explicit Script(const std::string &text)
    {
        object.SetOwner(&owner);
        RyStringRef string = MakeString(text);
        object.SetScript(string);
        RyValueRelease(string);
        RyBenchRequire(object.ParseScript());
    }
};

void FindHandler(benchmark::State &state)
{
    std::string text;
    for (int i = 0; i < 1000; i++)
        text += "on handler" + std::to_string(i) + "\nend handler" + std::to_string(i) + "\n";
    Script script(text);
    // The script spells it handler500, so a match rests on names comparing without regard to case.
    // Asking for the same name each pass lets the handler the list remembers answer, unlike in
    // FindHandlerOfTwoNames.
    RyNameRef name = MakeName("HANDLER500");
    for (auto _ : state)
    {
        RyObjectHandler *handler;
        benchmark::DoNotOptimize(
            script.object.GetHandlerList()->FindHandler(kRyHandlerKindCommand, name, handler));
    }
    RyValueRelease(name);
}
BENCHMARK(FindHandler);

// Two names in turn, so that the handler the list remembers never answers: the search itself.
void FindHandlerOfTwoNames(benchmark::State &state)
{
    std::string text;
    for (int i = 0; i < 1000; i++)
        text += "on handler" + std::to_string(i) + "\nend handler" + std::to_string(i) + "\n";
    Script script(text);
    RyNameRef names[2] = {MakeName("HANDLER500"), MakeName("HANDLER501")};
    uint32_t turn = 0;
    for (auto _ : state)
    {
        RyObjectHandler *handler;
        // The index flips before it is used: from 0 the first pass asks for HANDLER501, the second
        // for HANDLER500, and so on.
        benchmark::DoNotOptimize(script.object.GetHandlerList()->FindHandler(
            kRyHandlerKindCommand, names[turn ^= 1], handler));
    }
    RyValueRelease(names[0]);
    RyValueRelease(names[1]);
}
BENCHMARK(FindHandlerOfTwoNames);

void MapFindHandler(benchmark::State &state)
{
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < 1000; i++)
        map["handler" + std::to_string(i)] = i;
    // Spelled exactly as the map's key, since std::string compares with regard to case.
    std::string key = "handler500";
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key));
}
BENCHMARK(MapFindHandler);

void HandlerCall(benchmark::State &state)
{
    // The handler's body is empty, so the time is that of finding it and passing three parameters.
    Script script("on three a, b, c\nend three");
    RyNameRef name = MakeName("three");
    RyParameter parameters[3];
    for (int i = 0; i < 3; i++)
    {
        RyExecValue value = RyExecValueEmpty();
        value.number = i;
        value.type = kRyExecValueTypeDouble;
        parameters[i].SetExecValue(value);
        // Links each parameter to the one after it, 0 to 1 to 2; the first then stands for the
        // whole list in the call.
        if (i > 0) parameters[i - 1].SetNext(&parameters[i]);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(script.object.Message(name, parameters));
    // Array elements are destroyed from the last back, so without these two lines parameter 1
    // would still point at parameter 2 after that one was gone.
    parameters[0].SetNext(nullptr);
    parameters[1].SetNext(nullptr);
    RyValueRelease(name);
}
BENCHMARK(HandlerCall);

void MapFindAndFunctionCall(benchmark::State &state)
{
    std::unordered_map<std::string, std::function<double(double, double, double)>> map;
    map["three"] = [](double a, double b, double c) { return a + b + c; };
    std::string key = "three";
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(key)->second(0, 1, 2));
}
BENCHMARK(MapFindAndFunctionCall);

void FormatReal(benchmark::State &state)
{
    double x = 1.0 / 3;
    for (auto _ : state)
    {
        RyStringRef text;
        RyBenchRequire(RyFormatReal(x, 8, 6, 0, text));
        // Each pass gives its string back, so the time covers making and releasing a string, where
        // the snprintf side writes into one buffer on the stack.
        RyValueRelease(text);
    }
}
BENCHMARK(FormatReal);

void Snprintf(benchmark::State &state)
{
    double x = 1.0 / 3;
    char buffer[64];
    // Prints 0.333333, which fills the width of 8 exactly, so no zero is added in front.
    for (auto _ : state)
        benchmark::DoNotOptimize(snprintf(buffer, sizeof buffer, "%0*.*f", 8, 6, x));
}
BENCHMARK(Snprintf);

void EvaluateParsedExpression(benchmark::State &state)
{
    RyStringRef text = MakeString("(17 + 25) * 3 div 2 + 100 mod 7 + 2 ^ 3");
    RyTokenScanner scanner;
    RyBenchRequire(scanner.InitWithString(text));
    RyExpression *root = nullptr;
    // Parsed once, before the loop, so that a pass only walks the finished tree. The tree belongs
    // to this function, which deletes it at the end.
    RyBenchRequire(scanner.ParseExpression(false, true, root) == kRyParseStatusNormal);
    RyExecContext context;
    for (auto _ : state)
    {
        RyExecValue value = RyExecValueEmpty();
        root->Eval(context, value);
        benchmark::DoNotOptimize(value.number);
    }
    delete root;
    RyValueRelease(text);
}
BENCHMARK(EvaluateParsedExpression);

void TclEvaluateCachedExpression(benchmark::State &state)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    Tcl_Obj *expression = Tcl_NewStringObj("(17 + 25) * 3 / 2 + 100 % 7 + 2 ** 3", -1);
    // A new Tcl object starts with no references. Holding one keeps it alive through the loop, and
    // with it the compiled form that Tcl stores in the object on first use.
    Tcl_IncrRefCount(expression);
    for (auto _ : state)
    {
        Tcl_Obj *result;
        if (Tcl_ExprObj(interp, expression, &result) != TCL_OK)
        {
            state.SkipWithError(Tcl_GetStringResult(interp));
            // SkipWithError only marks the run as failed; leaving the loop is up to the code here.
            break;
        }
        // Tcl_ExprObj gives the caller a reference to the result, so each pass must drop it or the
        // objects would pile up.
        Tcl_DecrRefCount(result);
    }
    Tcl_DecrRefCount(expression);
    Tcl_DeleteInterp(interp);
}
BENCHMARK(TclEvaluateCachedExpression);

// Python folds an expression of literals into one constant, so its operands are names bound
// in the globals it evaluates in.
PyObject *PythonGlobals()
{
    // The first Python benchmark to run starts the interpreter and later ones share it. The zero
    // keeps Python from installing its signal handlers.
    if (!Py_IsInitialized()) Py_InitializeEx(0);
    PyObject *globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    const char *names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    // In the order of the names, so the expression is 42 * 3 // 2 + 100 % 7 + 2 ** 3, that is 63 +
    // 2 + 8 = 73, as in the Tcl text.
    const long values[] = {17, 25, 3, 2, 100, 7, 2, 3};
    for (int i = 0; i < 8; i++)
    {
        PyObject *value = PyLong_FromLong(values[i]);
        PyDict_SetItemString(globals, names[i], value);
        // The dictionary holds its own reference to the value, so the one from PyLong_FromLong is
        // dropped here.
        Py_DECREF(value);
    }
    return globals;
}

// Runs compiled code again and again in the globals that the set-up text made.
void PythonEvaluate(benchmark::State &state, const char *setup, const char *expression)
{
    PyObject *globals = PythonGlobals();
    // Run as statements, with one dictionary for both globals and locals, so a function defined by
    // the set-up can be found by the expression later.
    PyObject *ran = PyRun_String(setup, Py_file_input, globals, globals);
    // Compiled as a single expression, which is what makes PyEval_EvalCode return its value.
    PyObject *code = Py_CompileString(expression, "<bench>", Py_eval_input);
    if (ran == nullptr || code == nullptr)
    {
        PyErr_Print();
        state.SkipWithError("Python could not compile the benchmark");
    }
    else
        for (auto _ : state)
        {
            PyObject *result = PyEval_EvalCode(code, globals, globals);
            if (result == nullptr)
            {
                PyErr_Print();
                state.SkipWithError("Python failed");
                break;
            }
            // The result is a new reference and is released within the timed pass, as the Tcl side
            // does.
            Py_DECREF(result);
        }
    // Either of these is null when its step failed, which the X form accepts.
    Py_XDECREF(code);
    Py_XDECREF(ran);
    Py_DECREF(globals);
}

void PythonEvaluateCompiledExpression(benchmark::State &state)
{
    PythonEvaluate(state, "", "(a + b) * c // d + e % f + g ** h");
}
BENCHMARK(PythonEvaluateCompiledExpression);

void PythonFunctionCall(benchmark::State &state)
{
    // The function does nothing, like the handler in HandlerCall, and its name is looked up in the
    // globals on every pass.
    PythonEvaluate(state, "def three(a, b, c):\n    pass\n", "three(0, 1, 2)");
}
BENCHMARK(PythonFunctionCall);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStatementsEngineBenchStart,
                           []
                           {
                               // Python runs only if one of its benchmarks did, and a filter on
                               // the command line can leave them all out.
                               if (Py_IsInitialized()) Py_FinalizeEx();
                               RyStatementsEngineBenchStop();
                           });
}
