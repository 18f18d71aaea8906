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

// The text as UTF-8, or null.
char *Utf8Of(RyStringRef text)
{
    char *chars = nullptr;
    if (text == nullptr || !RyStringConvertToUTF8String(text, chars)) return nullptr;
    return chars;
}

void TellStandardError(const char *format, uint32_t line, uint32_t column, RyStringRef file)
{
    char *path = Utf8Of(RyExecutablePath);
    char *file_path = Utf8Of(file);
    char text[1280];
    int length = snprintf(text, sizeof text, format, path != nullptr ? path : "", int(line),
                          int(column), file_path != nullptr ? file_path : "");
    RyMemoryDeallocate(path);
    RyMemoryDeallocate(file_path);
    HostFile *error = HostFileGetStandard(kHostStandardError);
    if (error != nullptr && length > 0)
        (void)HostFileWrite(error, text, std::min(size_t(length), sizeof text - 1));
}

} // namespace

bool RyStack::ReportScriptParseErrors(RyStringRef script, RyStringRef file)
{
    SetScript(script);
    if (!ParseScript(false, true))
    {
        uint16_t line = 0, column = 0;
        if (RyParseErrors != nullptr) RyParseErrors->GetFirstPosition(line, column);
        TellStandardError("%s: Script parsing error at line %d, column %d in %s\n", line, column,
                          file);
        return false;
    }
    bool has_handler =
        !GetHandlerList()->ForEachHandler([](RyHandlerKind, RyObjectHandler *) { return false; });
    if (!has_handler)
    {
        TellStandardError("%s: Script has no handlers\n", 0, 0, nullptr);
        return false;
    }
    return true;
}
