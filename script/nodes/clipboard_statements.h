// "copy" and "cut": one kind of statement that tells the two apart by one question, whether
// it cuts. Both own the chain of objects they act on and the destination. Their parse and
// exec come with the object commands; until then the parse fails without an error of its own.
#pragma once

#include "script/nodes/node_parts.h"

class RyClipboardStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &) override { return kRyParseStatusError; }
    virtual bool IsCut() const = 0;

    RyChunkChain targets;
    RyChunkSlot destination;
};

class RyCopyStatement : public RyClipboardStatement
{
  public:
    bool IsCut() const override { return false; }
};

class RyCutStatement : public RyClipboardStatement
{
  public:
    bool IsCut() const override { return true; }
};
