// Literal text of a tag-mode script: the page text between script sections, which the handler
// outputs where it stands, as a put without a destination does.
#pragma once

#include "script/node_parts.h"

class RyHtmlLiteralStatement : public RyStatement
{
  public:
    // The scanner stands on the literal text token.
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    // Puts the text into the message box; when that fails, every running handler ends.
    void Exec(RyExecContext &context) override;

    RyValueSlot text;
};
