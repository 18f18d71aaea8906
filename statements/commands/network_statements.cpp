// Parsing and running "accept", "secure", "post", "load" and "unload".
#include "statements/commands/network_statements.h"

#include "exec/network/network.h"
#include "foundation/values/owned.h"
#include "modules/extension/extension_registry.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kErrorAccept = 4,
    kParseErrorVerification = 259,
    kParseErrorSecureSocket = 539,
    kParseErrorSecureName = 540,
    kParseErrorSecureVerification = 541,
    kParseErrorSecureHostWord = 549,
    kParseErrorSecureHost = 548,
    kParseErrorPostValue = 282,
    kParseErrorPostTo = 283,
    kParseErrorPostUrl = 284,
    kParseErrorLoadUrl = 216,
    kParseErrorLoadMessage = 217,
    kParseErrorLoadFrom = 561,
    kParseErrorLoadKind = 560,
    kParseErrorLoadSource = 556,
    kParseErrorLoadResource = 557,
    kParseErrorLoadPath = 558,
    kParseErrorLoadResourcePath = 559,
    kParseErrorUnload = 433,
    kExecErrorSecureSocket = 805,
    kExecErrorSecureHost = 808,
    kExecErrorPostValue = 399,
    kExecErrorPostUrl = 398,
    kExecErrorLoadUrl = 288,
    kExecErrorLoadMessage = 289,
    kExecErrorLoadSource = 867,
    kExecErrorLoadResourcePath = 868,
};

RyParseStatus ParseInto(RyTokenScanner &scanner, RyExpressionSlot &r_slot, uint16_t code)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

bool SkipMessageWord(RyTokenScanner &scanner)
{
    return RyStatementSkipWord(scanner, {"message", "callback", "keyword", "empty", "new"});
}

} // namespace

RyParseStatus RyAcceptStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"secure"}))
        m_secure = true;
    else if (RyStatementSkipWord(scanner, {"datagram", "datagrams"}))
        m_datagram = true;
    // The word before "on" ("connections", say) may be left out.
    (void)RyStatementSkipWord(scanner, {"connections", "datagram", "datagrams", "port", "secure"});
    if (!RyStatementSkipWord(scanner, {"on"}) || !RyStatementSkipWord(scanner, {"port"}))
        return RyStatementFail(scanner, kErrorAccept);
    if (ParseInto(scanner, m_port, kErrorAccept) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"with"}) || !SkipMessageWord(scanner))
        return RyStatementFail(scanner, kErrorAccept);
    if (ParseInto(scanner, m_message, kErrorAccept) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kParseErrorVerification);
        m_verify = true;
    }
    else if (RyStatementSkipWord(scanner, {"without"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kErrorAccept);
        m_verify = false;
    }
    return kRyParseStatusNormal;
}

void RyAcceptStatement::Exec(RyExecContext &context)
{
    uint32_t port = 0;
    if (!context.EvalExprAsUInt(m_port.get(), kErrorAccept, port)) return;
    if (port > 65535) return context.Throw(kErrorAccept);
    RyOwned<RyName> message;
    if (!context.EvalExprAsName(m_message.get(), kErrorAccept, message.out())) return;
    if (m_datagram)
        RyNetworkExecAcceptDatagramConnections(context, uint16_t(port), message.get());
    else if (m_secure)
        RyNetworkExecAcceptSecureConnections(context, uint16_t(port), message.get(), m_verify);
    else
        RyNetworkExecAcceptConnections(context, uint16_t(port), message.get());
}

RyParseStatus RySecureStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!RyStatementSkipWord(scanner, {"socket"}))
        return RyStatementFail(scanner, kParseErrorSecureSocket);
    if (ParseInto(scanner, m_socket, kParseErrorSecureName) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kParseErrorSecureVerification);
        verify_certificates = true;
        if (RyStatementSkipWord(scanner, {"for"}))
        {
            if (!RyStatementSkipWord(scanner, {"host"}))
                return RyStatementFail(scanner, kParseErrorSecureHostWord);
            if (ParseInto(scanner, m_host, kParseErrorSecureHost) != kRyParseStatusNormal)
                return kRyParseStatusError;
        }
    }
    if (RyStatementSkipWord(scanner, {"without"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kParseErrorSecureVerification);
        verify_certificates = false;
    }
    return kRyParseStatusNormal;
}

void RySecureStatement::Exec(RyExecContext &context)
{
    RyOwned<RyName> socket, host;
    if (!context.EvalExprAsName(m_socket.get(), kExecErrorSecureSocket, socket.out()) ||
        !context.EvalOptionalExprAsName(m_host.get(), kRyEmptyName, kExecErrorSecureHost,
                                        host.out()))
        return;
    RyNetworkExecSecureSocket(context, socket.get(), verify_certificates, host.get());
}

RyParseStatus RyPostStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseInto(scanner, m_value, kParseErrorPostValue) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"to", "rel", "relative"}))
        return RyStatementFail(scanner, kParseErrorPostTo);
    (void)RyStatementSkipWord(scanner, {"url"});
    return ParseInto(scanner, m_url, kParseErrorPostUrl);
}

void RyPostStatement::Exec(RyExecContext &context)
{
    RyOwned<RyValue> value;
    RyOwned<RyString> url;
    if (!context.EvalExprAsValue(m_value.get(), kExecErrorPostValue, value.out()) ||
        !context.EvalExprAsString(m_url.get(), kExecErrorPostUrl, url.out()))
        return;
    RyNetworkExecPostToURL(context, value.get(), url.get());
}

RyParseStatus RyLoadStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"extension"}))
    {
        m_extension = true;
        if (!RyStatementSkipWord(scanner, {"from"}))
            return RyStatementFail(scanner, kParseErrorLoadFrom);
        if (RyStatementSkipWord(scanner, {"data"}))
            m_from_data = true;
        else if (!RyStatementSkipWord(scanner, {"file"}))
            return RyStatementFail(scanner, kParseErrorLoadKind);
        if (ParseInto(scanner, m_source, kParseErrorLoadSource) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
        if (!RyStatementSkipWord(scanner, {"resource"}))
            return RyStatementFail(scanner, kParseErrorLoadResource);
        if (!RyStatementSkipWord(scanner, {"path"}))
            return RyStatementFail(scanner, kParseErrorLoadPath);
        return ParseInto(scanner, m_second, kParseErrorLoadResourcePath);
    }
    (void)RyStatementSkipWord(scanner, {"url"});
    if (ParseInto(scanner, m_source, kParseErrorLoadUrl) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    (void)SkipMessageWord(scanner);
    return ParseInto(scanner, m_second, kParseErrorLoadMessage);
}

void RyLoadStatement::Exec(RyExecContext &context)
{
    if (m_extension)
    {
        RyOwned<RyString> path;
        RyOwned<RyValue> source;
        if (m_second != nullptr &&
            !context.EvalExprAsString(m_second.get(), kExecErrorLoadResourcePath, path.out()))
            return;
        if (!context.EvalExprAsValue(m_source.get(), kExecErrorLoadSource, source.out())) return;
        if (m_from_data)
        {
            RyOwned<RyData> data;
            if (!context.ConvertToData(source, data.out()))
                return context.Throw(kExecErrorLoadSource);
            return RyExtensionLoadFromData(context, data, path);
        }
        RyOwned<RyString> file;
        if (!context.ConvertToString(source, file.out()))
            return context.Throw(kExecErrorLoadSource);
        return RyExtensionLoadFromFile(context, file, path);
    }
    RyOwned<RyName> message;
    RyOwned<RyString> url;
    if (!context.EvalOptionalExprAsName(m_second.get(), kRyEmptyName, kExecErrorLoadMessage,
                                        message.out()) ||
        !context.EvalExprAsString(m_source.get(), kExecErrorLoadUrl, url.out()))
        return;
    RyNetworkExecLoadURL(context, url.get(), message.get());
}

RyParseStatus RyUnloadStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"extension"}))
        m_extension = true;
    else
        (void)RyStatementSkipWord(scanner, {"url"});
    return ParseInto(scanner, m_source, kParseErrorUnload);
}

void RyUnloadStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_source.get(), kExecErrorLoadUrl, text.out())) return;
    if (m_extension) return RyExtensionUnload(context, text);
    RyNetworkExecUnloadURL(context, text.get());
}
