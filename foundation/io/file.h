// The file half of the system layer: the engine's path form ("/" between components) and its
// native form, whole-file reads and an atomic whole-file replace, file streams, folders, file
// kinds, and streams over the process's standard input, output and error. Every failure throws
// one of the five error types below.
#pragma once

#include "foundation/io/stream.h"

RY_API RyTypeInfoRef kRySFileIOErrorTypeInfo;
RY_API RyTypeInfoRef kRySFileEndOfFileErrorTypeInfo;
RY_API RyTypeInfoRef kRySFileInvalidPathErrorTypeInfo;
RY_API RyTypeInfoRef kRySStreamIOErrorTypeInfo;
RY_API RyTypeInfoRef kRySStreamEndOfFileErrorTypeInfo;

enum RySFileType : uint32_t
{
    kRySFileTypeFile = 1,
    kRySFileTypeDirectory = 2,
    kRySFileTypeLink = 32,
};

// Bits of a file stream's mode.
enum RySFileStreamMode : uint32_t
{
    kRySFileStreamModeRead = 1,
    kRySFileStreamModeWrite = 2,
    kRySFileStreamModeAppend = 4,
    // Fails when the file already exists.
    kRySFileStreamModeCreateOnly = 8,
};

// Paths.
RY_API [[nodiscard]] bool RySFilePathToNative(RyStringRef path, RyStringRef &r_native);
RY_API [[nodiscard]] bool RySFilePathFromNative(RyStringRef native, RyStringRef &r_path);
RY_API [[nodiscard]] bool RySFileIsReservedName(RyStringRef native);
RY_API [[nodiscard]] bool RySFilePathIsAbsolute(RyStringRef path);
RY_API [[nodiscard]] bool RySFileGetCurrentDirectory(RyStringRef &r_path);

// Whole files and folders.
RY_API [[nodiscard]] bool RySFileGetContents(RyStringRef path, RyDataRef &r_data);
// Replaces the file in one step: a failure leaves the old contents whole.
RY_API [[nodiscard]] bool RySFileSetContents(RyStringRef path, RyDataRef data);
RY_API [[nodiscard]] bool RySFileDelete(RyStringRef path);
RY_API [[nodiscard]] bool RySFileCreateDirectory(RyStringRef path);
RY_API [[nodiscard]] bool RySFileDeleteDirectory(RyStringRef path);
RY_API [[nodiscard]] bool RySFileGetDirectoryEntries(RyStringRef path, RyProperListRef &r_entries);
RY_API [[nodiscard]] bool RySFileGetType(RyStringRef path, bool follow_links, RySFileType &r_type);

// Streams.
RY_API [[nodiscard]] bool RySFileCreateStream(RyStringRef path, uint32_t mode,
                                              RyStreamRef &r_stream);
RY_API [[nodiscard]] bool RySStreamGetStandardInput(RyStreamRef &r_stream);
RY_API [[nodiscard]] bool RySStreamGetStandardOutput(RyStreamRef &r_stream);
RY_API [[nodiscard]] bool RySStreamGetStandardError(RyStreamRef &r_stream);
