// Name-based queries of a module: exported definitions by kind, the signatures and values
// they carry, the lists of exported names, and the names and types used in error reports.
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/vm_state.h"

// Answers questions about a module by scanning the tables in its record, with no index or cache
// beside them. A query by name goes through one case-blind search of the export table, then reads
// a type, value or parameter list through the definition it found. Indices held in a definition
// count into the tables of the module that owns it, so module and definition travel as a pair, and
// following an import replaces both. The queries by name answer false or null until the module is
// marked usable, while the list functions read the record without that test.
uint32_t RyScriptDefinitionIndex(RyScriptModule *module, RyScriptDefinition *definition)
{
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.definition_count; i++)
        if (record.definitions[i] == definition) return i;
    return record.definition_count;
}

// Swaps an external definition and its module for the pair its import was resolved to; any other
// kind is left as it is. One step is taken, with no loop. The import must already be resolved,
// since its two pointers are copied without a test.
void RyScriptResolveDefinition(RyScriptModule *&x_module, RyScriptDefinition *&x_definition)
{
    if (x_definition->kind != kRyScriptDefinitionKindExternal) return;
    // Bound by reference to the entry in the importing module's table, so it still names the same
    // entry after x_module is overwritten below.
    RyScriptImport &import =
        x_module->record.imported_definitions
            [RyScriptDefinitionAs<RyScriptExternalDefinition>(x_definition)->index];
    x_module = import.resolved_module;
    x_definition = import.resolved_definition;
}

// The module must be the one that owns the definition, because the type index is looked up in that
// module's own table. An external definition gives null here, so callers that may hold one resolve
// it first.
RyTypeInfoRef RyScriptTypeOfDefinition(RyScriptModule *module, RyScriptDefinition *definition)
{
    uint32_t type;
    switch (definition->kind)
    {
    case kRyScriptDefinitionKindHandler:
        type = RyScriptDefinitionAs<RyScriptHandlerDefinition>(definition)->type;
        break;
    case kRyScriptDefinitionKindForeignHandler:
        type = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(definition)->type;
        break;
    case kRyScriptDefinitionKindEvent:
        type = RyScriptDefinitionAs<RyScriptEventDefinition>(definition)->type;
        break;
    case kRyScriptDefinitionKindVariable:
        type = RyScriptDefinitionAs<RyScriptVariableDefinition>(definition)->type;
        break;
    // Kinds without a case here, such as constants and properties, answer null.
    default:
        return nullptr;
    }
    return module->record.types[type]->built;
}

RyNameRef RyScriptGetNameOfModule(RyScriptModuleRef module)
{
    return module->record.name;
}

bool RyScriptIsLibraryModule(RyScriptModuleRef module)
{
    return module->record.module_kind == kRyScriptModuleKindLibrary;
}

bool RyScriptIsWidgetModule(RyScriptModuleRef module)
{
    return module->record.module_kind == kRyScriptModuleKindWidget;
}

// Walks the exports in table order and returns the first match, or null. Passing the unknown kind
// turns the kind filter off, so an export of whatever kind can match by name alone.
RyScriptDefinition *RyScriptFindExport(RyScriptModule *module, RyNameRef name, int32_t kind)
{
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
    {
        RyScriptExport &entry = record.exported_definitions[i];
        // An export carries its own name and an index into the definition table; the name compared
        // is the export's, not the one in definition_names.
        RyScriptDefinition *definition = record.definitions[entry.index];
        if (kind != kRyScriptDefinitionKindUnknown && definition->kind != kind) continue;
        if (RyNameIsEqualToCaseless(entry.name, name)) return definition;
    }
    return nullptr;
}

// Names are found by position: the definition's index in its table is also its index in the name
// table. A definition that isn't in the module gets the definition count as its index, so with 5
// definitions and 5 names it looks up 5 and gives the empty name.
RyNameRef RyScriptDefinitionName(RyScriptModule *module, RyScriptDefinition *definition)
{
    RyScriptModuleRecord &record = module->record;
    uint32_t index = RyScriptDefinitionIndex(module, definition);
    if (record.definition_name_count == 0 || index >= record.definition_name_count)
        return kRyEmptyName;
    return record.definition_names[index];
}

namespace
{

// The cast is unchecked: the handler must belong to this module and its type index must name a
// handler type entry.
RyScriptHandlerType *HandlerTypeEntry(RyScriptModule *module, RyScriptHandlerDefinition *handler)
{
    return reinterpret_cast<RyScriptHandlerType *>(module->record.types[handler->type]);
}

// Collects the names of exports of one kind in export table order, repeats included. With no match
// the result is an empty list and not a failure. r_list isn't touched unless the final copy is
// reached.
bool ListExports(RyScriptModule *module, int32_t kind, RyProperListRef &r_list)
{
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
        if (record.definitions[record.exported_definitions[i].index]->kind == kind &&
            !RyProperListPushElementOntoBack(list, RyValueOf(record.exported_definitions[i].name)))
            return false;
    // take() gives up the owner's hold, because the call releases the mutable list itself; keeping
    // it would release the list twice.
    return RyProperListCopyAndRelease(list.take(), r_list);
}

RyTypeInfoRef TypeOrNull(RyScriptModule *module, uint32_t type)
{
    return module->record.types[type]->built;
}

// The type a property's getter answers or its setter takes, or null.
RyTypeInfoRef AccessorType(RyScriptModule *module, uint32_t accessor, bool setter)
{
    // Accessors are stored one above their definition index so that 0 can mean none: 3 stands for
    // definitions[2].
    if (accessor == 0) return kRyNullTypeInfo;
    RyScriptModule *holder = module;
    RyScriptDefinition *definition = module->record.definitions[accessor - 1];
    // The accessor may be an import, so from here on types must be looked up in holder, which may
    // no longer be module.
    RyScriptResolveDefinition(holder, definition);
    // A variable serves both directions, so its own type answers for getter and setter alike.
    if (definition->kind == kRyScriptDefinitionKindVariable)
        return TypeOrNull(holder,
                          RyScriptDefinitionAs<RyScriptVariableDefinition>(definition)->type);
    if (definition->kind == kRyScriptDefinitionKindHandler)
    {
        RyTypeInfoRef type = RyScriptTypeOfDefinition(holder, definition);
        if (!setter) return RyHandlerTypeInfoGetReturnType(type);
        // A setter's type is that of its first parameter; a handler without parameters falls
        // through to null.
        if (RyHandlerTypeInfoGetParameterCount(type) > 0)
            return RyHandlerTypeInfoGetParameterType(type, 0);
    }
    return kRyNullTypeInfo;
}

} // namespace

// Registers hold the parameters first and the locals after them. With 2 parameters, register 1 is
// the second parameter and register 3 is local 1. A register without a recorded name gives the
// empty name.
RyNameRef RyScriptRegisterName(RyScriptModule *module, RyScriptHandlerDefinition *handler,
                               uint32_t index)
{
    RyScriptHandlerType *type = HandlerTypeEntry(module, handler);
    if (index < type->parameter_count)
        return index < type->parameter_name_count ? type->parameter_names[index] : kRyEmptyName;
    // Safe from wrapping below zero, since the test above has returned for smaller indices.
    index -= type->parameter_count;
    if (index < handler->local_name_count) return handler->local_names[index];
    return kRyEmptyName;
}

bool RyScriptQueryConstantOfModule(RyScriptModuleRef module, RyNameRef name, RyValueRef &r_value)
{
    if (!module->usable) return false;
    RyScriptDefinition *definition =
        RyScriptFindExport(module, name, kRyScriptDefinitionKindConstant);
    if (definition == nullptr) return false;
    // The value is handed out as the module's own pointer, with no reference added here. A null
    // entry is stored in r_value too, but answers false.
    r_value =
        module->record.values[RyScriptDefinitionAs<RyScriptConstantDefinition>(definition)->value];
    return r_value != nullptr;
}

// True means the property exists, even when one of its types comes back null, as the setter's does
// for a property without one.
bool RyScriptQueryPropertyOfModule(RyScriptModuleRef module, RyNameRef name,
                                   RyTypeInfoRef &r_getter, RyTypeInfoRef &r_setter)
{
    if (!module->usable) return false;
    RyScriptDefinition *definition =
        RyScriptFindExport(module, name, kRyScriptDefinitionKindProperty);
    if (definition == nullptr) return false;
    auto *property = RyScriptDefinitionAs<RyScriptPropertyDefinition>(definition);
    r_getter = AccessorType(module, property->getter, false);
    r_setter = AccessorType(module, property->setter, true);
    return true;
}

bool RyScriptQueryEventOfModule(RyScriptModuleRef module, RyNameRef name,
                                RyTypeInfoRef &r_signature)
{
    if (!module->usable) return false;
    RyScriptDefinition *definition = RyScriptFindExport(module, name, kRyScriptDefinitionKindEvent);
    if (definition == nullptr) return false;
    r_signature = RyScriptTypeOfDefinition(module, definition);
    return true;
}

// Matches the plain handler kind alone, so an exported foreign handler isn't found under its name.
bool RyScriptQueryHandlerSignatureOfModule(RyScriptModuleRef module, RyNameRef name,
                                           RyTypeInfoRef &r_signature)
{
    if (!module->usable) return false;
    RyScriptDefinition *definition =
        RyScriptFindExport(module, name, kRyScriptDefinitionKindHandler);
    if (definition == nullptr) return false;
    r_signature = RyScriptTypeOfDefinition(module, definition);
    return true;
}

RyScriptDefinition *RyScriptFindHandlerOfModule(RyScriptModuleRef module, RyNameRef name)
{
    if (!module->usable) return nullptr;
    return RyScriptFindExport(module, name, kRyScriptDefinitionKindHandler);
}

// Gives one entry per parameter so that positions in the list match argument positions. A type
// with 3 parameters but 2 recorded names yields those two and then an empty name.
bool RyScriptListHandlerParametersOfModule(RyScriptModuleRef module, RyNameRef name,
                                           RyProperListRef &r_list)
{
    if (!module->usable) return false;
    RyScriptDefinition *definition =
        RyScriptFindExport(module, name, kRyScriptDefinitionKindHandler);
    if (definition == nullptr) return false;
    RyScriptHandlerType *type =
        HandlerTypeEntry(module, RyScriptDefinitionAs<RyScriptHandlerDefinition>(definition));
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    for (uint32_t i = 0; i < type->parameter_count; i++)
        if (!RyProperListPushElementOntoBack(list, RyValueOf(i < type->parameter_name_count
                                                                 ? type->parameter_names[i]
                                                                 : kRyEmptyName)))
            return false;
    return RyProperListCopyAndRelease(list.take(), r_list);
}

bool RyScriptListConstantNamesOfModule(RyScriptModuleRef module, RyProperListRef &r_list)
{
    return ListExports(module, kRyScriptDefinitionKindConstant, r_list);
}

bool RyScriptListPropertyNamesOfModule(RyScriptModuleRef module, RyProperListRef &r_list)
{
    return ListExports(module, kRyScriptDefinitionKindProperty, r_list);
}

bool RyScriptListEventNamesOfModule(RyScriptModuleRef module, RyProperListRef &r_list)
{
    return ListExports(module, kRyScriptDefinitionKindEvent, r_list);
}

bool RyScriptListHandlersOfModule(RyScriptModuleRef module, RyProperListRef &r_list)
{
    return ListExports(module, kRyScriptDefinitionKindHandler, r_list);
}

// Keeps the order of the dependency table, and gives an empty list when there are no dependencies.
bool RyScriptListDependenciesOfModule(RyScriptModuleRef module, RyProperListRef &r_list)
{
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    for (uint32_t i = 0; i < module->record.dependency_count; i++)
        if (!RyProperListPushElementOntoBack(list, RyValueOf(module->record.dependencies[i].name)))
            return false;
    return RyProperListCopyAndRelease(list.take(), r_list);
}

// The answer is a string literal, never null and not to be freed. Foreign and plain handlers share
// one word, so the text can't be mapped back to a kind.
const char *RyScriptDescribeDefinitionKind(int32_t kind)
{
    switch (kind)
    {
    case kRyScriptDefinitionKindExternal:
        return "external";
    case kRyScriptDefinitionKindType:
        return "type";
    case kRyScriptDefinitionKindConstant:
        return "constant";
    case kRyScriptDefinitionKindVariable:
        return "variable";
    case kRyScriptDefinitionKindHandler:
    case kRyScriptDefinitionKindForeignHandler:
        return "handler";
    case kRyScriptDefinitionKindProperty:
        return "property";
    case kRyScriptDefinitionKindEvent:
        return "event";
    case kRyScriptDefinitionKindSyntax:
        return "syntax";
    case kRyScriptDefinitionKindGroup:
        return "group";
    default:
        return "unknown";
    }
}

// Foreign handler counterpart of RyScriptRegisterName, for parameters alone: an index past the
// recorded names gives the empty name.
RyNameRef RyScriptHandlerParameterName(RyScriptModule *module,
                                       RyScriptForeignHandlerDefinition *handler, uint32_t index)
{
    auto *type = reinterpret_cast<RyScriptHandlerType *>(module->record.types[handler->type]);
    return index < type->parameter_name_count ? type->parameter_names[index] : kRyEmptyName;
}
