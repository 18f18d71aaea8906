// The import's entry: a fresh log, the reader, then the builder the controls installed. The log
// is what a script reads as the hcImportStat, so it lives as long as the next import.
#include "objects/io/hypercard_import.h"

#include <cstdio>

namespace
{

RyHyperCardBuilder s_builder = nullptr;
std::string s_status;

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
    return kRyIOStatusNormal;
}
