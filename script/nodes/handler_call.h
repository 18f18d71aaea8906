// The call of a script's own function handler: a word followed by "(" that is no built-in
// function. The node is made by the expression parser with the word as its name and owns its
// parameter chain; reading the parameters and calling through the message path come with
// the control structures. Until then its parse fails without an error of its own.
#pragma once

#include "script/nodes/node_parts.h"

class RyHandlerCallFunction : public RyExpression
{
  public:
    // Takes a reference of its own to the name.
    explicit RyHandlerCallFunction(RyNameRef name);
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    RyNameRef GetName() const { return m_name; }

  private:
    RyOwned<RyName> m_name;
    RyParameterChain m_parameters;
};
