// What the system layer's files share: its error throws, the host form of paths, streams over
// host files and the layer's start-up and shut-down.
#pragma once

#include "foundation/io/file.h"
#include "foundation/strings/strings.h"
#include "platform/host/host_files.h"

// Throws an error of the type with the message template and the info "path", "temp_path",
// "description" (the system's text for the code) and "error_code", leaving out the paths that
// are null. Answers false.
bool RySThrowSystemError(RyTypeInfoRef type, const char *message_template, RyStringRef path,
                         RyStringRef temp_path, uint32_t code);
// The same with kRySFileIOErrorTypeInfo and the last error the host left.
bool RySFileThrowLastError(const char *message_template, RyStringRef path);
// The same with kRySStreamIOErrorTypeInfo and no path.
bool RySStreamThrowLastError(const char *message_template);
bool RySFileThrowInvalidPath(RyStringRef path);

// The path checked and made native, as the host's UTF-8 text, freed with RyMemoryDeallocate.
bool RySFileConvertToHostPath(RyStringRef path, char *&r_host_path);
// A string from the host's UTF-8 text.
bool RySStringCreateWithHostText(const char *text, RyStringRef &r_string);

// A stream that owns the open file; when no stream can be made the file is closed.
[[nodiscard]] bool RySFileStreamCreate(HostFile *file, RyStreamRef &r_stream);

bool RySStreamErrorTypesInitialize(void);
void RySStreamErrorTypesFinalize(void);

// Parts of the system layer's start-up and shut-down.
bool RySFileInitialize(void);
void RySFileFinalize(void);
bool RySStreamInitialize(void);
void RySStreamFinalize(void);
