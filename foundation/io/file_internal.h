// What the system layer's files share: its error throws, the host form of paths, streams over
// C files and the layer's start-up and shut-down.
#pragma once

#include <cstdio>

#include "foundation/io/file.h"
#include "foundation/strings/strings.h"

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

bool RySStreamErrorTypesInitialize(void);
void RySStreamErrorTypesFinalize(void);

// A stream that owns the FILE; when no stream can be made the FILE is closed.
RY_API [[nodiscard]] bool RySFileStreamCreate(FILE *file, RyStreamRef &r_stream);

// Parts of the system layer's start-up and shut-down.
bool RySFileInitialize(void);
void RySFileFinalize(void);
bool RySStreamInitialize(void);
void RySStreamFinalize(void);
