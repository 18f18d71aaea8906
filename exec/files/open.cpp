// Opening and closing files, drivers and processes by name, launching programs, kill, and the
// lists of what is open. The rows live in the engine's open tables; a process row stays until
// the process has ended and everything it wrote has been read.
#include <cstdlib>

#include "exec/files/internal.h"
#include "exec/security/secure_mode.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

// Gives scripts names for open files, drivers and processes, and keeps those names as keys into
// tables that the read and write routines search through the lookups here. The mode decides which
// streams of a file row are set at opening, and later which direction a lookup allows. Opening a
// file name again closes the old row first, while a process name that is already open is refused.
// Starting a process adds its row inside the system call, so the encoding is filled in afterwards.
bool ModeReads(uint32_t mode)
{
    return mode == RyExecFiles::kOpenRead || mode == RyExecFiles::kOpenUpdate;
}

// Update counts as both reading and writing, so such a file row has one handle as input and
// output; kOpenNeither passes neither test.
bool ModeWrites(uint32_t mode)
{
    return mode == RyExecFiles::kOpenWrite || mode == RyExecFiles::kOpenAppend ||
           mode == RyExecFiles::kOpenUpdate;
}

// The encoding a byte-order signature at the start of the file names; native without one or
// when the file cannot be read.
uint32_t DetectEncoding(RyStringRef path, uint32_t &r_mark_length)
{
    // Set before the probe, because the caller uses this length even when the file cannot be read.
    r_mark_length = 0;
    RyIOHandle *probe = RySystemOpenFile(path, kRySystemOpenRead, false, false, 0);
    if (probe == nullptr)
    {
        // A file that does not exist yet is normal when opening for writing, so the probe's error
        // must not remain for the real opening.
        RyErrorReset();
        return RyExecFiles::kEncodingNative;
    }
    uint8_t bytes[4] = {};
    size_t count = 0;
    (void)RyIOHandleReadUpTo(bytes, sizeof bytes, probe, count);
    RyIOHandleClose(probe);
    uint32_t encoding = RyExecFiles::kEncodingNative;
    // The four-byte marks come first because FF FE 00 00 also starts with the two-byte mark FF FE.
    // A file starting FF FE 41 00 fails the first test and is UTF-16LE with a mark of 2 bytes.
    if (count >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0)
        encoding = RyExecFiles::kEncodingUTF32LE, r_mark_length = 4;
    else if (count >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
        encoding = RyExecFiles::kEncodingUTF32BE, r_mark_length = 4;
    else if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        encoding = RyExecFiles::kEncodingUTF16BE, r_mark_length = 2;
    else if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        encoding = RyExecFiles::kEncodingUTF16LE, r_mark_length = 2;
    else if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        encoding = RyExecFiles::kEncodingUTF8, r_mark_length = 3;
    return encoding;
}

uint32_t SystemModeOf(uint32_t mode)
{
    switch (mode)
    {
    case RyExecFiles::kOpenRead:
        return kRySystemOpenRead;
    case RyExecFiles::kOpenWrite:
        return kRySystemOpenWrite;
    case RyExecFiles::kOpenAppend:
        return kRySystemOpenAppend;
    default:
        return kRySystemOpenUpdate;
    }
}

// The index of the process row holding the name, after reaping.
bool FindProcessRow(RyNameRef name, uint32_t &r_index)
{
    return RyFindOpenProcess(name, r_index);
}

// Closes the newest row of the name, forgetting what a character read kept for its stream.
bool CloseFileRow(RyNameRef name)
{
    uint32_t index;
    if (!RyFindOpenFile(name, index)) return false;
    RyOpenFile &row = RyOpenFiles[index];
    // Done before closing, while the row and its handle still exist: a later handle at the same
    // address would otherwise be given the kept characters. An update row has the same handle on
    // both sides, so one call is enough.
    RyExecFilesForgetLookahead(row.input != nullptr ? row.input : row.output);
    return RyCloseOpenFile(name);
}

void ListRows(RyExecContext &ctxt, bool processes, bool ids, RyStringRef &r_string)
{
    std::u16string text;
    uint32_t count = processes ? RyOpenProcessCount : RyOpenFileCount;
    for (uint32_t i = 0; i < count; i++)
    {
        if (i != 0) text += u'\n';
        // The ids come from the process table whichever table was counted, so ids may be asked for
        // only together with processes.
        if (ids)
        {
            std::string digits = std::to_string(RyOpenProcesses[i].process_id);
            text.append(digits.begin(), digits.end());
        }
        else
            text += RyExecFilesUnits(
                RyNameGetString(processes ? RyOpenProcesses[i].name : RyOpenFiles[i].name));
    }
    (void)RyExecFilesMakeString(ctxt, text, r_string);
}

} // namespace

std::u16string RyExecFilesUnits(RyStringRef string)
{
    std::u16string units(RyStringGetLength(string), u'\0');
    if (!units.empty()) RyStringGetChars(string, RyRange{0, uint32_t(units.size())}, units.data());
    return units;
}

bool RyExecFilesMakeString(RyExecContext &ctxt, const std::u16string &units, RyStringRef &r_string)
{
    if (RyStringCreateWithChars(units.data(), uint32_t(units.size()), r_string)) return true;
    ctxt.SetStatus(kRyExecStatusError);
    return false;
}

// A name that is not open and a row of the wrong mode both answer null, so callers cannot tell
// them apart. The pointer leads into the shared table and is not to be kept across an opening or
// closing.
RyOpenFile *RyExecFilesFindFile(RyNameRef name, bool for_write)
{
    uint32_t index;
    if (!RyFindOpenFile(name, index)) return nullptr;
    RyOpenFile &row = RyOpenFiles[index];
    bool allowed = for_write ? ModeWrites(row.mode) : ModeReads(row.mode);
    return allowed ? &row : nullptr;
}

RyOpenProcess *RyExecFilesFindProcess(RyNameRef name, bool for_write)
{
    uint32_t index;
    if (!FindProcessRow(name, index)) return nullptr;
    RyOpenProcess &row = RyOpenProcesses[index];
    // The mode alone is not enough here: the stream must also be there, as the read commands use
    // it without a test of their own.
    bool allowed = for_write ? ModeWrites(row.mode) && row.output != nullptr
                             : ModeReads(row.mode) && row.input != nullptr;
    return allowed ? &row : nullptr;
}

uint32_t RyExecFiles::StringEncodingOf(uint32_t encoding)
{
    switch (encoding)
    {
    case kEncodingUTF8:
        return kRyStringEncodingUTF8;
    case kEncodingUTF16:
        return kRyStringEncodingUTF16;
    case kEncodingUTF16LE:
        return kRyStringEncodingUTF16LE;
    case kEncodingUTF16BE:
        return kRyStringEncodingUTF16BE;
    case kEncodingUTF32:
        return kRyStringEncodingUTF32;
    case kEncodingUTF32LE:
        return kRyStringEncodingUTF32LE;
    case kEncodingUTF32BE:
        return kRyStringEncodingUTF32BE;
    // Binary and detect have no string encoding of their own and come out as native.
    default:
        return kRyStringEncodingNative;
    }
}

void RyExecFiles::ParseEncodingName(RyExecContext &ctxt, RyStringRef name, uint32_t &r_encoding)
{
    static const struct
    {
        const char *name;
        uint32_t encoding;
    } kNames[] = {
        {"binary", kEncodingBinary},
        {"native", kEncodingNative},
        {"cp1252", kEncodingNative},
        {"utf8", kEncodingUTF8},
        {"utf16", kEncodingUTF16},
        {"utf16le", kEncodingUTF16LE},
        {"utf16be", kEncodingUTF16BE},
        {"utf32", kEncodingUTF32},
        {"utf32le", kEncodingUTF32LE},
        {"utf32be", kEncodingUTF32BE},
        {"ascii", 0},
        {"iso88591", 0},
        {"macroman", 0},
    };
    // The match ignores case. A 0 marks a name that is known but not supported, error 843, against
    // 842 for an unknown one; so the supported constants must not be 0. After either error
    // r_encoding keeps its old value.
    for (const auto &row : kNames)
        if (RyStringIsEqualToCString(name, row.name, kRyStringOptionCaseless))
        {
            if (row.encoding == 0)
                ctxt.Throw(843);
            else
                r_encoding = row.encoding;
            return;
        }
    ctxt.Throw(842);
}

void RyExecFiles::ExecOpenFile(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                               uint32_t encoding)
{
    OpenFileOrDriver(ctxt, name, mode, encoding, false);
}

void RyExecFiles::ExecOpenDriver(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                                 uint32_t encoding)
{
    OpenFileOrDriver(ctxt, name, mode, encoding, true);
}

void RyExecFiles::OpenFileOrDriver(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                                   uint32_t encoding, bool is_driver)
{
    if (!ctxt.EnsureDiskAccessIsAllowed()) return;
    (void)CloseFileRow(name);
    RyStringRef path = RyNameGetString(name);
    // Stays 0 when the script names the encoding itself, so a mark in the file is then not
    // skipped.
    uint32_t mark_length = 0;
    // Detection opens the path an extra time for its first bytes, which is done for files only; a
    // driver is taken as native.
    if (encoding == kEncodingDetect)
        encoding = is_driver ? uint32_t(kEncodingNative) : DetectEncoding(path, mark_length);
    RyIOHandle *handle = nullptr;
    if (mode != kOpenNeither)
    {
        // Reading starts after the mark: a UTF-8 file with its signature opens at byte 3. Write
        // and append pass 0.
        int64_t start = ModeReads(mode) ? int64_t(mark_length) : 0;
        handle = RySystemOpenFile(path, SystemModeOf(mode), mode == kOpenRead, is_driver, start);
    }
    if (handle == nullptr)
    {
        RyErrorReset();
        ctxt.SetTheResultToStaticCString("can't open that file");
        return;
    }
    // Once added, the table holds the retained name and the handle; when adding fails, both are
    // given up below.
    RyOpenFile row{};
    row.name = RyValueRetain(name);
    row.mode = mode;
    row.flag = encoding;
    row.input = ModeReads(mode) ? handle : nullptr;
    row.output = ModeWrites(mode) ? handle : nullptr;
    if (!RyAddOpenFile(row))
    {
        // A full table is refused like a file that cannot be opened.
        RyErrorReset();
        RyIOHandleClose(handle);
        RyValueRelease(row.name);
        ctxt.SetTheResultToStaticCString("can't open that file");
    }
}

void RyExecFiles::ExecOpenProcess(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                                  uint32_t encoding)
{
    OpenProcess(ctxt, name, mode, encoding, false);
}

void RyExecFiles::ExecOpenElevatedProcess(RyExecContext &ctxt, RyNameRef name, uint32_t mode,
                                          uint32_t encoding)
{
    OpenProcess(ctxt, name, mode, encoding, true);
}

void RyExecFiles::OpenProcess(RyExecContext &ctxt, RyNameRef name, uint32_t mode, uint32_t encoding,
                              bool elevated)
{
    if (!ctxt.EnsureProcessIsAllowed()) return;
    uint32_t index;
    if (FindProcessRow(name, index))
    {
        ctxt.SetTheResultToStaticCString("process is already open");
        return;
    }
    // A start can report success without adding a row, so the count is compared as well.
    uint32_t before = RyOpenProcessCount;
    if (!RySystemStartProcess(RyNameGetString(name), kRyEmptyString, mode, elevated) ||
        RyOpenProcessCount == before)
    {
        RyErrorReset();
        // The elevated launcher leaves its own refusal ("access denied") in the result.
        RyOwned<RyString> said;
        RyValueRef result = RyTheResult->GetValueRef();
        if (!elevated || result == nullptr || !ctxt.ConvertToString(result, said.out()) ||
            RyStringIsEmpty(said))
            ctxt.SetTheResultToStaticCString("not opened");
        return;
    }
    ctxt.SetTheResultToEmpty();
    // The new row is the last one. Detect is stored as native, since no bytes are probed for a
    // process.
    RyOpenProcesses[RyOpenProcessCount - 1].encoding =
        encoding == kEncodingDetect ? uint32_t(kEncodingNative) : encoding;
}

void RyExecFiles::ExecCloseFile(RyExecContext &ctxt, RyNameRef name)
{
    if (CloseFileRow(name))
        ctxt.SetTheResultToEmpty();
    else
        ctxt.SetTheResultToStaticCString("file is not open");
}

void RyExecFiles::ExecCloseDriver(RyExecContext &ctxt, RyNameRef name)
{
    // Drivers share the file table, so the same lookup and the same messages serve them.
    ExecCloseFile(ctxt, name);
}

void RyExecFiles::ExecCloseProcess(RyExecContext &ctxt, RyNameRef name)
{
    uint32_t index;
    if (!FindProcessRow(name, index))
    {
        ctxt.SetTheResultToStaticCString("process is not open");
        return;
    }
    RySystemCloseProcess(index);
}

void RyExecFiles::ExecLaunchApp(RyExecContext &ctxt, RyNameRef application, RyStringRef document)
{
    if (!ctxt.EnsureProcessIsAllowed())
    {
        ctxt.Throw(681);
        return;
    }
    uint32_t index;
    if (FindProcessRow(application, index))
    {
        ctxt.SetTheResultToStaticCString("process is already open");
        return;
    }
    // With kOpenNeither the row passes neither mode test, so the read and write lookups refuse it.
    // A missing document is passed as an empty string.
    if (!RySystemStartProcess(RyNameGetString(application),
                              document != nullptr ? document : kRyEmptyString, kOpenNeither, false))
    {
        RyErrorReset();
        ctxt.SetTheResultToStaticCString("not opened");
        return;
    }
    ctxt.SetTheResultToEmpty();
}

void RyExecFiles::ExecKill(RyExecContext &ctxt, RyStringRef signal, RyStringRef process)
{
    if (!ctxt.EnsureProcessIsAllowed()) return;
    // Used when no signal is given and for a word that is not recognised. A sign is dropped, so
    // "-9" and "9" both mean 9.
    int32_t number = 15;
    if (signal != nullptr)
    {
        double value;
        if (RyStringGetNumericValue(signal, value) || RyStringIsInteger(signal))
            number = int32_t(std::abs(std::strtol(RyStringGetCString(signal), nullptr, 10)));
        else if (RyStringIsEqualToCString(signal, "xfsz", kRyStringOptionCaseless))
            number = 1;
    }
    // The text is tried as the name of an open process first; only when no row has it is it read
    // as a process id.
    RyOwned<RyName> name;
    if (!RyNameCreate(process, name.out()))
    {
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    uint32_t index;
    if (FindProcessRow(name, index))
    {
        // Only after 15 and 9 is the end of the process waited for; after other signals the row
        // stays as it is.
        bool terminate = number == 15 || number == 9;
        // The signal goes through the platform's hold on the child, so the row is closed only
        // once the child has had it and its end has been waited for.
        RySystemKillProcess(RyOpenProcesses[index].process_id, number);
        if (!terminate) return;
        // Up to 19 waits of 0.05 seconds, under one second in all. A check may drop rows, so the
        // index is compared with the count before the row is looked at; a process id of 0 marks an
        // ended process.
        for (int wait = 0; wait < 19; wait++)
        {
            RySystemCheckProcesses();
            if (index >= RyOpenProcessCount || RyOpenProcesses[index].process_id == 0) break;
            if (RyScreenContextGet().Wait(0.05, false, false))
            {
                ctxt.Throw(538);
                return;
            }
        }
        if (index < RyOpenProcessCount) RySystemCloseProcess(index);
        if (index < RyOpenProcessCount && RyOpenProcesses[index].process_id != 0)
        {
            ctxt.SetTheResultToStaticCString("process didn't die");
            // Marks the row as ended though the process may live on, so that the reaping that
            // follows can drop it.
            RyOpenProcesses[index].process_id = 0;
        }
        (void)RyReapOpenProcesses();
        return;
    }
    uint32_t id;
    // Under POSIX an id of 0 means the whole process group, and the program's own id would signal
    // the program itself; both are passed over without a message.
    if (RyStringIsInteger(process) && ctxt.ConvertToUnsignedInteger(RyValueOf(process), id) &&
        id != 0 && id != RySystemGetProcessId())
        RySystemKillProcess(id, number);
    RyErrorReset();
}

void RyExecFiles::EvalOpenFiles(RyExecContext &ctxt, RyStringRef &r_string)
{
    ListRows(ctxt, false, false, r_string);
}

void RyExecFiles::EvalOpenProcesses(RyExecContext &ctxt, RyStringRef &r_string)
{
    (void)RyReapOpenProcesses();
    ListRows(ctxt, true, false, r_string);
}

void RyExecFiles::EvalOpenProcessIds(RyExecContext &ctxt, RyStringRef &r_string)
{
    (void)RyReapOpenProcesses();
    ListRows(ctxt, true, true, r_string);
}

void RyExecFiles::EvalProcessId(RyExecContext &, uint32_t &r_id)
{
    r_id = RySystemGetProcessId();
}

void RyExecFiles::EvalThereIsAProcess(RyExecContext &ctxt, RyStringRef name, bool &r_result)
{
    if ((RySecureModeMask & (1u << kRySecureModeProcess)) != 0)
    {
        ctxt.Throw(681);
        return;
    }
    RyOwned<RyName> key;
    if (!RyNameCreate(name, key.out()))
    {
        ctxt.SetStatus(kRyExecStatusError);
        return;
    }
    uint32_t index;
    r_result = FindProcessRow(key, index);
}

void RyExecFiles::EvalThereIsNoProcess(RyExecContext &ctxt, RyStringRef name, bool &r_result)
{
    // Needs its starting value, because the call leaves it alone on failure; the answer is then
    // true, but the error stands.
    bool there = false;
    EvalThereIsAProcess(ctxt, name, there);
    r_result = !there;
}
