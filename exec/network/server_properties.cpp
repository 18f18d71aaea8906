// The server's settings in a desktop build: fixed answers from the build variant, and setters
// that check the value and keep nothing.
#include <iterator>

#include "exec/network/server.h"
#include "objects/modes/variant_hooks.h"
#include "script/enum_tables.h"

namespace
{

// The empty name and "debugger" are shown but cannot be set.
const RyEnumElement kErrorModes[] = {
    {"", 0, true},        {"quiet", 1, false},   {"stderr", 3, false},
    {"inline", 2, false}, {"debugger", 4, true},
};
const RyEnumElement kLineEndings[] = {{"lf", 0, false}, {"cr", 1, false}, {"crlf", 2, false}};
// Several names share a number: "utf-8" and "utf8" both stand for 3, so the spelling a script used
// cannot be told from the number.
const RyEnumElement kTextEncodings[] = {
    {"windows-1252", 0, false}, {"windows", 0, false}, {"macintosh", 1, false},
    {"macroman", 1, false},     {"mac", 1, false},     {"iso-8859-1", 2, false},
    {"linux", 2, false},        {"utf-8", 3, false},   {"utf8", 3, false},
    {"native", 0, false},
};

} // namespace

// The header's extern declaration gives this const table external linkage; without that include it
// would be local to this file. The count comes from the array, so a new element needs no change
// here.
const RyEnumTable kRyServerErrorModeEnum = {"Server.ErrorMode", std::size(kErrorModes),
                                            kErrorModes};
const RyEnumTable kRyServerOutputLineEndingsEnum = {"Server.OutputLineEndings",
                                                    std::size(kLineEndings), kLineEndings};
const RyEnumTable kRyServerOutputTextEncodingEnum = {"Server.OutputTextEncoding",
                                                     std::size(kTextEncodings), kTextEncodings};

// The context is unused, so no getter here can report a failure. The number is one of the table's:
// 0 is the empty name.
void RyExecServer::GetErrorMode(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(RyModeGetErrorMode());
}

// The value is discarded, so a later read still gives the variant's answer.
void RyExecServer::SetErrorMode(RyExecContext &, uint32_t) {}

// An answer of 2 reads as "crlf" by the table above.
void RyExecServer::GetOutputLineEndings(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(RyModeGetOutputLineEndings());
}

void RyExecServer::SetOutputLineEndings(RyExecContext &, uint32_t) {}

void RyExecServer::GetOutputTextEncoding(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(RyModeGetOutputTextEncoding());
}

void RyExecServer::SetOutputTextEncoding(RyExecContext &, uint32_t) {}

// The reference is passed on as the hook returns it: nothing is retained here, and whatever
// r_value held before is overwritten without a release.
void RyExecServer::GetSessionSavePath(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyModeGetSessionSavePath();
}

void RyExecServer::SetSessionSavePath(RyExecContext &, RyStringRef) {}

void RyExecServer::GetSessionCookieName(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyModeGetSessionCookieName();
}

void RyExecServer::SetSessionCookieName(RyExecContext &, RyStringRef) {}

void RyExecServer::GetSessionId(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyModeGetSessionId();
}

void RyExecServer::SetSessionId(RyExecContext &, RyStringRef) {}

// A plain number, with no enum table behind it.
void RyExecServer::GetSessionLifetime(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(RyModeGetSessionLifetime());
}

void RyExecServer::SetSessionLifetime(RyExecContext &, uint32_t) {}
