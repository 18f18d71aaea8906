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
    // "put cookie": a desktop build sends no cookies; the parts (null when not given) are
    // dropped.
    static void ExecPutCookie(RyExecContext &context, RyStringRef name, RyStringRef path,
                              RyStringRef domain, RyStringRef value, RyStringRef expiry,
                              bool secure, bool http_only);
    // "include" (732) and "require" (735): a desktop build has no server scripts to read.
    static void ExecInclude(RyExecContext &context, RyStringRef path, bool require);

    // The server's settings, as the build variant answers them: "errorMode" empty,
    // "outputLineEndings" "crlf", "outputTextEncoding" "windows-1252", the session texts
    // empty and "sessionLifetime" 0. Setting one checks the value and keeps nothing.
    static void GetErrorMode(RyExecContext &context, uint32_t &r_value);
    static void SetErrorMode(RyExecContext &context, uint32_t value);
    static void GetOutputLineEndings(RyExecContext &context, uint32_t &r_value);
    static void SetOutputLineEndings(RyExecContext &context, uint32_t value);
    static void GetOutputTextEncoding(RyExecContext &context, uint32_t &r_value);
    static void SetOutputTextEncoding(RyExecContext &context, uint32_t value);
    static void GetSessionSavePath(RyExecContext &context, RyStringRef &r_value);
    static void SetSessionSavePath(RyExecContext &context, RyStringRef value);
    static void GetSessionCookieName(RyExecContext &context, RyStringRef &r_value);
    static void SetSessionCookieName(RyExecContext &context, RyStringRef value);
    static void GetSessionId(RyExecContext &context, RyStringRef &r_value);
    static void SetSessionId(RyExecContext &context, RyStringRef value);
    static void GetSessionLifetime(RyExecContext &context, uint32_t &r_value);
    static void SetSessionLifetime(RyExecContext &context, uint32_t value);
};

struct RyEnumTable;
// "Server.ErrorMode", "Server.OutputLineEndings" and "Server.OutputTextEncoding".
extern const RyEnumTable kRyServerErrorModeEnum;
extern const RyEnumTable kRyServerOutputLineEndingsEnum;
extern const RyEnumTable kRyServerOutputTextEncodingEnum;
