// "copy" and "cut": one kind of statement that tells the two apart by one question, whether
// it cuts. Both own the chain of objects they act on and the destination; without a
// destination the objects go to the clipboard, without objects the selection does.
#pragma once

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"
#include "statements/functions/environment_functions.h"

class RyClipboardStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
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

// The kind of what the clipboard holds.
class RyClipboardFunction : public RyQueryFunction<RyStringRef>
{
  public:
    RyClipboardFunction();
};

// The drag in progress: the long ids of its source and of the control under it, and the empty
// chunk where the text would drop in the field it is over.
class RyDragSourceFunction : public RyQueryFunction<RyStringRef>
{
  public:
    RyDragSourceFunction();
};

class RyDragDestinationFunction : public RyQueryFunction<RyStringRef>
{
  public:
    RyDragDestinationFunction();
};

class RyDropChunkFunction : public RyQueryFunction<RyStringRef>
{
  public:
    RyDropChunkFunction();
};
