// "put" and "return" in their plain forms: a value into a variable, before or after it, or
// into the message box; and a handler's value with the kind of "the result" a call reads.
#pragma once

#include "script/node_parts.h"
#include "script/variable.h"
#include "statements/chunks/chunk.h"

class RyConcatOperator;

class RyPutStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    // The server output forms: "put" ["new"] "header", "content", "markup" or "binary".
    enum : uint8_t
    {
        kOutputNone,
        kOutputHeader,
        kOutputNewHeader,
        kOutputContent,
        kOutputMarkup,
        kOutputBinary,
        kOutputCookie,
    };
    // "put [secure] [httponly] cookie <name> [for <path>] [on <domain>] with <value>
    // [until <expiry>]": the name is m_value, the rest is here.
    struct Cookie
    {
        RyExpressionSlot path;
        RyExpressionSlot domain;
        RyExpressionSlot value;
        RyExpressionSlot expiry;
        bool secure = false;
        bool http_only = false;
    };
    RyParseStatus ParseOutputForm(RyTokenScanner &scanner);
    RyParseStatus ParseCookieParts(RyTokenScanner &scanner);
    void ExecOutput(RyExecContext &context, RyStringRef text) const;
    void ExecCookie(RyExecContext &context, RyStringRef name) const;
    // Evaluates a joined value put after or before a variable, adding it there when it can
    // (true, done); false with the value in the slot for the general store.
    bool AddJoined(RyExecContext &context, RyExecValue &r_value) const;

    RyExpressionSlot m_value;
    // A destination chunk, or none for the message box.
    RyChunkSlot m_destination;
    // The destination's variable when it is the whole variable or an element of it, with no
    // text chunk: the put goes straight to it.
    RyVariableRef *m_variable_destination = nullptr;
    // The value when it is "&" put after or before such a destination.
    RyConcatOperator *m_joined = nullptr;
    RyStoreMode m_mode = kRyStoreReplace;
    uint8_t m_output = kOutputNone;
    // "put unicode": the value's bytes are UTF-16 text.
    bool m_unicode = false;
    std::unique_ptr<Cookie> m_cookie;
};

class RyReturnStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_value;
    // The value a getURL handler hands back with "with urlresult".
    RyExpressionSlot m_url_result;
    // 0 plain, 1 "for value", 2 "for error": the kind "the result" is left with.
    uint32_t m_kind = 0;
};
