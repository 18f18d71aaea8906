// Reading and writing sockets: the readiness handlers that move bytes between descriptors and
// buffers, the read queue served strictly from its head (a count of bytes, a separator, or to
// the end of the stream), the write queue, and the blocking forms that wait in the engine's
// wait until their request is served, the socket fails or the deadline passes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "exec/network/names.h"
#include "exec/network/sockets.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"
#include "objects/system/facade.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_memory.h"
#include "platform/host/host_sockets.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"

namespace
{

constexpr double kBlockingStep = 0.25;

double Now()
{
    return RySystemGetCurrentTime();
}

// Keeps the fields the sweep reads in step with the queues.
void SyncHeads(RySocket &socket)
{
    socket.read_request = socket.read_queue.empty() ? nullptr : socket.read_queue.front();
    socket.write_request = socket.write_queue.empty() ? nullptr : socket.write_queue.front();
    socket.pending_reads = uint32_t(socket.read_queue.size());
    socket.pending_writes = uint32_t(socket.write_queue.size());
}

bool MakeName(const std::string &text, RyOwned<RyName> &r_name)
{
    if (RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), r_name.out())) return true;
    RyErrorReset();
    return false;
}

std::string NumberedText(const char *format, int number)
{
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Posts the message with the values as its parameters.
void Post(RyObjectHandle *target, RyNameRef message, std::initializer_list<RyValueRef> values)
{
    if (!RyObjectHandle::IsValid(target) || message == nullptr) return;
    RyOwned<RyProperList> list;
    if (!RyProperListCreate(values.begin(), uint32_t(values.size()), list.out()))
    {
        RyErrorReset();
        return;
    }
    RySocketPost(target, message, RyValueOf(list.get()));
}

void PostData(RyObjectHandle *target, RyNameRef message, RyNameRef first, RyDataRef data,
              RyNameRef last)
{
    if (last == nullptr)
        Post(target, message, {RyValueOf(RyNameGetString(first)), RyValueOf(data)});
    else
        Post(
            target, message,
            {RyValueOf(RyNameGetString(first)), RyValueOf(data), RyValueOf(RyNameGetString(last))});
}

void PostBytes(RyObjectHandle *target, RyNameRef message, RyNameRef first, const std::string &bytes,
               RyNameRef last)
{
    RyOwned<RyData> data;
    if (!RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()))
    {
        RyErrorReset();
        return;
    }
    PostData(target, message, first, data.get(), last);
}

// Whether the head request can be served from the buffer: how many bytes it takes and whether
// the stream's end is what ended it.
bool Match(const RySocket &socket, const RySocketReadRequest &request, size_t &r_take, bool &r_eof)
{
    bool closed = socket.descriptor < 0;
    bool ended = closed && socket.error_text.empty();
    const RySocketBuffer &buffer = socket.buffer;
    r_eof = false;
    if (request.has_separator && request.separator.empty())
    {
        r_take = buffer.size();
        r_eof = closed;
        return true;
    }
    if (request.has_separator && request.separator[0] == 4)
    {
        if (!ended) return false;
        r_take = buffer.size();
        r_eof = true;
        return true;
    }
    if (request.has_separator)
    {
        // A read for n lines, items or words waits for the n-th separator (or the end).
        size_t end = 0;
        uint32_t wanted = request.count == 0 ? 1 : request.count;
        for (uint32_t found = 0; found < wanted && end != std::string::npos; found++)
        {
            end = buffer.find(request.separator, end);
            if (end != RySocketBuffer::npos) end += request.separator.size();
        }
        if (end != RySocketBuffer::npos)
        {
            r_take = end;
            return true;
        }
    }
    else if (request.count == 0)
    {
        if (buffer.empty()) return false;
        r_take = buffer.size();
        r_eof = closed;
        return true;
    }
    else if (buffer.size() >= request.count)
    {
        r_take = request.count;
        return true;
    }
    if (!ended) return false;
    r_take = buffer.size();
    r_eof = true;
    return true;
}

// Takes the request's bytes off the front of the buffer, as the data value delivered; false when
// no value could be made (the bytes are gone all the same).
bool Take(RySocket &socket, const RySocketReadRequest &request, size_t count, RyDataRef &r_data)
{
    RySocketBuffer &buffer = socket.buffer;
    size_t length = count < buffer.size() ? count : buffer.size();
    // A line read that ends in a carriage return (only at a stream's end) drops it.
    size_t kept = length;
    if (request.has_separator && request.separator == "\n" && kept != 0 &&
        buffer.data()[kept - 1] == '\r')
        kept--;
    bool made = RyDataCreateWithBytes(buffer.data(), uint32_t(kept), r_data);
    buffer.Drop(length);
    if (!made) RyErrorReset();
    return made;
}

// Whether the request is still queued: closing the socket drops its queues, blocking
// requests included, while their callers wait.
template <typename Request> bool IsQueued(const std::deque<Request *> &queue, Request *request)
{
    for (Request *queued : queue)
        if (queued == request) return true;
    return false;
}

// Takes the request out of its queue and frees it, unless the queue was dropped meanwhile.
template <typename Request>
void RemoveRequest(RySocket &socket, std::deque<Request *> &queue, Request *request)
{
    for (auto it = queue.begin(); it != queue.end(); ++it)
        if (*it == request)
        {
            queue.erase(it);
            delete request;
            break;
        }
    SyncHeads(socket);
}

// A stream socket holding as much as it may while its head read still cannot complete: no
// byte more is read for it, so that read never will.
bool Overfull(const RySocket &socket)
{
    return !socket.datagram && socket.descriptor >= 0 &&
           socket.buffer.size() >= kRySocketReadBufferLimit;
}

void FailOverfull(RySocket &socket)
{
    socket.error_text = "read buffer full";
    socket.CloseAndNotify();
}

// A blocking call's wait for its socket: what the call changed before it is polled afresh.
bool Aborted(double duration)
{
    RySocketsNoteChange();
    return RyScreenContextGet().Wait(duration, false, true);
}

// What a read of the descriptor gave: bytes keep the head read alive, the stream's end or a
// failure closes the socket.
void Received(RySocket &socket, int64_t count, int reason)
{
    if (count > 0)
    {
        if (!socket.read_queue.empty())
            socket.read_queue.front()->deadline = Now() + RySocketTimeoutInterval;
    }
    else if (count < 0 && reason == kRySocketRetry)
    {
    }
    else
    {
        // The end of the stream (0) or a failure.
        if (count < 0 && socket.error_text.empty())
        {
            std::string tls = socket.secure ? RySocketTlsErrorText() : std::string();
            socket.error_text =
                !tls.empty() ? tls : NumberedText("Error %d reading socket", reason);
        }
        socket.CloseAndNotify();
    }
}

// A blocking read of a count of bytes from a stream socket holding fewer receives into the data
// value's own storage, so each byte is copied once by the kernel or the TLS library (and those
// an earlier read left in the buffer once more, into the storage's front): while it waits, the
// socket's readiness fills that storage instead of the buffer, and what the read needs beyond
// the kernel's holding stays there. The read waits in the engine's wait, which wakes at each
// arrival, and each receive takes what the kernel holds, so the copying keeps pace with the
// sender. Over loopback this was measured against waking only once the kernel holds the whole
// count (a receive low water: slower, the copy no longer overlaps the sending) and against a
// receive that sleeps in the kernel as a blocking one does (no faster, and blind to the wait's
// other work).
struct StraightRead
{
    RySocket *socket;
    char *bytes;
    uint32_t count;
    uint32_t got;
};

std::vector<StraightRead *> s_straight_reads;

// Below this a call into the kernel per read costs more than the copy out of the buffer that
// one large receive fills for many reads.
constexpr uint32_t kStraightReadMinimum = 16384;

StraightRead *FindStraightRead(const RySocket *socket)
{
    for (StraightRead *read : s_straight_reads)
        if (read->socket == socket) return read;
    return nullptr;
}

// The most one receive into a straight read asks for. A receive holds the socket while it
// copies: what arrives meanwhile waits in the socket's backlog, and the sender sees the window
// open only when the receive returns, so megabytes taken in one call stall a fast sender. A
// megabyte at a time costs few calls and lets the arrivals in between.
constexpr uint32_t kStraightReadStep = uint32_t(1) << 20;

// Receives what the straight read still lacks, as far as the kernel holds it.
void FillStraightRead(RySocket &socket, StraightRead &read)
{
    int64_t count = 0;
    int reason = 0;
    uint32_t before = read.got;
    while (read.got < read.count && socket.descriptor >= 0)
    {
        uint32_t step = std::min(kStraightReadStep, read.count - read.got);
        count = RySocketChannelRead(socket, read.bytes + read.got, step, reason);
        if (count <= 0) break;
        read.got += uint32_t(count);
    }
    if (read.got == read.count || socket.descriptor < 0) return;
    // Bytes that came before the kernel ran dry keep the read alive as any others.
    bool progress = count < 0 && reason == kRySocketRetry && read.got != before;
    Received(socket, progress ? int64_t(read.got - before) : count, reason);
}

enum class Straight
{
    kNotTried,
    kDelivered,
    kGoOn,
    kInterrupted,
};

// The read served straight: delivered, or gone on with what arrived put into the buffer (the
// stream's end, a failure, the deadline or an interruption then ends it as any other read).
Straight ReadStraight(RySocket &socket, RySocketReadRequest *request, RyDataRef &r_data)
{
    // What an earlier read left (a reply's head read to its blank line takes the front of the
    // body with it, say) fills the storage's front and leaves the buffer empty.
    size_t held = socket.buffer.size();
    if (socket.datagram || socket.listening || !socket.no_deadline || socket.descriptor < 0 ||
        held >= request->count || request->has_separator || request->count < kStraightReadMinimum ||
        request->count > kRySocketReadBufferLimit || FindStraightRead(&socket) != nullptr)
        return Straight::kNotTried;
    void *block = nullptr;
    if (!RyMemoryAllocate(request->count, block))
    {
        RyErrorReset();
        return Straight::kNotTried;
    }
    // Megabytes received into fresh pages cost a fault each small page: huge ones cut that.
    HostMemoryPreferHugePages(block, request->count);
    if (held != 0) std::memcpy(block, socket.buffer.data(), held);
    socket.buffer.clear();
    StraightRead read{&socket, static_cast<char *>(block), request->count, uint32_t(held)};
    s_straight_reads.push_back(&read);
    FillStraightRead(socket, read);
    bool interrupted = false;
    while (read.got < read.count && socket.descriptor >= 0 && socket.error_text.empty() &&
           IsQueued(socket.read_queue, request) && Now() <= request->deadline)
        if (Aborted(kBlockingStep))
        {
            interrupted = true;
            break;
        }
    s_straight_reads.erase(std::find(s_straight_reads.begin(), s_straight_reads.end(), &read));
    if (read.got == read.count)
    {
        // As with bytes taken from the buffer, a value that cannot be made loses them.
        if (!RyDataCreateWithBytesAndRelease(block, read.got, r_data))
        {
            RyErrorReset();
            RyMemoryDeallocate(block);
            r_data = nullptr;
        }
        return Straight::kDelivered;
    }
    // A socket closed by the script has dropped what it held; otherwise the bytes wait in the
    // buffer for what comes next.
    if (read.got != 0 && IsQueued(socket.read_queue, request))
    {
        if (char *room = socket.buffer.Fill(read.got))
            std::memcpy(room, read.bytes, read.got);
        else if (socket.error_text.empty())
        {
            socket.error_text = "out of memory";
            socket.CloseAndNotify();
        }
    }
    RyMemoryDeallocate(block);
    return interrupted ? Straight::kInterrupted : Straight::kGoOn;
}

void ReadDatagram(RySocket &socket)
{
    uint32_t pending = 0;
    if (!HostSocketPendingBytes(socket.descriptor, pending)) pending = 0;
    std::string datagram(size_t(pending) + 1, '\0');
    uint32_t received = 0;
    HostSocketAddress sender;
    HostSocketResult result = HostSocketReceiveFrom(socket.descriptor, datagram.data(),
                                                    uint32_t(datagram.size()), received, sender);
    if (result == kHostSocketWouldBlock) return;
    if (result == kHostSocketFailed)
    {
        socket.error_text = NumberedText("Error %d on socket", int(HostErrorGetLast()));
        socket.CloseAndNotify();
        return;
    }
    datagram.resize(received);
    if (socket.message != nullptr && RyObjectHandle::IsValid(socket.owner))
    {
        std::string from = RyNetworkAddressName(sender, sender.port);
        RyOwned<RyName> from_name;
        if (!MakeName(from, from_name)) return;
        uint32_t index = 0;
        if (socket.listening && !RyFindOpenSocket(from_name.get(), index))
        {
            auto *peer = new RySocket;
            peer->name = RyValueRetain(from_name.get());
            peer->descriptor = socket.descriptor;
            peer->datagram = true;
            peer->no_deadline = true;
            peer->shared_descriptor = true;
            peer->owner = RyObjectHandle::Retain(socket.owner);
            if (!RyAddOpenSocket(peer))
            {
                RyErrorReset();
                delete peer;
            }
        }
        PostBytes(socket.owner, socket.message, from_name.get(), datagram, socket.name);
    }
    socket.read_pending = false;
    socket.activity = true;
}

} // namespace

void RySocket::HandleRead()
{
    if (datagram && descriptor >= 0 && !shared_descriptor)
    {
        ReadDatagram(*this);
        return;
    }
    if (listening)
    {
        HandleAccept();
        activity = true;
        return;
    }
    StraightRead *straight = buffer.empty() ? FindStraightRead(this) : nullptr;
    if (straight != nullptr)
        FillStraightRead(*this, *straight);
    else if (descriptor >= 0 && !datagram && !Overfull(*this))
    {
        uint32_t chunk = 65536;
        if (!secure && (!HostSocketPendingBytes(descriptor, chunk) || chunk == 0)) chunk = 1;
        // The kernel may hold megabytes: the buffer never grows past its limit.
        chunk = uint32_t(std::min<size_t>(chunk, kRySocketReadBufferLimit - buffer.size()));
        int reason = 0;
        char *room = buffer.Fill(chunk);
        int64_t count = -1;
        if (room == nullptr)
            error_text = "out of memory";
        else
        {
            count = RySocketChannelRead(*this, room, chunk, reason);
            buffer.Unfill(chunk - size_t(count > 0 ? count : 0));
        }
        Received(*this, count, reason);
    }
    read_pending = false;
    ProcessReadQueue();
    // An end or a failure the TLS library met after the records it gave is answered when a read
    // waits for more than is held, as a read of the kernel would answer it then: no readiness
    // may come for what the library has taken. Until then the bytes before it are read as any.
    size_t take = 0;
    bool eof = false;
    if (secure && descriptor >= 0 && RySocketTlsHoldsReadEnd(*this) && !read_queue.empty() &&
        FindStraightRead(this) == nullptr && !Match(*this, *read_queue.front(), take, eof))
    {
        int reason = 0;
        int64_t count = RySocketChannelRead(*this, nullptr, 0, reason);
        Received(*this, count, reason);
        ProcessReadQueue();
    }
}

void RySocket::ProcessReadQueue()
{
    if (busy) return;
    while (!read_queue.empty())
    {
        RySocketReadRequest *request = read_queue.front();
        size_t take = 0;
        bool eof = false;
        if (!Match(*this, *request, take, eof))
        {
            if (Overfull(*this)) FailOverfull(*this);
            break;
        }
        bool had_bytes = !buffer.empty();
        RyOwned<RyData> bytes;
        bool made = Take(*this, *request, take, bytes.out());
        RyOwnedHandle target = RyOwnedHandle::Retaining(request->target);
        RyNameRef message = RyValueRetain(request->message);
        read_queue.pop_front();
        delete request;
        SyncHeads(*this);
        if (message != nullptr && made) PostData(target, message, name, bytes.get(), nullptr);
        RyValueRelease(message);
        activity = true;
        if (had_bytes && buffer.empty() && descriptor < 0 && error_text.empty())
            RySocketPost(owner, "socketClosed", RyValueOf(RyNameGetString(name)));
    }
}

void RySocket::Read(RyExecContext &context, uint32_t count, const std::string *separator,
                    RyNameRef read_message, RyDataRef &r_bytes, bool &r_delivered)
{
    RySocketsChanging changing;
    r_delivered = false;
    RyObject *reader = context.GetObject();
    if (datagram)
    {
        RyValueRelease(message);
        message = RyValueRetain(read_message);
        if (reader != nullptr)
        {
            RyObjectHandle::Release(owner);
            owner = RyObjectHandle::Retain(reader->GetHandle());
        }
        return;
    }
    if (listening) return context.SetTheResultToStaticCString("can't read from this socket");
    auto *request = new RySocketReadRequest;
    request->deadline = Now() + RySocketTimeoutInterval;
    request->count = count;
    request->has_separator = separator != nullptr;
    if (separator != nullptr) request->separator = *separator;
    if (reader != nullptr) request->target = RyObjectHandle::Retain(reader->GetHandle());
    request->message = RyValueRetain(read_message);
    read_queue.push_back(request);
    SyncHeads(*this);
    if (read_message != nullptr)
    {
        read_pending = true;
        ProcessReadQueue();
        context.SetTheResultToEmpty();
        return;
    }
    busy = true;
    // Bytes already held that serve the read are taken without reading more, so a reader that
    // keeps up holds no more than the kernel hands over at a time.
    size_t ready = 0;
    bool at_end = false;
    Straight straight = Straight::kNotTried;
    if (read_queue.front() != request || !Match(*this, *request, ready, at_end))
    {
        straight = read_queue.front() == request ? ReadStraight(*this, request, r_bytes)
                                                 : Straight::kNotTried;
        if (straight == Straight::kDelivered)
        {
            r_delivered = r_bytes != nullptr;
            RemoveRequest(*this, read_queue, request);
            busy = false;
            return;
        }
        if (straight == Straight::kNotTried) HandleRead();
    }
    const char *stop = nullptr;
    if (straight == Straight::kInterrupted || Aborted(0)) stop = "interrupted";
    while (stop == nullptr)
    {
        size_t take = 0;
        bool eof = false;
        if (!read_queue.empty() && read_queue.front() == request &&
            Match(*this, *request, take, eof))
        {
            r_delivered = Take(*this, *request, take, r_bytes);
            RemoveRequest(*this, read_queue, request);
            busy = false;
            if (eof) context.SetTheResultToStaticCString("eof");
            return;
        }
        if (Overfull(*this)) FailOverfull(*this);
        if (!error_text.empty()) break;
        if (descriptor < 0 || !IsQueued(read_queue, request))
            stop = "eof";
        else if (Now() > request->deadline)
            stop = "timeout";
        else if (Aborted(kBlockingStep))
            stop = "interrupted";
    }
    if (stop == nullptr)
        context.SetTheResultToCString(error_text.c_str());
    else
        context.SetTheResultToStaticCString(stop);
    RemoveRequest(*this, read_queue, request);
    busy = false;
}

void RySocketWrite(RyExecContext &context, std::string_view data, RySocket &socket,
                   RyObject *writer, RyNameRef message)
{
    RySocketsChanging changing;
    RyObjectHandle *target = writer != nullptr ? writer->GetHandle() : nullptr;
    if (socket.datagram)
    {
        bool sent = false;
        if (socket.shared_descriptor)
        {
            std::string host, port_text, tag;
            RyNetworkSplitSocketName(RySocketNameText(socket.name), host, port_text, tag);
            HostSocketAddress address;
            char *end = nullptr;
            unsigned long port = std::strtoul(port_text.c_str(), &end, 10);
            if (!port_text.empty() && end != nullptr && *end == '\0' && port <= 65535 &&
                HostSocketAddressFromText(host.c_str(), address))
            {
                address.port = uint16_t(port);
                sent = HostSocketSendTo(socket.descriptor, data.data(), uint32_t(data.size()),
                                        address);
            }
        }
        else if (socket.descriptor >= 0)
        {
            uint32_t written = 0;
            sent = HostSocketSend(socket.descriptor, data.data(), uint32_t(data.size()), written) ==
                   kHostSocketDone;
        }
        if (!sent) return context.SetTheResultToStaticCString("error sending datagram");
        if (message != nullptr)
        {
            RySocketPost(target, message, RyValueOf(RyNameGetString(socket.name)));
            socket.activity = true;
        }
        return;
    }
    // A blocking write with nothing queued before it goes straight from the caller's bytes, as
    // far as the kernel takes them: only what it does not take is copied into the queue. Secure
    // writes always queue, since the library must be offered the same bytes again after a retry.
    if (message == nullptr && !socket.secure && socket.no_deadline && !socket.closing &&
        socket.descriptor >= 0 && socket.write_queue.empty())
    {
        while (!data.empty())
        {
            int reason = 0;
            uint32_t length = uint32_t(std::min<size_t>(data.size(), 1u << 30));
            int64_t count = RySocketChannelWrite(socket, data.data(), length, reason);
            if (count <= 0) break;
            data.remove_prefix(size_t(count));
        }
        if (data.empty()) return;
    }
    auto *request = new RySocketWriteRequest;
    request->deadline = Now() + RySocketTimeoutInterval;
    request->target = RyObjectHandle::Retain(target);
    request->message = RyValueRetain(message);
    request->data = std::string(data);
    request->secure = socket.secure;
    socket.write_queue.push_back(request);
    SyncHeads(socket);
    if (message != nullptr)
    {
        if (socket.no_deadline) socket.HandleWrite();
        return;
    }
    socket.busy = true;
    if (socket.no_deadline) socket.HandleWrite();
    const char *stop = nullptr;
    for (;;)
    {
        if (!socket.error_text.empty()) break;
        if (socket.descriptor < 0 || !IsQueued(socket.write_queue, request))
            stop = "socket closed";
        else if (!socket.write_queue.empty() && socket.write_queue.front() == request &&
                 request->written == request->data.size())
            break;
        else if (Now() > request->deadline)
            stop = "timeout";
        else if (Aborted(kBlockingStep))
            stop = "interrupted";
        if (stop != nullptr) break;
    }
    if (stop != nullptr)
        context.SetTheResultToStaticCString(stop);
    else if (!socket.error_text.empty())
        context.SetTheResultToCString(socket.error_text.c_str());
    RemoveRequest(socket, socket.write_queue, request);
    socket.busy = false;
}

void RySocket::HandleWrite()
{
    if (!no_deadline && !datagram)
    {
        if (message != nullptr && RyObjectHandle::IsValid(owner))
        {
            RySocketPost(owner, message, RyValueOf(RyNameGetString(name)));
            activity = true;
            RyValueRelease(message);
            message = nullptr;
        }
        no_deadline = true;
    }
    while (!write_queue.empty() && descriptor >= 0)
    {
        RySocketWriteRequest *request = write_queue.front();
        int reason = 0;
        uint32_t remaining = uint32_t(request->data.size() - request->written);
        int64_t count = remaining == 0
                            ? 0
                            : RySocketChannelWrite(*this, request->data.data() + request->written,
                                                   remaining, reason);
        if (count < 0)
        {
            if (reason == kRySocketRetry) break;
            std::string tls = secure ? RySocketTlsErrorText() : std::string();
            error_text = !tls.empty() ? tls : NumberedText("Error %d on socket", reason);
            CloseAndNotify();
            break;
        }
        if (count > 0)
        {
            request->written += uint32_t(count);
            request->deadline = Now() + RySocketTimeoutInterval;
        }
        if (request->written < request->data.size() || request->message == nullptr) break;
        RyOwnedHandle target = RyOwnedHandle::Retaining(request->target);
        RyNameRef done = RyValueRetain(request->message);
        write_queue.pop_front();
        delete request;
        SyncHeads(*this);
        RySocketPost(target, done, RyValueOf(RyNameGetString(name)));
        RyValueRelease(done);
        activity = true;
    }
    if (closing && write_queue.empty() && descriptor >= 0)
    {
        // Drained after the script's close: the socket goes quietly.
        busy = true;
        CloseAndNotify();
        busy = false;
    }
}

void RySocket::HandleAccept()
{
    int connection = -1;
    HostSocketAddress peer;
    if (!HostSocketAccept(descriptor, connection, peer)) return;
    if (!RyObjectHandle::IsValid(owner))
    {
        HostSocketClose(connection);
        return;
    }
    std::string text = RyNetworkAddressName(peer, uint32_t(connection));
    RyOwned<RyName> connection_name;
    if (!MakeName(text, connection_name))
    {
        HostSocketClose(connection);
        return;
    }
    auto *socket = new RySocket;
    socket->name = RyValueRetain(connection_name.get());
    socket->descriptor = connection;
    socket->no_deadline = true;
    socket->owner = RyObjectHandle::Retain(owner);
    if (!RyAddOpenSocket(socket))
    {
        RyErrorReset();
        delete socket;
        return;
    }
    if (message != nullptr)
    {
        RyOwned<RyName> message_name(RyValueRetain(message));
        Post(owner, message_name.get(),
             {RyValueOf(RyNameGetString(connection_name.get())), RyValueOf(RyNameGetString(name))});
    }
    activity = true;
}

void RySocket::Close()
{
    RySocketsChanging changing;
    for (RySocketReadRequest *request : read_queue)
        delete request;
    read_queue.clear();
    buffer.clear();
    if (write_queue.empty()) CloseDescriptor();
    closing = true;
    SyncHeads(*this);
}

int64_t RySocketChannelRead(RySocket &socket, char *r_bytes, uint32_t capacity, int &r_reason)
{
    if (socket.secure) return RySocketTlsRead(socket, r_bytes, capacity, r_reason);
    uint32_t received = 0;
    switch (HostSocketReceive(socket.descriptor, r_bytes, capacity, received))
    {
    case kHostSocketDone:
        return received;
    case kHostSocketEnded:
        return 0;
    case kHostSocketWouldBlock:
        r_reason = kRySocketRetry;
        return -1;
    case kHostSocketFailed:
        break;
    }
    r_reason = int(HostErrorGetLast());
    return -1;
}

int64_t RySocketChannelWrite(RySocket &socket, const char *bytes, uint32_t length, int &r_reason)
{
    if (socket.secure) return RySocketTlsWrite(socket, bytes, length, r_reason);
    uint32_t sent = 0;
    switch (HostSocketSend(socket.descriptor, bytes, length, sent))
    {
    case kHostSocketDone:
        return sent;
    case kHostSocketEnded:
    case kHostSocketWouldBlock:
        r_reason = kRySocketRetry;
        return -1;
    case kHostSocketFailed:
        break;
    }
    r_reason = int(HostErrorGetLast());
    return -1;
}
