// Parsing and evaluating the network and media-control functions.
#include "statements/functions/network_functions.h"

#include "exec/interface/multimedia.h"
#include "exec/network/network.h"
#include "foundation/values/owned.h"
#include "statements/language/statement_words.h"

namespace
{

// Parse codes are recorded when a call is malformed, exec codes when an argument does not evaluate
// to the wanted type. A function may use several: for hostNameToAddress a bad call records 183, a
// bad host 250 and a bad message 367.
enum : uint16_t
{
    kParseErrorHostAddress = 180,
    kParseErrorHostAddressToName = 181,
    kParseErrorHostNameToAddress = 183,
    kParseErrorPeerAddress = 271,
    kParseErrorUrlStatus = 439,
    kParseErrorProxyForUrl = 9,
    kParseErrorMciSendString = 240,
    kExecErrorSocketName = 247,
    kExecErrorAddress = 248,
    kExecErrorHostName = 250,
    kExecErrorMessage = 367,
    kExecErrorUrlStatus = 616,
    kExecErrorMciSendString = 307,
    kExecErrorProxyForUrl = 0,
};

// Stores a string as the result and takes over the caller's reference to it, which is why callers
// pass take(). A null text becomes the empty string, retained here so that the result holds a
// reference of its own in both cases.
void SetString(RyExecValue &r_value, RyStringRef text)
{
    // Resets the whole value first, so no field keeps something from an earlier use.
    r_value = RyExecValueEmpty();
    r_value.value = RyValueOf(text != nullptr ? text : RyValueRetain(kRyEmptyString));
    r_value.type = kRyExecValueTypeStringRef;
}

} // namespace

RyHostNameFunction::RyHostNameFunction() : RyNoArgumentStringFunction(RyNetworkEvalHostName) {}

RyOpenSocketsFunction::RyOpenSocketsFunction()
    : RyNoArgumentStringFunction(RyNetworkEvalOpenSockets)
{
}

RyCachedUrlsFunction::RyCachedUrlsFunction() : RyNoArgumentStringFunction(RyNetworkEvalCachedURLs)
{
}

RyParseStatus RySocketAddressFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *socket = nullptr;
    RyParseStatus status = ParseOneArgument(scanner, the_form, m_parse_code, socket);
    // The slot takes the node over before the status is returned, so whatever argument came back
    // is freed with this function even after a failed parse.
    m_socket.reset(socket);
    return status;
}

// Serves both the local and the peer address: the argument becomes a name, the subclass's routine
// turns the name into text, and a null text ends as the empty string.
void RySocketAddressFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyName> socket;
    if (!context.EvalExprAsName(m_socket.get(), kExecErrorSocketName, socket.out())) return;
    RyOwned<RyString> text;
    m_routine(context, socket.get(), text.out());
    // Checked before the result is written; on an error r_value is untouched and the owned text is
    // released on return.
    if (context.HasError()) return;
    SetString(r_value, text.take());
}

// This function and the peer's share Parse and Eval and the argument code 247; they differ in the
// routine and in the parse code, 180 here and 271 there.
RyHostAddressFunction::RyHostAddressFunction()
    : RySocketAddressFunction(kParseErrorHostAddress, RyNetworkEvalHostAddress)
{
}

RyPeerAddressFunction::RyPeerAddressFunction()
    : RySocketAddressFunction(kParseErrorPeerAddress, RyNetworkEvalPeerAddress)
{
}

RyHostAddressToNameFunction::RyHostAddressToNameFunction()
    : RyConversionFunction(kParseErrorHostAddressToName, kExecErrorAddress,
                           RyNetworkEvalHostAddressToName)
{
}

RyUrlStatusFunction::RyUrlStatusFunction()
    : RyConversionFunction(kParseErrorUrlStatus, kExecErrorUrlStatus, RyNetworkEvalURLStatus)
{
}

RyParseStatus RyHostNameToAddressFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyExpression *host = nullptr, *message = nullptr;
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, host, message);
    m_host.reset(host);
    m_message.reset(message);
    // Both slots are already filled at this point, so leaving early leaks neither argument. Any
    // status other than normal is reported as 183.
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorHostNameToAddress);
    return kRyParseStatusNormal;
}

void RyHostNameToAddressFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> host;
    RyOwned<RyName> message;
    // The evaluation stops at the first failure, so the message is not evaluated when the host
    // fails. A message that was not given becomes the empty name and is no error.
    if (!context.EvalExprAsString(m_host.get(), kExecErrorHostName, host.out()) ||
        !context.EvalOptionalExprAsName(m_message.get(), kRyEmptyName, kExecErrorMessage,
                                        message.out()))
        return;
    RyOwned<RyString> list;
    RyNetworkEvalHostNameToAddress(context, host.get(), message.get(), list.out());
    if (context.HasError()) return;
    SetString(r_value, list.take());
}

// The form flag is ignored: two or three parameters are read whether or not the call follows
// "the".
RyParseStatus RyHttpProxyForUrlFunction::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyExpression *url = nullptr, *host = nullptr, *script = nullptr;
    RyParseStatus status = ParseTwoOrThreeParams(scanner, url, host, script);
    m_url.reset(url);
    m_host.reset(host);
    m_script.reset(script);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorProxyForUrl);
    return kRyParseStatusNormal;
}

void RyHttpProxyForUrlFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyString> url, host, script;
    // All three arguments are evaluated in order, URL, host, script, and share one error code. The
    // script is the only one that may be absent.
    if (!context.EvalExprAsString(m_url.get(), kExecErrorProxyForUrl, url.out()) ||
        !context.EvalExprAsString(m_host.get(), kExecErrorProxyForUrl, host.out()) ||
        !context.EvalOptionalExprAsNullableString(m_script.get(), kExecErrorProxyForUrl,
                                                  script.out()))
        return;
    RyOwned<RyString> answer;
    // The test is on the parsed node and not on its value: a third argument that evaluates to an
    // empty string still selects the routine that takes a script. Only a call with two arguments
    // uses the current settings' routine.
    if (m_script != nullptr)
        RyNetworkEvalProxyForURL(context, url.get(), host.get(), script.get(), answer.out());
    else
        RyNetworkEvalProxyForURLCurrent(context, url.get(), host.get(), answer.out());
    SetString(r_value, answer.take());
}

RyMciSendStringFunction::RyMciSendStringFunction()
    : RyConversionFunction(kParseErrorMciSendString, kExecErrorMciSendString,
                           RyExecMultimedia::EvalMciSendString)
{
}

RyParseStatus RyMciSendStringFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    // The position is set here because this path never reaches the template's parse.
    if (the_form)
    {
        InitPosition(scanner);
        return RyStatementFail(scanner, kParseErrorMciSendString);
    }
    return RyConversionFunction::Parse(scanner, the_form);
}
