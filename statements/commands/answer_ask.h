// "answer" and "ask": the message, file, folder, colour, printer and legacy dialogs, and the
// questions, passwords and save paths asked of the user. Each parses its whole form and hands
// the evaluated operands to one dialog routine of the runtime library, which puts the answer
// into "it" and the result.
#pragma once

#include <cstdint>

#include "script/node_parts.h"

// "answer" ["page" "setup" | kind] … ["titled" title] ["as" "sheet"]; by kind: "color" ["with"
// colour]; "file[s]" prompt ["with" path] ["with filter" filter | "of type" filter | "with
// type" t {"or" "type[s]" t}]; "folder" prompt ["with" folder]; "effect", "printer",
// "record": nothing; any other kind: prompt ["with" button {("or" | "and") button}].
class RyAnswerStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // The parts a kind uses: the notify dialog its prompt and buttons, the file dialogs the
    // prompt, the initial path, the filter (further) and the types, the folder dialog the prompt
    // and the initial folder (default_path), the colour dialog the colour.
    RyExpressionSlot title;
    RyExpressionSlot color;
    RyExpressionSlot prompt;
    RyExpressionSlot default_path;
    RyExpressionSlot further;
    RyExpressionArray file_types;
    RyExpressionArray buttons;

  private:
    void ExecFile(RyExecContext &context, RyStringRef title_text);
    void ExecFolder(RyExecContext &context, RyStringRef title_text);
    void ExecNotify(RyExecContext &context, RyStringRef title_text);

    // The id of the kind word, 0 without one, 21 for page setup.
    uint32_t m_kind = 0;
    bool m_sheet = false;
};

// "ask" [kind] …  ["titled" title] ["as" "sheet"]; "file" prompt ["with" path] ["with filter"
// filter | "with type" t {"or" "type[s]" t}]; "password" ["clear"] and the question kinds:
// prompt ["with" ["hint"] default].
class RyAskStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // The file form keeps its initial path in default_answer and its filter in further.
    RyExpressionSlot title;
    RyExpressionSlot question;
    RyExpressionSlot default_answer;
    RyExpressionSlot further;
    RyExpressionArray file_types;

  private:
    void ExecFile(RyExecContext &context, RyStringRef title_text);

    // Question (11) unless a kind word says otherwise; 1 for "password clear".
    uint32_t m_kind = 11;
    bool m_sheet = false;
    // Bit 0: "with hint".
    uint8_t m_flags = 0;
};
