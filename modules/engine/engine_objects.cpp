// Script objects from compiled code: resolving a reference text, existence, properties by name,
// owners, children and the script's description.
#include <memory>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"
#include "objects/object/visitor.h"
#include "script/diagnostic_list.h"
#include "script/owned_exec_value.h"
#include "script/property_names.h"
#include "script/statement_node_hooks.h"
#include "script/syntax_node_factories.h"
#include "script/token_scanner.h"
#include "vm/engine_module_hooks.h"

namespace
{

// Each hook follows one path: turn the script object back into a live object and part, open an
// execution context on the default stack if a property is involved, and hand the result back as a
// new value. Property access checks script access before existence, while owner, children and the
// script's description check existence alone. Failures inside a script context become one generic
// "script error", with the details left in the context's lists. The two public property functions
// take the context from their caller, so they can serve callers that already have one.
constexpr uint32_t kVisitChildrenOnly = 4;

RyObject *DefaultStack()
{
    return RyObjectHandle::Get(RyDefaultStack);
}

// The status of a property access that went wrong: the script errors stay in the lists.
bool ScriptError()
{
    return RyErrorThrowGeneric(RySTR("script error"));
}

// An access can return true and still leave a bad status in the context, so the property functions
// test both. A message that nobody handled counts as a failure too.
bool Failed(const RyExecContext &context)
{
    RyExecStatus status = context.GetStatus();
    return status == kRyExecStatusError || status == kRyExecStatusNotHandled ||
           status == kRyExecStatusNotHandledAgain;
}

// The object and part a complete reference text names in a context of the default stack, with
// script errors held back; none when it is no reference or names nothing.
RyObject *ResolveText(RyStringRef text, uint32_t &r_part, bool &r_out_of_memory)
{
    r_out_of_memory = false;
    RyExecContext context(DefaultStack());
    RyTokenScanner scanner;
    // Failure to set up the scanner is reported as lack of memory: the error is cleared here and
    // the caller throws the out-of-memory one, so that it is not mistaken for a text that names
    // nothing.
    if (!scanner.InitWithContext(context.GetObject(), nullptr, nullptr, text))
    {
        RyErrorReset();
        r_out_of_memory = true;
        return nullptr;
    }
    std::unique_ptr<RyExpression> chunk(RyNewChunk());
    if (chunk == nullptr)
    {
        r_out_of_memory = true;
        return nullptr;
    }
    RyTokenClass token_class;
    // The lock is held across one expression with no return inside it, so the matching decrement
    // below is reached whether or not the text parses. An early return added between the two would
    // leave errors held back for good.
    RyErrorLock++;
    RyObjectPart found;
    // Requiring the end of the script after the reference rejects a text with anything left over,
    // even if its beginning names a real object.
    bool parsed = chunk->Parse(scanner, false) == kRyParseStatusNormal &&
                  scanner.Next(token_class) == kRyParseStatusEndOfScript &&
                  RyChunkNodeGetObjectPtr(*chunk, context, found) && !context.HasError();
    RyErrorLock--;
    if (!parsed) return nullptr;
    // The part is written on success alone; the caller must not read it when the result is null.
    r_part = found.part_id;
    return found.object;
}

RyValueRef ResolveScriptObject(RyStringRef text)
{
    if (!RyEngineModule::CheckAccess()) return nullptr;
    uint32_t part = 0;
    bool out_of_memory = false;
    RyObject *object = ResolveText(text, part, out_of_memory);
    if (out_of_memory)
    {
        RyErrorThrowOutOfMemory();
        return nullptr;
    }
    RyCustomValueRef value = nullptr;
    // A text that names nothing is not an error: the answer is a script object of nothing with
    // part 0, for which Exists gives false. A null return is therefore kept for real failures.
    if (!RyEngineScriptObject::Create(object, object != nullptr ? part : 0, value)) return nullptr;
    return RyValueOf(value);
}

// The answer goes into r_exists and the return value reports success, so asking about a deleted
// object throws nothing. Script access is not checked, so the question can be asked while access
// is blocked.
bool Exists(RyCustomValueRef object, bool &r_exists)
{
    uint32_t part = 0;
    r_exists = RyEngineScriptObject::Resolve(object, part) != nullptr;
    return true;
}

bool DoesNotExist(RyCustomValueRef object, bool &r_not)
{
    uint32_t part = 0;
    r_not = RyEngineScriptObject::Resolve(object, part) == nullptr;
    return true;
}

bool GetProperty(RyStringRef property, RyCustomValueRef target, RyValueRef &r_value)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    // With access blocked and the object gone, the access error is the one thrown, because the
    // second check does not run.
    if (!RyEngineModule::CheckAccess() || !RyEngineModule::CheckExists(target, object, part))
        return false;
    RyExecContext context(DefaultStack());
    return RyEngineModule::GetPropertyOfObject(context, property, *object, part, r_value);
}

bool SetProperty(RyValueRef value, RyStringRef property, RyCustomValueRef target)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    if (!RyEngineModule::CheckAccess() || !RyEngineModule::CheckExists(target, object, part))
        return false;
    RyExecContext context(DefaultStack());
    return RyEngineModule::SetPropertyOfObject(context, property, *object, part, value);
}

bool Owner(RyCustomValueRef target, RyCustomValueRef &r_owner)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    if (!RyEngineModule::CheckExists(target, object, part)) return false;
    // A stack the dispatcher lists as a main stack is given no owner here, whatever GetOwner would
    // say. The result is then a script object of nothing, not a failure.
    RyObject *owner = RyDispatcher != nullptr && RyDispatcher->ListsMainStack(object)
                          ? nullptr
                          : object->GetOwner();
    return RyEngineScriptObject::Create(owner, part, r_owner);
}

// Appends each visited object as a script object of part 0.
class ChildList : public RyObjectVisitor
{
  public:
    explicit ChildList(RyProperListRef list) : m_list(list) {}
    bool OnObject(RyObject *object) override
    {
        RyOwned<RyCustomValue> child;
        return RyEngineScriptObject::Create(object, 0, child.out()) &&
               RyProperListPushElementOntoBack(m_list, RyValueOf(child.get()));
    }

  private:
    // Borrowed from Children, whose owned list must outlive the visitor.
    RyProperListRef m_list;
};

bool Children(RyCustomValueRef target, RyProperListRef &r_children)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    if (!RyEngineModule::CheckExists(target, object, part)) return false;
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    ChildList visitor(list);
    // A visitor that fails while making or appending a child leaves its error pending, and that
    // one is kept; the generic text is for a visit that stopped without any.
    if (!object->VisitChildren(kVisitChildrenOnly, part, visitor))
        return RyErrorIsPending() ? false : RyErrorThrowGeneric(RySTR("could not visit children"));
    // The mutable list is given up in exchange for the list handed to the caller, so the visitor
    // must not append after this.
    return RyProperListCopyAndRelease(list.take(), r_children);
}

} // namespace

uint32_t RyEngineModule::PropertyIdFromName(RyStringRef name)
{
    return RyPropertyIdOfModifiedName(name);
}

bool RyEngineModule::GetPropertyOfObject(RyExecContext &context, RyStringRef name, RyObject &object,
                                         uint32_t part, RyValueRef &r_value)
{
    uint32_t id = PropertyIdFromName(name);
    RyOwned<RyName> property;
    if (!RyNameCreate(name, property.out())) return false;
    if (id == kRyPropertyCustom)
    {
        RyOwned<RyValue> read;
        if (!object.GetCustomProperty(context, object.GetCustomPropertySets().GetCurrentName(),
                                      property, nullptr, read.out()) ||
            Failed(context))
            return ScriptError();
        // Unlike the built-in branch below, this one does not test for null, so a custom property
        // that read as nothing reaches the caller as null with success.
        r_value = read.take();
        return true;
    }
    RyOwnedExecValue slot;
    if (!object.GetProperty(context, part, id, kRyEmptyName, false, slot.out()) || Failed(context))
        return ScriptError();
    RyOwned<RyValue> read;
    context.ConvertExecValueToValue(slot->type, slot.slot(), read.out());
    if (Failed(context) || read == nullptr) return ScriptError();
    r_value = read.take();
    return true;
}

bool RyEngineModule::SetPropertyOfObject(RyExecContext &context, RyStringRef name, RyObject &object,
                                         uint32_t part, RyValueRef value)
{
    // The conversion works on the variable in place, so it is given a reference of its own and the
    // caller's value stays untouched. A null value is set as the null value.
    RyValueRef converted = RyValueRetain(value != nullptr ? value : kRyNull);
    if (!RyExtensionConvertToScriptType(context, converted))
    {
        // The conversion's own result is returned without adding "script error"; the reference is
        // not yet in an owner, so it is released by hand.
        RyValueRelease(converted);
        return false;
    }
    RyOwned<RyValue> held(converted);
    uint32_t id = PropertyIdFromName(name);
    if (id == kRyPropertyCustom)
    {
        RyOwned<RyName> property;
        if (!RyNameCreate(name, property.out())) return false;
        if (!object.SetCustomProperty(context, object.GetCustomPropertySets().GetCurrentName(),
                                      property, nullptr, held) ||
            Failed(context))
            return ScriptError();
        return true;
    }
    RyOwnedExecValue slot;
    // The slot gets a second reference because it and held each release their own.
    RyExecValueSetWithValueRef(slot.out(), RyValueRetain(held.get()));
    if (!object.SetProperty(context, part, id, kRyEmptyName, false, slot.get()) || Failed(context))
        return ScriptError();
    // Reached for built-in properties that were set successfully; the custom branch has returned
    // by now.
    object.NoteEdited(id);
    return true;
}

RyValueRef RyEngineExecDescribeScriptOfScriptObject(RyCustomValueRef target, bool detailed)
{
    RyObject *object = nullptr;
    uint32_t part = 0;
    if (!RyEngineModule::CheckExists(target, object, part)) return nullptr;
    RyArrayRef description = nullptr;
    if (!object->DescribeScript(detailed, description)) return nullptr;
    return RyValueOf(description);
}

void RyEngineFillObjectHooks(RyEngineModuleHooks &x_hooks)
{
    x_hooks.resolve_script_object = ResolveScriptObject;
    x_hooks.script_object_exists = Exists;
    x_hooks.script_object_does_not_exist = DoesNotExist;
    x_hooks.get_property = GetProperty;
    x_hooks.set_property = SetProperty;
    x_hooks.owner = Owner;
    x_hooks.children = Children;
}
