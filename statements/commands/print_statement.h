// "print": cards (all, marked, some from the current one, one card, one into a rectangle, a
// part of each), page breaks, and a document's anchors, links and bookmarks.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

class RyPrintStatement : public RyStatement
{
  public:
    enum Kind : uint32_t
    {
        kAllCards = 1,
        kBreak = 2,
        kCard = 3,
        kMarkedCards = 4,
        kSomeCards = 5,
        kAnchor = 6,
        kLink = 7,
        kBookmark = 8,
        kUnicodeBookmark = 9,
        kLinkToAnchor = 10,
        kLinkToUrl = 11,
    };

    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyParseStatus ParseCards(RyTokenScanner &scanner);
    RyParseStatus ParseBookmark(RyTokenScanner &scanner);
    // The part of each card given by the from and to points; false (403) when either is none.
    bool EvalArea(RyExecContext &context, RyRectangle &r_area);
    void ExecCards(RyExecContext &context);
    void ExecBookmark(RyExecContext &context);

    uint32_t m_kind = kCard;
    // The card or stack, or for a number of cards the count.
    RyChunkSlot m_object;
    RyExpressionSlot m_count;
    // The from point, anchor name or bookmark title; the to point, link target or level; the
    // destination rectangle, "at" point or link rectangle; the initial state.
    RyExpressionSlot m_first;
    RyExpressionSlot m_second;
    RyExpressionSlot m_third;
    RyExpressionSlot m_initially;
    bool m_closed = false;
};
