// The variable reference node: a variable named in a script, with optional "[" key "]"
// subscripts. The expression parser makes one for every word that names a variable found
// through the handler being parsed; binding to a scope, reading the keys and resolving the
// container come with the variables themselves. Until then its parse fails without an error.
#pragma once

#include "script/nodes/node_parts.h"

class RyVariable;

class RyVariableRef : public RyExpression
{
  public:
    // The variable is not owned.
    explicit RyVariableRef(RyVariable *variable) : m_variable(variable) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    RyVariableRef *GetRootVariable() override { return this; }
    // Reads the bracketed keys that follow the name; 1 or 0.
    RyParseStatus ParseArrayIndexes(RyTokenScanner &scanner);
    RyVariable *GetVariable() const { return m_variable; }

  private:
    RyVariable *m_variable;
    RyExpressionArray m_keys;
};
