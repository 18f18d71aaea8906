// Single-instance relaunch over the host's instance channel. The record in each process-id file
// keeps the layout other instances read: the executable's identity, the application's digest,
// the tick count, the process id and two words that no window handle fills here.
#include "platform/linux/system_services_relaunch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "exec/security/md5.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/wait_channels.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_process.h"
#include "platform/host/host_relaunch.h"
#include "platform/host/host_time.h"
#include "platform/linux/system_services_windows.h"

namespace
{

constexpr size_t kRecordSize = 56;
// How long a sender waits for a running instance to answer, and a server for the message.
constexpr uint32_t kReplyMilliseconds = 30000;
constexpr uint32_t kReceiveMilliseconds = 5000;

HostInstance *s_instance = nullptr;

// A connection pending on the instance's socket: the wait calls this on the main thread.
void ServePending()
{
    (void)RyRelaunchServe(0);
}

void PutWord(uint8_t *at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        at[i] = uint8_t(value >> (8 * i));
}

uint64_t GetWord(const uint8_t *at, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes; i-- > 0;)
        value = value << 8 | at[i];
    return value;
}

// The first 32 bytes of the record: the identities of the executable and the application.
bool MakeIdentities(RyStringRef application, uint8_t r_identities[32])
{
    if (!HostRelaunchGetExecutableIdentity(r_identities)) return false;
    char *name = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToNative(application, name, length))
    {
        RyErrorReset();
        return false;
    }
    RyMD5Digest(name, length, r_identities + 16);
    RyMemoryDeallocate(name);
    return true;
}

std::string Hex(const uint8_t *bytes, size_t words)
{
    std::string text;
    char word[9];
    for (size_t i = 0; i < words; i++)
    {
        snprintf(word, sizeof word, "%08x", uint32_t(GetWord(bytes + 4 * i, 4)));
        text += word;
    }
    return text;
}

struct Candidates
{
    std::vector<std::string> names;
};

bool AddCandidate(void *context, const char *name, const uint8_t *, size_t size)
{
    // Only records of the expected size; anything else is not an instance of ours.
    if (size == kRecordSize) static_cast<Candidates *>(context)->names.emplace_back(name);
    return true;
}

// The process's arguments after the program's name, as UTF-16.
bool CommandLineArguments(std::vector<std::u16string> &r_arguments)
{
    int argc = 0;
    const char *const *argv = nullptr;
    r_arguments.clear();
    if (!HostGetCommandLine(argc, argv)) return true;
    for (int i = 1; i < argc; i++)
    {
        RyOwned<RyString> text;
        if (!RyHostTextToString(argv[i], strlen(argv[i]), text.out())) return false;
        std::u16string units(RyStringGetLength(text), u'\0');
        RyStringGetChars(text, RyRange{0, uint32_t(units.size())}, units.data());
        r_arguments.push_back(std::move(units));
    }
    return true;
}

} // namespace

bool RyRelaunchEncodeArguments(const std::vector<std::u16string> &arguments, std::string &r_payload)
{
    std::string payload;
    for (const std::u16string &argument : arguments)
    {
        for (char16_t unit : argument)
        {
            payload += char(unit & 0xFF);
            payload += char(unit >> 8);
        }
        payload.append(2, '\0');
    }
    if (payload.size() > kHostRelaunchLargestMessage) return false;
    r_payload = std::move(payload);
    return true;
}

bool RyRelaunchDecodeArguments(const uint8_t *bytes, size_t size,
                               std::vector<std::u16string> &r_arguments)
{
    if (size % 2 != 0) return false;
    std::vector<std::u16string> arguments;
    std::u16string current;
    for (size_t i = 0; i < size; i += 2)
    {
        auto unit = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (unit != u'\0')
            current += unit;
        else
        {
            arguments.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty()) return false;
    r_arguments = std::move(arguments);
    return true;
}

bool RyRelaunchMakePrefix(RyStringRef application, std::string &r_prefix)
{
    uint8_t identities[32];
    if (!MakeIdentities(application, identities)) return false;
    r_prefix = "._" + Hex(identities, 8) + "_";
    return true;
}

bool RyRelaunchOffer(RyStringRef application, const std::vector<std::u16string> &arguments)
{
    char *folder;
    std::string prefix, payload;
    if (!RyRelaunchMakePrefix(application, prefix) ||
        !RyRelaunchEncodeArguments(arguments, payload) || !HostRelaunchGetFolder(folder))
        return false;
    Candidates candidates;
    bool taken = false;
    if (HostInstanceList(folder, prefix.c_str(), AddCandidate, &candidates))
        for (const std::string &name : candidates.names)
        {
            uint8_t *reply = nullptr;
            size_t size = 0;
            if (!HostInstanceSend(folder, name.c_str(), payload.data(), payload.size(),
                                  kReplyMilliseconds, reply, size))
                continue;
            // A reply that is no reply word counts as not taken.
            uint64_t answer = size == 8 ? GetWord(reply, 8) : kRyRelaunchNotTaken;
            std::free(reply);
            // Another answer than 1 names a window to bring forward; there is none here.
            if (answer != kRyRelaunchNotTaken)
            {
                taken = true;
                break;
            }
        }
    std::free(folder);
    return taken;
}

bool RyRelaunchOfferOrListen(RyStringRef application)
{
    std::vector<std::u16string> arguments;
    if (!CommandLineArguments(arguments))
    {
        RyErrorReset();
        return false;
    }
    if (RyRelaunchOffer(application, arguments)) return true;
    if (s_instance != nullptr) return false;

    uint8_t record[kRecordSize] = {};
    char *folder;
    if (!MakeIdentities(application, record) || !HostRelaunchGetFolder(folder)) return false;
    uint32_t process_id = HostGetProcessId();
    PutWord(record + 32, HostTimeGetTickCount(), 4);
    PutWord(record + 36, process_id, 4);
    char id[9];
    snprintf(id, sizeof id, "%08x", process_id);
    std::string name = "._" + Hex(record, 8) + "_" + id;
    s_instance = HostInstanceRegister(folder, name.c_str(), record, sizeof record);
    std::free(folder);
    // Every wait from now on wakes for a later start's request, not only for its own events.
    if (s_instance != nullptr &&
        !RyWaitAddChannel(HostInstanceGetDescriptor(s_instance), ServePending))
        RyRelaunchFinalize();
    return false;
}

bool RyRelaunchServe(uint32_t milliseconds)
{
    bool pending = false;
    if (s_instance == nullptr || !HostInstanceWait(s_instance, milliseconds, pending) || !pending)
        return false;
    HostInstancePeer *peer = nullptr;
    // A peer of another user is refused by the accept itself.
    if (!HostInstanceAccept(s_instance, peer) || peer == nullptr) return false;
    uint8_t *message = nullptr;
    size_t size = 0;
    std::vector<std::u16string> arguments;
    uint64_t answer = kRyRelaunchNotTaken;
    bool served = HostInstancePeerReceive(peer, kReceiveMilliseconds, message, size) &&
                  RyRelaunchDecodeArguments(message, size, arguments);
    std::free(message);
    if (served && RyRelaunchHandler != nullptr) answer = RyRelaunchHandler(arguments);
    uint8_t reply[8];
    PutWord(reply, answer, 8);
    served = served && HostInstancePeerReply(peer, reply, sizeof reply, kReceiveMilliseconds);
    HostInstancePeerClose(peer);
    return served;
}

void RyRelaunchFinalize()
{
    if (s_instance == nullptr) return;
    RyWaitRemoveChannel(HostInstanceGetDescriptor(s_instance));
    HostInstanceUnregister(s_instance);
    s_instance = nullptr;
}
