// The answer and ask routines: the system's chooser where the screen offers one, else the
// scripted dialog stack.
#include "exec/interface/dialog.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "exec/security/secure_mode.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_index.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/context_stack.h"
#include "objects/object/lookups.h"
#include "objects/system/facade.h"
#include "platform/interface/dialogs.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/property_lists.h"
#include "script/run_state.h"
#include "script/variable.h"
#include "stack/window/modal.h"

// Carries out a script's answer and ask requests and leaves the outcome in "it" and the result.
// File, folder and colour requests first try the platform's chooser, which needs both a selector
// flag and a screen feature; when it is not available they take the scripted route, which notices,
// questions and passwords take directly. That route writes the request as NUL-separated text into
// one global variable, opens a named stack as a modal or sheet, then reads the answer from the
// same variable. Because request and answer share it, the variable must be filled before the stack
// opens and read before the next dialog fills it again.
bool RySystemFileSelector = false;
// Read by ExecAnswerColor alone; while it is false, as at the start, colour requests go to the
// scripted chooser even if the screen has one of its own.
bool RySystemColorSelector = false;

namespace
{

// The screen's dialog features: the file choosers, the colour chooser.
constexpr uint32_t kFeatureFileDialogs = 1;
constexpr uint32_t kFeatureColorDialog = 2;

// RunDialog looks the dialog stacks up by these names, so renaming a stack without changing its
// constant here cuts it off from its requests.
constexpr const char *kAnswerDialog = "Answer Dialog";
constexpr const char *kAskDialog = "Ask Dialog";
constexpr const char *kFileSelector = "File Selector";
constexpr const char *kColorChooser = "Color Chooser";

// The dialog type an answer or ask kind names.
constexpr const char *kDialogTypes[] = {
    "plain",    "clear",   "color",   "effect",   "error",  "file",   "folder",  "information",
    "password", "printer", "program", "question", "record", "titled", "warning",
};

// Indexes the table by kind, and a kind past its end counts as plain: 11 gives "question", 14
// gives "warning" and 15 gives "plain". The order of the table is therefore part of the contract
// with callers.
const char *DialogType(uint32_t kind)
{
    return kind < sizeof(kDialogTypes) / sizeof(kDialogTypes[0]) ? kDialogTypes[kind]
                                                                 : kDialogTypes[0];
}

// Copies a string's UTF-16 units out for the platform dialogs, which work on std::u16string rather
// than on the engine's strings.
std::u16string Units(RyStringRef string)
{
    // Optional arguments such as a missing filter or initial path arrive as null and become empty
    // text here, so callers need no test of their own.
    if (string == nullptr) return {};
    // The buffer gets its full length first because the next call writes straight into it.
    std::u16string units(RyStringGetLength(string), u'\0');
    (void)RyStringGetChars(string, {0, uint32_t(units.size())}, units.data());
    return units;
}

// The reverse of Units: makes an engine string of the text and puts it in "it". If the string
// can't be made, "it" keeps its former value and the context's status becomes error.
void SetItToUnits(RyExecContext &context, const std::u16string &units)
{
    RyOwned<RyString> text;
    if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), text.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetItToValue(RyValueOf(text.get()));
}

// The one form a cancel takes for scripts, shared by the platform and scripted routes: "it" is
// empty and the result is "Cancel". Scripts tell a cancel from an empty reply by the result, so
// both must be set.
void Cancelled(RyExecContext &context)
{
    context.SetItToEmpty();
    context.SetTheResultToStaticCString("Cancel");
}

// A non-empty answer goes into "it" with the result cleared; an empty one is a cancel.
void TakeAnswer(RyExecContext &context, RyStringRef answer)
{
    // The answer dialogs have no separate cancel mark, so an empty or absent answer has to stand
    // for one. Questions and passwords don't come through here, since an empty reply is valid for
    // them.
    if (RyStringIsEmpty(answer))
    {
        Cancelled(context);
        return;
    }
    context.SetItToValue(RyValueOf(answer));
    context.SetTheResultToEmpty();
}

// Finds the global through which requests and answers pass, creating it if need be. Null means
// failure with the pending error already reset, so each caller decides whether to set a status of
// its own.
RyVariable *DialogDataVariable()
{
    // The name is made on the first successful call and kept for the life of the process; the
    // variable itself is looked up afresh on each call.
    static RyName *s_name = nullptr;
    if (s_name == nullptr && !RyNameCreateWithNativeChars("Rydialogdata", 12, s_name))
    {
        RyErrorReset();
        return nullptr;
    }
    RyVariable *variable = nullptr;
    if (!RyVariableEnsureGlobal(s_name, variable))
    {
        RyErrorReset();
        return nullptr;
    }
    return variable;
}

// The stack of the name as seen from the running object's stack: a substack of its main
// stack, else a main stack that is loaded. Nothing is read from disk for it.
RyStack *FindDialogStack(RyExecContext &context, RyNameRef name)
{
    // The context may have no object, or the object no stack; the search then starts at the loaded
    // main stacks.
    RyObject *object = context.GetObject();
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    if (stack != nullptr)
    {
        // Substacks hang from the main stack, so a search that starts in a substack must first
        // step up to its owner. The type test below guards the cast for an owner that is not a
        // stack. Searching here first lets an application's own substack take the place of a main
        // stack of the same name.
        RyObject *main = static_cast<RyStack *>(stack)->IsMainStack() ? stack : stack->GetOwner();
        if (main != nullptr && main->GetType() == kRyTypeStack)
            if (RyObject *found = RyLookupSubstackByName(main, name))
                return static_cast<RyStack *>(found);
    }
    return RyDispatcher != nullptr ? RyDispatcher->FindStackByName(name) : nullptr;
}

// The default stack when it is open, else the top stack.
RyStack *DialogParent()
{
    RyObject *parent = RyLookupDefaultStack();
    if (parent == nullptr || parent->GetOpenCount() == 0) parent = RyLookupTopStack();
    // Null is a possible result, when there is no top stack either, and is handed on to the modal
    // call as it is.
    return parent != nullptr && parent->GetType() == kRyTypeStack ? static_cast<RyStack *>(parent)
                                                                  : nullptr;
}

// Runs one scripted dialog from request to answer. It returns true only with r_answer set; on
// false the context's status tells the failure, and callers return without touching "it" or the
// result.
bool RunDialog(RyExecContext &context, bool ask, const char *stack_name, const char *type,
               bool sheet, const RyStringRef *arguments, uint32_t count, RyStringRef &r_answer)
{
    // The request is the command and type, then a NUL before each argument. For "answer", type
    // "plain" and the arguments "T", "P", null and "false" it reads "answer plain", NUL, "T", NUL,
    // "P", NUL, NUL, "false".
    RyOwned<RyString> data;
    const char *command = ask ? "ask " : "answer ";
    bool made = RyStringCreateMutable(0, data.out()) &&
                RyStringAppendNativeChars(data.get(), command, uint32_t(strlen(command))) &&
                RyStringAppendNativeChars(data.get(), type, uint32_t(strlen(type)));
    for (uint32_t i = 0; made && i < count; i++)
    {
        // The separator goes in before the null test, so an absent argument still leaves an empty
        // field and the later ones keep their positions.
        made = RyStringAppendChar(data.get(), 0);
        if (!made || arguments[i] == nullptr) continue;
        uint32_t length = RyStringGetLength(arguments[i]);
        uint32_t nul = 0;
        // An ask argument is cut at its first NUL, as a NUL inside it would read as the start of
        // another field: "ab", NUL, "cd" is passed on as "ab".
        if (ask && RyStringFirstIndexOfChar(arguments[i], 0, 0, kRyStringOptionExact, nul))
            length = nul;
        made = RyStringAppendSubstring(data.get(), arguments[i], {0, length});
    }
    RyOwned<RyName> name;
    made =
        made && RyNameCreateWithNativeChars(stack_name, uint32_t(strlen(stack_name)), name.out());
    // One test below covers a failed build of the text, a missing variable and a failed store,
    // because a null variable also stands for made being false.
    RyVariable *variable = made ? DialogDataVariable() : nullptr;
    if (variable == nullptr || !variable->SetValue(RyValueOf(data.get())))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    if (RyStack *stack = FindDialogStack(context, name.get()))
    {
        // Script tracing is off while the dialog's own scripts run. The former value is put back
        // before the outcome is tested, so the early return can't leave tracing off.
        bool tracing = RyDebugTracing;
        RyDebugTracing = false;
        int32_t opened;
        {
            // The push is confined to this block so that it ends as soon as the modal call
            // returns, before the status and the answer are read.
            RyExecContextPush push(context);
            opened = RyStackOpenModal(*stack, sheet ? kRyStackModeSheet : kRyStackModeModal,
                                      DialogParent());
        }
        RyDebugTracing = tracing;
        if (opened != 1)
        {
            context.SetStatus(kRyExecStatusError);
            return false;
        }
    }
    // The dialog may open properly and its scripts still end in an error or unhandled state. The
    // variable is not read as an answer then, and the status stays as it was found.
    RyExecStatus status = context.GetStatus();
    if (status == kRyExecStatusError || status == kRyExecStatusNotHandled ||
        status == kRyExecStatusNotHandledAgain)
        return false;
    // The dialog replies by overwriting the variable that held the request. A variable without a
    // value gives an empty answer, which TakeAnswer treats as a cancel.
    RyValueRef value = variable->GetValueRef();
    if (value == nullptr) return RyStringCopy(kRyEmptyString, r_answer);
    if (!context.ConvertToString(value, r_answer))
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    return true;
}

// An ask dialog signals a cancel with a text of exactly one NUL. This keeps it apart from an empty
// text, which means the user confirmed without typing.
bool IsSingleNul(RyStringRef answer)
{
    return RyStringGetLength(answer) == 1 && RyStringGetCharAtIndex(answer, 0) == 0;
}

// Several strings as one text, one a line.
bool JoinLines(const RyStringRef *strings, uint32_t count, RyStringRef &r_text)
{
    // A null entry adds no text but keeps its line: "A", null, "C" become "A", an empty line and
    // "C". No strings at all give an empty text. The output is written only on success.
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out())) return false;
    for (uint32_t i = 0; i < count; i++)
        if ((i > 0 && !RyStringAppendChar(text.get(), u'\n')) ||
            (strings[i] != nullptr && !RyStringAppend(text.get(), strings[i])))
            return false;
    r_text = text.take();
    return true;
}

// The file choosers' common end: the paths into "it" and the chosen type into the result.
void TakeFileAnswer(RyExecContext &context, RyDialogOutcome outcome, const std::u16string &paths,
                    const std::u16string &type)
{
    // A chosen outcome without any path is treated as a cancel too, so a script never sees an
    // empty "it" with a cleared result from the platform's chooser.
    if (outcome == RyDialogOutcome::kCancelled || paths.empty())
    {
        Cancelled(context);
        return;
    }
    SetItToUnits(context, paths);
    // Only requests made with type records can bring a type; filter and folder requests pass an
    // empty one and so clear the result.
    if (type.empty())
    {
        context.SetTheResultToEmpty();
        return;
    }
    RyOwned<RyString> text;
    if (!RyStringCreateWithChars(type.data(), uint32_t(type.size()), text.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetTheResultToValue(RyValueOf(text.get()));
}

// Handed to SplitInitialPath as its test for folders. A path that can't be made into a string
// counts as not existing, with the error reset, so the dialog can still go ahead.
bool FolderExists(const std::u16string &folder)
{
    RyOwned<RyString> path;
    if (!RyStringCreateWithChars(folder.data(), uint32_t(folder.size()), path.out()))
    {
        RyErrorReset();
        return false;
    }
    return RySystemFileExists(path.get(), false);
}

// The system's file chooser, when the selector allows it and the screen has one.
RyDialogOutcome NativeFile(RyStringRef prompt, const std::u16string &filter, RyStringRef initial,
                           uint32_t flags, std::u16string &r_paths, std::u16string &r_type)
{
    // Nothing has been shown yet at this point, so kNotAvailable leaves the caller free to run the
    // scripted selector without the user meeting two dialogs.
    if (!RySystemFileSelector || !RyScreenContextGet().HasFeature(kFeatureFileDialogs))
        return RyDialogOutcome::kNotAvailable;
    RyDialogInitialPath start =
        RyWindowsDialogs::SplitInitialPath(Units(initial), flags, FolderExists);
    // The folder flag alone picks the chooser. The folder one takes no filter and doesn't fill
    // r_type, which keeps what the caller put there.
    RyDialogOutcome outcome =
        (flags & kRyDialogFlagFolder) != 0
            ? RyWindowsDialogs::ChooseFolder(Units(prompt), start.folder, r_paths)
            : RyWindowsDialogs::ChooseFile(Units(prompt), filter, start, flags, r_paths, r_type);
    RyWindowsDialogs::FinishDialog();
    return outcome;
}

// The scripted file selector: the answer into "it", the result cleared, or a cancel.
void ScriptedFile(RyExecContext &context, bool ask, const char *type, bool sheet,
                  const RyStringRef (&arguments)[5])
{
    // Both kinds share this path but mark a cancel differently: an ask dialog sends a single NUL,
    // which RunAskDialog reports through cancelled, while for an answer dialog cancelled stays
    // false and TakeAnswer recognises the empty text.
    RyOwned<RyString> answer;
    bool cancelled = false;
    if (!(ask ? RyExecDialog::RunAskDialog(context, kFileSelector, type, sheet, arguments, 5,
                                           answer.out(), cancelled)
              : RyExecDialog::RunAnswerDialog(context, kFileSelector, type, sheet, arguments, 5,
                                              answer.out())))
        return;
    if (cancelled)
    {
        Cancelled(context);
        return;
    }
    TakeAnswer(context, answer.get());
}

// The filter of the type records, each type value split into its lines first.
std::u16string TypesFilter(const RyStringRef *types, uint32_t count)
{
    // One entry may hold several records, one a line: the entries "A", newline, "B" and then "C"
    // give the three records A, B and C. An empty or null entry still gives one empty record.
    std::vector<std::u16string> records;
    for (uint32_t i = 0; i < count; i++)
    {
        std::u16string lines = Units(types[i]);
        for (size_t start = 0;;)
        {
            size_t end = lines.find(u'\n', start);
            // For the last line end is npos, which substr takes as "up to the end"; subtracting
            // start from it is avoided.
            records.push_back(lines.substr(start, end == std::u16string::npos ? end : end - start));
            if (end == std::u16string::npos) break;
            start = end + 1;
        }
    }
    return RyWindowsDialogs::FilterFromTypes(records.data(), uint32_t(records.size()));
}

// Serves answer and ask alike, ask adding the save flag. Disk access is checked before either
// route, so a forbidden request throws without showing a dialog.
void FileWithFilter(RyExecContext &context, bool ask, bool multiple, RyStringRef prompt,
                    RyStringRef initial, RyStringRef filter, RyStringRef title, bool sheet)
{
    if (!RySecureModeCanAccessDisk())
    {
        context.Throw(kRyExecErrorDiskForbidden);
        return;
    }
    uint32_t flags = (sheet ? uint32_t(kRyDialogFlagSheet) : 0) |
                     (multiple ? uint32_t(kRyDialogFlagMultiple) : 0) |
                     (ask ? uint32_t(kRyDialogFlagSave) : 0);
    std::u16string paths, type;
    RyDialogOutcome outcome = NativeFile(prompt, RyWindowsDialogs::FilterFromText(Units(filter)),
                                         initial, flags, paths, type);
    if (outcome != RyDialogOutcome::kNotAvailable)
    {
        TakeFileAnswer(context, outcome, paths, {});
        return;
    }
    // The scripted selector reads its fields by position: title, prompt, filter, initial path,
    // types. A filter request leaves the fifth empty, and FileWithTypes leaves the third empty
    // instead.
    const RyStringRef arguments[5] = {title, prompt, filter, initial, nullptr};
    ScriptedFile(context, ask, multiple ? "files" : "file", sheet, arguments);
}

// The counterpart of FileWithFilter for type records. The platform's chooser gets them as a filter
// and can report the chosen type, which goes into the result; the scripted selector gets the raw
// records, one a line, and its result is simply cleared.
void FileWithTypes(RyExecContext &context, bool ask, bool multiple, RyStringRef prompt,
                   RyStringRef initial, const RyStringRef *types, uint32_t count, RyStringRef title,
                   bool sheet)
{
    if (!RySecureModeCanAccessDisk())
    {
        context.Throw(kRyExecErrorDiskForbidden);
        return;
    }
    uint32_t flags = (sheet ? uint32_t(kRyDialogFlagSheet) : 0) |
                     (multiple ? uint32_t(kRyDialogFlagMultiple) : 0) | kRyDialogFlagTypes |
                     (ask ? uint32_t(kRyDialogFlagSave) : 0);
    std::u16string paths, type;
    std::u16string filter = TypesFilter(types, count);
    RyDialogOutcome outcome = NativeFile(prompt, filter, initial, flags, paths, type);
    if (outcome != RyDialogOutcome::kNotAvailable)
    {
        TakeFileAnswer(context, outcome, paths, type);
        return;
    }
    RyOwned<RyString> list;
    if (!JoinLines(types, count, list.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    const RyStringRef arguments[5] = {title, prompt, nullptr, initial, list.get()};
    ScriptedFile(context, ask, multiple ? "files" : "file", sheet, arguments);
}

// Common to questions and passwords. A confirmed empty text is accepted here: "it" becomes empty
// and the result is cleared, unlike a cancel, where the result is "Cancel".
void AskWithType(RyExecContext &context, const char *type, bool password, RyStringRef prompt,
                 RyStringRef answer, RyStringRef title, bool sheet)
{
    // The last field says whether the prompt runs right to left, so it is false for left-to-right
    // text and for an absent prompt.
    RyStringRef direction =
        prompt == nullptr || RyStringResolvesLeftToRight(prompt) ? kRyFalseString : kRyTrueString;
    const RyStringRef arguments[4] = {title, prompt, answer, direction};
    RyOwned<RyString> typed;
    bool cancelled = false;
    // A count of 3 drops the direction field from password requests, which end with the initial
    // answer.
    bool done = RyExecDialog::RunAskDialog(context, kAskDialog, type, sheet, arguments,
                                           password ? 3 : 4, typed.out(), cancelled);
    if (password)
    {
        // The typed password is the caller's alone from here on.
        RyVariable *variable = DialogDataVariable();
        // This comes before the test of done, so the shared variable is emptied after a failed or
        // cancelled dialog as well. A failure to empty it is reset and doesn't change the outcome.
        if (variable != nullptr && !variable->SetValue(RyValueOf(kRyEmptyString))) RyErrorReset();
    }
    // RunDialog has already left the failure in the context's status.
    if (!done) return;
    if (cancelled)
    {
        Cancelled(context);
        return;
    }
    context.SetItToValue(RyValueOf(typed.get()));
    context.SetTheResultToEmpty();
}

// Packs the high byte of each channel with red lowest, the layout GetColorDialogColors unpacks.
// Red 0xFFFF, green 0x8000 and blue 0 give 0xFF, 0x80 and 0, so the word is 0x0080FF.
uint32_t ColorWord(const RyColor &color)
{
    return uint32_t(color.red >> 8) | uint32_t(color.green >> 8) << 8 |
           uint32_t(color.blue >> 8) << 16;
}

} // namespace

// Hands back the answer as the dialog left it; telling an empty one as a cancel is left to the
// caller.
bool RyExecDialog::RunAnswerDialog(RyExecContext &context, const char *stack_name, const char *type,
                                   bool sheet, const RyStringRef *arguments, uint32_t count,
                                   RyStringRef &r_answer)
{
    return RunDialog(context, false, stack_name, type, sheet, arguments, count, r_answer);
}

// Adds the cancel test to RunDialog. On false r_cancelled is not written, so the caller should set
// it beforehand; on a cancel r_answer still receives the single NUL.
bool RyExecDialog::RunAskDialog(RyExecContext &context, const char *stack_name, const char *type,
                                bool sheet, const RyStringRef *arguments, uint32_t count,
                                RyStringRef &r_answer, bool &r_cancelled)
{
    RyOwned<RyString> answer;
    if (!RunDialog(context, true, stack_name, type, sheet, arguments, count, answer.out()))
        return false;
    r_cancelled = IsSingleNul(answer.get());
    r_answer = answer.take();
    return true;
}

void RyExecDialog::ExecAnswerColor(RyExecContext &context, const RyColor *initial,
                                   RyStringRef title, bool sheet)
{
    // Three outcomes are possible: a cancel and a choice both end the request inside this block,
    // and anything else falls through to the scripted chooser.
    if (RySystemColorSelector && RyScreenContextGet().HasFeature(kFeatureColorDialog))
    {
        // Without a colour of its own the chooser starts at the pen colour, black here.
        RyColor chosen = {0, 0, 0};
        RyDialogOutcome outcome =
            RyWindowsDialogs::ChooseColor(initial != nullptr ? *initial : chosen, chosen);
        RyWindowsDialogs::FinishDialog();
        if (outcome == RyDialogOutcome::kCancelled)
        {
            Cancelled(context);
            return;
        }
        if (outcome == RyDialogOutcome::kChosen)
        {
            RyOwned<RyString> text;
            // Scripts see channels from 0 to 255, so the low byte is dropped: 65535 becomes 255
            // and 32768 becomes 128.
            if (!RyStringFormat(text.out(), "%d,%d,%d", chosen.red >> 8, chosen.green >> 8,
                                chosen.blue >> 8))
            {
                RyErrorReset();
                context.SetStatus(kRyExecStatusError);
                return;
            }
            context.SetItToValue(RyValueOf(text.get()));
            context.SetTheResultToEmpty();
            return;
        }
    }
    RyOwned<RyString> start;
    // Without an initial colour the field is empty rather than "0,0,0", so the scripted chooser
    // can tell no colour from black.
    bool made = initial == nullptr ? RyStringCopy(kRyEmptyString, start.out())
                                   : RyStringFormat(start.out(), "%d,%d,%d", initial->red >> 8,
                                                    initial->green >> 8, initial->blue >> 8);
    if (!made)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    const RyStringRef arguments[2] = {title, start.get()};
    RyOwned<RyString> answer;
    if (!RunAnswerDialog(context, kColorChooser, "color", sheet, arguments, 2, answer.out()))
        return;
    TakeAnswer(context, answer.get());
}

void RyExecDialog::ExecAnswerFileWithFilter(RyExecContext &context, bool multiple,
                                            RyStringRef prompt, RyStringRef initial,
                                            RyStringRef filter, RyStringRef title, bool sheet)
{
    FileWithFilter(context, false, multiple, prompt, initial, filter, title, sheet);
}

void RyExecDialog::ExecAnswerFileWithTypes(RyExecContext &context, bool multiple,
                                           RyStringRef prompt, RyStringRef initial,
                                           const RyStringRef *types, uint32_t count,
                                           RyStringRef title, bool sheet)
{
    FileWithTypes(context, false, multiple, prompt, initial, types, count, title, sheet);
}

// Doesn't share the file routines, as it has neither filter nor types, but makes the same disk
// check first and puts the chosen paths in "it" with a cleared result.
void RyExecDialog::ExecAnswerFolder(RyExecContext &context, bool multiple, RyStringRef prompt,
                                    RyStringRef initial, RyStringRef title, bool sheet)
{
    if (!RySecureModeCanAccessDisk())
    {
        context.Throw(kRyExecErrorDiskForbidden);
        return;
    }
    uint32_t flags = kRyDialogFlagFolder | (sheet ? uint32_t(kRyDialogFlagSheet) : 0) |
                     (multiple ? uint32_t(kRyDialogFlagMultiple) : 0);
    std::u16string path, type;
    RyDialogOutcome outcome = NativeFile(prompt, {}, initial, flags, path, type);
    if (outcome != RyDialogOutcome::kNotAvailable)
    {
        TakeFileAnswer(context, outcome, path, {});
        return;
    }
    // The empty third field keeps the initial path in the fourth place, where the file requests
    // put it too, so the one selector stack can read them all alike.
    const RyStringRef arguments[4] = {title, prompt, nullptr, initial};
    RyOwned<RyString> answer;
    if (!RunAnswerDialog(context, kFileSelector, multiple ? "folders" : "folder", sheet, arguments,
                         4, answer.out()))
        return;
    TakeAnswer(context, answer.get());
}

// The button labels travel as one field, a line each, so a label containing a line break would be
// read as two. The dialog's answer goes to "it" unchanged.
void RyExecDialog::ExecAnswerNotify(RyExecContext &context, uint32_t kind, RyStringRef prompt,
                                    const RyStringRef *buttons, uint32_t count, RyStringRef title,
                                    bool sheet)
{
    RyOwned<RyString> list;
    if (!JoinLines(buttons, count, list.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyStringRef direction =
        prompt == nullptr || RyStringResolvesLeftToRight(prompt) ? kRyFalseString : kRyTrueString;
    const RyStringRef arguments[4] = {title, prompt, list.get(), direction};
    RyOwned<RyString> answer;
    if (!RunAnswerDialog(context, kAnswerDialog, DialogType(kind), sheet, arguments, 4,
                         answer.out()))
        return;
    TakeAnswer(context, answer.get());
}

// The unnamed flag is ignored. The kind affects only the type word of the request, so even a kind
// called "password" sent this way keeps the direction field and leaves the variable unemptied.
void RyExecDialog::ExecAskQuestion(RyExecContext &context, uint32_t kind, RyStringRef prompt,
                                   RyStringRef answer, bool, RyStringRef title, bool sheet)
{
    AskWithType(context, DialogType(kind), false, prompt, answer, title, sheet);
}

// The clear form changes only the type word; both forms have the shared variable emptied
// afterwards.
void RyExecDialog::ExecAskPassword(RyExecContext &context, bool clear, RyStringRef prompt,
                                   RyStringRef answer, bool, RyStringRef title, bool sheet)
{
    AskWithType(context, clear ? "clear" : "password", true, prompt, answer, title, sheet);
}

void RyExecDialog::ExecAskFile(RyExecContext &context, RyStringRef prompt, RyStringRef initial,
                               RyStringRef title, bool sheet)
{
    // The null filter becomes empty text for the platform's chooser and an empty field for the
    // scripted one.
    FileWithFilter(context, true, false, prompt, initial, nullptr, title, sheet);
}

void RyExecDialog::ExecAskFileWithFilter(RyExecContext &context, RyStringRef prompt,
                                         RyStringRef initial, RyStringRef filter, RyStringRef title,
                                         bool sheet)
{
    FileWithFilter(context, true, false, prompt, initial, filter, title, sheet);
}

void RyExecDialog::ExecAskFileWithTypes(RyExecContext &context, RyStringRef prompt,
                                        RyStringRef initial, const RyStringRef *types,
                                        uint32_t count, RyStringRef title, bool sheet)
{
    FileWithTypes(context, true, false, prompt, initial, types, count, title, sheet);
}

// Gives the caller a new array with one string for each custom colour slot. Both outputs are
// written only once every string is made.
void RyExecDialog::GetColorDialogColors(RyExecContext &context, uint32_t &r_count,
                                        RyStringRef *&r_colors)
{
    uint32_t words[RyWindowsDialogs::kCustomColorCount];
    RyWindowsDialogs::GetCustomColors(words);
    RyStringRef *colors = nullptr;
    if (!RyMemoryNewArray(RyWindowsDialogs::kCustomColorCount, colors))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    for (uint32_t i = 0; i < RyWindowsDialogs::kCustomColorCount; i++)
    {
        uint32_t word = words[i];
        // A zero word reads as an empty string, the form SetColorDialogColors takes for an unset
        // slot. Black packs to zero as well, so it also reads as empty. The word 0x0080FF gives
        // "255,128,0".
        bool made = word == 0 ? RyStringCopy(kRyEmptyString, colors[i])
                              : RyStringFormat(colors[i], "%u,%u,%u", word & 0xFF,
                                               (word >> 8) & 0xFF, (word >> 16) & 0xFF);
        if (!made)
        {
            RyErrorReset();
            // Passes i rather than the full count, because only the entries before the failed one
            // hold strings.
            RyPropertyFreeStringList(colors, i);
            context.SetStatus(kRyExecStatusError);
            return;
        }
    }
    r_count = RyWindowsDialogs::kCustomColorCount;
    r_colors = colors;
}

void RyExecDialog::SetColorDialogColors(RyExecContext &, uint32_t count, const RyStringRef *colors)
{
    // Starting from zeros means that slots past count, and those given as empty strings, end up
    // cleared rather than keeping their old colours. Strings past the last slot are ignored.
    uint32_t words[RyWindowsDialogs::kCustomColorCount] = {};
    for (uint32_t i = 0; i < count && i < RyWindowsDialogs::kCustomColorCount; i++)
    {
        if (RyStringIsEmpty(colors[i])) continue;
        RyColor color;
        // The palette is stored only after the whole list has parsed, so one bad colour leaves
        // every slot as it was. No status is set for it.
        if (!RyScreenContextGet().ParseColor(colors[i], color)) return;
        words[i] = ColorWord(color);
    }
    RyWindowsDialogs::SetCustomColors(words);
}

void RyExecDialog::GetDialogData(RyExecContext &, RyValueRef &r_value)
{
    RyVariable *variable = DialogDataVariable();
    RyValueRef value = variable != nullptr ? variable->GetValueRef() : nullptr;
    // The value is retained for the caller, who must release it. A missing variable or value reads
    // as empty text and is not an error.
    r_value = RyValueRetain(value != nullptr ? value : RyValueOf(kRyEmptyString));
}

void RyExecDialog::SetDialogData(RyExecContext &context, RyValueRef value)
{
    RyVariable *variable = DialogDataVariable();
    // A missing variable and a failed store end alike, with the pending error reset and the status
    // set to error.
    if (variable != nullptr && variable->SetValue(value)) return;
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

void RyExecDialog::GetSystemFileSelector(RyExecContext &, bool &r_value)
{
    r_value = RySystemFileSelector;
}

// Takes effect from the next file or folder request, as NativeFile reads the flag each time. The
// screen must still have the feature for its chooser to appear.
void RyExecDialog::SetSystemFileSelector(RyExecContext &, bool value)
{
    RySystemFileSelector = value;
}

void RyExecDialog::GetSystemColorSelector(RyExecContext &, bool &r_value)
{
    r_value = RySystemColorSelector;
}

void RyExecDialog::SetSystemColorSelector(RyExecContext &, bool value)
{
    RySystemColorSelector = value;
}
