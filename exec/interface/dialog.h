// The runtime library's answer and ask dialogs. Each uses the system's own chooser when the
// matching selector allows it and the screen offers one, and otherwise a scripted dialog: a
// stack of the running program with a well-known name, opened modally, which reads its
// arguments from the global Rydialogdata and leaves its answer there. Answers go into "it";
// a cancelled dialog leaves "it" empty and "Cancel" in the result.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"
#include "script/exec_context.h"

// "systemfileselector" and "systemcolorselector": whether the system's own choosers may serve.
extern bool RySystemFileSelector;
extern bool RySystemColorSelector;

struct RyExecDialog
{
    // The scripted dialogs. The dialog data is "answer TYPE" (or "ask TYPE") followed by each
    // argument after one NUL (a null argument adds only the NUL; for ask, each argument ends
    // at its own first NUL). The stack of that name, seen from the running object's stack,
    // opens modally (as a sheet when asked) with tracing off; without such a stack nothing
    // opens and the answer is the dialog data itself. The answer is Rydialogdata as text. A
    // stack that does not open sets the status to error; false then, and also when the dialog
    // leaves the status at error, not handled or not found.
    [[nodiscard]] static bool RunAnswerDialog(RyExecContext &context, const char *stack_name,
                                              const char *type, bool sheet,
                                              const RyStringRef *arguments, uint32_t count,
                                              RyStringRef &r_answer);
    // As RunAnswerDialog; an answer that is exactly one NUL means cancelled.
    [[nodiscard]] static bool RunAskDialog(RyExecContext &context, const char *stack_name,
                                           const char *type, bool sheet,
                                           const RyStringRef *arguments, uint32_t count,
                                           RyStringRef &r_answer, bool &r_cancelled);

    // "answer color": the chosen colour as "red,green,blue" of 8-bit components.
    static void ExecAnswerColor(RyExecContext &context, const RyColor *initial, RyStringRef title,
                                bool sheet);
    // "answer file[s]" with a filter or with types; "answer folder[s]". Each needs disk
    // access (execution error 679). Several paths come one a line.
    static void ExecAnswerFileWithFilter(RyExecContext &context, bool multiple, RyStringRef prompt,
                                         RyStringRef initial, RyStringRef filter, RyStringRef title,
                                         bool sheet);
    static void ExecAnswerFileWithTypes(RyExecContext &context, bool multiple, RyStringRef prompt,
                                        RyStringRef initial, const RyStringRef *types,
                                        uint32_t count, RyStringRef title, bool sheet);
    static void ExecAnswerFolder(RyExecContext &context, bool multiple, RyStringRef prompt,
                                 RyStringRef initial, RyStringRef title, bool sheet);
    // "answer [kind] prompt with buttons": the kind indexes the dialog type names.
    static void ExecAnswerNotify(RyExecContext &context, uint32_t kind, RyStringRef prompt,
                                 const RyStringRef *buttons, uint32_t count, RyStringRef title,
                                 bool sheet);
    // "ask [kind] question [with default]" and "ask password [clear]". A typed password is
    // taken out of Rydialogdata once read.
    static void ExecAskQuestion(RyExecContext &context, uint32_t kind, RyStringRef prompt,
                                RyStringRef answer, bool hint, RyStringRef title, bool sheet);
    static void ExecAskPassword(RyExecContext &context, bool clear, RyStringRef prompt,
                                RyStringRef answer, bool hint, RyStringRef title, bool sheet);
    // "ask file": a path to save to, with a filter or types; disk access needed (679).
    static void ExecAskFile(RyExecContext &context, RyStringRef prompt, RyStringRef initial,
                            RyStringRef title, bool sheet);
    static void ExecAskFileWithFilter(RyExecContext &context, RyStringRef prompt,
                                      RyStringRef initial, RyStringRef filter, RyStringRef title,
                                      bool sheet);
    static void ExecAskFileWithTypes(RyExecContext &context, RyStringRef prompt,
                                     RyStringRef initial, const RyStringRef *types, uint32_t count,
                                     RyStringRef title, bool sheet);

    // "colordialogcolors": the sixteen custom colours, one a line, each "red,green,blue" of
    // 8-bit components and empty for black. Setting takes up to sixteen lines, an empty or
    // missing one black; a line that is no colour stops the set with nothing stored.
    static void GetColorDialogColors(RyExecContext &context, uint32_t &r_count,
                                     RyStringRef *&r_colors);
    static void SetColorDialogColors(RyExecContext &context, uint32_t count,
                                     const RyStringRef *colors);
    // "dialogdata": the value of Rydialogdata.
    static void GetDialogData(RyExecContext &context, RyValueRef &r_value);
    static void SetDialogData(RyExecContext &context, RyValueRef value);
    static void GetSystemFileSelector(RyExecContext &context, bool &r_value);
    static void SetSystemFileSelector(RyExecContext &context, bool value);
    static void GetSystemColorSelector(RyExecContext &context, bool &r_value);
    static void SetSystemColorSelector(RyExecContext &context, bool value);
};
