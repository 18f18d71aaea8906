// The calling thread's last system error: the system's own code, which error messages show, and
// the kind it falls under, which is all engine code needs to decide what to do about it.
#pragma once

#include <cstdint>

enum HostErrorKind : uint32_t
{
    kHostErrorNone,
    kHostErrorNotFound,
    kHostErrorExists,
    kHostErrorNotDirectory,
    kHostErrorIsDirectory,
    kHostErrorNotEmpty,
    kHostErrorAccessDenied,
    kHostErrorNoSpace,
    kHostErrorTooLarge,
    kHostErrorOutOfMemory,
    kHostErrorInvalid,
    kHostErrorBusy,
    kHostErrorInputOutput,
    // Any code the kinds above do not cover.
    kHostErrorOther,
};

// The code the last failing host call left (0 when none was left since the last reset).
uint32_t HostErrorGetLast(void);
void HostErrorSetLast(uint32_t code);

HostErrorKind HostErrorClassify(uint32_t code);
HostErrorKind HostErrorGetLastKind(void);
// The system's code for the kind, as a real failure of that kind leaves it; 0 for none, and the
// input/output code for "other".
uint32_t HostErrorCodeOfKind(HostErrorKind kind);

// The system's description of a code, copied into the buffer and always NUL-terminated; false
// when the system has no text of its own for the code.
[[nodiscard]] bool HostErrorDescribe(uint32_t code, char *r_text, uint32_t capacity);
