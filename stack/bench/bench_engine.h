// What the stack benchmarks start of the engine before their runs and stop after them.
#pragma once

#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/primitives.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "testing/bench_main.h"

// A control that draws nothing, kept in a file as a button: kind byte 8 and the object record.
class RyStackBenchControl : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force, uint32_t version) override
    {
        RyIOStatus status = RyIOWriteUInt8(kRyKindButton, handle);
        return status == kRyIOStatusNormal ? RyControl::Save(handle, part, force, version) : status;
    }
};

// Where the messages end: nobody handles them.
class RyStackBenchRoot : public RyObject
{
};

inline void RyStackBenchStartDiagnostics()
{
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
}

inline void RyStackBenchStopDiagnostics()
{
    delete RyParseErrors;
    delete RyExecErrors;
    RyParseErrors = RyExecErrors = nullptr;
}

// Cards and stacks held in the engine's lists, with no files written or read.
inline void RyStackBenchStartLists()
{
    RyStackBenchStartDiagnostics();
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyBenchRequire(RyEngineListsCreate());
}

inline void RyStackBenchStopLists()
{
    RyEngineListsFree();
    RyPredefinedNamesFinalize();
    RyDeletionPoolsFinalize();
    RyStackBenchStopDiagnostics();
}

inline bool s_stack_bench_was_swapped = false;

// What the stack-file writer and reader need, button records read back as plain controls.
inline void RyStackBenchStartFiles()
{
    RyStackBenchStartDiagnostics();
    RyBenchRequire(RyEngineGlobalsInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyBenchRequire(RyDeletionPoolsInitialize());
    s_stack_bench_was_swapped = RyIOByteOrderSwitch(true);
    RyDispatcher = new RyDispatch;
    RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new RyStackBenchControl; });
}

inline void RyStackBenchStopFiles()
{
    RyControlKindRegister(kRyKindButton, nullptr);
    delete RyDispatcher;
    RyDispatcher = nullptr;
    (void)RyIOByteOrderSwitch(s_stack_bench_was_swapped);
    RyDeletionPoolsFinalize();
    RyPredefinedNamesFinalize();
    RyEngineGlobalsFinalize();
    RyStackBenchStopDiagnostics();
}
