// The global network properties over the engine-wide settings.
#include <cstdlib>
#include <string>

#include "exec/network/network.h"
#include "exec/network/sockets.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/open_tables.h"
#include "objects/network/network_settings.h"
#include "objects/utilities/utilities.h"
#include "platform/host/host_sockets.h"
#include "script/error_numbers.h"
#include "script/variable.h"

namespace
{

// Copies the string's characters as native bytes; a null reference gives an empty text, which the
// setters below treat like an empty value.
std::string Native(RyStringRef text)
{
    uint32_t length = text != nullptr ? RyStringGetLength(text) : 0;
    std::string native(length, '\0');
    if (length != 0) RyStringGetNativeChars(text, RyRange{0, length}, native.data());
    return native;
}

bool IsDigit(char c)
{
    // Compared by range, so the answer depends on neither the locale nor the sign of char; bytes
    // above 127 are simply not digits.
    return c >= '0' && c <= '9';
}

// A byte of a word, as a word boundary in the address rule below sees it: ASCII letters,
// digits and the underscore.
bool IsWordByte(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Whether four dotted numbers of one to three digits, none above 255, stand at `start` (where a
// word begins) with a word ending after the last.
bool AddressAt(const std::string &text, size_t start)
{
    size_t at = start;
    for (int part = 0; part < 4; part++)
    {
        if (part > 0)
        {
            if (at == text.size() || text[at] != '.') return false;
            at++;
        }
        size_t first = at;
        uint32_t value = 0;
        // Stops after three digits, so the value cannot pass 999 and cannot overflow. A fourth
        // digit fails later: in "1921.0.0.1" the next part wants a dot and finds "1".
        while (at < text.size() && at - first < 3 && IsDigit(text[at]))
            value = value * 10 + uint32_t(text[at++] - '0');
        // Refuses a part without digits, as in "1..2.3", and one out of range, such as 256.
        if (at == first || value > 255) return false;
    }
    return at == text.size() || !IsWordByte(text[at]);
}

// The interface must name an IPv4 address somewhere in its text, as a word of its own, or be an
// IPv6 literal.
bool NamesAddress(const std::string &text)
{
    std::string bytes;
    // The size test keeps this branch to IPv6, whose addresses have 16 bytes; a literal of any
    // other size has to pass the scan below.
    if (HostIpLiteralToBytes(text, bytes) && bytes.size() == 16) return true;
    // Tries each digit that begins a word, so a failed start does not end the search:
    // "300.1.2.3.4" fails at "300" but is accepted from the "1" after the dot.
    for (size_t start = 0; start < text.size(); start++)
        if (IsDigit(text[start]) && (start == 0 || !IsWordByte(text[start - 1])) &&
            AddressAt(text, start))
            return true;
    return false;
}

void Answer(const std::string &text, RyStringRef &r_value)
{
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
}

void AnswerValue(RyValueRef value, RyValueRef &r_value)
{
    // An unset value is answered as the empty string. Either way the caller receives a reference
    // of its own.
    r_value = RyValueRetain(value != nullptr ? value : RyValueOf(kRyEmptyString));
}

void Replace(RyValueRef &x_setting, RyValueRef value)
{
    // The new value is retained before the old one is released. If both are the same object and
    // the setting holds its last reference, the other order would free it before it was stored
    // again.
    RyValueRef old = x_setting;
    x_setting = RyValueRetain(value);
    RyValueRelease(old);
}

} // namespace

void RyNetworkGetFtpProxy(RyExecContext &, RyStringRef &r_value)
{
    if (RyFtpProxyHost.empty()) return Answer(std::string(), r_value);
    Answer(RyFtpProxyHost + ":" + std::to_string(RyFtpProxyPort), r_value);
}

void RyNetworkSetFtpProxy(RyExecContext &, RyStringRef value)
{
    std::string text = Native(value);
    size_t colon = text.find(':');
    RyFtpProxyHost = text.substr(0, colon);
    // The test for a missing colon matters: npos plus 1 wraps to 0, and the whole text would be
    // taken as the port.
    std::string port = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    // Both "cache" and "cache:" come here and get port 80.
    if (port.empty())
    {
        RyFtpProxyPort = 80;
        return;
    }
    // Checked before the conversion because strtoul would also accept leading spaces and a sign.
    // Five digits at most keep the number within an unsigned long.
    if (port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5) return;
    unsigned long number = std::strtoul(port.c_str(), nullptr, 10);
    // The range is tested before narrowing: 70000 would otherwise turn into port 4464.
    if (number <= 65535) RyFtpProxyPort = uint16_t(number);
}

void RyNetworkGetHttpProxy(RyExecContext &, RyValueRef &r_value)
{
    AnswerValue(RyNetworkSettingsGetHttpProxy(), r_value);
}

void RyNetworkSetHttpProxy(RyExecContext &, RyValueRef value)
{
    RyNetworkSettingsSetHttpProxy(value);
}

void RyNetworkGetHttpHeaders(RyExecContext &, RyValueRef &r_value)
{
    AnswerValue(RyHttpHeaders, r_value);
}

void RyNetworkSetHttpHeaders(RyExecContext &, RyValueRef value)
{
    Replace(RyHttpHeaders, value);
}

void RyNetworkGetSocketTimeoutInterval(RyExecContext &, double &r_value)
{
    r_value = RySocketTimeoutInterval * 1000;
}

void RyNetworkSetSocketTimeoutInterval(RyExecContext &, double value)
{
    // The setting is held in seconds and scripts speak milliseconds, so 5000 is stored as 5.
    // Anything below 1, zero and negatives included, becomes 0.001, which reads back as 1.
    RySocketTimeoutInterval = value < 1 ? 0.001 : value / 1000;
}

void RyNetworkGetDefaultNetworkInterface(RyExecContext &, RyStringRef &r_value)
{
    Answer(RySocketDefaultNetworkInterface, r_value);
}

void RyNetworkSetDefaultNetworkInterface(RyExecContext &context, RyStringRef value)
{
    std::string text = Native(value);
    // An empty text clears the interface and must be handled before the address check, which would
    // refuse it.
    if (text.empty())
    {
        RySocketDefaultNetworkInterface.clear();
        return;
    }
    // Throws before the assignment, so a refused text leaves the former interface in place.
    if (!NamesAddress(text)) return context.Throw(kRyExecErrorNetworkInterface);
    RySocketDefaultNetworkInterface = text;
}

void RyNetworkGetAllowDatagramBroadcasts(RyExecContext &, bool &r_value)
{
    r_value = RySocketAllowDatagramBroadcasts;
}

void RyNetworkSetAllowDatagramBroadcasts(RyExecContext &, bool value)
{
    RySocketAllowDatagramBroadcasts = value;
}

void RyNetworkGetUrlResponse(RyExecContext &, RyStringRef &r_value)
{
    // The variable may not exist yet or may hold no value; both give an empty answer, as does a
    // value that cannot be described as text.
    RyValueRef value = RyUrlResult != nullptr ? RyUrlResult->GetValueRef() : nullptr;
    if (value == nullptr || !RyValueCopyDescription(value, r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
}

void RyNetworkGetSslCertificates(RyExecContext &, RyStringRef &r_value)
{
    Answer(RySslCertificates, r_value);
}

void RyNetworkSetSslCertificates(RyExecContext &, RyStringRef value)
{
    // The list is stored before the context is dropped, so a context built afterwards finds the
    // new list.
    RySslCertificates = Native(value);
    // Setting the list, even to the same one, is how a script has files it changed read again.
    RySocketTlsForgetContext();
}
