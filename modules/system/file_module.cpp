// The file module: every operation is the system layer's, which alone reaches the host.
#include "modules/system/file_module.h"
#include "foundation/io/file.h"

bool RyFileExecGetContents(RyStringRef path, RyDataRef &r_output)
{
    return RySFileGetContents(path, r_output);
}

bool RyFileExecSetContents(RyDataRef data, RyStringRef path)
{
    return RySFileSetContents(path, data);
}

bool RyFileExecDeleteFile(RyStringRef path)
{
    return RySFileDelete(path);
}

bool RyFileExecCreateDirectory(RyStringRef path)
{
    return RySFileCreateDirectory(path);
}

bool RyFileExecDeleteDirectory(RyStringRef path)
{
    return RySFileDeleteDirectory(path);
}

bool RyFileExecGetDirectoryEntries(RyStringRef path, RyProperListRef &r_output)
{
    return RySFileGetDirectoryEntries(path, r_output);
}
