// "delete" (also "clear"): a variable or one of its elements, a file or folder, a url, or a
// list of targets: text chunks of variables, whose parts are cut out with the delimiters the
// chunk calls for, or objects.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

class RyDeleteStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    enum Form : uint8_t
    {
        kFormTargets,
        kFormVariable,
        kFormSession,
        kFormFile,
        kFormUrl,
    };
    void ExecTargets(RyExecContext &context);

    Form m_form = kFormTargets;
    // The path of the file, folder or url forms, or the variable of the variable form.
    RyExpressionSlot m_operand;
    // Empty when the statement deletes the selection.
    RyChunkChain m_targets;
};
