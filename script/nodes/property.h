// The property node: "the" and a property name with an optional "of" part. The expression
// parser makes it for property words and asks it to parse under the raised error lock; the
// property table and its parse come with the property node's own work. Until then its parse
// fails without an error of its own, so a property word reads as a plain word.
#pragma once

#include "script/nodes/syntax_node.h"

class RyProperty : public RyExpression
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
};
