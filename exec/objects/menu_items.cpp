// The state characters of a menu button's items: a leading "(" disables a line, and the pair
// after it ("!c" or "!n" for a check item, "!r" or "!u" for a radio item) holds whether it is
// ticked. Each command edits the line the chunk starts in and stores the text back only when
// it changed.
#include "exec/interface/interface.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/owned.h"
#include "script/error_numbers.h"
#include "stack/control/button_control.h"

namespace
{

enum class MenuEdit
{
    kDisable,
    kEnable,
    kHilite,
    kUnhilite,
};

// The state character a hilite or unhilite makes of the one given, 0 when it leaves it.
char16_t NewState(char16_t state, MenuEdit edit)
{
    if (edit == MenuEdit::kHilite) return state == u'n' ? u'c' : state == u'u' ? u'r' : 0;
    return state == u'c' ? u'n' : state == u'r' ? u'u' : 0;
}

void EditMenuItem(RyExecContext &context, const RyObjectTextChunk &item, MenuEdit edit)
{
    RyButtonControl *button = RyButtonControlOf(item.object);
    if (button == nullptr) return context.Throw(kRyExecErrorDisableObject);
    RyStringRef text = button->GetText();
    uint32_t length = RyStringGetLength(text);
    uint32_t start = item.start;
    // A line past the last item is no item: a "(" there would join the last item's label.
    if (start >= length) return;
    bool disabled = RyStringGetCharAtIndex(text, start) == u'(';
    RyOwned<RyString> changed;
    if (!RyStringMutableCopy(text, changed.out())) return context.SetStatus(kRyExecStatusError);
    bool done = true;
    switch (edit)
    {
    case MenuEdit::kDisable:
        if (disabled) return;
        done = RyStringInsertChar(changed, start, u'(');
        break;
    case MenuEdit::kEnable:
        if (!disabled) return;
        done = RyStringRemove(changed, {start, 1});
        break;
    case MenuEdit::kHilite:
    case MenuEdit::kUnhilite:
    {
        // The pair's second character, past the parenthesis of a disabled line.
        uint32_t at = start + (disabled ? 1 : 0) + 1;
        if (at >= length) return;
        char16_t state = NewState(RyStringGetCharAtIndex(text, at), edit);
        if (state == 0) return;
        done = RyStringReplaceChars(changed, {at, 1}, &state, 1);
        break;
    }
    }
    if (!done) return context.SetStatus(kRyExecStatusError);
    button->SetText(changed);
}

} // namespace

void RyExecInterface::ExecDisableMenuItem(RyExecContext &context, const RyObjectTextChunk &item)
{
    EditMenuItem(context, item, MenuEdit::kDisable);
}

void RyExecInterface::ExecEnableMenuItem(RyExecContext &context, const RyObjectTextChunk &item)
{
    EditMenuItem(context, item, MenuEdit::kEnable);
}

void RyExecInterface::ExecHiliteMenuItem(RyExecContext &context, const RyObjectTextChunk &item)
{
    EditMenuItem(context, item, MenuEdit::kHilite);
}

void RyExecInterface::ExecUnhiliteMenuItem(RyExecContext &context, const RyObjectTextChunk &item)
{
    EditMenuItem(context, item, MenuEdit::kUnhilite);
}
