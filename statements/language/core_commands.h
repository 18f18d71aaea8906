// The core commands beside get, set, put, wait and return: "choose", "convert", "do" and
// "debugdo", "domenu", "edit", "find", "mark" and "unmark", "reset", "include" and "require",
// and "resolve". Each parses the rest of its line and hands its evaluated operands to one
// routine of the runtime library.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// "choose" ["the"] (tool word [tool words] | expression) ["tool"].
class RyChooseStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_tool;
    uint32_t m_tool_id = 0;
};

// "convert" (container | expression) ["from" format] "to" format, a format being one or two
// groups of date words joined by "and".
class RyConvertStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_container;
    RyExpressionSlot m_value;
    int32_t m_from[2] = {0, 0};
    int32_t m_to[2] = {0, 0};
};

// ("do" | "debugdo") script ["in" ("browser" | "caller" | widget) | "as" language].
class RyDoStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // On for "debugdo".
    bool debug = false;

  private:
    RyExpressionSlot m_script;
    RyExpressionSlot m_language;
    RyChunkSlot m_widget;
    bool m_in_browser = false;
    bool m_in_caller = false;
};

// "domenu" item.
class RyDomenuStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_item;
};

// "edit" ["the"] property "of" object ["at" position]: the script editor is asked for.
class RyEditStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_object;
    RyExpressionSlot m_position;
};

// "find" [form] text ["in" field].
class RyFindStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // The find-mode word's id, "normal" (1) when none is given.
    uint32_t find_mode = 1;

  private:
    RyExpressionSlot m_text;
    RyChunkSlot m_field;
};

// ("mark" | "unmark") ("all" "cards" | "cards" "where" condition | "cards" "by" "finding"
// [form] text ["in" field] | card).
class RyMarkStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    uint32_t find_mode = 1;
    // On for "mark", off for "unmark".
    bool mark = false;

  private:
    RyParseStatus ParseCards(RyTokenScanner &scanner);
    RyParseStatus ParseFinding(RyTokenScanner &scanner);

    RyExpressionSlot m_where;
    RyExpressionSlot m_text;
    RyChunkSlot m_field;
    RyChunkSlot m_card;
    bool m_all = false;
};

// "reset" ["the"] what: the cursors, the paint or print settings, or a template object.
class RyResetStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    uint32_t m_what = 0;
};

// ("include" | "require") path.
class RyIncludeStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    bool require = false;

  private:
    RyExpressionSlot m_path;
};

// "resolve" "image" ["id"] reference "relative" "to" object.
class RyResolveStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_image;
    RyChunkSlot m_object;
    bool m_by_id = false;
};
