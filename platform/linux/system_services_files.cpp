// Open files and folder listings of the platform's services. A file handle is a host file
// behind the engine's byte-stream interface; the standard streams are host files that closing
// never lets go.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"
#include "platform/host/host_serial.h"
#include "platform/linux/system_services_windows.h"

namespace
{

constexpr const char *kDefaultSerialControl = "baud=9600 parity=N data=8 stop=1";
std::string s_serial_control = kDefaultSerialControl;

class FileHandle final : public RyIOHandle
{
  public:
    // A device's writes go out at once rather than through the file's buffer.
    FileHandle(HostFile *file, bool write_through) : m_file(file), m_write_through(write_through) {}

    void Close() override
    {
        (void)HostFileClose(m_file);
        delete this;
    }
    bool IsExhausted() override { return m_exhausted; }
    bool Read(void *buffer, size_t size, size_t &r_count) override
    {
        r_count = 0;
        if (size == 0) return true;
        auto *bytes = static_cast<uint8_t *>(buffer);
        size_t pushed = 0;
        if (m_pushed >= 0)
        {
            bytes[0] = uint8_t(m_pushed);
            m_pushed = -1;
            pushed = 1;
        }
        size_t read = 0;
        bool ok = HostFileRead(m_file, bytes + pushed, size - pushed, read);
        r_count = pushed + read;
        if (!ok) return false;
        // Standard input may answer short with more to come.
        m_exhausted = r_count < size && HostFileIsAtEnd(m_file);
        return true;
    }
    bool Write(const void *buffer, size_t size) override
    {
        return HostFileWrite(m_file, buffer, size) && (!m_write_through || HostFileFlush(m_file));
    }
    bool Seek(int64_t offset, int32_t origin) override
    {
        uint64_t base = 0;
        if (origin == kRyIOSeekCurrent && !TellFile(base)) return false;
        if (origin == kRyIOSeekEnd && !HostFileGetSize(m_file, base)) return false;
        int64_t target = int64_t(base) + offset;
        if (target < 0 || !HostFileSeek(m_file, uint64_t(target))) return false;
        m_pushed = -1;
        m_exhausted = false;
        return true;
    }
    bool Truncate() override { return HostFileTruncate(m_file); }
    bool Sync() override { return HostFileSync(m_file); }
    bool Flush() override
    {
        // Telling the position writes out what is buffered.
        uint64_t position;
        return HostFileTell(m_file, position);
    }
    // One byte, which the next read delivers first.
    bool PutBack(char character) override
    {
        if (m_pushed >= 0) return false;
        m_pushed = uint8_t(character);
        return true;
    }
    // -1 when the position cannot be had: telling writes out the buffer, and a writer that
    // took a failed write for position 0 would fill in its lengths over the file's start.
    int64_t Tell() override
    {
        uint64_t position;
        return TellFile(position) ? int64_t(position) : -1;
    }
    void *GetNativeHandle() override { return m_file; }
    int64_t GetFileSize() override
    {
        uint64_t size;
        return HostFileGetSize(m_file, size) ? int64_t(size) : 0;
    }
    bool TakeBuffer(void *&, size_t &) override { return false; }

  private:
    // The position the reader sees: a byte put back counts as not yet read.
    bool TellFile(uint64_t &r_position)
    {
        if (!HostFileTell(m_file, r_position)) return false;
        if (m_pushed >= 0 && r_position > 0) r_position--;
        return true;
    }

    HostFile *m_file;
    bool m_write_through;
    int m_pushed = -1;
    bool m_exhausted = false;
};

RyIOHandle *Wrap(HostFile *file, bool write_through = false)
{
    if (file == nullptr) return nullptr;
    auto *handle = new (std::nothrow) FileHandle(file, write_through);
    if (handle == nullptr) (void)HostFileClose(file);
    return handle;
}

struct Listing
{
    const char *folder;
    RySystemListCallback callback;
    void *context;
};

bool VisitEntry(void *context, const char *name)
{
    auto &listing = *static_cast<Listing *>(context);
    std::string path = std::string(listing.folder) + "/" + name;
    HostFileStatus status;
    // An entry gone since the folder was read, or a dangling link, is left out.
    if (!HostFileGetStatus(path.c_str(), status)) return true;
    RyOwned<RyString> text;
    if (!RyHostTextToString(name, strlen(name), text.out())) return false;
    RySystemFolderEntry entry = {text,
                                 status.size,
                                 0,
                                 uint32_t(status.creation_time),
                                 uint32_t(status.modification_time),
                                 uint32_t(status.access_time),
                                 0,
                                 status.owner,
                                 status.group,
                                 status.permissions,
                                 status.kind == kHostFileKindDirectory};
    return listing.callback(listing.context, entry);
}

} // namespace

RyIOHandle *RyWindowsSystemServices::OpenFile(RyStringRef native, uint32_t mode)
{
    return OpenFileMapped(native, mode, false);
}

RyIOHandle *RyWindowsSystemServices::OpenFileMapped(RyStringRef native, uint32_t mode, bool)
{
    // Files are read through the host's buffer; mapping is no faster for the engine's reads.
    RyHostText path;
    if (!path.Read(native)) return nullptr;
    HostFileAccess access;
    HostFileCreation creation;
    bool append = false;
    switch (mode)
    {
    case kRySystemOpenRead:
        access = kHostFileAccessRead, creation = kHostFileOpenExisting;
        break;
    case kRySystemOpenWrite:
        access = kHostFileAccessWrite, creation = kHostFileCreateAlways;
        break;
    case kRySystemOpenUpdate:
        access = kHostFileAccessReadWrite, creation = kHostFileOpenAlways;
        break;
    case kRySystemOpenAppend:
        access = kHostFileAccessWrite, creation = kHostFileOpenAlways, append = true;
        break;
    case kRySystemOpenReadWriteNew:
        access = kHostFileAccessReadWrite, creation = kHostFileCreateAlways;
        break;
    default:
        return nullptr;
    }
    HostFileKind kind;
    if (HostFileGetKind(path.text, true, kind) && kind == kHostFileKindDirectory) return nullptr;
    return Wrap(HostFileOpen(path.text, access, creation, append));
}

RyIOHandle *RyWindowsSystemServices::CreateFileBeside(RyStringRef native, RyStringRef &r_native)
{
    RyHostText path;
    if (!path.Read(native)) return nullptr;
    char *temporary = nullptr;
    HostFile *file = nullptr;
    if (!HostFileCreateTemporary(path.text, temporary, file)) return nullptr;
    RyOwned<RyString> name;
    RyIOHandle *handle = nullptr;
    if (RyHostTextToString(temporary, strlen(temporary), name.out()))
        handle = Wrap(file);
    else
    {
        RyErrorReset();
        (void)HostFileClose(file);
    }
    if (handle == nullptr)
        (void)HostFileDelete(temporary);
    else
        r_native = name.take();
    std::free(temporary);
    return handle;
}

bool RyWindowsSystemServices::ReplaceFile(RyStringRef from, RyStringRef to)
{
    RyHostText source, target;
    return source.Read(from) && target.Read(to) && HostFileRename(source.text, target.text);
}

bool RyWindowsSystemServices::GetPermissions(RyStringRef native, uint16_t &r_mode)
{
    RyHostText path;
    HostFileStatus status;
    if (!path.Read(native) || !HostFileGetStatus(path.text, status)) return false;
    r_mode = uint16_t(status.permissions & 07777);
    return true;
}

RyIOHandle *RyWindowsSystemServices::OpenStandardStream(int32_t which)
{
    switch (which)
    {
    case kRySystemStandardInput:
        return Wrap(HostFileGetStandard(kHostStandardInput));
    case kRySystemStandardOutput:
        return Wrap(HostFileGetStandard(kHostStandardOutput));
    case kRySystemStandardError:
        return Wrap(HostFileGetStandard(kHostStandardError));
    default:
        return nullptr;
    }
}

RyIOHandle *RyWindowsSystemServices::OpenDevice(RyStringRef native, uint32_t mode)
{
    RyHostText path;
    if (!path.Read(native)) return nullptr;
    HostFileAccess access = mode == kRySystemOpenRead ? kHostFileAccessRead
                            : mode == kRySystemOpenWrite || mode == kRySystemOpenAppend
                                ? kHostFileAccessWrite
                                : kHostFileAccessReadWrite;
    HostFile *file = HostDeviceOpen(path.text, access);
    if (file == nullptr) return nullptr;
    if (HostSerialIsPort(file))
    {
        // A serial port takes the engine's control string; reads return with what has arrived.
        HostSerialSettings settings;
        if (!HostSerialParseControl(s_serial_control.c_str(), settings) ||
            !HostSerialConfigure(file, settings))
        {
            SetErrno(int32_t(HostErrorGetLast()));
            (void)HostFileClose(file);
            RyWindowsSetResult("SetCommState error");
            return nullptr;
        }
    }
    return Wrap(file, true);
}

void RyWindowsSetSerialControlString(const char *control)
{
    s_serial_control = control != nullptr ? control : kDefaultSerialControl;
}

bool RyWindowsSystemServices::ListFolderEntries(RyStringRef native, RySystemListCallback callback,
                                                void *context)
{
    RyHostText path;
    char *current = nullptr;
    const char *folder;
    if (native != nullptr)
    {
        if (!path.Read(native)) return false;
        folder = path.text;
    }
    else
    {
        current = HostGetCurrentDirectory();
        if (current == nullptr) return false;
        folder = current;
    }
    Listing listing = {folder, callback, context};
    // The host leaves out "." and ".."; the parent is listed, as the system's own search does.
    bool listed = VisitEntry(&listing, "..") && HostDirectoryList(folder, VisitEntry, &listing);
    std::free(current);
    return listed;
}
