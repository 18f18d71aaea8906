// The system's error codes are errno values; the kinds group the ones engine code tells apart.
#include "platform/host/host_errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

struct KindRow
{
    int code;
    HostErrorKind kind;
};

// The first row of each kind gives the code a failure of that kind is made with.
const KindRow kKinds[] = {
    {ENOENT, kHostErrorNotFound},      {EEXIST, kHostErrorExists},
    {ENOTDIR, kHostErrorNotDirectory}, {EISDIR, kHostErrorIsDirectory},
    {ENOTEMPTY, kHostErrorNotEmpty},   {EACCES, kHostErrorAccessDenied},
    {EPERM, kHostErrorAccessDenied},   {EROFS, kHostErrorAccessDenied},
    {ENOSPC, kHostErrorNoSpace},       {EDQUOT, kHostErrorNoSpace},
    {EFBIG, kHostErrorTooLarge},       {ENAMETOOLONG, kHostErrorTooLarge},
    {ENOMEM, kHostErrorOutOfMemory},   {EINVAL, kHostErrorInvalid},
    {EBUSY, kHostErrorBusy},           {ETXTBSY, kHostErrorBusy},
    {EIO, kHostErrorInputOutput},
};

} // namespace

uint32_t HostErrorGetLast(void)
{
    return uint32_t(errno);
}

void HostErrorSetLast(uint32_t code)
{
    errno = int(code);
}

HostErrorKind HostErrorClassify(uint32_t code)
{
    if (code == 0) return kHostErrorNone;
    for (const KindRow &row : kKinds)
        if (uint32_t(row.code) == code) return row.kind;
    return kHostErrorOther;
}

HostErrorKind HostErrorGetLastKind(void)
{
    return HostErrorClassify(HostErrorGetLast());
}

uint32_t HostErrorCodeOfKind(HostErrorKind kind)
{
    if (kind == kHostErrorNone) return 0;
    for (const KindRow &row : kKinds)
        if (row.kind == kind) return uint32_t(row.code);
    return uint32_t(EIO);
}

bool HostErrorDescribe(uint32_t code, char *r_text, uint32_t capacity)
{
    if (capacity == 0) return false;
    r_text[0] = '\0';
    // The C library has no text for an unknown code; it answers a made-up "Unknown error N",
    // which is not the system's own description.
    char unknown[64];
    std::snprintf(unknown, sizeof unknown, "Unknown error %u", code);
    const char *text = strerror_r(int(code), r_text, capacity);
    if (text != r_text) std::snprintf(r_text, capacity, "%s", text);
    return std::strcmp(r_text, unknown) != 0;
}
