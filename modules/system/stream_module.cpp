// The stream module: the system layer's standard streams and the foundation's stream writes.
#include "modules/system/stream_module.h"
#include "foundation/collections/data.h"
#include "foundation/io/file.h"
#include "foundation/io/stream.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"

// Forwards each request to the system layer or to the foundation's streams and returns that call's
// result unchanged.
bool RyStreamExecGetStandardOutput(RyStreamRef &r_output)
{
    return RySStreamGetStandardOutput(r_output);
}

bool RyStreamExecGetStandardError(RyStreamRef &r_output)
{
    return RySStreamGetStandardError(r_output);
}

bool RyStreamExecWriteToStream(RyDataRef data, RyStreamRef stream)
{
    // Checked before the write, so a read-only stream is refused with this module's own message
    // and RyStreamWrite is not reached.
    if (!RyStreamIsWritable(stream)) return RyErrorThrowGeneric(RySTR("stream is not writable"));
    return RyStreamWrite(stream, RyDataGetBytePtr(data), RyDataGetLength(data));
}
