// "file:" and "binfile:" URLs, and the shell's output, as text and data for scripts. Text is
// decoded by its byte-order mark and its line endings become line feeds; written text gets
// CR LF line endings and native bytes. Every path closes the file and frees the buffer.
#include <cstdlib>
#include <cstring>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "script/exec_context.h"
#include "script/secure_mode_mask.h"

namespace
{

constexpr uint32_t kReadOptions = kRyLineEndingParagraphSeparator | kRyLineEndingLineSeparator;

// Closes the handle on every path.
struct HandleHolder
{
    RyIOHandle *handle;
    ~HandleHolder() { RyIOHandleClose(handle); }
};

// Opens the file for reading, or puts "can't open file" into the result.
RyIOHandle *OpenForReading(RyExecContext &context, RyStringRef path)
{
    RyIOHandle *handle = nullptr;
    if (RySecureModeCanAccessDisk())
        handle = RySystemOpenFile(path, kRySystemOpenRead, false, false, 0);
    if (handle == nullptr) context.SetTheResultToStaticCString("can't open file");
    return handle;
}

// The whole file into a new block (foundation allocator), or "error reading file".
bool ReadAll(RyExecContext &context, RyIOHandle *handle, void *&r_bytes, uint32_t &r_size)
{
    int64_t size = RyIOHandleGetFileSize(handle);
    void *bytes;
    if (size < 0 || size > int64_t(UINT32_MAX) || !RyMemoryAllocate(size_t(size), bytes))
    {
        RyErrorReset();
        context.SetTheResultToStaticCString("error reading file");
        return false;
    }
    if (size != 0 && RyIOHandleRead(bytes, size_t(size), handle) != kRyIOStatusNormal)
    {
        RyMemoryDeallocate(bytes);
        context.SetTheResultToStaticCString("error reading file");
        return false;
    }
    r_bytes = bytes;
    r_size = uint32_t(size);
    return true;
}

bool WriteBytes(RyExecContext &context, RyStringRef path, const void *bytes, uint32_t size)
{
    RyIOHandle *handle = nullptr;
    if (RySecureModeCanAccessDisk())
        handle = RySystemOpenFile(path, kRySystemOpenWrite, false, false, 0);
    if (handle == nullptr)
    {
        context.SetTheResultToStaticCString("can't open file");
        return false;
    }
    HandleHolder holder = {handle};
    if (RyIOHandleWrite(bytes, 1, size, handle) != kRyIOStatusNormal || !handle->Flush())
    {
        context.SetTheResultToStaticCString("error writing file");
        return false;
    }
    return true;
}

} // namespace

bool RyUrlGetTextFile(RyExecContext &context, RyStringRef path, RyStringRef &r_text)
{
    RyIOHandle *handle = OpenForReading(context, path);
    if (handle == nullptr) return false;
    HandleHolder holder = {handle};
    void *bytes;
    uint32_t size;
    if (!ReadAll(context, handle, bytes, size)) return false;
    uint32_t mark;
    RyTextFileEncoding encoding = RyDetectTextEncodingOfBytes(bytes, size, mark);
    auto string_encoding = RyStringEncoding(RyTextFileEncodingToStringEncoding(encoding));
    RyOwned<RyString> decoded, text;
    bool made =
        RyStringCreateWithBytes(static_cast<uint8_t *>(bytes) + mark, size - mark, string_encoding,
                                false, decoded.out()) &&
        RyStringNormalizeLineEndings(decoded, kRyLineEndingLF, kReadOptions, text.out(), nullptr);
    RyMemoryDeallocate(bytes);
    if (!made)
    {
        RyErrorReset();
        context.SetTheResultToStaticCString("error reading file");
        return false;
    }
    context.SetTheResultToEmpty();
    r_text = text.take();
    return true;
}

bool RyUrlGetBinaryFile(RyExecContext &context, RyStringRef path, RyDataRef &r_data)
{
    RyIOHandle *handle = OpenForReading(context, path);
    if (handle == nullptr) return false;
    HandleHolder holder = {handle};
    void *bytes;
    uint32_t size;
    if (!ReadAll(context, handle, bytes, size)) return false;
    if (!RyDataCreateWithBytesAndRelease(bytes, size, r_data))
    {
        RyMemoryDeallocate(bytes);
        RyErrorReset();
        context.SetTheResultToStaticCString("error reading file");
        return false;
    }
    context.SetTheResultToEmpty();
    return true;
}

bool RyUrlPutTextFile(RyExecContext &context, RyStringRef path, RyStringRef text)
{
    // The answer comes from the open and the write alone: a result left over from an earlier
    // command must not turn a good write into a failure.
    context.SetTheResultToEmpty();
    RyOwned<RyString> lines;
    char *native;
    uint32_t count;
    if (!RyStringNormalizeLineEndings(text, kRyLineEndingCRLF, 0, lines.out(), nullptr) ||
        !RyStringConvertToNative(lines, native, count))
    {
        RyErrorReset();
        context.SetTheResultToStaticCString("error writing file");
        return false;
    }
    bool written = WriteBytes(context, path, native, count);
    RyMemoryDeallocate(native);
    return written;
}

bool RyUrlPutBinaryFile(RyExecContext &context, RyStringRef path, RyDataRef data)
{
    return WriteBytes(context, path, RyDataGetBytePtr(data), RyDataGetLength(data));
}

RyIOStatus RySystemShell(RyExecContext &context, RyStringRef command, RyStringRef &r_text)
{
    RyOwned<RyData> output;
    int32_t status;
    if (!RySystemServicesGet()->Shell(command, output.out(), status))
    {
        RyErrorReset();
        return kRyIOStatusError;
    }
    if (status != 0)
        context.SetTheResultToNumber(status);
    else
        context.SetTheResultToEmpty();
    RyOwned<RyString> decoded, text;
    if (RyStringCreateWithBytes(RyDataGetBytePtr(output), RyDataGetLength(output),
                                kRyStringEncodingNative, false, decoded.out()) &&
        RyStringNormalizeLineEndings(decoded, kRyLineEndingLF, kReadOptions, text.out(), nullptr))
        r_text = text.take();
    else
    {
        RyErrorReset();
        r_text = RyValueRetain(kRyEmptyString);
    }
    return kRyIOStatusNormal;
}
