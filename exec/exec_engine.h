// The engine's own routines of the runtime library: what the engine answers about itself, the
// running script and the host, each taking the execution context first.
#pragma once

#include "foundation/values/name.h"
#include "script/exec_context.h"

struct RyExecEngine
{
    // Engine queries (exec_engine_queries.cpp). Lists of names are lines in the keyword tables'
    // order; a list that cannot be built sets the status to error.
    static void EvalVersion(RyExecContext &context, RyNameRef &r_version);
    static void EvalBuildNumber(RyExecContext &context, int32_t &r_build);
    static void EvalPlatform(RyExecContext &context, RyNameRef &r_platform);
    // "installer command line" without a user interface, else "installer".
    static void EvalEnvironment(RyExecContext &context, RyStringRef &r_environment);
    static void EvalProcessor(RyExecContext &context, RyStringRef &r_processor);
    // The command line the engine was started with: the command name (empty when none was
    // recorded), the arguments under 1 to n, and argument n (empty when absent, 862 for 0).
    static void EvalCommandName(RyExecContext &context, RyStringRef &r_name);
    static void EvalCommandArguments(RyExecContext &context, RyArrayRef &r_arguments);
    static void EvalCommandArgumentAt(RyExecContext &context, uint32_t index,
                                      RyStringRef &r_argument);
    static void EvalCommandNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalConstantNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalFunctionNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalPropertyNames(RyExecContext &context, RyStringRef &r_names);
    // The globals that hold something, most recently made first, joined by commas.
    static void EvalGlobalNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalResult(RyExecContext &context, RyValueRef &r_result);
    // Whether a block of that many bytes can be had at this moment.
    static void EvalHasMemory(RyExecContext &context, uint32_t bytes, bool &r_result);
    static void EvalHeapSpace(RyExecContext &context, int32_t &r_bytes);
    static void EvalStackSpace(RyExecContext &context, int32_t &r_bytes);
    // 789 when no random data can be had; 787 when the namespace is not a UUID's text.
    static void EvalRandomUuid(RyExecContext &context, RyStringRef &r_uuid);
    static void EvalMD5Uuid(RyExecContext &context, RyStringRef name_space, RyStringRef name,
                            RyStringRef &r_uuid);
    static void EvalSHA1Uuid(RyExecContext &context, RyStringRef name_space, RyStringRef name,
                             RyStringRef &r_uuid);
};
