// The socket commands and the host-name functions over the socket layer and the lookups.
#include "exec/network/network.h"

#include <string>
#include <string_view>

#include "exec/network/names.h"
#include "exec/network/sockets.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/modes/variant_refusals.h"
#include "objects/network/socket.h"
#include "objects/system/facade.h"
#include "script/error_numbers.h"

namespace
{

enum : uint32_t
{
    kUnitItem = 9,
    kUnitLine = 10,
    kUnitWord = 16,
};

// Turns a string into its native bytes; a null reference gives the same empty text as an empty
// string, so callers pass optional strings without a check of their own.
std::string Native(RyStringRef text)
{
    uint32_t length = 0;
    // Bytes held as they are (binary data made text) are copied once, straight from where they lie.
    if (text != nullptr && RyStringIsNative(text))
        if (const char *chars = RyStringGetNativeCharPtrAndLength(text, length))
            return std::string(chars, length);
    // The length is worked out afresh here because the shortcut above may have been skipped,
    // leaving it 0, or may have been tried without yielding a pointer.
    length = text != nullptr ? RyStringGetLength(text) : 0;
    std::string native(length, '\0');
    if (length != 0) RyStringGetNativeChars(text, RyRange{0, length}, native.data());
    return native;
}

std::string Native(RyNameRef name)
{
    return name != nullptr ? Native(RyNameGetString(name)) : std::string();
}

// Leaves a string in r_value on both paths. If the text cannot be made into a string, the pending
// error is cleared and the shared empty string is retained, so the caller holds a reference it can
// release either way.
void Answer(const std::string &text, RyStringRef &r_value)
{
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
}

// A null name and a name of no characters count alike. The commands below use this to hand the
// socket layer nullptr for an optional argument left blank, so that layer has one form of "not
// given" to handle.
bool IsEmpty(RyNameRef name)
{
    return name == nullptr || RyStringIsEmpty(RyNameGetString(name));
}

// Network access must be allowed, or the deploy mode must allow the host.
bool MayReach(RyExecContext &context, const std::string &host)
{
    // The host is asked about first, so one that the deploy mode allows never gets to the general
    // permission call. A string that could not be made falls through to that call just as a
    // refused host does, with its error cleared beforehand.
    RyOwned<RyString> text;
    if (RyStringCreateWithNativeChars(host.data(), uint32_t(host.size()), text.out()) &&
        RyModeCanAccessHost(text.get()))
        return true;
    RyErrorReset();
    return context.EnsureNetworkAccessIsAllowed();
}

// Answers a pointer borrowed from the table of open sockets, or nullptr for a null or unknown
// name. The index means something only when the lookup succeeds, hence the test before the table
// is read.
RySocket *FindSocket(RyNameRef name)
{
    uint32_t index = 0;
    if (name == nullptr || !RyFindOpenSocket(name, index)) return nullptr;
    return RyOpenSockets[index];
}

void OpenSocket(RyExecContext &context, RyNameRef name, RyNameRef from, RyNameRef message,
                RyNameRef host, bool datagram, bool secure, bool verify)
{
    // Permission is settled before the table is searched, so a refused script gets the same
    // outcome whether or not a socket of that name is open. Only the host part of the name is
    // judged, without port or tag.
    if (!MayReach(context, RyNetworkGetSocketHost(Native(name)))) return;
    if (FindSocket(name) != nullptr)
        return context.SetTheResultToStaticCString("socket is already open");
    // Emptied before the open and not after it, so that a text the open call leaves in the result
    // is still there when this function returns.
    context.SetTheResultToEmpty();
    RySocket *socket = RySocketOpen(context, name, IsEmpty(from) ? nullptr : from, datagram,
                                    context.GetObject(), IsEmpty(message) ? nullptr : message,
                                    secure, verify, IsEmpty(host) ? nullptr : host);
    if (socket == nullptr) return;
    // Until the table takes the socket, this function owns it. When adding fails, nothing else
    // will dispose of the socket, so it is deleted here and the script is told through the result.
    if (!RyAddOpenSocket(socket))
    {
        RyErrorReset();
        delete socket;
        context.SetTheResultToStaticCString("can't create socket");
    }
}

void Accept(RyExecContext &context, uint16_t port, RyNameRef message, bool datagram, bool secure)
{
    context.SetTheResultToEmpty();
    // "It" becomes empty data before anything can fail. A refused permission or a failed accept
    // therefore leaves empty data there, and not the value of some earlier command; only a
    // complete success replaces it, with the name of the new socket.
    RyOwned<RyData> empty;
    if (RyDataCreateWithBytes(nullptr, 0, empty.out()))
        context.SetItToValue(RyValueOf(empty.get()));
    else
        RyErrorReset();
    if (!context.EnsureNetworkAccessIsAllowed()) return;
    RySocket *socket = RySocketAccept(context, port, context.GetObject(),
                                      IsEmpty(message) ? nullptr : message, datagram, secure);
    if (socket == nullptr) return;
    // The same ownership rule as in OpenSocket: the socket belongs to this function until the
    // table has it. Its name is read for "it" only after that, since the failing branch has
    // deleted the object.
    if (!RyAddOpenSocket(socket))
    {
        RyErrorReset();
        delete socket;
        return context.SetTheResultToStaticCString("can't create socket");
    }
    context.SetItToValue(RyValueOf(RyNameGetString(socket->name)));
}

void ReadFromSocket(RyExecContext &context, RyNameRef name, uint32_t count,
                    const std::string *separator, RyNameRef message)
{
    RySocket *socket = FindSocket(name);
    if (socket == nullptr) return context.SetTheResultToStaticCString("socket is not open");
    // A datagram read needs a message to deliver to; without one it is an execution error, not a
    // text in the result. The check comes before the result is emptied, so the throw leaves the
    // result untouched.
    if (socket->datagram && IsEmpty(message)) return context.Throw(kRyExecErrorDatagramRead);
    context.SetTheResultToEmpty();
    RyOwned<RyData> data;
    bool delivered = false;
    socket->Read(context, count, separator, IsEmpty(message) ? nullptr : message, data.out(),
                 delivered);
    // With a message, "it" is left alone: whatever is read goes to the message. Without one, the
    // data read goes into "it", and a read that delivered nothing gives empty data, so the script
    // never sees a leftover value.
    if (!IsEmpty(message)) return;
    if (!delivered && !RyDataCreateWithBytes(nullptr, 0, data.out()))
    {
        RyErrorReset();
        return;
    }
    context.SetItToValue(RyValueOf(data.get()));
}

// Both write commands end here. The view only borrows the caller's bytes, which are sure to last
// just until this call returns.
void WriteBytes(RyExecContext &context, RyNameRef name, std::string_view bytes, RyNameRef message)
{
    RySocket *socket = FindSocket(name);
    if (socket == nullptr) return context.SetTheResultToStaticCString("socket is not open");
    context.SetTheResultToEmpty();
    RySocketWrite(context, bytes, *socket, context.GetObject(),
                  IsEmpty(message) ? nullptr : message);
}

} // namespace

void RyNetworkExecOpenSocket(RyExecContext &context, RyNameRef name, RyNameRef from,
                             RyNameRef message, RyNameRef host)
{
    OpenSocket(context, name, from, message, host, false, false, false);
}

void RyNetworkExecOpenSecureSocket(RyExecContext &context, RyNameRef name, RyNameRef from,
                                   RyNameRef message, RyNameRef host, bool verify)
{
    OpenSocket(context, name, from, message, host, false, true, verify);
}

void RyNetworkExecOpenDatagramSocket(RyExecContext &context, RyNameRef name, RyNameRef from,
                                     RyNameRef message, RyNameRef host)
{
    OpenSocket(context, name, from, message, host, true, false, false);
}

void RyNetworkExecAcceptConnections(RyExecContext &context, uint16_t port, RyNameRef message)
{
    Accept(context, port, message, false, false);
}

void RyNetworkExecAcceptDatagramConnections(RyExecContext &context, uint16_t port,
                                            RyNameRef message)
{
    Accept(context, port, message, true, false);
}

void RyNetworkExecAcceptSecureConnections(RyExecContext &context, uint16_t port, RyNameRef message,
                                          bool)
{
    // Accepted connections run plain: no certificate or key for a server side is configured.
    Accept(context, port, message, false, true);
}

void RyNetworkExecReadFromSocketFor(RyExecContext &context, RyNameRef name, uint32_t count,
                                    uint32_t unit, RyNameRef message)
{
    // Stays empty for a unit not listed, which then becomes a null pointer below. Unit 10 with
    // count 3 passes a line feed and 3; unit 5 with count 3 passes no separator, so 3 is a number
    // of bytes.
    std::string separator;
    if (unit == kUnitItem)
        separator = ",";
    else if (unit == kUnitLine)
        separator = "\n";
    else if (unit == kUnitWord)
        separator = " ";
    ReadFromSocket(context, name, count, separator.empty() ? nullptr : &separator, message);
}

void RyNetworkExecReadFromSocketUntil(RyExecContext &context, RyNameRef name, RyStringRef separator,
                                      RyNameRef message)
{
    std::string bytes = Native(separator);
    // The count is 0 because the separator alone ends this read. A null separator is passed on as
    // null, while an empty string is passed as a separator of no bytes, so the two stay distinct
    // for the socket.
    ReadFromSocket(context, name, 0, separator != nullptr ? &bytes : nullptr, message);
}

void RyNetworkExecWriteToSocket(RyExecContext &context, RyNameRef name, RyStringRef data,
                                RyNameRef message)
{
    // Bytes held as they are go from where they lie; others are made native first.
    uint32_t length = 0;
    // The pointer is null for a null string, for one not held as native bytes, and when the call
    // yields none. All three cases take the copying path below, where a null string becomes an
    // empty write.
    const char *chars = data != nullptr && RyStringIsNative(data)
                            ? RyStringGetNativeCharPtrAndLength(data, length)
                            : nullptr;
    if (chars != nullptr)
        return WriteBytes(context, name, std::string_view(chars, length), message);
    // A named local and not a temporary inside a view, so the bytes stay alive for the whole of
    // the write call.
    std::string native = Native(data);
    WriteBytes(context, name, native, message);
}

void RyNetworkExecWriteDataToSocket(RyExecContext &context, RyNameRef name, RyDataRef data,
                                    RyNameRef message)
{
    WriteBytes(context, name,
               std::string_view(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                RyDataGetLength(data)),
               message);
}

void RyNetworkExecCloseSocket(RyExecContext &context, RyNameRef name)
{
    RySocket *socket = FindSocket(name);
    if (socket == nullptr) return context.SetTheResultToStaticCString("socket is not open");
    socket->Close();
    context.SetTheResultToEmpty();
}

void RyNetworkExecSecureSocket(RyExecContext &context, RyNameRef name, bool verify, RyNameRef host)
{
    RySocket *socket = FindSocket(name);
    if (socket == nullptr) return context.SetTheResultToStaticCString("socket is not open");
    socket->MakeSecure(verify, IsEmpty(host) ? nullptr : host);
    context.SetTheResultToEmpty();
}

void RyNetworkEvalOpenSockets(RyExecContext &, RyStringRef &r_value)
{
    // The timeout check runs before the table is walked, so whatever it changes there already
    // shows in this answer.
    RyCheckSocketTimeouts(RySystemGetCurrentTime());
    std::string list;
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
    {
        // A closing socket can still stand in the table, but scripts are not shown it. The line
        // feed is added by looking at the list and not at the index, so skipped sockets leave no
        // blank lines: with the first of three closing, the answer is two names and one line feed.
        if (RyOpenSockets[i]->closing) continue;
        if (!list.empty()) list += '\n';
        list += Native(RyOpenSockets[i]->name);
    }
    Answer(list, r_value);
}

void RyNetworkEvalHostAddress(RyExecContext &, RyNameRef name, RyStringRef &r_value)
{
    RySocket *socket = FindSocket(name);
    // An unknown name is reported in the value itself; the result is not touched.
    Answer(socket == nullptr ? "not an open socket" : socket->GetLocalAddress(), r_value);
}

void RyNetworkEvalPeerAddress(RyExecContext &, RyNameRef name, RyStringRef &r_value)
{
    RySocket *socket = FindSocket(name);
    Answer(socket == nullptr ? "not an open socket" : socket->GetPeerAddress(), r_value);
}

void RyNetworkEvalHostName(RyExecContext &, RyStringRef &r_value)
{
    Answer(RyWinsockGetHostName(), r_value);
}

void RyNetworkEvalHostAddressToName(RyExecContext &context, RyStringRef address,
                                    RyStringRef &r_value)
{
    // The lookup itself is traffic: a script refused the network causes none.
    if (!MayReach(context, RyNetworkGetSocketHost(Native(address))))
    {
        r_value = RyValueRetain(kRyEmptyString);
        return;
    }
    std::string name = RyWinsockHostAddressToName(context, Native(address));
    // The name found is put to the same test as the address was. A mode may allow the address and
    // not the name it leads to, and without this second check the script would be given that name.
    if (!MayReach(context, name))
    {
        r_value = RyValueRetain(kRyEmptyString);
        return;
    }
    Answer(name, r_value);
}

void RyNetworkEvalHostNameToAddress(RyExecContext &context, RyStringRef name, RyNameRef message,
                                    RyStringRef &r_value)
{
    // Converted once, so the host that is checked and the text that is looked up come from the
    // same bytes.
    std::string host = Native(name);
    if (!MayReach(context, RyNetworkGetSocketHost(host)))
    {
        r_value = RyValueRetain(kRyEmptyString);
        return;
    }
    Answer(RyWinsockHostNameToAddress(context, host, context.GetObject(), message), r_value);
}
