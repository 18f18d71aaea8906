// The network commands beside "open", "read", "write" and "close" of sockets: "accept"
// connections or datagrams on a port, "secure" an open socket, "post" to a URL, and "load" and
// "unload" of URLs and extensions.
#pragma once

#include <cstdint>

#include "script/node_parts.h"

// "accept" ["secure"|"datagram"|"datagrams"] WORD "on" "port" PORT "with" MESSAGEWORD MESSAGE
// ["with" "verification" | "without" "verification"].
class RyAcceptStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_port;
    RyExpressionSlot m_message;
    bool m_datagram = false;
    bool m_secure = false;
    bool m_verify = false;
};

// "secure" "socket" SOCKET ["with" "verification" ["for" "host" HOST]] ["without"
// "verification"].
class RySecureStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    bool verify_certificates = true;

  private:
    RyExpressionSlot m_socket;
    RyExpressionSlot m_host;
};

// "post" VALUE ("to"|"rel"|"relative") ["url"] URL.
class RyPostStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_value;
    RyExpressionSlot m_url;
};

// "load" "extension" "from" ("data"|"file") SOURCE ["with" "resource" "path" PATH] | "load"
// ["url"] URL ["with" [MESSAGEWORD] MESSAGE].
class RyLoadStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_source;
    RyExpressionSlot m_second;
    bool m_extension = false;
    bool m_from_data = false;
};

// "unload" "extension" NAME | "unload" ["url"] URL.
class RyUnloadStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_source;
    bool m_extension = false;
};
