// The host-name, socket, URL, proxy and media-control functions.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/functions/conversion_function.h"
#include "statements/functions/file_functions.h"
#include "statements/language/function_node.h"

// Parse and Eval are inherited; the constructor supplies only the routine that fetches the text.
// The next two classes work the same way.
class RyHostNameFunction : public RyNoArgumentStringFunction
{
  public:
    RyHostNameFunction();
};

class RyOpenSocketsFunction : public RyNoArgumentStringFunction
{
  public:
    RyOpenSocketsFunction();
};

class RyCachedUrlsFunction : public RyNoArgumentStringFunction
{
  public:
    RyCachedUrlsFunction();
};

// One socket name; the local or the peer's numeric address.
class RySocketAddressFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyNameRef, RyStringRef &);
    // The code for a bad socket argument is not a parameter, because Eval uses the same one for
    // every subclass.
    RySocketAddressFunction(uint16_t parse_code, Routine routine)
        : m_parse_code(parse_code), m_routine(routine)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    // Owned by the node; filled by Parse and evaluated afresh at each Eval.
    RyExpressionSlot m_socket;
    uint16_t m_parse_code;
    Routine m_routine;
};

class RyHostAddressFunction : public RySocketAddressFunction
{
  public:
    RyHostAddressFunction();
};

class RyPeerAddressFunction : public RySocketAddressFunction
{
  public:
    RyPeerAddressFunction();
};

// Takes text and gives text through the conversion template, with separate codes for a malformed
// call and a bad argument.
class RyHostAddressToNameFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyHostAddressToNameFunction();
};

class RyUrlStatusFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyUrlStatusFunction();
};

// "hostnametoaddress": a host name and an optional callback message.
class RyHostNameToAddressFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_host;
    // Null when the script gave no message; Eval then passes the empty name to the routine.
    RyExpressionSlot m_message;
};

// "httpproxyforurl": URL, host and an optional proxy auto-configuration script.
class RyHttpProxyForUrlFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_url;
    RyExpressionSlot m_host;
    // Null when only two arguments were given, and that null is what makes Eval choose the routine
    // without a script.
    RyExpressionSlot m_script;
};

// "mcisendstring": one command in parentheses; it has no form after "the".
class RyMciSendStringFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyMciSendStringFunction();
    // Overridden only to refuse the form after "the"; any other call goes on to the template's
    // parse, and Eval is the template's own.
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
};
