// The system layer's five error types, and the throws that fill in their info from the
// system's last error.
#include "foundation/io/file_internal.h"

#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/owned.h"
#include "platform/host/host_errors.h"

// Defines the error types of the file and stream code and builds the errors thrown with them. The
// pointers are null until the matching initialize function has created their types from a table,
// and null again after finalize, so throws belong between the two. System failures funnel into
// RySThrowSystemError, which turns a host error code into a description and attaches it with the
// paths; an invalid path takes a shorter route without a code. The text helpers at the end supply
// the host form of paths and strings made from host text.
RyTypeInfoRef kRySFileIOErrorTypeInfo = nullptr;
RyTypeInfoRef kRySFileEndOfFileErrorTypeInfo = nullptr;
RyTypeInfoRef kRySFileInvalidPathErrorTypeInfo = nullptr;
RyTypeInfoRef kRySStreamIOErrorTypeInfo = nullptr;
RyTypeInfoRef kRySStreamEndOfFileErrorTypeInfo = nullptr;

namespace
{

// The row holds the address of the global rather than its value, since the type does not exist yet
// when the table is built; creation and release both write through it. Names in "%{...}" match the
// info keys given at the throw.
struct ErrorTypeRow
{
    RyTypeInfoRef *constant;
    const char *name;
    const char *domain;
    const char *message;
};

const ErrorTypeRow kFileErrorTypes[] = {
    {&kRySFileIOErrorTypeInfo, "vantrel.lang.FileIOError", "file",
     "File input/output error for '%{path}': %{description}"},
    {&kRySFileEndOfFileErrorTypeInfo, "vantrel.lang.EndOfFileError", "file",
     "End of file '%{path}'"},
    {&kRySFileInvalidPathErrorTypeInfo, "vantrel.lang.InvalidFilenameError", "file",
     "No valid native path representation for path '%{path}'"},
};

const ErrorTypeRow kStreamErrorTypes[] = {
    {&kRySStreamIOErrorTypeInfo, "com.vantrel.stream.IOError", "stdio",
     "Stream input/output error: %{description}"},
    {&kRySStreamEndOfFileErrorTypeInfo, "com.vantrel.stream.EndOfFileError", "stdio",
     "Reached end of file while reading from stream"},
};

bool CreateErrorType(const ErrorTypeRow &row)
{
    RyOwned<RyName> name;
    RyOwned<RyName> domain;
    RyOwned<RyString> message;
    // The chain stops at the first failure, so the type is never created from a missing part, and
    // the owners release whatever was made on either outcome.
    return RyNameCreateWithNativeChars(row.name, uint32_t(std::strlen(row.name)), name.out()) &&
           RyNameCreateWithNativeChars(row.domain, uint32_t(std::strlen(row.domain)),
                                       domain.out()) &&
           RyStringCreateWithCString(row.message, message.out()) &&
           RyNamedErrorTypeInfoCreate(name, domain, message, *row.constant);
}

// The row count comes from the array's type, so a new row needs no other change. If the second of
// three rows fails, the first keeps its type, the third stays null, and nothing is undone here.
template <size_t N> bool CreateErrorTypes(const ErrorTypeRow (&rows)[N])
{
    for (const ErrorTypeRow &row : rows)
        if (!CreateErrorType(row)) return false;
    return true;
}

template <size_t N> void ReleaseErrorTypes(const ErrorTypeRow (&rows)[N])
{
    for (const ErrorTypeRow &row : rows)
    {
        // Clearing the global after the release leaves no pointer to a released type and lets a
        // later initialize start from null.
        RyValueRelease(*row.constant);
        *row.constant = nullptr;
    }
}

// The system's text for the code; "Unknown error" for no error or a code it has no text for.
bool CreateDescription(uint32_t code, RyStringRef &r_description)
{
    char text[256];
    // Code 0 is tested first, so the host is not asked about it. ReadWhole passes 0 for a file
    // that is too large, a limit of the engine with no system error behind it.
    if (code == 0 || !HostErrorDescribe(code, text, sizeof text))
        return RyStringCreateWithCString("Unknown error", r_description);
    return RySStringCreateWithHostText(text, r_description);
}

} // namespace

bool RySFileInitialize(void)
{
    return CreateErrorTypes(kFileErrorTypes);
}

void RySFileFinalize(void)
{
    ReleaseErrorTypes(kFileErrorTypes);
}

bool RySStreamErrorTypesInitialize(void)
{
    return CreateErrorTypes(kStreamErrorTypes);
}

void RySStreamErrorTypesFinalize(void)
{
    ReleaseErrorTypes(kStreamErrorTypes);
}

bool RySThrowSystemError(RyTypeInfoRef type, const char *message_template, RyStringRef path,
                         RyStringRef temp_path, uint32_t code)
{
    RyOwned<RyString> message;
    RyOwned<RyString> description;
    RyOwned<RyNumber> error_code;
    // If a part cannot be built, the requested error is not thrown, yet the answer is still false,
    // so callers can return this call's result directly.
    if (!RyStringCreateWithCString(message_template, message.out()) ||
        !CreateDescription(code, description.out()) ||
        !RyNumberCreateWithUnsignedInteger(code, error_code.out()))
        return false;
    // Message templates can draw on these four keys. The final nullptr stands where another key
    // would and ends the list.
    return RyErrorCreateAndThrowWithMessage(
        type, message, "path", static_cast<RyValueRef>(path), "temp_path",
        static_cast<RyValueRef>(temp_path), "description",
        static_cast<RyValueRef>(description.get()), "error_code",
        static_cast<RyValueRef>(error_code.get()), nullptr);
}

bool RySFileThrowLastError(const char *message_template, RyStringRef path)
{
    // The last error is read while the arguments are evaluated, before any string is built, so the
    // work of building the message cannot change the code. Callers must likewise throw before
    // making other host calls.
    return RySThrowSystemError(kRySFileIOErrorTypeInfo, message_template, path, nullptr,
                               HostErrorGetLast());
}

bool RySStreamThrowLastError(const char *message_template)
{
    // A stream keeps only its open file and not the path it came from, so neither path is given.
    return RySThrowSystemError(kRySStreamIOErrorTypeInfo, message_template, nullptr, nullptr,
                               HostErrorGetLast());
}

bool RySFileThrowInvalidPath(RyStringRef path)
{
    // The refusal comes from the engine's own path check, so no host error is consulted and the
    // type's own message is used.
    return RyErrorCreateAndThrow(kRySFileInvalidPathErrorTypeInfo, "path",
                                 static_cast<RyValueRef>(path), nullptr);
}

bool RySFileConvertToHostPath(RyStringRef path, char *&r_host_path)
{
    RyOwned<RyString> native;
    // The native string lives only until the return; the host text is a separate buffer that
    // outlasts it. On false, callers have nothing to free.
    return RySFilePathToNative(path, native.out()) &&
           RyStringConvertToUTF8String(native, r_host_path);
}

bool RySStringCreateWithHostText(const char *text, RyStringRef &r_string)
{
    // The text must end in a NUL, since its length is measured here. File names, temporary paths
    // and system error descriptions all come through this call.
    return RyStringCreateWithBytes(text, uint32_t(std::strlen(text)), kRyStringEncodingUTF8, false,
                                   r_string);
}
