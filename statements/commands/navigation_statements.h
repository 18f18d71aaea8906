// "go" to a card or stack, and "push" and "pop" of the pushed cards. go reads its references
// descending from card to background to stack; each reference is a kind (a navigation word,
// an ordinal, by id or by expression) and its expression, and the stack references hold at
// most a main stack and a substack behind it.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

class RyCard;
class RyStack;

class RyGoStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // 16: no mode asked for.
    uint32_t window_mode = 16;
    // 2 back, 3 forward, in the widget form.
    uint32_t direction = 2;

    struct Reference
    {
        uint16_t kind = 0;
        RyExpressionSlot expression;
    };

  private:
    // One word of the loop; r_done when the statement ends there.
    RyParseStatus ParseWord(RyTokenScanner &scanner, bool &r_done);
    RyParseStatus ParseObjectWord(RyTokenScanner &scanner, uint16_t type);
    RyParseStatus ParseIn(RyTokenScanner &scanner);
    RyParseStatus ParseAs(RyTokenScanner &scanner);
    // The stack the references name, or null with the result or the status set.
    RyStack *FindStack(RyExecContext &context, bool &r_home, RyCard *&r_card);
    RyStack *FindStackByText(RyExecContext &context, RyStringRef text, RyCard *&r_card);
    // The card the card reference names in the stack; null with the result set.
    [[nodiscard]] bool FindCard(RyExecContext &context, RyStack *stack, RyCard *&r_card);
    bool HasReference() const;

    Reference m_stacks[2];
    uint16_t m_stack_count = 0;
    Reference m_background;
    Reference m_card;
    RyExpressionSlot m_window;
    RyChunkSlot m_widget;
    uint32_t m_visibility = 0;
    bool m_marked = false;
    bool m_this_window = false;
    // While parsing: the level of the last object word, an ordinal not yet placed, and whether
    // a reference is awaited.
    uint16_t m_last_level = 0;
    uint16_t m_pending = 0;
    bool m_waiting = true;
};

class RyPushStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_card;
    bool m_recent = false;
};

class RyPopStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    // 1 after, 4 before, 7 into.
    uint32_t m_preposition = 0;
    RyChunkSlot m_destination;
};
