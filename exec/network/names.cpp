// Host and port texts, and host-name lookups on worker threads. A lookup's record is shared by
// the worker and the main thread: the worker fills in the answer and posts the completion; the
// completion, on the main thread, calls back and frees a background record, or marks a blocking
// one done for the caller that waits for it in the engine's wait. Starting a thread costs more
// than a lookup the machine's own files answer, so the worker of the last lookup stays for the
// next one; a lookup that comes while it is busy gets a thread of its own, so a slow lookup
// never holds up another. An address literal needs no worker: it is answered in place.
#include "exec/network/names.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/notification_queue.h"
#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "objects/object/object.h"
#include "platform/host/host_process.h"
#include "platform/host/host_sockets.h"
#include "platform/host/host_sync.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"

namespace
{

struct Lookup
{
    // Exactly one of the two: a host to find addresses of, or an address to find a name of.
    std::string host;
    HostSocketAddress address;
    bool reverse = false;
    bool datagram = false;
    bool blocking = false;
    RyResolveCallback callback = nullptr;
    void *context = nullptr;
    // Filled by the worker.
    bool success = false;
    std::vector<HostSocketAddress> addresses;
    std::string name;
    // Set on the main thread by the completion; set by the worker when it could not post.
    std::atomic<bool> done{false};
    std::atomic<bool> lost{false};
};

void Work(Lookup &lookup)
{
    if (lookup.reverse)
        lookup.success = HostResolveAddressName(lookup.address, lookup.name);
    else
        lookup.success =
            HostResolveHostName(lookup.host.c_str(), lookup.datagram, lookup.addresses);
}

void Deliver(Lookup &lookup)
{
    if (lookup.callback == nullptr) return;
    if (!lookup.success || lookup.addresses.empty())
    {
        (void)lookup.callback(lookup.context, false, true, nullptr);
        return;
    }
    for (size_t i = 0; i < lookup.addresses.size(); i++)
        if (!lookup.callback(lookup.context, true, i + 1 == lookup.addresses.size(),
                             &lookup.addresses[i]))
            break;
}

void Complete(void *context, bool cancelled)
{
    auto *lookup = static_cast<Lookup *>(context);
    if (lookup->blocking)
    {
        if (cancelled) lookup->success = false;
        lookup->done = true;
        return;
    }
    if (!cancelled) Deliver(*lookup);
    delete lookup;
}

// The worker that waits for the next lookup: made on the main thread at the first lookup, and
// never freed, since a worker may wait on it until the process ends.
struct Resident
{
    HostMutex *mutex = nullptr;
    HostSemaphore *wake = nullptr;
    // Whether a worker waits on the semaphore, and the lookup it is handed.
    bool idle = false;
    Lookup *next = nullptr;
};

std::atomic<Resident *> s_resident{nullptr};

Resident *GetResident()
{
    if (Resident *resident = s_resident.load()) return resident;
    auto *resident = new (std::nothrow) Resident;
    if (resident == nullptr) return nullptr;
    if (!HostMutexCreate(resident->mutex))
    {
        delete resident;
        return nullptr;
    }
    if (!HostSemaphoreCreate(resident->wake))
    {
        HostMutexDestroy(resident->mutex);
        delete resident;
        return nullptr;
    }
    s_resident = resident;
    return resident;
}

void Finish(Lookup *lookup)
{
    if (RyNotificationQueue::Post(Complete, lookup, false, false)) return;
    // The engine is going down: nobody will run the completion.
    if (lookup->blocking)
        lookup->lost = true;
    else
        delete lookup;
}

// The next lookup handed to the worker once it has finished its own, or null when another
// worker waits already and this one ends.
Lookup *AwaitNext(Resident &resident)
{
    HostMutexLock(resident.mutex);
    if (resident.idle)
    {
        HostMutexUnlock(resident.mutex);
        return nullptr;
    }
    resident.idle = true;
    HostMutexUnlock(resident.mutex);
    HostSemaphoreWait(resident.wake);
    HostMutexLock(resident.mutex);
    Lookup *next = resident.next;
    resident.next = nullptr;
    HostMutexUnlock(resident.mutex);
    return next;
}

void RunWorker(void *context)
{
    // The resident was made before the first worker started.
    Resident *resident = s_resident;
    for (auto *lookup = static_cast<Lookup *>(context); lookup != nullptr;)
    {
        Work(*lookup);
        Finish(lookup);
        lookup = resident != nullptr ? AwaitNext(*resident) : nullptr;
    }
}

// Hands the lookup to the worker waiting for one; false when none waits.
bool HandToResident(Lookup *lookup)
{
    Resident *resident = GetResident();
    if (resident == nullptr) return false;
    HostMutexLock(resident->mutex);
    bool idle = resident->idle;
    if (idle)
    {
        resident->idle = false;
        resident->next = lookup;
    }
    HostMutexUnlock(resident->mutex);
    if (idle) HostSemaphorePost(resident->wake);
    return idle;
}

bool IsAddressLiteral(const std::string &host)
{
    HostSocketAddress address;
    return host.find('\0') == std::string::npos && HostSocketAddressFromText(host.c_str(), address);
}

// Runs the lookup on a worker. A background record belongs to its completion from then on; a
// blocking one is waited for here and stays the caller's. Without a notification queue (an
// engine not started) there is no one to post to, so the lookup runs in place. False when no
// worker could start (a background record is then freed).
bool Start(Lookup *lookup)
{
    // The resolver answers a literal without asking anyone, as fast as a worker could start.
    bool in_place = lookup->blocking && !lookup->reverse && IsAddressLiteral(lookup->host);
    if (in_place || RyNotificationQueueGetWakeEvent() == nullptr)
    {
        Work(*lookup);
        if (lookup->blocking) return true;
        Deliver(*lookup);
        delete lookup;
        return true;
    }
    bool blocking = lookup->blocking;
    if (!HandToResident(lookup) && !HostThreadStartDetached(RunWorker, lookup))
    {
        if (!blocking) delete lookup;
        return false;
    }
    // A lost lookup's worker has finished with the record too.
    while (blocking && !lookup->done && !lookup->lost)
        (void)RyScreenContextGet().Wait(RySocketTimeoutInterval, false, true);
    return true;
}

bool CopyFirst(void *context, bool success, bool, const HostSocketAddress *address)
{
    if (success) *static_cast<HostSocketAddress *>(context) = *address;
    return false;
}

bool CopyEvery(void *context, bool success, bool, const HostSocketAddress *address)
{
    if (success) static_cast<std::vector<HostSocketAddress> *>(context)->push_back(*address);
    return success;
}

bool IsWholeNumber(const std::string &text, double &r_number)
{
    if (text.empty()) return false;
    char *end = nullptr;
    r_number = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

} // namespace

namespace
{

// The host and the text after it: "[host]" or "[host]:port" for an IPv6 literal, a text with
// two or more colons as a host alone, otherwise the first colon ends the host. False when a
// bracket is not closed, holds nothing or is followed by anything but a port.
bool SplitAddress(const std::string &text, std::string &r_host, bool &r_has_port,
                  std::string &r_port)
{
    r_has_port = false;
    r_port.clear();
    if (!text.empty() && text[0] == '[')
    {
        size_t close = text.find(']');
        if (close == std::string::npos || close == 1) return false;
        r_host = text.substr(1, close - 1);
        if (close + 1 == text.size()) return true;
        if (text[close + 1] != ':') return false;
        r_has_port = true;
        r_port = text.substr(close + 2);
        return true;
    }
    size_t colon = text.find(':');
    if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos)
    {
        r_host = text;
        return true;
    }
    r_host = text.substr(0, colon);
    r_has_port = colon != std::string::npos;
    if (r_has_port) r_port = text.substr(colon + 1);
    return true;
}

bool ReadPort(const std::string &port, uint16_t &r_port)
{
    double number = 0;
    if (IsWholeNumber(port, number))
    {
        if (number != double(int64_t(number)) || number < 0 || number > 65535) return false;
        r_port = uint16_t(number);
        return true;
    }
    r_port = RyServicePort(port.c_str());
    return r_port != 0;
}

} // namespace

const char *RyHostPortError(const std::string &text, std::string &r_host, bool &r_has_port,
                            uint16_t &r_port)
{
    std::string port;
    r_port = 0;
    if (!SplitAddress(text, r_host, r_has_port, port))
    {
        r_host.clear();
        r_has_port = false;
        return "not a valid host:port string";
    }
    if (r_has_port && !ReadPort(port, r_port)) return "not a valid port";
    return nullptr;
}

bool RySplitHostPort(const std::string &text, std::string &r_host, bool &r_has_port,
                     uint16_t &r_port)
{
    return RyHostPortError(text, r_host, r_has_port, r_port) == nullptr;
}

bool RyParseHostPort(RyExecContext &context, const std::string &text, std::string &r_host,
                     bool &r_has_port, uint16_t &r_port)
{
    const char *error = RyHostPortError(text, r_host, r_has_port, r_port);
    if (error == nullptr) return true;
    context.SetTheResultToStaticCString(error);
    return false;
}

void RyNetworkSplitSocketName(const std::string &text, std::string &r_host, std::string &r_port,
                              std::string &r_tag)
{
    size_t bar = text.find('|');
    std::string address = text.substr(0, bar);
    r_tag = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    bool has_port = false;
    // A name whose brackets do not close is taken whole as its host.
    if (!SplitAddress(address, r_host, has_port, r_port))
    {
        r_host = address;
        r_port.clear();
    }
}

std::string RyNetworkGetSocketHost(const std::string &text)
{
    std::string host, port, tag;
    RyNetworkSplitSocketName(text, host, port, tag);
    return host;
}

bool RyResolveHostName(const std::string &host, bool datagram, bool blocking,
                       RyResolveCallback callback, void *context)
{
    auto *lookup = new (std::nothrow) Lookup;
    if (lookup == nullptr) return false;
    lookup->host = host;
    lookup->datagram = datagram;
    lookup->blocking = blocking;
    lookup->callback = callback;
    lookup->context = context;
    if (!blocking) return Start(lookup);
    bool started = Start(lookup);
    bool success = started && lookup->success;
    // The callback runs on the caller's own stack, once the wait is over.
    if (started) Deliver(*lookup);
    delete lookup;
    return success;
}

bool RyResolveAddressName(const HostSocketAddress &address, std::string &r_name)
{
    auto *lookup = new (std::nothrow) Lookup;
    if (lookup == nullptr) return false;
    lookup->address = address;
    lookup->reverse = true;
    lookup->blocking = true;
    bool success = Start(lookup) && lookup->success;
    if (success) r_name = lookup->name;
    delete lookup;
    return success;
}

bool RyResolveHostAddress(const std::string &host, HostSocketAddress &r_address)
{
    if (host.empty()) return false;
    HostSocketAddress address;
    if (!RyResolveHostName(host, false, true, CopyFirst, &address)) return false;
    address.port = r_address.port;
    r_address = address;
    return true;
}

bool RyResolveHostPortNow(RyExecContext &context, const std::string &text,
                          std::vector<HostSocketAddress> &r_addresses)
{
    std::string host;
    bool has_port = false;
    uint16_t port = 0;
    if (!RyParseHostPort(context, text.substr(0, text.find('|')), host, has_port, port))
        return false;
    if (host.empty()) return false;
    std::vector<HostSocketAddress> addresses;
    if (!RyResolveHostName(host, false, true, CopyEvery, &addresses) || addresses.empty())
        return false;
    for (HostSocketAddress &address : addresses)
        address.port = has_port ? port : uint16_t(80);
    r_addresses.swap(addresses);
    return true;
}

std::string RyNetworkAddressName(const HostSocketAddress &address, uint32_t number)
{
    std::string host = HostSocketAddressToText(address);
    if (address.ipv6) host = "[" + host + "]";
    return host + ":" + std::to_string(number);
}

std::string RyWinsockGetHostName()
{
    std::string name;
    if (!HostGetHostName(name)) return std::string();
    return name;
}

std::string RyWinsockHostAddressToName(RyExecContext &context, const std::string &text)
{
    HostSocketAddress address;
    std::string name;
    std::string host = RyNetworkGetSocketHost(text);
    if (RyResolveHostAddress(host, address) && RyResolveAddressName(address, name))
    {
        context.SetTheResultToEmpty();
        return name;
    }
    context.SetTheResultToStaticCString("invalid host address");
    return std::string();
}

namespace
{

// A background "hostnametoaddress": the object and message to tell, and the list so far.
struct AddressList
{
    RyObjectHandle *target;
    std::string host;
    RyNameRef message;
    std::string list;
};

void TellAddresses(AddressList &record)
{
    RyOwned<RyString> host, list;
    RyOwned<RyProperList> parameters;
    if (RyStringCreateWithNativeChars(record.host.data(), uint32_t(record.host.size()),
                                      host.out()) &&
        RyStringCreateWithNativeChars(record.list.data(), uint32_t(record.list.size()), list.out()))
    {
        RyValueRef values[2] = {RyValueOf(host.get()), RyValueOf(list.get())};
        if (RyProperListCreate(values, 2, parameters.out()))
            RySocketPost(record.target, record.message, RyValueOf(parameters.get()));
    }
    RyErrorReset();
}

bool AppendAddress(void *context, bool success, bool last, const HostSocketAddress *address)
{
    auto *record = static_cast<AddressList *>(context);
    if (success)
    {
        if (!record->list.empty()) record->list += '\n';
        record->list += HostSocketAddressToText(*address);
    }
    if (!last) return true;
    TellAddresses(*record);
    RyObjectHandle::Release(record->target);
    RyValueRelease(record->message);
    delete record;
    return false;
}

bool AppendBlocking(void *context, bool success, bool, const HostSocketAddress *address)
{
    auto *list = static_cast<std::string *>(context);
    if (!success) return false;
    if (!list->empty()) *list += '\n';
    *list += HostSocketAddressToText(*address);
    return true;
}

} // namespace

std::string RyWinsockHostNameToAddress(RyExecContext &context, const std::string &text,
                                       RyObject *object, RyNameRef message)
{
    std::string host = RyNetworkGetSocketHost(text);
    if (message == nullptr || RyStringIsEmpty(RyNameGetString(message)))
    {
        std::string list;
        if (!host.empty() && RyResolveHostName(host, false, true, AppendBlocking, &list))
        {
            context.SetTheResultToEmpty();
            return list;
        }
        context.SetTheResultToStaticCString("invalid host address");
        return std::string();
    }
    auto *record = new (std::nothrow) AddressList{nullptr, host, nullptr, std::string()};
    if (record == nullptr || object == nullptr)
    {
        delete record;
        context.SetTheResultToStaticCString("invalid host address");
        return std::string();
    }
    record->target = RyObjectHandle::Retain(object->GetHandle());
    record->message = RyValueRetain(message);
    if (!RyResolveHostName(host, false, false, AppendAddress, record))
    {
        RyObjectHandle::Release(record->target);
        RyValueRelease(record->message);
        delete record;
        context.SetTheResultToStaticCString("invalid host address");
        return std::string();
    }
    context.SetTheResultToEmpty();
    return std::string();
}

std::string RyWinsockResolveHostAddress(const std::string &host)
{
    HostSocketAddress address;
    if (!RyResolveHostAddress(host, address)) return std::string();
    return HostSocketAddressToText(address);
}

std::string RyWinsockGetMyIPAddress()
{
    return HostGetFirstInterfaceAddress();
}
