// The installer's start-up. The capsule's sections are handled as they arrive; a capsule is
// valid only once it has given the application its main stack.
#include "installer/installer_startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/image/image_cache.h"
#include "controls/image/paint_tools.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "installer/capsule_reader.h"
#include "installer/mode_hooks.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/startup.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "platform/host/host_mapping.h"
#include "platform/host/host_process.h"
#include "platform/interface/wait_state.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint64_t kDecodedImageCacheLimit = 268435456;
// What a section's buffer holds before it first grows.
constexpr size_t kSectionFirstCapacity = 65536;
// The exit code of an installer one of whose scripts does not compile: a failure, apart from
// the -1 of a start-up that could not even load the capsule.
constexpr int32_t kScriptDoesNotParseExitCode = 1;
enum : uint32_t
{
    kMainStack = 3,
    kMainScriptStack = 4,
    kAuxiliaryStack = 7,
    kAuxiliaryScriptStack = 8,
    kStartupScript = 10,
};

bool Refuse(const char *reason)
{
    RyExecContext context;
    context.SetTheResultToStaticCString(reason);
    return false;
}

// Reads `count` bytes of the section into the buffer, or fails with the reason.
bool ReadExactly(RyCapsuleStream *stream, void *r_buffer, uint32_t count, const char *reason)
{
    if (RyCapsuleStreamRead(stream, r_buffer, count)) return true;
    RyErrorReset();
    return Refuse(reason);
}

// The executable's path followed by the suffix, in a block freed with std::free.
bool JoinPath(const char *path, const char *suffix, char *&r_path)
{
    size_t length = std::strlen(path);
    size_t suffix_length = std::strlen(suffix);
    auto *joined = static_cast<char *>(std::malloc(length + suffix_length + 1));
    if (joined == nullptr) return RyErrorThrowOutOfMemory();
    std::memcpy(joined, path, length);
    std::memcpy(joined + length, suffix, suffix_length + 1);
    r_path = joined;
    return true;
}

// The section's data whole, and a handle reading it.
struct SectionData
{
    void *bytes = nullptr;
    RyIOHandle *handle = nullptr;
    ~SectionData()
    {
        if (handle != nullptr) RyIOHandleClose(handle);
        RyMemoryDeallocate(bytes);
    }
};

// The capsule is compressed, so its size does not bound the length a section states: the buffer
// starts small and doubles as the bytes arrive, so that memory follows what was decoded.
bool ReadSection(RyCapsuleStream *stream, uint32_t length, SectionData &r_data)
{
    size_t capacity = std::min<size_t>(length != 0 ? length : 1, kSectionFirstCapacity);
    bool read = RyMemoryAllocate(capacity, r_data.bytes);
    for (size_t done = 0; read && done < length;)
    {
        if (done == capacity)
        {
            capacity = std::min<size_t>(capacity * 2, length);
            read = RyMemoryReallocate(r_data.bytes, capacity, r_data.bytes);
            continue;
        }
        uint32_t count = uint32_t(capacity - done);
        read = RyCapsuleStreamRead(stream, static_cast<uint8_t *>(r_data.bytes) + done, count);
        done += count;
    }
    if (!read || !RyIOHandleCreateWithData(r_data.bytes, length, r_data.handle))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

// The main stack of the capsule: the first of the dispatch root's stacks, named after the
// executable, and the home and default stack.
bool BecomeMainStack(RyInstallerSectionContext &x_context, RyStack *stack)
{
    RyOwned<RyString> file_name;
    if (!RyStringCreateWithBytes(x_context.executable_path,
                                 uint32_t(std::strlen(x_context.executable_path)),
                                 kRyStringEncodingUTF8, false, file_name.out()))
    {
        RyErrorReset();
        return Refuse("failed to read project stack");
    }
    stack->SetFileName(file_name);
    x_context.main_stack = stack;
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyObjectHandle::AssignFromObject(RyHomeStack, stack);
    return true;
}

// A capsule stack whose script does not compile answers no message, so that without a user
// interface the installer would end having done nothing and said nothing: the first error's
// position goes to standard error, as an execution error's does, and the process ends with a
// code that says it failed, unless a script that does run quits with a code of its own.
void ReportScriptThatDoesNotParse(RyObject *stack)
{
    if (!RyNoUI || RyParseErrors == nullptr) return;
    RyParseErrors->Clear();
    if (stack->ParseScript())
    {
        RyParseErrors->Clear();
        return;
    }
    uint16_t line = 0, column = 0;
    RyParseErrors->GetFirstPosition(line, column);
    RyParseErrors->Clear();
    int argc = 0;
    const char *const *argv = nullptr;
    const char *program = HostGetCommandLine(argc, argv) && argc > 0 ? argv[0] : "";
    RyStringRef name;
    if (!stack->GetNameString(kRyPropertyName, name))
    {
        RyErrorReset();
        name = RyValueRetain(kRyEmptyString);
    }
    RyOwned<RyString> owned(name);
    const char *chars = RyStringGetCString(name);
    std::fprintf(stderr, "%s: Script parse error at line %d, column %d in %s\n", program, int(line),
                 int(column), chars != nullptr ? chars : "");
    RyExitCode = kScriptDoesNotParseExitCode;
}

bool ReadMainStack(RyInstallerSectionContext &x_context, uint32_t type, uint32_t length,
                   RyCapsuleStream *stream)
{
    SectionData data;
    RyStack *stack = nullptr;
    if (RyDispatcher == nullptr || !ReadSection(stream, length, data) ||
        (type == kMainStack ? RyDispatcher->LoadStartupStack(data.handle, stack)
                            : RyDispatcher->LoadStartupScriptOnlyStack(
                                  data.handle, length, stack)) != kRyIOStatusNormal ||
        stack == nullptr)
    {
        RyErrorReset();
        return Refuse("failed to read project stack");
    }
    if (!BecomeMainStack(x_context, stack)) return false;
    x_context.stacks.emplace_back(stack, 0);
    return true;
}

// The signature at the start of script text, and how many bytes it takes.
RyStringEncoding ScriptEncoding(const uint8_t *bytes, uint32_t length, uint32_t &r_skip)
{
    r_skip = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return r_skip = 3, kRyStringEncodingUTF8;
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return r_skip = 2, kRyStringEncodingUTF16LE;
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return r_skip = 2, kRyStringEncodingUTF16BE;
    return kRyStringEncodingNative;
}

// An auxiliary stack joins the loaded stacks, unless one of its name is there already.
bool ReadAuxiliaryStack(RyInstallerSectionContext &x_context, uint32_t type, uint32_t length,
                        RyCapsuleStream *stream)
{
    SectionData data;
    RyStack *stack = nullptr;
    RyObject *owner = x_context.main_stack != nullptr
                          ? static_cast<RyObject *>(x_context.main_stack)
                          : RyDispatcher;
    const char *message = nullptr;
    bool read = RyDispatcher != nullptr && ReadSection(stream, length, data);
    if (read && type == kAuxiliaryStack)
        read = RyDispatcher->ReadStackStream(nullptr, data.handle, owner, stack, message) ==
               kRyIOStatusNormal;
    else if (read)
    {
        uint32_t skip = 0;
        auto *bytes = static_cast<const uint8_t *>(data.bytes);
        RyStringEncoding encoding = ScriptEncoding(bytes, length, skip);
        stack = RyDispatcher->CreateScriptOnlyStack(bytes + skip, length - skip, encoding);
    }
    if (!read || stack == nullptr ||
        RyDispatcher->AddLoadedStack(kRyEmptyString, stack) != kRyIOStatusNormal)
    {
        RyErrorReset();
        return Refuse("failed to read auxillary stack");
    }
    if (stack != nullptr) x_context.stacks.emplace_back(stack, 0);
    return true;
}

// The start-up script runs as statements in the context of the main stack; what it does is its
// own business.
bool RunStartupScript(RyInstallerSectionContext &x_context, uint32_t length,
                      RyCapsuleStream *stream)
{
    SectionData data;
    if (x_context.main_stack == nullptr || !ReadSection(stream, length, data))
        return Refuse("failed to read startup script");
    auto *text = static_cast<const char *>(data.bytes);
    RyOwned<RyString> script;
    if (!RyStringCreateWithNativeChars(text, uint32_t(strnlen(text, length)), script.out()))
    {
        RyErrorReset();
        return Refuse("failed to read startup script");
    }
    RyExecContext context(x_context.main_stack);
    context.DoScript(script, 0, 0);
    return true;
}

// The folders that stack searches look in: the current one at start-up (none when empty) and
// the executable's (empty when its path has no "/").
void RecordStartupFolders(const char *executable_path)
{
    if (RyDispatcher == nullptr) return;
    RyOwned<RyString> current, executable_folder;
    if (!RySystemGetCurrentFolder(current.out()) || RyStringIsEmpty(current))
    {
        RyErrorReset();
        current.reset();
    }
    const char *slash = std::strrchr(executable_path, '/');
    auto length = uint32_t(slash != nullptr ? slash - executable_path : 0);
    if (!RyStringCreateWithBytes(executable_path, length, kRyStringEncodingUTF8, false,
                                 executable_folder.out()))
    {
        RyErrorReset();
        executable_folder.reset();
    }
    RyDispatcher->SetStartupFolders(current, executable_folder);
}

} // namespace

bool RyInstallerSectionHandler(void *x_context, const uint8_t digest[16], uint32_t type,
                               uint32_t length, RyCapsuleStream *stream)
{
    auto &context = *static_cast<RyInstallerSectionContext *>(x_context);
    if (context.end_seen) return Refuse("unexpected data encountered");
    switch (type)
    {
    case 0:
        context.end_seen = true;
        return true;
    case 1:
    {
        uint8_t prologue[8];
        return ReadExactly(stream, prologue, sizeof prologue, "failed to read project prologue");
    }
    case 2:
    {
        uint8_t stored[16];
        if (!ReadExactly(stream, stored, sizeof stored, "failed to read project checksum"))
            return false;
        if (std::memcmp(stored, digest, sizeof stored) != 0)
            return Refuse("project checksum mismatch");
        return true;
    }
    case kMainStack:
    case kMainScriptStack:
        return ReadMainStack(context, type, length, stream);
    case kAuxiliaryStack:
    case kAuxiliaryScriptStack:
        return ReadAuxiliaryStack(context, type, length, stream);
    case kStartupScript:
        return RunStartupScript(context, length, stream);
    default:
        return Refuse("unrecognized section encountered");
    }
}

uint32_t RyInstallerStartupFromSection(const uint8_t *section, uint32_t section_size,
                                       const char *executable_path)
{
    RecordStartupFolders(executable_path);
    RyImageCacheReset(kDecodedImageCacheLimit);
    bool in_file = false;
    const uint8_t *bytes = nullptr;
    uint32_t size = 0;
    if (section == nullptr ||
        !RyCapsuleSectionGetInput(section, section_size, in_file, bytes, size))
    {
        RyErrorReset();
        Refuse("installer corrupted");
        return 2;
    }
    RyInstallerSectionContext context;
    context.executable_path = executable_path;
    RyCapsuleReader *reader = nullptr;
    if (!RyCapsuleReaderCreate(RyInstallerSectionHandler, &context, reader)) return 2;
    bool added = false;
    if (in_file)
    {
        char *dat_path = nullptr;
        if (JoinPath(executable_path, ".dat", dat_path))
            added = RyCapsuleReaderAddFile(reader, dat_path, 0, true);
        std::free(dat_path);
    }
    else
        added = RyCapsuleReaderAddBytes(reader, bytes, size, true);
    bool processed = added && RyCapsuleReaderProcess(reader);
    RyCapsuleReaderDestroy(reader);
    if (!processed) return 2;
    // A capsule that ends without a main stack has no application to open.
    if (context.main_stack == nullptr)
    {
        Refuse("failed to read project stack");
        return 2;
    }
    for (const RyObjectPartHandle &handle : context.stacks)
    {
        uint32_t part;
        if (RyObject *stack = handle.Resolve(part)) ReportScriptThatDoesNotParse(stack);
    }
    context.main_stack->HoldOpen();
    // Behaviours may name stacks that were read after the stack that uses them.
    RyDispatcher->ResolvePendingBehaviors();
    RyModeResetCursors();
    RyPaintToolsInitialize();
    RyDispatcher->SendStartUp(true);
    if (RyQuitFlag == 0) context.main_stack->OpenWindow(kRyStackModeTopLevel);
    return 0;
}

uint32_t RyInstallerStartup()
{
    char *executable = HostGetExecutablePath();
    if (executable == nullptr) return 2;
    HostMapping *mapping = nullptr;
    const uint8_t *section = nullptr;
    uint64_t section_size = 0;
    // A capsule's length field has 32 bits, so a larger section is none the start-up can read.
    if (!HostMappingOpenSection(kHostExecutableSelf, ".project", mapping, section, section_size) ||
        section_size > UINT32_MAX)
        section = nullptr;
    uint32_t status = RyInstallerStartupFromSection(section, uint32_t(section_size), executable);
    HostMappingClose(mapping);
    std::free(executable);
    return status;
}
