// The import's entry: a fresh log, the reader, then the builder the controls installed. The log
// is what a script reads as the hcImportStat, so it lives as long as the next import. When the
// import logged a problem and the engine holds the import status stack, that stack's window
// opens over the default stack to show it.
#include "objects/io/hypercard_import.h"

#include <cstdio>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "script/run_state.h"
#include "stack/core/stack.h"

namespace
{

RyHyperCardBuilder s_builder = nullptr;
std::string s_status;

// Opens the status stack, centred over the default stack, unless error dialogs are locked, no
// problem was logged (only the loading line) or the stack is not there or already open.
void ShowStatus()
{
    if (RyLockErrorDialogs || RyDispatcher == nullptr || kRyHyperCardImportStatusName == nullptr ||
        s_status.find('\n') == std::string::npos)
        return;
    RyStack *status = RyDispatcher->FindStackByName(kRyHyperCardImportStatusName);
    if (status == nullptr || status->GetOpenCount() > 0) return;
    RyObject *over = RyObjectHandle::Get(RyDefaultStack);
    if (over != nullptr && over != status && over->GetType() == kRyTypeStack)
    {
        RyRectangle parent = over->GetRect(), rect = status->GetRect();
        rect.x = int16_t(parent.x + (int32_t(parent.width) - rect.width) / 2);
        rect.y = int16_t(parent.y + (int32_t(parent.height) - rect.height) / 2);
        status->SetRect(rect);
    }
    status->OpenWindow(kRyStackModeModeless);
}

} // namespace

void RyHyperCardSetBuilder(RyHyperCardBuilder builder)
{
    s_builder = builder;
}

const std::string &RyHyperCardGetStatus()
{
    return s_status;
}

void RyHyperCardClearStatus()
{
    s_status.clear();
}

void RyHyperCardSetStatus(const std::string &text)
{
    s_status = text;
}

void RyHyperCardLog(const char *format, ...)
{
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (!s_status.empty()) s_status += '\n';
    s_status += line;
}

RyIOStatus RyHyperCardImport(RyStringRef path, RyIOHandle *handle, RyStack *&r_stack)
{
    RyHyperCardClearStatus();
    const char *file = RyStringGetCString(path);
    if (file == nullptr) return kRyIOStatusError;
    RyHyperCardStack record;
    record.file_name = file;
    RyHyperCardLog("Loading stack %s...", file);
    if (RyHyperCardReadStack(record, handle) != kRyIOStatusNormal || s_builder == nullptr)
        return kRyIOStatusError;
    RyStack *stack = s_builder(record);
    if (stack == nullptr) return kRyIOStatusError;
    r_stack = stack;
    ShowStatus();
    return kRyIOStatusNormal;
}
