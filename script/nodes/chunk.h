// The chunk expression node: an object reference, a part of a value or a put destination.
// Only its frame is here: the expression parser makes it for a chunk or object word and lets
// it parse itself, and chunk chains link through it; its levels, sources and parse come with
// the chunk expressions themselves. Until then its parse fails without an error of its own.
#pragma once

#include "script/nodes/syntax_node.h"

class RyChunk : public RyExpression
{
  public:
    explicit RyChunk(bool destination) : m_destination(destination) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;

    bool IsDestination() const { return m_destination; }
    // The next chunk of a chain of targets; the chain's holder owns every chunk of it.
    RyChunk *GetNext() const { return m_next; }
    void SetNext(RyChunk *next) { m_next = next; }

  private:
    bool m_destination;
    RyChunk *m_next = nullptr;
};
