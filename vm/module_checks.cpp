// The checks a freshly read record must pass before anything trusts its indices: every index
// names an element that exists, a type refers only to types before it, handler definitions
// name handler types, and definition names are absent or one per definition. Images come from
// files, so none of this can be left to the compiler that made them.
#include "vm/vm_state.h"

namespace
{

// Validation is one read-only pass that stops at the first failure and returns false without
// raising an error, so reporting is left to the caller. RyScriptCheckModuleRecord tests the import
// and export tables, then runs CheckType over the types and CheckDefinition over the definitions.
// Each step subscripts an array only after comparing the index with that array's count. Tables
// with no entries pass, since their loops do not run.
bool IsHandlerTypeTag(int32_t tag)
{
    return tag == kRyScriptTypeTagHandler || tag == kRyScriptTypeTagForeignHandler;
}

// The caller keeps index below type_count. Demanding that a referenced type be below index rules
// out cycles, so following references through the table must end: type 3 may refer to 0, 1 or 2,
// but not to itself. A handler or optional type therefore cannot be entry 0, as it has nothing
// earlier to refer to.
bool CheckType(const RyScriptModuleRecord &record, uint32_t index)
{
    RyScriptType *type = record.types[index];
    switch (type->tag)
    {
    case kRyScriptTypeTagDefined:
    {
        // A type definition's own type is built before the entry that names it.
        uint32_t definition = reinterpret_cast<RyScriptDefinedType *>(type)->index;
        // This bound must hold before the next line reads the definitions array. CheckDefinition
        // has not run on that definition yet.
        if (definition >= record.definition_count) return false;
        RyScriptDefinition *named = record.definitions[definition];
        // Only a type definition has a type index to compare. If it gives type 4, the entry naming
        // it must be 5 or later; a definition of another kind passes.
        return named->kind != kRyScriptDefinitionKindType ||
               RyScriptDefinitionAs<RyScriptTypeDefinition>(named)->type < index;
    }
    case kRyScriptTypeTagForeign:
        return true;
    case kRyScriptTypeTagOptional:
        return reinterpret_cast<RyScriptOptionalType *>(type)->type < index;
    case kRyScriptTypeTagHandler:
    case kRyScriptTypeTagForeignHandler:
    {
        // The schema reads both handler tags with the same table, so one cast serves both.
        auto *handler = reinterpret_cast<RyScriptHandlerType *>(type);
        if (handler->return_type >= index) return false;
        for (uint32_t i = 0; i < handler->parameter_count; i++)
            if (handler->parameters[i].type >= index) return false;
        return true;
    }
    case kRyScriptTypeTagRecord:
    {
        auto *rec = reinterpret_cast<RyScriptRecordType *>(type);
        for (uint32_t i = 0; i < rec->field_count; i++)
            if (rec->fields[i].type >= index) return false;
        return true;
    }
    default:
        return false;
    }
}

// The bound comes first so that && stops before types[type] is read out of range.
bool NamesHandlerType(const RyScriptModuleRecord &record, uint32_t type)
{
    return type < record.type_count && IsHandlerTypeTag(record.types[type]->tag);
}

// Definitions have no order among themselves or against types, so references here are held to the
// whole table's count and not to the definition's own position.
bool CheckDefinition(const RyScriptModuleRecord &record, RyScriptDefinition *definition)
{
    switch (definition->kind)
    {
    case kRyScriptDefinitionKindExternal:
        // This index goes into the import table, not into definitions: with two imports, 0 and 1
        // pass and 2 fails.
        return RyScriptDefinitionAs<RyScriptExternalDefinition>(definition)->index <
               record.imported_definition_count;
    case kRyScriptDefinitionKindType:
        return RyScriptDefinitionAs<RyScriptTypeDefinition>(definition)->type < record.type_count;
    case kRyScriptDefinitionKindConstant:
        return RyScriptDefinitionAs<RyScriptConstantDefinition>(definition)->value <
               record.value_count;
    case kRyScriptDefinitionKindVariable:
        return RyScriptDefinitionAs<RyScriptVariableDefinition>(definition)->type <
               record.type_count;
    case kRyScriptDefinitionKindHandler:
    {
        auto *handler = RyScriptDefinitionAs<RyScriptHandlerDefinition>(definition);
        if (!NamesHandlerType(record, handler->type)) return false;
        for (uint32_t i = 0; i < handler->local_type_count; i++)
            if (handler->local_types[i] >= record.type_count) return false;
        return true;
    }
    case kRyScriptDefinitionKindForeignHandler:
        return NamesHandlerType(
            record, RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(definition)->type);
    case kRyScriptDefinitionKindProperty:
    {
        auto *property = RyScriptDefinitionAs<RyScriptPropertyDefinition>(definition);
        // These bounds include definition_count itself: with 5 definitions, 0 to 5 pass and 6
        // fails. A value that passed is therefore not proven to be a valid subscript of
        // definitions.
        return property->getter <= record.definition_count &&
               property->setter <= record.definition_count;
    }
    case kRyScriptDefinitionKindEvent:
        return NamesHandlerType(record,
                                RyScriptDefinitionAs<RyScriptEventDefinition>(definition)->type);
    case kRyScriptDefinitionKindSyntax:
    {
        auto *syntax = RyScriptDefinitionAs<RyScriptSyntaxDefinition>(definition);
        for (uint32_t i = 0; i < syntax->method_count; i++)
            if (syntax->methods[i].handler >= record.definition_count) return false;
        return true;
    }
    case kRyScriptDefinitionKindGroup:
    {
        auto *group = RyScriptDefinitionAs<RyScriptGroupDefinition>(definition);
        for (uint32_t i = 0; i < group->handler_count; i++)
            if (group->handlers[i] >= record.definition_count) return false;
        return true;
    }
    // A kind without a case is refused, so a new kind needs a case here as well as a row in the
    // schema.
    default:
        return false;
    }
}

} // namespace

bool RyScriptCheckModuleRecord(const RyScriptModuleRecord &record)
{
    for (uint32_t i = 0; i < record.imported_definition_count; i++)
        if (record.imported_definitions[i].module >= record.dependency_count) return false;
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
        if (record.exported_definitions[i].index >= record.definition_count) return false;
    for (uint32_t i = 0; i < record.type_count; i++)
        if (!CheckType(record, i)) return false;
    for (uint32_t i = 0; i < record.definition_count; i++)
        if (!CheckDefinition(record, record.definitions[i])) return false;
    // After this, a nonzero name count means that a valid definition index is also valid in
    // definition_names.
    if (record.definition_name_count != 0 &&
        record.definition_name_count != record.definition_count)
        return false;
    for (uint32_t i = 0; i < record.position_count; i++)
        if (record.positions[i].file >= record.source_file_count) return false;
    return true;
}
