// Timed messages fired through the wait: a chain in which each handler sends the next with
// "send … in 0 seconds", beside the same chain in an embedded Tcl (each proc scheduling the
// next with `after 0`, the whole chain under `vwait`) measured in the same run. The goal is to
// be no slower.
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/values/name.h"
#include "objects/engine/globals.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "script/parameter.h"
#include "statements/statements_install.h"
#include "testing/bench_main.h"

namespace
{

const char *const kScript = "on beginChain n\n"
                            "global gCount, gLimit\n"
                            "put 0 into gCount\n"
                            "put n into gLimit\n"
                            "send \"step\" to me in 0 seconds\n"
                            "end beginChain\n"
                            "on step\n"
                            "global gCount, gLimit\n"
                            "add 1 to gCount\n"
                            "if gCount < gLimit then send \"step\" to me in 0 seconds\n"
                            "end step\n";

const char *const kTcl = "proc tick {} { global n limit done; incr n; "
                         "if {$n < $limit} { after 0 tick } else { set done 1 } }\n"
                         "proc chain count { global n limit done; set n 0; set limit $count; "
                         "after 0 tick; vwait done }\n";

struct Program
{
    RyObject owner;
    RyObject object;
    Program()
    {
        object.SetOwner(&owner);
        RyStringRef text;
        RyBenchRequire(RyStringCreateWithCString(kScript, text));
        object.SetScript(text);
        RyValueRelease(text);
        RyBenchRequire(object.ParseScript());
    }
};

// Destroyed before the engine's globals are finalised, which its handlers' names outlive only
// until then.
std::unique_ptr<Program> s_program;

void BM_EngineSendChain(benchmark::State &state)
{
    if (s_program == nullptr) s_program = std::make_unique<Program>();
    RyNameRef start;
    RyBenchRequire(RyNameCreateWithNativeChars("beginChain", 10, start));
    RyParameter count;
    RyExecValue value = RyExecValueEmpty();
    value.number = double(state.range(0));
    value.type = kRyExecValueTypeDouble;
    count.SetExecValue(value);
    RyScreenContext &screen = RyScreenContextGet();
    for (auto _ : state)
    {
        if (s_program->object.Message(start, &count) != kRyExecStatusNormal)
            state.SkipWithError("the handler failed");
        // Each pass of a wait of no time fires the one message that is due.
        while (screen.PendingMessageCount() != 0)
            (void)screen.Wait(0, true, false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    RyValueRelease(start);
}
BENCHMARK(BM_EngineSendChain)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TclAfterChain(benchmark::State &state)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    if (Tcl_Eval(interp, kTcl) != TCL_OK) state.SkipWithError(Tcl_GetStringResult(interp));
    std::string call = "chain " + std::to_string(state.range(0));
    Tcl_Obj *command = Tcl_NewStringObj(call.c_str(), -1);
    Tcl_IncrRefCount(command);
    for (auto _ : state)
        if (Tcl_EvalObjEx(interp, command, 0) != TCL_OK)
            state.SkipWithError(Tcl_GetStringResult(interp));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Tcl_DecrRefCount(command);
    Tcl_DeleteInterp(interp);
}
BENCHMARK(BM_TclAfterChain)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyBenchRequire(RyEngineGlobalsInitialize());
            RyStatementsInstall();
        },
        []
        {
            s_program.reset();
            RyEngineGlobalsFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
            RyParseErrors = RyExecErrors = nullptr;
        });
}
