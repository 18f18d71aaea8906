// Global properties kept from earlier engines so that scripts naming them keep running: the
// stored ones over the engine's legacy settings, and those with a fixed answer.
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/legacy_settings.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "script/property_ids.h"
#include "stack/window/engine_view.h"

namespace
{

// Hands the caller its own reference, so the stored string can be replaced later without affecting
// the one returned. A null setting reads as the empty string, which means a getter built on this
// never returns null.
void Text(RyStringRef stored, RyStringRef &r_value)
{
    r_value = RyValueRetain(stored != nullptr ? stored : kRyEmptyString);
}

// Replaces a stored string with a private copy. An empty value is kept as null, which Text turns
// back into empty: setting "Courier" and then "" leaves null in the field, and the getter answers
// with the empty string.
void Keep(RyExecContext &context, RyStringRef &x_stored, RyStringRef value)
{
    RyStringRef copy = nullptr;
    if (!RyStringIsEmpty(value) && !RyStringCopy(value, copy))
    {
        // The failure is reported through the context's status alone. Returning here leaves the
        // previous setting in place, because nothing has been released yet.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The old string goes only after the copy has succeeded. This order also covers a value that
    // is the stored string itself. x_stored can be null here, for instance after an empty value
    // was kept.
    RyValueRelease(x_stored);
    x_stored = copy;
}

// Creates a new string for each call, owned by the caller. If that fails, the error status is set,
// so r_value counts only when the status is clean.
void Fixed(RyExecContext &context, const char *answer, RyStringRef &r_value)
{
    if (!RyStringCreateWithCString(answer, r_value))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

} // namespace

// Defines one getter and setter pair over a field of RyLegacy. The plain assignment takes no
// reference, so this suits numbers and booleans only; string settings go through Text and Keep.
// Type must match the declarations in the class, or the definitions will not compile.
#define RY_STORED(Name, Type, field)                                                               \
    void RyExecInterface::Get##Name(RyExecContext &, Type &r_value)                                \
    {                                                                                              \
        r_value = RyLegacy.field;                                                                  \
    }                                                                                              \
    void RyExecInterface::Set##Name(RyExecContext &, Type value)                                   \
    {                                                                                              \
        RyLegacy.field = value;                                                                    \
    }

// This line yields GetVurRuntimeBehaviour and SetVurRuntimeBehaviour. No setter made this way
// checks a range: a UserLevel of 65535 is stored and read back unchanged.
RY_STORED(VurRuntimeBehaviour, uint16_t, vur_runtime_behaviour)
RY_STORED(ScriptTextSize, uint16_t, script_text_size)
RY_STORED(UserLevel, uint16_t, user_level)
RY_STORED(LongWindowTitles, bool, long_window_titles)
RY_STORED(BlindTyping, bool, blind_typing)
RY_STORED(PowerKeys, bool, power_keys)
RY_STORED(TextArrows, bool, text_arrows)
RY_STORED(LowResolutionTimers, bool, low_resolution_timers)
RY_STORED(ScreenVcSharedMemory, bool, screen_vc_shared_memory)
RY_STORED(SoundChannel, uint16_t, sound_channel)
#undef RY_STORED

void RyExecInterface::GetScriptTextFont(RyExecContext &, RyStringRef &r_value)
{
    Text(RyLegacy.script_text_font, r_value);
}

void RyExecInterface::SetScriptTextFont(RyExecContext &context, RyStringRef value)
{
    Keep(context, RyLegacy.script_text_font, value);
}

void RyExecInterface::GetVideoClipPlayer(RyExecContext &, RyStringRef &r_value)
{
    Text(RyLegacy.video_clip_player, r_value);
}

void RyExecInterface::SetVideoClipPlayer(RyExecContext &context, RyStringRef value)
{
    Keep(context, RyLegacy.video_clip_player, value);
}

// The "-n" switch of the command line sets it too.
void RyExecInterface::GetScreenNoPixmaps(RyExecContext &, bool &r_value)
{
    r_value = RyScreenNoPixmaps;
}

void RyExecInterface::SetScreenNoPixmaps(RyExecContext &, bool value)
{
    // Writes the global itself rather than a RyLegacy field, so the script and the command line
    // share one value and the later write wins.
    RyScreenNoPixmaps = value;
}

void RyExecInterface::GetUserModify(RyExecContext &, bool &r_value)
{
    r_value = RyLegacy.user_modify;
}

// The argument is unnamed and ignored: any set, even to false, stores true.
void RyExecInterface::SetUserModify(RyExecContext &, bool)
{
    RyLegacy.user_modify = true;
}

// The answer is always empty, whatever a script has set, since the setter below discards its
// value. Retaining the shared constant gives the caller a reference to release, as with any other
// string getter.
void RyExecInterface::GetStackFiles(RyExecContext &, RyStringRef &r_value)
{
    r_value = RyValueRetain(kRyEmptyString);
}

void RyExecInterface::SetStackFiles(RyExecContext &, RyStringRef) {}

void RyExecInterface::GetEditMenus(RyExecContext &, bool &r_value)
{
    r_value = true;
}

// The empty body lets a script set the property without an error, while the getter goes on
// answering true.
void RyExecInterface::SetEditMenus(RyExecContext &, bool) {}

void RyExecInterface::GetMultiEffect(RyExecContext &, bool &r_value)
{
    r_value = false;
}

void RyExecInterface::SetMultiEffect(RyExecContext &, bool) {}

void RyExecInterface::GetBufferMode(RyExecContext &context, RyStringRef &r_value)
{
    Fixed(context, "millions", r_value);
}

void RyExecInterface::SetBufferMode(RyExecContext &, RyStringRef) {}

void RyExecInterface::GetColormap(RyExecContext &context, RyStringRef &r_value)
{
    Fixed(context, "fixed", r_value);
}

void RyExecInterface::SetColormap(RyExecContext &, RyStringRef) {}

// Answers with the long name of the group that RyMenubar refers to. The handle is resolved on each
// call, and a null result gives the empty string instead of an error.
void RyExecInterface::GetMenuBar(RyExecContext &context, RyStringRef &r_value)
{
    RyObject *group = RyObjectHandle::Get(RyMenubar);
    if (group == nullptr)
    {
        r_value = RyValueRetain(kRyEmptyString);
        return;
    }
    if (!group->FormatNameProperty(kRyPropertyLongName, 0, r_value))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::SetMenuBar(RyExecContext &, RyStringRef) {}

// A pair typed as general values, tied to no one property: reading gives empty and writing does
// nothing.
void RyExecInterface::GetEmptyValue(RyExecContext &, RyValueRef &r_value)
{
    r_value = RyValueRetain(RyValueOf(kRyEmptyString));
}

void RyExecInterface::SetIgnoredValue(RyExecContext &, RyValueRef) {}

// Only a flag is set, with no count: two locks followed by one unlock leave it unlocked.
void RyExecInterface::ExecLockColormap(RyExecContext &)
{
    RyLegacy.colormap_locked = true;
}

void RyExecInterface::ExecUnlockColormap(RyExecContext &)
{
    RyLegacy.colormap_locked = false;
}
