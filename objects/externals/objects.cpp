// Script objects for new-style externals: chunk text parsed and resolved as the script would,
// built-in and custom properties by name, and redraws of controls. No script error is left
// behind: every failure is a code.
#include "objects/externals/objects.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/externals/variables.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "script/property_names.h"
#include "script/statement_node_hooks.h"
#include "script/syntax_node_factories.h"
#include "script/token_scanner.h"
#include "stack/control/control.h"

namespace
{

// A cast and nothing more, the reverse of the one in RyExternalObjectResolve. Callers test for a
// null reference first, and must still ask RyObjectHandle::Get whether the object exists.
RyObjectHandle *HandleOf(RyExternalObjectRef object)
{
    return reinterpret_cast<RyObjectHandle *>(object);
}

// The text must not be null, since strlen reads it at once. A failure may leave a foundation error
// pending, so callers either hold a Quiet or reset the error themselves.
bool Utf8Text(const char *text, RyStringRef &r_string)
{
    return RyStringCreateWithBytes(text, uint32_t(strlen(text)), kRyStringEncodingUTF8, false,
                                   r_string);
}

// Keeps the script's error list and the foundation's pending error untouched while the engine
// works for an external.
class Quiet
{
  public:
    // A count rather than a flag, so scopes can nest: the lock ends only when the outermost Quiet
    // has gone.
    Quiet() { RyErrorLock++; }
    ~Quiet()
    {
        RyErrorLock--;
        // Runs on every return path, so whatever error the work left pending is dropped and the
        // caller sees only the code.
        RyErrorReset();
    }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;
};

// Meaningful only after an access has failed, since a normal status would also come out as a
// script error.
RyExternalError PropertyStatus(const RyExecContext &context)
{
    return context.GetStatus() == kRyExecStatusExitToTop ? kRyExternalErrorPropertyStatus
                                                         : kRyExternalErrorScript;
}

// A built-in property when the name is one property word, else a custom property: with a key
// the name is the set and the key the property, without one the name in the current set.
RyExternalError AccessProperty(bool get, RyExternalObjectRef object, const char *name,
                               const char *key, RyExternalVariableRef value)
{
    // Null arguments are told apart before the handle is looked up, each with its own code: 23 for
    // the object, 34 for the name, 35 for the value. A handle whose object has gone gives 29.
    if (object == nullptr) return kRyExternalErrorNoObject;
    if (name == nullptr) return kRyExternalErrorNoPropertyName;
    if (value == nullptr) return kRyExternalErrorNoValueVariable;
    RyObject *target = RyObjectHandle::Get(HandleOf(object));
    if (target == nullptr) return kRyExternalErrorObjectGone;
    RyExternalVariable *holder = RyExternalVariable::FromRef(value);
    Quiet quiet;
    RyOwned<RyString> name_text;
    RyOwned<RyName> property;
    RyOwned<RyName> key_name;
    if (!Utf8Text(name, name_text.out()) || !RyNameCreate(name_text, property.out()))
        return kRyExternalErrorOutOfMemory;
    // An empty key counts as no key, so key_name stays null and the code below tests only that.
    if (key != nullptr && *key != '\0')
    {
        RyOwned<RyString> key_text;
        if (!Utf8Text(key, key_text.out()) || !RyNameCreate(key_text, key_name.out()))
            return kRyExternalErrorOutOfMemory;
    }
    RyExecContext context(RyExternalCurrentContext());
    // The copied context may carry a status from the running script. PropertyStatus reads the
    // status after a failure, so it has to start out normal.
    context.SetStatus(kRyExecStatusNormal);

    uint32_t which = RyPropertyIdOfName(name_text);
    if (which == kRyPropertyCustom)
    {
        // For name "colors" and key "red" the set is colors and the property red. With no key,
        // colors is itself the property, looked up in the object's current set.
        RyNameRef set =
            key_name != nullptr ? property.get() : target->GetCustomPropertySets().GetCurrentName();
        RyNameRef custom = key_name != nullptr ? key_name.get() : property.get();
        if (!get)
            return target->SetCustomProperty(context, set, custom, nullptr, holder->GetValue())
                       ? kRyExternalErrorNone
                       : PropertyStatus(context);
        RyOwned<RyValue> read;
        if (!target->GetCustomProperty(context, set, custom, nullptr, read.out()))
            return PropertyStatus(context);
        // The caller's variable is written only after the read succeeded, so a failed read leaves
        // its old value in place.
        return holder->SetValue(read) ? kRyExternalErrorNone : kRyExternalErrorOutOfMemory;
    }

    RyNameRef keyed = key_name != nullptr ? key_name.get() : kRyEmptyName;
    RyExecValue slot = RyExecValueEmpty();
    if (!get)
    {
        // The slot gets a reference of its own, which the release below drops whether or not the
        // set succeeds. The variable keeps its own.
        RyExecValueSetWithValueRef(slot, RyValueRetain(holder->GetValue()));
        bool set = target->SetProperty(context, 0, which, keyed, false, slot);
        RyExecValueRelease(slot);
        if (!set) return PropertyStatus(context);
        // Reached only after a successful set, so a refused value is not noted as an edit.
        target->NoteEdited(which);
        return kRyExternalErrorNone;
    }
    if (!target->GetProperty(context, 0, which, keyed, false, slot))
    {
        RyExecValueRelease(slot);
        return PropertyStatus(context);
    }
    RyOwned<RyValue> read;
    // The conversion reports failure through the context rather than a return value, hence the
    // later test of both the context and the result. The slot is released before that test so that
    // neither exit leaks it.
    context.ConvertExecValueToValue(slot.type, slot, read.out());
    RyExecValueRelease(slot);
    if (context.HasError() || read == nullptr) return kRyExternalErrorScript;
    return holder->SetValue(read) ? kRyExternalErrorNone : kRyExternalErrorOutOfMemory;
}

int16_t Clamp16(int64_t value)
{
    return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// A rectangle whose right lies left of its left gives a negative width, which becomes 0 instead of
// wrapping to a large unsigned number.
uint16_t ClampSize(int64_t value)
{
    return uint16_t(value < 0 ? 0 : value > 65535 ? 65535 : value);
}

} // namespace

RyExternalError RyExternalResolveChunk(RyStringRef text, RyObject *&r_object)
{
    Quiet quiet;
    RyExecContext context(RyExternalCurrentContext());
    context.SetStatus(kRyExecStatusNormal);
    RyTokenScanner scanner;
    // The scanner gets the running script's object, handler list and handler, so that names in the
    // text are read as they would be at that point in the script.
    if (!scanner.InitWithContext(context.GetObject(), context.GetHandlerList(),
                                 context.GetHandler(), text))
        return kRyExternalErrorOutOfMemory;
    std::unique_ptr<RyExpression> parsed(RyNewChunk());
    if (parsed == nullptr) return kRyExternalErrorOutOfMemory;
    RyTokenClass token_class;
    // Parsing a chunk stops where the chunk ends, so the next token must be the end of the text.
    // Otherwise a valid chunk followed by stray words would be accepted.
    if (parsed->Parse(scanner, false) != kRyParseStatusNormal ||
        scanner.Next(token_class) != kRyParseStatusEndOfScript)
        return kRyExternalErrorBadChunk;
    RyObjectPart found;
    if (!RyChunkNodeGetObjectPtr(*parsed, context, found) || context.HasError() ||
        found.object == nullptr)
        return kRyExternalErrorNotAnObject;
    r_object = found.object;
    return kRyExternalErrorNone;
}

RyExternalError RyExternalObjectResolve(const char *chunk, RyExternalObjectRef *r_object)
{
    if (chunk == nullptr) return kRyExternalErrorNoChunk;
    // With nowhere to put a handle, none is retained, and the chunk text is not examined.
    if (r_object == nullptr) return kRyExternalErrorNone;
    RyOwned<RyString> text;
    // No Quiet is active yet, so the pending error has to be cleared by hand here.
    if (!Utf8Text(chunk, text.out())) return RyErrorReset(), kRyExternalErrorOutOfMemory;
    RyObject *object = nullptr;
    RyExternalError error = RyExternalResolveChunk(text, object);
    if (error != kRyExternalErrorNone) return error;
    // The handle is checked before it is retained. The reference stored next belongs to the
    // library, which must release it.
    if (object->GetHandle() == nullptr) return kRyExternalErrorOutOfMemory;
    *r_object = reinterpret_cast<RyExternalObjectRef>(RyObjectHandle::Retain(object->GetHandle()));
    return kRyExternalErrorNone;
}

RyExternalError RyExternalObjectGet(RyExternalObjectRef object, uint32_t, const char *name,
                                    const char *key, RyExternalVariableRef value)
{
    return AccessProperty(true, object, name, key, value);
}

RyExternalError RyExternalObjectSet(RyExternalObjectRef object, uint32_t, const char *name,
                                    const char *key, RyExternalVariableRef value)
{
    return AccessProperty(false, object, name, key, value);
}

RyExternalError RyExternalObjectUpdate(RyExternalObjectRef object, uint32_t flags,
                                       const int32_t *rectangle)
{
    if (object == nullptr) return kRyExternalErrorNoObject;
    RyObject *target = RyObjectHandle::Get(HandleOf(object));
    if (target == nullptr) return kRyExternalErrorObjectGone;
    // Only controls draw themselves; a stack or card has nothing of its own to redraw.
    if (target->GetType() < kRyTypeGroup || target->GetType() == kRyTypeAnyControl)
        return kRyExternalErrorNone;
    // The cast relies on the type test above, and so on the order of the type constants: a new
    // control type must come at or after kRyTypeGroup.
    auto *control = static_cast<RyControl *>(target);
    if ((flags & 1) == 0)
    {
        control->RedrawAll();
        return kRyExternalErrorNone;
    }
    if (rectangle == nullptr) return kRyExternalErrorNoValue;
    // {left, top, right, bottom} from the control's top-left corner.
    const RyRectangle &bounds = control->GetRect();
    // With the control at 100,200 and {10, 20, 60, 50}, the area starts at 110,220 and is 50 wide
    // and 30 high. The sums are made in 64 bits because an int32 near its limit plus the control's
    // position would overflow before it could be clamped.
    RyRectangle area{Clamp16(int64_t(bounds.x) + rectangle[0]),
                     Clamp16(int64_t(bounds.y) + rectangle[1]),
                     ClampSize(int64_t(rectangle[2]) - rectangle[0]),
                     ClampSize(int64_t(rectangle[3]) - rectangle[1])};
    control->RedrawRect(area);
    return kRyExternalErrorNone;
}
