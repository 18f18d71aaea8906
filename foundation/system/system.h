// The system layer: its start-up and shut-down, the processor architecture, native libraries
// as values, cryptographic random data, integers in any base, the captured command line and
// the system's last error. Files, paths and the standard streams are in file.h.
#pragma once

#include "foundation/values/custom.h"

// A library value: a custom value whose payload is the library's handle.
typedef RyCustomValueRef RySLibraryRef;

RY_API RyTypeInfoRef kRySLibraryTypeInfo;

// Run by the program entry after the foundation's start-up; stops at the first failure.
RY_API [[nodiscard]] bool RySInitialize(void);
RY_API void RySFinalize(void);

RY_API [[nodiscard]] bool RySInfoGetArchitecture(RyStringRef &r_architecture);

// A load failure answers false with no error pending; an invalid path fails with its error.
RY_API [[nodiscard]] bool RySLibraryCreateWithPath(RyStringRef path, RySLibraryRef &r_library);
// The library (or the executable) that contains the address.
RY_API [[nodiscard]] bool RySLibraryCreateWithAddress(const void *address,
                                                      RySLibraryRef &r_library);
RY_API [[nodiscard]] bool RySLibraryCopyNativePath(RySLibraryRef library, RyStringRef &r_path);
RY_API [[nodiscard]] bool RySLibraryCopyPath(RySLibraryRef library, RyStringRef &r_path);
// The address of the exported symbol, or null.
RY_API void *RySLibraryLookupSymbol(RySLibraryRef library, RyStringRef name);

RY_API [[nodiscard]] bool RySRandomFill(void *r_buffer, size_t count);
RY_API [[nodiscard]] bool RySRandomData(uint32_t count, RyDataRef &r_data);
// Uniform in [0, 1); a NaN, with the error pending, when no random data can be had.
RY_API double RySRandomReal(void);

// Bases run from 2 to 36, with the digits 0-9 and then the letters A-Z.
RY_API [[nodiscard]] bool RyIntegerFormatInBase(uint32_t magnitude, bool negative, uint32_t base,
                                                RyStringRef &r_string);
RY_API [[nodiscard]] bool RyIntegerParseInBase(RyStringRef string, uint32_t base, bool &r_negative,
                                               uint32_t &r_magnitude, bool &r_failed);

// argv holds UTF-8 C strings: argv[0] is the command name, the rest the arguments.
RY_API [[nodiscard]] bool RySCommandLineCapture(int argc, const char *const *argv);
// Captures the command line the program entry handed to the host.
RY_API [[nodiscard]] bool RySCommandLineCaptureWindows(void);
RY_API void RySCommandLineSetArguments(RyProperListRef arguments);
RY_API void RySCommandLineSetName(RyStringRef name);
RY_API void RySCommandLineSetFilename(RyStringRef filename);
RY_API [[nodiscard]] bool RySCommandLineGetArguments(RyProperListRef &r_arguments);
RY_API [[nodiscard]] bool RySCommandLineGetName(RyStringRef &r_name);
RY_API [[nodiscard]] bool RySCommandLineGetFilename(RyStringRef &r_filename);

RY_API void RySErrorReset(void);
RY_API uint32_t RySErrorGetCode(void);
RY_API [[nodiscard]] bool RySErrorGetDescription(RyStringRef &r_description);
