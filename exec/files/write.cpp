// The write and seek commands. Text goes out in the row's encoding with its line endings made
// carriage return plus line feed (never to standard output or standard error), binary rows
// byte for byte, and numeric units as comma-separated numbers in their binary layouts in host
// byte order. No byte-order signature is ever written.
#include <cmath>
#include <cstring>

#include "exec/files/internal.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"

namespace
{

using Files = RyExecFiles;

void Append(std::string &x_bytes, const void *value, size_t size)
{
    x_bytes.append(static_cast<const char *>(value), size);
}

// Drops the fraction toward zero, so -2.9 gives -2. The range is tested on the truncated value, so
// 2147483647.5 still fits. The test is written as a negation so that NaN, for which each
// comparison is false, also takes the INT32_MIN branch and never reaches the cast, which would be
// undefined.
int32_t Truncate32(double value)
{
    double whole = std::trunc(value);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return INT32_MIN;
    return int32_t(whole);
}

uint64_t Truncate64(double value)
{
    double whole = std::trunc(value);
    // The upper bound is exclusive because 2^63 is exact as a double but one too large for
    // int64_t, while the largest int64_t has no exact double. Negative values come back as their
    // two's complement pattern, so -1 has all 64 bits set.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        return uint64_t(INT64_MIN);
    return uint64_t(int64_t(whole));
}

// These units are written through EncodeText as characters; WriteUnits sends the numeric units to
// EncodeNumbers instead.
bool IsTextUnit(uint32_t unit)
{
    return unit == Files::kUnitChar || unit == Files::kUnitItem || unit == Files::kUnitLine ||
           unit == Files::kUnitWord;
}

// The numbers of the text in the unit's layout; 222 at the first piece that is no number.
bool EncodeNumbers(RyExecContext &ctxt, RyStringRef text, uint32_t unit, std::string &r_bytes)
{
    std::u16string units = RyExecFilesUnits(text);
    // Empty text is no numbers at all rather than one bad number, so it succeeds and writes
    // nothing.
    if (units.empty()) return true;
    size_t start = 0;
    for (;;)
    {
        // The text is split at each comma and the last piece runs to the end. "1," therefore has
        // two pieces, "1" and an empty one, and the empty one goes through the conversion as well.
        size_t comma = units.find(u',', start);
        std::u16string piece = units.substr(
            start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
        RyOwned<RyString> string;
        double value;
        if (!RyStringCreateWithChars(piece.data(), uint32_t(piece.size()), string.out()))
        {
            ctxt.SetStatus(kRyExecStatusError);
            return false;
        }
        // Numbers converted before the bad piece stay in r_bytes, but WriteUnits gives up on a
        // false return before it writes, so "1,2,x" sends nothing to the file.
        if (!RyTypeConvertStringToReal(string, false, value))
        {
            RyErrorReset();
            ctxt.Throw(222);
            return false;
        }
        // Both integer forms are made up front: the signed units up to four bytes narrow the
        // 32-bit one and the unsigned units the 64-bit one. That way 4294967295 survives as an
        // unsigned four-byte number, though it does not fit in int32_t.
        int32_t i32 = Truncate32(value);
        uint64_t u64 = Truncate64(value);
        switch (unit)
        {
        case Files::kUnitInt1:
        {
            // Narrowing keeps the low eight bits: 300 becomes 44. A number outside the 32-bit
            // range has already become INT32_MIN, whose low byte is 0.
            auto byte = int8_t(i32);
            Append(r_bytes, &byte, 1);
            break;
        }
        case Files::kUnitInt2:
        {
            auto half = int16_t(i32);
            Append(r_bytes, &half, 2);
            break;
        }
        case Files::kUnitInt4:
            Append(r_bytes, &i32, 4);
            break;
        case Files::kUnitInt8:
        {
            int32_t sign = value < 0 ? -1 : 0;
            Append(r_bytes, &sign, 4);
            Append(r_bytes, &i32, 4);
            break;
        }
        case Files::kUnitUInt1:
        {
            // Narrowed from the 64-bit form, so -1 gives 255 and 256 gives 0.
            auto byte = uint8_t(u64);
            Append(r_bytes, &byte, 1);
            break;
        }
        case Files::kUnitUInt2:
        {
            auto half = uint16_t(u64);
            Append(r_bytes, &half, 2);
            break;
        }
        case Files::kUnitUInt4:
        {
            auto word = uint32_t(u64);
            Append(r_bytes, &word, 4);
            break;
        }
        case Files::kUnitUInt8:
        {
            uint32_t words[2] = {0, uint32_t(u64)};
            Append(r_bytes, words, 8);
            break;
        }
        case Files::kUnitReal4:
        {
            auto single = float(value);
            Append(r_bytes, &single, 4);
            break;
        }
        // kUnitReal8 ends up here and is written as the double itself, without any truncation.
        default:
            Append(r_bytes, &value, 8);
            break;
        }
        if (comma == std::u16string::npos) return true;
        start = comma + 1;
    }
}

// Appends the text in the row's encoding and leaves no error pending when it cannot; the false
// return becomes kReadError in WriteUnits, which the write commands report as result text. An
// encoding not listed here also fails.
bool EncodeText(RyStringRef text, uint32_t encoding, std::string &r_bytes)
{
    switch (encoding)
    {
    case Files::kEncodingNative:
    case Files::kEncodingBinary:
    {
        std::u16string units = RyExecFilesUnits(text);
        // Conversion goes one UTF-16 unit at a time, so a character outside the basic plane is
        // converted as two separate surrogates.
        for (char16_t unit : units)
            r_bytes += RyUnicodeCharToNativeOrQuestion(unit);
        return true;
    }
    case Files::kEncodingUTF16:
    {
        std::u16string units = RyExecFilesUnits(text);
        // The units are copied as they lie in memory, which gives host byte order; the encodings
        // with a fixed order go through the conversion below.
        Append(r_bytes, units.data(), units.size() * 2);
        return true;
    }
    case Files::kEncodingUTF8:
    case Files::kEncodingUTF16LE:
    case Files::kEncodingUTF16BE:
    case Files::kEncodingUTF32:
    case Files::kEncodingUTF32LE:
    case Files::kEncodingUTF32BE:
    {
        void *bytes;
        uint32_t count;
        if (!RyStringConvertToBytes(text, RyStringEncoding(Files::StringEncodingOf(encoding)),
                                    false, bytes, count))
        {
            RyErrorReset();
            return false;
        }
        Append(r_bytes, bytes, count);
        // The conversion allocates the buffer and leaves it to the caller, so it is freed once its
        // bytes have been copied.
        RyMemoryDeallocate(bytes);
        return true;
    }
    default:
        return false;
    }
}

// The text with every line ending made CR LF; null (nothing pending) when that fails.
RyStringRef WithCRLF(RyStringRef text)
{
    // The caller owns the returned string; both callers put it straight into a RyOwned.
    RyStringRef converted;
    if (RyStringNormalizeLineEndings(text, kRyLineEndingCRLF, 0, converted, nullptr))
        return converted;
    RyErrorReset();
    return nullptr;
}

// Writes in the native encoding and leaves line endings as they are. Failures are reported in the
// result, including a stream that could not be opened.
void WriteToStandard(RyExecContext &ctxt, int32_t which, RyStringRef text, uint32_t unit)
{
    RyIOHandle *handle = RyExecFilesStandardStream(which);
    if (handle == nullptr ||
        Files::WriteUnits(ctxt, handle, text, unit, Files::kEncodingNative) != 0)
        ctxt.SetTheResultToStaticCString("error writing file");
    else
        ctxt.SetTheResultToEmpty();
    // Flushed after a failed write too, so that whatever did reach the handle's buffer is not held
    // back.
    if (handle != nullptr) (void)RyIOHandleFlush(handle);
}

// Opened on first use by RyExecFilesStandardStream and kept from then on, so that every write
// shares one handle.
RyIOHandle *s_standard_output = nullptr;
RyIOHandle *s_standard_error = nullptr;

// Common body of the seek commands. Unlike the write commands, which put a message in the result,
// it throws: 523 when the file has no handle, 522 when the seek fails.
void Seek(RyExecContext &ctxt, RyNameRef file, int32_t origin, int64_t offset)
{
    uint32_t index;
    RyIOHandle *handle = nullptr;
    if (RyFindOpenFile(file, index))
        handle = RyOpenFiles[index].input != nullptr ? RyOpenFiles[index].input
                                                     : RyOpenFiles[index].output;
    if (handle == nullptr)
    {
        ctxt.Throw(523);
        return;
    }
    // Anything read ahead belongs to the old position, so it must be dropped before the move or a
    // later read could start with stale data.
    RyExecFilesForgetLookahead(handle);
    RyIOStatus status = origin == kRyIOSeekStart ? RyIOHandleSeekSet(handle, offset)
                        : origin == kRyIOSeekEnd ? RyIOHandleSeekEnd(handle, offset)
                                                 : RyIOHandleSeekCurrent(handle, offset);
    if (status != kRyIOStatusNormal) ctxt.Throw(522);
}

} // namespace

RyIOHandle *RyExecFilesStandardStream(int32_t which)
{
    // The slot is a reference, so the handle opened below is stored in the matching static. A
    // failed open leaves it null and the next call tries again. Any value other than
    // kRySystemStandardError selects standard output.
    RyIOHandle *&slot = which == kRySystemStandardError ? s_standard_error : s_standard_output;
    if (slot == nullptr) slot = RySystemServicesGet()->OpenStandardStream(which);
    return slot;
}

// Encodes the whole text first and writes it in one call, so an encoding failure leaves the handle
// untouched. It reports with the read status values, kReadNormal and kReadError. The encoding
// matters only for text units; numbers ignore it.
uint32_t RyExecFiles::WriteUnits(RyExecContext &ctxt, RyIOHandle *handle, RyStringRef text,
                                 uint32_t unit, uint32_t encoding)
{
    std::string bytes;
    if (IsTextUnit(unit))
    {
        if (!EncodeText(text, encoding, bytes)) return kReadError;
    }
    else if ((unit >= kUnitInt1 && unit <= kUnitInt8) || unit == kUnitReal4 || unit == kUnitReal8 ||
             (unit >= kUnitUInt1 && unit <= kUnitUInt8))
    {
        if (!EncodeNumbers(ctxt, text, unit, bytes)) return kReadError;
    }
    else
        return kReadError;
    // Nothing to write counts as success, and the handle is not used.
    if (bytes.empty()) return kReadNormal;
    return RyIOHandleWrite(bytes.data(), 1, bytes.size(), handle) == kRyIOStatusNormal ? kReadNormal
                                                                                       : kReadError;
}

void RyExecFiles::ExecWriteToStdout(RyExecContext &ctxt, RyStringRef text, uint32_t unit)
{
    WriteToStandard(ctxt, kRySystemStandardOutput, text, unit);
}

void RyExecFiles::ExecWriteToStderr(RyExecContext &ctxt, RyStringRef text, uint32_t unit)
{
    WriteToStandard(ctxt, kRySystemStandardError, text, unit);
}

void RyExecFiles::ExecWriteToFile(RyExecContext &ctxt, bool, RyNameRef file, RyStringRef text,
                                  uint32_t unit)
{
    WriteToFile(ctxt, file, text, unit, kPositionCurrent, 0);
}

void RyExecFiles::ExecWriteToFileAt(RyExecContext &ctxt, bool, RyNameRef file, RyStringRef text,
                                    uint32_t unit, int64_t offset)
{
    WriteToFile(ctxt, file, text, unit, kPositionOffset, offset);
}

void RyExecFiles::ExecWriteToFileAtEnd(RyExecContext &ctxt, bool, RyNameRef file, RyStringRef text,
                                       uint32_t unit)
{
    WriteToFile(ctxt, file, text, unit, kPositionEnd, 0);
}

// Shared body of the three file writes: find the row, move if asked, convert, write. The seek
// comes before the conversion, so a text that cannot be encoded may still leave the file position
// moved.
void RyExecFiles::WriteToFile(RyExecContext &ctxt, RyNameRef file, RyStringRef text, uint32_t unit,
                              uint32_t position_kind, int64_t offset)
{
    RyOpenFile *row = RyExecFilesFindFile(file, true);
    if (row == nullptr)
    {
        ctxt.SetTheResultToStaticCString("file is not open for write");
        return;
    }
    RyIOHandle *handle = row->output;
    uint32_t encoding = row->flag;
    RyIOStatus seek = kRyIOStatusNormal;
    // A negative offset counts back from the end: -10 starts ten bytes before it, while 0 is the
    // start of the file.
    if (position_kind == kPositionOffset)
        seek = offset >= 0 ? RyIOHandleSeekSet(handle, offset) : RyIOHandleSeekEnd(handle, offset);
    else if (position_kind == kPositionEnd)
        seek = RyIOHandleSeekEnd(handle, 0);
    if (position_kind != kPositionCurrent) RyExecFilesForgetLookahead(handle);
    if (seek != kRyIOStatusNormal)
    {
        ctxt.SetTheResultToStaticCString("error seeking in file");
        return;
    }
    uint32_t status;
    if (encoding == kEncodingBinary)
        status = WriteUnits(ctxt, handle, text, unit, encoding);
    else
    {
        // Numeric units pass through here too, but only their text is changed. The number bytes
        // are laid out afterwards, so a one-byte 10 stays a single byte and gains no carriage
        // return.
        RyOwned<RyString> converted(WithCRLF(text));
        // A conversion that fails writes nothing and says so.
        status = converted == nullptr ? uint32_t(kReadError)
                                      : WriteUnits(ctxt, handle, converted, unit, encoding);
    }
    // A bad number has thrown 222 by now, and this message is set in addition to it.
    if (status != kReadNormal)
        ctxt.SetTheResultToStaticCString("error writing file");
    else
        ctxt.SetTheResultToEmpty();
}

void RyExecFiles::ExecWriteToProcess(RyExecContext &ctxt, RyNameRef process, RyStringRef text,
                                     uint32_t unit)
{
    RyOpenProcess *row = RyExecFilesFindProcess(process, true);
    if (row == nullptr)
    {
        ctxt.SetTheResultToStaticCString("process is not open for write");
        return;
    }
    uint32_t status;
    bool close_input = false;
    // Binary rows skip both the line ending conversion and the search for the end mark, so a
    // character 4 is ordinary data there.
    if (row->encoding == kEncodingBinary)
        status = WriteUnits(ctxt, row->output, text, unit, kEncodingNative);
    else
    {
        RyOwned<RyString> converted(WithCRLF(text));
        if (converted == nullptr)
            status = kReadError;
        else
        {
            std::u16string units = RyExecFilesUnits(converted);
            // Character 4 (end of transmission) marks the end of input: the text before it is
            // written, the rest is dropped, and the input is closed. "abc", character 4, "def"
            // sends only "abc". A mark at the very start writes nothing and just closes.
            size_t eot = units.find(u'\x04');
            RyOwned<RyString> before;
            if (eot != std::u16string::npos)
            {
                close_input = true;
                if (!RyStringCreateWithChars(units.data(), uint32_t(eot), before.out()))
                {
                    ctxt.SetStatus(kRyExecStatusError);
                    return;
                }
            }
            status = WriteUnits(ctxt, row->output, close_input ? before.get() : converted.get(),
                                unit, row->encoding);
        }
    }
    // A write that fails without raising an error still closes the input; an error in the context,
    // such as a bad number, leaves it open.
    if (close_input && !ctxt.HasError())
    {
        // The process then reads the end of its input.
        if (row->output != row->input) RyIOHandleClose(row->output);
        row->output = nullptr;
        // The mode has to follow the cleared pointer: a process open for update can still be read,
        // and any other is left open for neither.
        row->mode = row->mode == kOpenUpdate ? uint32_t(kOpenRead) : uint32_t(kOpenNeither);
    }
    if (status != kReadNormal)
        ctxt.SetTheResultToStaticCString("error writing to process");
    else
        ctxt.SetTheResultToEmpty();
}

// Zero and positive offsets count from the start, negative ones from the end, the same rule that
// ExecWriteToFileAt follows.
void RyExecFiles::ExecSeekTo(RyExecContext &ctxt, RyNameRef file, int64_t offset)
{
    Seek(ctxt, file, offset >= 0 ? kRyIOSeekStart : kRyIOSeekEnd, offset);
}

void RyExecFiles::ExecSeekRelative(RyExecContext &ctxt, RyNameRef file, int64_t offset)
{
    Seek(ctxt, file, kRyIOSeekCurrent, offset);
}

void RyExecFiles::ExecSeekToEnd(RyExecContext &ctxt, RyNameRef file)
{
    Seek(ctxt, file, kRyIOSeekEnd, 0);
}
