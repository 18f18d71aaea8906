// The commands that make, copy, arrange, select and save objects. Each parses its operands
// with its own parse errors, resolves them at run time with its own execution errors, and
// hands the objects to one routine of the runtime library's interface routines. "delete" has
// a file of its own.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// "create" ["invisible"] TYPE [NAME] ["as" KIND] ["in"|"with" CONTAINER]: a folder, an alias,
// a script-only stack, a stack, a card, a widget or a control.
class RyCreateStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    enum : uint8_t
    {
        kFlagFolder = 1,
        kFlagVisible = 2,
        kFlagAlias = 4,
        kFlagScriptOnly = 8,
    };
    RyParseStatus ParseName(RyTokenScanner &scanner);
    void ExecObject(RyExecContext &context);

    uint32_t m_type = 0;
    RyExpressionSlot m_name;
    RyExpressionSlot m_target;
    RyExpressionSlot m_kind;
    RyChunkSlot m_container;
    uint8_t m_flags = kFlagVisible;
};

// "clone" ["invisible"] OBJECT ["as" NAME].
class RyCloneStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    bool visible = true;

  private:
    RyChunkSlot m_object;
    RyExpressionSlot m_name;
};

// "save" STACK ["as" FILE] ["with" ("newest" "format" | "format" VERSION)].
class RySaveStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_stack;
    RyExpressionSlot m_file;
    RyExpressionSlot m_format;
    bool m_newest = false;
};

// "enable", "disable", "hilite", "unhilite": the property and the value it gets come from the
// command word; only the first target changes.
class RyDisableStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    uint32_t property = 0;
    bool value = false;

  private:
    RyChunkChain m_targets;
};

// "define" and "undefine" WORD ["of"|"on"] OBJECT: parsed and kept, doing nothing.
class RyDefineStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &) override {}

  private:
    RyChunkSlot m_object;
};

class RyUndoStatement : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};

class RyRedoStatement : public RyStatement
{
  public:
    void Exec(RyExecContext &) override {}
};

// "revert" [STACK]: without one the top stack.
class RyRevertStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_stack;
};

class RyCompactStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_stack;
};

// "group" [CONTROLS]: without them the selection.
class RyGroupStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkChain m_targets;
};

class RyUngroupStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_group;
};

// "relayer" OBJECT ["before"|"after"|"to" ("front"|"back") "of"] ("layer" N | "owner" | OBJECT).
class RyRelayerStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    enum : uint8_t
    {
        kFormNone = 0,
        kFormLayer = 1,
        kFormObject = 2,
        kFormOwner = 3,
    };
    uint8_t m_form = kFormNone;
    uint8_t m_relation = 0;
    RyChunkSlot m_object;
    RyExpressionSlot m_layer;
    RyChunkSlot m_target;
};

// "place" GROUP ... CARD.
class RyPlaceStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_group;
    RyChunkSlot m_card;
};

// "select" ["the"] ("empty" | "text" | [PREPOSITION ["text"]]) ["of"|"on"] TARGETS.
class RySelectStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // The preposition word's id: "at" unless another was written.
    uint32_t position = 3;
    bool text = false;

  private:
    RyChunkChain m_targets;
};

// "focus" ["on"] ("nothing" | CONTROL).
class RyFocusStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_object;
};

class RyGrabStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkChain m_targets;
};

class RyPasteStatement : public RyStatement
{
  public:
    void Exec(RyExecContext &context) override;
};
