// The one check an engine started on a plain script file gets before it runs: the script
// must compile and hold a handler, else the user learns why on standard error, since there
// is no window to show it in.
#include <algorithm>
#include <cstdio>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "objects/engine/startup.h"
#include "platform/host/host_files.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"
#include "stack/core/stack.h"

namespace
{

void TellStandardError(const char *format, uint32_t line, uint32_t column)
{
    char *path = nullptr;
    if (RyExecutablePath == nullptr || !RyStringConvertToUTF8String(RyExecutablePath, path))
        path = nullptr;
    char text[640];
    int length =
        snprintf(text, sizeof text, format, path != nullptr ? path : "", int(line), int(column));
    RyMemoryDeallocate(path);
    HostFile *error = HostFileGetStandard(kHostStandardError);
    if (error != nullptr && length > 0)
        (void)HostFileWrite(error, text, std::min(size_t(length), sizeof text - 1));
}

} // namespace

bool RyStack::ReportScriptParseErrors(RyStringRef script)
{
    SetScript(script);
    if (!ParseScript(false, true))
    {
        uint16_t line = 0, column = 0;
        if (RyParseErrors != nullptr) RyParseErrors->GetFirstPosition(line, column);
        TellStandardError("%s: Script parsing error at line %d, column %d\n", line, column);
        return false;
    }
    bool has_handler =
        !GetHandlerList()->ForEachHandler([](RyHandlerKind, RyObjectHandler *) { return false; });
    if (!has_handler)
    {
        TellStandardError("%s: Script has no handlers\n", 0, 0);
        return false;
    }
    return true;
}
