// The server output routines of "put": header, content, markup and binary output. They go
// through the build variant's put hook; a build that refuses a form records 467.
#pragma once

#include "script/exec_context.h"

struct RyExecServer
{
    static void ExecPutHeader(RyExecContext &context, RyStringRef text, bool is_new);
    static void ExecPutContent(RyExecContext &context, RyStringRef text);
    static void ExecPutMarkup(RyExecContext &context, RyStringRef text);
    static void ExecPutBinary(RyExecContext &context, RyStringRef data);
    // "include" (732) and "require" (735): a desktop build has no server scripts to read.
    static void ExecInclude(RyExecContext &context, RyStringRef path, bool require);
};
