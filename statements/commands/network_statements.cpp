// Parsing and running "accept", "secure", "post", "load" and "unload".
#include "statements/commands/network_statements.h"

#include "exec/network/network.h"
#include "foundation/values/owned.h"
#include "modules/extension/extension_registry.h"
#include "script/error_numbers.h"
#include "statements/language/statement_words.h"

namespace
{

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
        return RyStatementFail(scanner, kRyParseErrorAccept);
    if (ParseInto(scanner, m_port, kRyParseErrorAccept) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"with"}) || !SkipMessageWord(scanner))
        return RyStatementFail(scanner, kRyParseErrorAccept);
    if (ParseInto(scanner, m_message, kRyParseErrorAccept) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kRyParseErrorCallbackMessage);
        m_verify = true;
    }
    else if (RyStatementSkipWord(scanner, {"without"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kRyParseErrorAccept);
        m_verify = false;
    }
    return kRyParseStatusNormal;
}

void RyAcceptStatement::Exec(RyExecContext &context)
{
    uint32_t port = 0;
    if (!context.EvalExprAsUInt(m_port.get(), kRyExecErrorAccept, port)) return;
    if (port > 65535) return context.Throw(kRyExecErrorAccept);
    RyOwned<RyName> message;
    if (!context.EvalExprAsName(m_message.get(), kRyExecErrorAccept, message.out())) return;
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
        return RyStatementFail(scanner, kRyParseErrorSecureSocket);
    if (ParseInto(scanner, m_socket, kRyParseErrorSecureName) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kRyParseErrorSecureVerification);
        verify_certificates = true;
        if (RyStatementSkipWord(scanner, {"for"}))
        {
            if (!RyStatementSkipWord(scanner, {"host"}))
                return RyStatementFail(scanner, kRyParseErrorSecureHostWord);
            if (ParseInto(scanner, m_host, kRyParseErrorSecureHost) != kRyParseStatusNormal)
                return kRyParseStatusError;
        }
    }
    if (RyStatementSkipWord(scanner, {"without"}))
    {
        if (!RyStatementSkipWord(scanner, {"verification"}))
            return RyStatementFail(scanner, kRyParseErrorSecureVerification);
        verify_certificates = false;
    }
    return kRyParseStatusNormal;
}

void RySecureStatement::Exec(RyExecContext &context)
{
    RyOwned<RyName> socket, host;
    if (!context.EvalExprAsName(m_socket.get(), kRyExecErrorSecureSocket, socket.out()) ||
        !context.EvalOptionalExprAsName(m_host.get(), kRyEmptyName, kRyExecErrorSecureHost,
                                        host.out()))
        return;
    RyNetworkExecSecureSocket(context, socket.get(), verify_certificates, host.get());
}

RyParseStatus RyPostStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseInto(scanner, m_value, kRyParseErrorPostValue) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"to", "rel", "relative"}))
        return RyStatementFail(scanner, kRyParseErrorPostTo);
    (void)RyStatementSkipWord(scanner, {"url"});
    return ParseInto(scanner, m_url, kRyParseErrorPostUrl);
}

void RyPostStatement::Exec(RyExecContext &context)
{
    RyOwned<RyValue> value;
    RyOwned<RyString> url;
    if (!context.EvalExprAsValue(m_value.get(), kRyExecErrorPostValue, value.out()) ||
        !context.EvalExprAsString(m_url.get(), kRyExecErrorPostUrl, url.out()))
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
            return RyStatementFail(scanner, kRyParseErrorLoadFrom);
        if (RyStatementSkipWord(scanner, {"data"}))
            m_from_data = true;
        else if (!RyStatementSkipWord(scanner, {"file"}))
            return RyStatementFail(scanner, kRyParseErrorLoadKind);
        if (ParseInto(scanner, m_source, kRyParseErrorLoadSource) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
        if (!RyStatementSkipWord(scanner, {"resource"}))
            return RyStatementFail(scanner, kRyParseErrorLoadResource);
        if (!RyStatementSkipWord(scanner, {"path"}))
            return RyStatementFail(scanner, kRyParseErrorLoadPath);
        return ParseInto(scanner, m_second, kRyParseErrorLoadResourcePath);
    }
    (void)RyStatementSkipWord(scanner, {"url"});
    if (ParseInto(scanner, m_source, kRyParseErrorLoadUrl) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    (void)SkipMessageWord(scanner);
    return ParseInto(scanner, m_second, kRyParseErrorLoadMessage);
}

void RyLoadStatement::Exec(RyExecContext &context)
{
    if (m_extension)
    {
        RyOwned<RyString> path;
        RyOwned<RyValue> source;
        if (m_second != nullptr &&
            !context.EvalExprAsString(m_second.get(), kRyExecErrorLoadResourcePath, path.out()))
            return;
        if (!context.EvalExprAsValue(m_source.get(), kRyExecErrorLoadSource, source.out())) return;
        if (m_from_data)
        {
            RyOwned<RyData> data;
            if (!context.ConvertToData(source, data.out()))
                return context.Throw(kRyExecErrorLoadSource);
            return RyExtensionLoadFromData(context, data, path);
        }
        RyOwned<RyString> file;
        if (!context.ConvertToString(source, file.out()))
            return context.Throw(kRyExecErrorLoadSource);
        return RyExtensionLoadFromFile(context, file, path);
    }
    RyOwned<RyName> message;
    RyOwned<RyString> url;
    if (!context.EvalOptionalExprAsName(m_second.get(), kRyEmptyName, kRyExecErrorLoadMessage,
                                        message.out()) ||
        !context.EvalExprAsString(m_source.get(), kRyExecErrorLoadUrl, url.out()))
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
    return ParseInto(scanner, m_source, kRyParseErrorUnload);
}

void RyUnloadStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_source.get(), kRyExecErrorLoadUrl, text.out())) return;
    if (m_extension) return RyExtensionUnload(context, text);
    RyNetworkExecUnloadURL(context, text.get());
}
