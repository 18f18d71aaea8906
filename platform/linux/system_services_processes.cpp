// Processes the scripts open, launch, read, write, kill and close. Each lives in a row of the
// open-process table with the host's child behind it; the engine reads and writes its pipes
// through byte streams that never block on reading, so no thread is needed per process. A child
// is started from an argument vector: the program's words, then the document as one argument,
// so that nothing in a document name is ever read by a shell.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_process.h"
#include "platform/linux/system_services_windows.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

// One end of a child's pipes as a byte stream: the child's output, which the engine reads, or
// its input, which the engine writes. The child itself belongs to the row.
class ProcessPipeHandle final : public RyIOHandle
{
  public:
    ProcessPipeHandle(HostChild *child, bool reads) : m_child(child), m_reads(reads) {}

    void Close() override
    {
        if (!m_reads) HostChildCloseInput(m_child);
        delete this;
    }
    bool IsExhausted() override { return m_exhausted; }
    // Never waits: what the pipe holds now, possibly nothing. Failing with the exhausted flag
    // set means the child's output has ended.
    bool Read(void *buffer, size_t size, size_t &r_count) override
    {
        r_count = 0;
        if (!m_reads) return false;
        auto *bytes = static_cast<uint8_t *>(buffer);
        if (m_pushed >= 0 && size != 0)
        {
            bytes[r_count++] = uint8_t(m_pushed);
            m_pushed = -1;
        }
        size_t read = 0;
        bool at_end = false;
        if (r_count < size &&
            !HostChildRead(m_child, bytes + r_count, size - r_count, read, at_end))
        {
            RySystemServicesGet()->SetErrno(int32_t(HostErrorGetLast()));
            m_exhausted = false;
            return false;
        }
        r_count += read;
        m_position += r_count;
        m_exhausted = r_count == 0 && at_end;
        return !m_exhausted;
    }
    bool Write(const void *buffer, size_t size) override
    {
        if (m_reads) return false;
        if (HostChildWrite(m_child, buffer, size)) return true;
        RySystemServicesGet()->SetErrno(int32_t(HostErrorGetLast()));
        return false;
    }
    bool Seek(int64_t, int32_t) override { return false; }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char character) override
    {
        if (m_pushed >= 0 || m_position == 0) return false;
        m_pushed = uint8_t(character);
        m_position--;
        return true;
    }
    int64_t Tell() override { return int64_t(m_position); }
    void *GetNativeHandle() override { return m_child; }
    // What has been read and what waits in the pipe: at its end when nothing waits.
    int64_t GetFileSize() override
    {
        size_t waiting = 0;
        if (m_reads && !HostChildGetAvailable(m_child, waiting)) waiting = 0;
        return int64_t(m_position + waiting + (m_pushed >= 0 ? 1 : 0));
    }
    bool TakeBuffer(void *&, size_t &) override { return false; }

  private:
    HostChild *m_child;
    bool m_reads;
    int m_pushed = -1;
    bool m_exhausted = false;
    uint64_t m_position = 0;
};

// The process modes by the script's open words.
enum ProcessMode : uint32_t
{
    kProcessAppend = 0,
    kProcessNeither = 1,
    kProcessRead = 3,
    kProcessWrite = 4,
    kProcessUpdate = 5,
};

bool EngineWrites(uint32_t mode)
{
    return mode == kProcessAppend || mode == kProcessWrite || mode == kProcessUpdate;
}

bool EngineReads(uint32_t mode)
{
    return mode == kProcessRead || mode == kProcessUpdate;
}

// The program's words as the command line splitter finds them, then the document whole.
bool MakeArguments(RyStringRef name, RyStringRef document, char **&r_words, size_t &r_count,
                   std::string &r_document)
{
    RyHostText program;
    if (!program.Read(name) ||
        !HostCommandLineSplit(program.text, strlen(program.text), r_words, r_count))
        return false;
    if (r_count == 0)
    {
        std::free(r_words);
        return false;
    }
    r_document.clear();
    if (document != nullptr && RyStringGetLength(document) != 0)
    {
        RyHostText text;
        if (!text.Read(document))
        {
            std::free(r_words);
            return false;
        }
        r_document = text.text;
    }
    return true;
}

HostChild *Start(RyStringRef name, RyStringRef document, HostChildPipes pipes)
{
    char **words;
    size_t count;
    std::string extra;
    if (!MakeArguments(name, document, words, count, extra)) return nullptr;
    const char **arguments = new (std::nothrow) const char *[count + 2];
    HostChild *child = nullptr;
    if (arguments != nullptr)
    {
        for (size_t i = 0; i < count; i++)
            arguments[i] = words[i];
        size_t last = count;
        if (!extra.empty()) arguments[last++] = extra.c_str();
        arguments[last] = nullptr;
        child = HostChildStart(arguments, pipes);
    }
    delete[] arguments;
    std::free(words);
    return child;
}

std::u16string UnitsOf(RyStringRef string)
{
    std::u16string units(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, RyRange{0, uint32_t(units.size())}, units.data());
    return units;
}

// The launcher reads one command line: the name, and the document in double quotes. A document
// that holds a double quote could not come back as one argument, so it is refused.
HostChild *StartElevated(RyStringRef name, RyStringRef document, bool &r_denied)
{
    std::u16string line = UnitsOf(name);
    if (document != nullptr && RyStringGetLength(document) != 0)
    {
        std::u16string text = UnitsOf(document);
        if (text.find(u'"') != std::u16string::npos) return nullptr;
        line += u" \"" + text + u"\"";
    }
    HostChild *child = nullptr;
    return RyElevatedLaunch(line, child, r_denied) ? child : nullptr;
}

} // namespace

void RyWindowsSetResult(const char *text)
{
    if (RyTheResult == nullptr) return;
    RyTheResultKind = 0;
    if (text == nullptr)
        RyTheResult->Clear();
    else if (!RyTheResult->SetNativeChars(text))
    {
        RyErrorReset();
        RyTheResult->Clear();
    }
}

bool RyWindowsSystemServices::StartProcess(RyStringRef name, RyStringRef document, uint32_t mode,
                                           bool elevated)
{
    RyOwned<RyName> row_name;
    if (!RyNameCreate(name, row_name.out())) return false;
    uint32_t pipes = kHostChildPipesNone;
    if (EngineWrites(mode)) pipes |= kHostChildPipesInput;
    if (EngineReads(mode)) pipes |= kHostChildPipesOutput;
    bool denied = false;
    HostChild *child = elevated ? StartElevated(name, document, denied)
                                : Start(name, document, HostChildPipes(pipes));
    if (child == nullptr)
    {
        SetErrno(int32_t(HostErrorGetLast()));
        RyWindowsSetResult(denied ? "access denied" : "not opened");
        return false;
    }
    // The launcher gives both pipes; those the mode has no handle for go at once.
    if (elevated && !EngineWrites(mode)) HostChildCloseInput(child);
    if (elevated && !EngineReads(mode)) HostChildCloseOutput(child);
    RyIOHandle *input = nullptr, *output = nullptr;
    if (EngineReads(mode)) input = new (std::nothrow) ProcessPipeHandle(child, true);
    if (EngineWrites(mode)) output = new (std::nothrow) ProcessPipeHandle(child, false);
    bool made =
        (input != nullptr || !EngineReads(mode)) && (output != nullptr || !EngineWrites(mode));
    if (!made ||
        !RyAddOpenProcess({row_name.get(), mode, input, output, HostChildGetId(child), 0, child}))
    {
        if (input != nullptr) input->Close();
        if (output != nullptr) output->Close();
        (void)HostChildKill(child, 9);
        HostChildRelease(child);
        if (!made) return RyErrorThrowOutOfMemory();
        return false;
    }
    (void)row_name.take();
    RyWindowsSetResult(nullptr);
    return true;
}

void RyWindowsSystemServices::CheckProcesses()
{
    for (uint32_t i = 0; i < RyOpenProcessCount; i++)
    {
        RyOpenProcess &row = RyOpenProcesses[i];
        auto *child = static_cast<HostChild *>(row.platform_handle);
        if (child == nullptr || row.process_id == 0) continue;
        // A process whose output is still unread stays running, and so do the rows after it,
        // until the next check.
        size_t waiting = 0;
        if (row.input != nullptr && HostChildGetAvailable(child, waiting) && waiting != 0) break;
        bool ended;
        int status;
        if (HostChildCheck(child, ended, status) && ended)
        {
            row.exit_status = status;
            row.process_id = 0;
        }
    }
    (void)HostChildReapReleased();
}

void RyWindowsSystemServices::CloseProcess(uint32_t index)
{
    if (index >= RyOpenProcessCount) return;
    RyOpenProcess &row = RyOpenProcesses[index];
    row.mode = kProcessNeither;
    auto *child = static_cast<HostChild *>(row.platform_handle);
    // A script's close takes the pipes, whose streams hold the child, and leaves the child in
    // the row until it ends; reaping then removes the row, its streams already gone, and the
    // child is let go here.
    if (row.input != nullptr || row.output != nullptr)
    {
        RyIOHandleClose(row.input);
        if (row.output != row.input) RyIOHandleClose(row.output);
        row.input = nullptr;
        row.output = nullptr;
        if (child != nullptr)
        {
            HostChildCloseInput(child);
            HostChildCloseOutput(child);
        }
        return;
    }
    if (child != nullptr) HostChildRelease(child);
    row.platform_handle = nullptr;
}

void RyWindowsSystemServices::KillProcess(uint32_t process_id, int32_t signal)
{
    // The id becomes 0 when the check reaps the child.
    for (uint32_t i = 0; i < RyOpenProcessCount; i++)
    {
        RyOpenProcess &row = RyOpenProcesses[i];
        if (row.process_id != process_id || row.platform_handle == nullptr) continue;
        (void)HostChildKill(static_cast<HostChild *>(row.platform_handle), signal);
        return;
    }
}

void RyWindowsSystemServices::KillAllProcesses()
{
    constexpr int kTerminate = 15;
    for (uint32_t i = 0; i < RyOpenProcessCount; i++)
    {
        RyOpenProcess &row = RyOpenProcesses[i];
        if (row.platform_handle != nullptr && row.process_id != 0 &&
            (row.input != nullptr || row.output != nullptr))
            (void)HostChildKill(static_cast<HostChild *>(row.platform_handle), kTerminate);
    }
}
