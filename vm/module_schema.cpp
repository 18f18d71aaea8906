// The module schema: the pickle tables that read and write a module record, one table for the
// record, one for each nested record and one for each case of the type and definition variants.
// The same tables release what a read stored.
#include <cstddef>

#include "vm/module.h"

namespace
{

// These tables are data that the pickle functions walk; no code runs here. Each row gives a
// member's kind, name and offset, and for arrays also the offset of the count and a nested table.
// Nested tables come before those that point to them, and all lead up to
// kRyScriptModuleRecordPickleInfo, the one table used by other files. RyPickleRead fills a record
// through it and RyPickleRelease frees the record through it, so a member without a row is neither
// read nor released.
#define RY_FIELD(kind, record, member)                                                             \
    {                                                                                              \
        kind, #member, offsetof(record, member), 0, nullptr                                        \
    }
// The count is a separate member of the same struct, found by its own offset. What nested points
// to depends on the kind: a RyPickleInfo for record arrays, a RyPickleVariantInfo for variant
// arrays, and null for names, values and plain integers. The field accepts either pointer type, so
// the compiler cannot catch a mismatch.
#define RY_ARRAY(kind, record, member, count, nested)                                              \
    {                                                                                              \
        kind, #member, offsetof(record, member), offsetof(record, count), nested                   \
    }
// A RyPickleInfo holds no row count, so this row is what ends a table. Without it, a walk would
// run on into whatever memory follows.
#define RY_END                                                                                     \
    {                                                                                              \
        kRyPickleKindEnd, nullptr, 0, 0, nullptr                                                   \
    }

const RyPickleField kDependencyFields[] = {
    RY_FIELD(kRyPickleKindName, RyScriptDependency, name),
    RY_FIELD(kRyPickleKindUInt, RyScriptDependency, version),
    RY_END,
};
// The size is that of the whole struct, padding included, not the sum of the listed members.
const RyPickleInfo kDependencyInfo = {sizeof(RyScriptDependency), kDependencyFields};

// The index goes into the module's own definitions and is checked against definition_count.
const RyPickleField kExportFields[] = {
    RY_FIELD(kRyPickleKindName, RyScriptExport, name),
    RY_FIELD(kRyPickleKindUInt, RyScriptExport, index),
    RY_END,
};
const RyPickleInfo kExportInfo = {sizeof(RyScriptExport), kExportFields};

// The module member is a position in the dependencies array: with 2 dependencies it must be 0 or
// 1.
const RyPickleField kImportFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptImport, module),
    RY_FIELD(kRyPickleKindEnum, RyScriptImport, kind),
    RY_FIELD(kRyPickleKindName, RyScriptImport, name),
    RY_END,
};
const RyPickleInfo kImportInfo = {sizeof(RyScriptImport), kImportFields};

// The file member is a position in source_files, so the path is stored once however many positions
// share it.
const RyPickleField kPositionFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptPosition, address),
    RY_FIELD(kRyPickleKindUInt, RyScriptPosition, file),
    RY_FIELD(kRyPickleKindUInt, RyScriptPosition, line),
    RY_END,
};
const RyPickleInfo kPositionInfo = {sizeof(RyScriptPosition), kPositionFields};

// Types.
const RyPickleField kDefinedTypeFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptDefinedType, index),
    RY_END,
};
// The tag has no row in this or the other type tables, because kTypeVariant says where it lies.
const RyPickleInfo kDefinedTypeInfo = {sizeof(RyScriptDefinedType), kDefinedTypeFields};

// The binding is text and not an index, so CheckType accepts a foreign type without looking
// further.
const RyPickleField kForeignTypeFields[] = {
    RY_FIELD(kRyPickleKindString, RyScriptForeignType, binding),
    RY_END,
};
const RyPickleInfo kForeignTypeInfo = {sizeof(RyScriptForeignType), kForeignTypeFields};

const RyPickleField kOptionalTypeFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptOptionalType, type),
    RY_END,
};
const RyPickleInfo kOptionalTypeInfo = {sizeof(RyScriptOptionalType), kOptionalTypeFields};

const RyPickleField kHandlerParameterFields[] = {
    RY_FIELD(kRyPickleKindEnum, RyScriptHandlerTypeParameter, mode),
    RY_FIELD(kRyPickleKindUInt, RyScriptHandlerTypeParameter, type),
    RY_END,
};
const RyPickleInfo kHandlerParameterInfo = {sizeof(RyScriptHandlerTypeParameter),
                                            kHandlerParameterFields};

// Parameters and their names have separate counts, and nothing in the checks makes the two equal.
// Code that walks parameter_names must use parameter_name_count, not parameter_count.
const RyPickleField kHandlerTypeFields[] = {
    RY_ARRAY(kRyPickleKindRecordArray, RyScriptHandlerType, parameters, parameter_count,
             &kHandlerParameterInfo),
    RY_FIELD(kRyPickleKindUInt, RyScriptHandlerType, return_type),
    RY_ARRAY(kRyPickleKindNameArray, RyScriptHandlerType, parameter_names, parameter_name_count,
             nullptr),
    RY_END,
};
const RyPickleInfo kHandlerTypeInfo = {sizeof(RyScriptHandlerType), kHandlerTypeFields};

const RyPickleField kRecordFieldFields[] = {
    RY_FIELD(kRyPickleKindName, RyScriptRecordTypeField, name),
    RY_FIELD(kRyPickleKindUInt, RyScriptRecordTypeField, type),
    RY_END,
};
const RyPickleInfo kRecordFieldInfo = {sizeof(RyScriptRecordTypeField), kRecordFieldFields};

// A field_count of zero is valid, which makes a record without fields one of the few types that
// can stand first in the table.
const RyPickleField kRecordTypeFields[] = {
    RY_ARRAY(kRyPickleKindRecordArray, RyScriptRecordType, fields, field_count, &kRecordFieldInfo),
    RY_END,
};
const RyPickleInfo kRecordTypeInfo = {sizeof(RyScriptRecordType), kRecordTypeFields};

// Both handler tags use one table, so their structs must keep the same layout. The -1 row ends the
// list, so no real tag may have that value. A new tag needs a row here and a case in CheckType,
// whose default refuses it.
const RyPickleVariantCase kTypeCases[] = {
    {kRyScriptTypeTagDefined, &kDefinedTypeInfo},
    {kRyScriptTypeTagForeign, &kForeignTypeInfo},
    {kRyScriptTypeTagOptional, &kOptionalTypeInfo},
    {kRyScriptTypeTagHandler, &kHandlerTypeInfo},
    {kRyScriptTypeTagRecord, &kRecordTypeInfo},
    {kRyScriptTypeTagForeignHandler, &kHandlerTypeInfo},
    {-1, nullptr},
};
// The tag is found through RyScriptType before the actual struct is known, so each type struct
// must keep its tag at this same offset.
const RyPickleVariantInfo kTypeVariant = {offsetof(RyScriptType, tag), kTypeCases};

// Definitions.
const RyPickleField kExternalFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptExternalDefinition, index),
    RY_END,
};
const RyPickleInfo kExternalInfo = {sizeof(RyScriptExternalDefinition), kExternalFields};

// A type definition names a type, while a defined type names a definition, so the two can point at
// each other's tables. CheckType keeps this from becoming a loop by requiring the definition's
// type to come before the entry that names it.
const RyPickleField kTypeDefinitionFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptTypeDefinition, type),
    RY_END,
};
const RyPickleInfo kTypeDefinitionInfo = {sizeof(RyScriptTypeDefinition), kTypeDefinitionFields};

// The value member is a position in the record's values array, so two constants may share one
// value.
const RyPickleField kConstantFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptConstantDefinition, value),
    RY_END,
};
const RyPickleInfo kConstantInfo = {sizeof(RyScriptConstantDefinition), kConstantFields};

const RyPickleField kVariableFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptVariableDefinition, type),
    RY_END,
};
const RyPickleInfo kVariableInfo = {sizeof(RyScriptVariableDefinition), kVariableFields};

// Local types and local names are counted apart, so a handler can have 3 local types and no names.
// Only the types are indices, and each is checked against type_count.
const RyPickleField kHandlerFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptHandlerDefinition, type),
    RY_ARRAY(kRyPickleKindUIntArray, RyScriptHandlerDefinition, local_types, local_type_count,
             nullptr),
    RY_ARRAY(kRyPickleKindNameArray, RyScriptHandlerDefinition, local_names, local_name_count,
             nullptr),
    RY_FIELD(kRyPickleKindUInt, RyScriptHandlerDefinition, start_address),
    RY_FIELD(kRyPickleKindUInt, RyScriptHandlerDefinition, finish_address),
    RY_FIELD(kRyPickleKindUInt, RyScriptHandlerDefinition, attributes),
    RY_END,
};
const RyPickleInfo kHandlerInfo = {sizeof(RyScriptHandlerDefinition), kHandlerFields};

// Only the type and binding come from the image. The struct's resolved_types and direct members
// have no rows, so RyScriptDestroyModule must free what they hold before it releases the record.
// Another member filled in at run time would need the same care.
const RyPickleField kForeignHandlerFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptForeignHandlerDefinition, type),
    RY_FIELD(kRyPickleKindString, RyScriptForeignHandlerDefinition, binding),
    RY_END,
};
const RyPickleInfo kForeignHandlerInfo = {sizeof(RyScriptForeignHandlerDefinition),
                                          kForeignHandlerFields};

const RyPickleField kPropertyFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptPropertyDefinition, getter),
    RY_FIELD(kRyPickleKindUInt, RyScriptPropertyDefinition, setter),
    RY_END,
};
const RyPickleInfo kPropertyInfo = {sizeof(RyScriptPropertyDefinition), kPropertyFields};

// The type must be a handler type, not just any entry in the table, as CheckDefinition insists.
const RyPickleField kEventFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptEventDefinition, type),
    RY_END,
};
const RyPickleInfo kEventInfo = {sizeof(RyScriptEventDefinition), kEventFields};

// This array sits inside another array's elements, so each method carries its own argument count:
// one syntax can have a method with 1 argument and another with 3.
const RyPickleField kSyntaxMethodFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptSyntaxMethod, handler),
    RY_ARRAY(kRyPickleKindUIntArray, RyScriptSyntaxMethod, arguments, argument_count, nullptr),
    RY_END,
};
const RyPickleInfo kSyntaxMethodInfo = {sizeof(RyScriptSyntaxMethod), kSyntaxMethodFields};

// Although its name ends like an array's count, variable_count is a plain number with no array
// beside it here, hence RY_FIELD.
const RyPickleField kSyntaxFields[] = {
    RY_FIELD(kRyPickleKindUInt, RyScriptSyntaxDefinition, variable_count),
    RY_ARRAY(kRyPickleKindRecordArray, RyScriptSyntaxDefinition, methods, method_count,
             &kSyntaxMethodInfo),
    RY_END,
};
const RyPickleInfo kSyntaxInfo = {sizeof(RyScriptSyntaxDefinition), kSyntaxFields};

// The handlers are stored as positions in definitions, not as nested records, so releasing a group
// frees the list but not the definitions it names.
const RyPickleField kGroupFields[] = {
    RY_ARRAY(kRyPickleKindUIntArray, RyScriptGroupDefinition, handlers, handler_count, nullptr),
    RY_END,
};
const RyPickleInfo kGroupInfo = {sizeof(RyScriptGroupDefinition), kGroupFields};

// The shape matches kTypeCases: one row for each kind, then -1 to end the list. A kind with a row
// here but no case in CheckDefinition would be read and then refused.
const RyPickleVariantCase kDefinitionCases[] = {
    {kRyScriptDefinitionKindExternal, &kExternalInfo},
    {kRyScriptDefinitionKindType, &kTypeDefinitionInfo},
    {kRyScriptDefinitionKindConstant, &kConstantInfo},
    {kRyScriptDefinitionKindVariable, &kVariableInfo},
    {kRyScriptDefinitionKindHandler, &kHandlerInfo},
    {kRyScriptDefinitionKindForeignHandler, &kForeignHandlerInfo},
    {kRyScriptDefinitionKindProperty, &kPropertyInfo},
    {kRyScriptDefinitionKindEvent, &kEventInfo},
    {kRyScriptDefinitionKindSyntax, &kSyntaxInfo},
    {kRyScriptDefinitionKindGroup, &kGroupInfo},
    {-1, nullptr},
};
// As with types, each definition struct must hold its kind at the offset it has in
// RyScriptDefinition.
const RyPickleVariantInfo kDefinitionVariant = {offsetof(RyScriptDefinition, kind),
                                                kDefinitionCases};

// The table covers the record alone. Members of the module around it, such as constants, libraries
// and next_loaded, are built after reading and cleaned up elsewhere. The bytecode row is written
// out by hand but has the shape RY_ARRAY gives, with bytecode_size as its count and no nested
// table.
const RyPickleField kModuleFields[] = {
    RY_FIELD(kRyPickleKindEnum, RyScriptModuleRecord, module_kind),
    RY_FIELD(kRyPickleKindName, RyScriptModuleRecord, name),
    RY_ARRAY(kRyPickleKindRecordArray, RyScriptModuleRecord, dependencies, dependency_count,
             &kDependencyInfo),
    RY_ARRAY(kRyPickleKindValueArray, RyScriptModuleRecord, values, value_count, nullptr),
    RY_ARRAY(kRyPickleKindVariantArray, RyScriptModuleRecord, types, type_count, &kTypeVariant),
    RY_ARRAY(kRyPickleKindRecordArray, RyScriptModuleRecord, exported_definitions,
             exported_definition_count, &kExportInfo),
    RY_ARRAY(kRyPickleKindRecordArray, RyScriptModuleRecord, imported_definitions,
             imported_definition_count, &kImportInfo),
    RY_ARRAY(kRyPickleKindVariantArray, RyScriptModuleRecord, definitions, definition_count,
             &kDefinitionVariant),
    {kRyPickleKindBytes, "bytecode", offsetof(RyScriptModuleRecord, bytecode),
     offsetof(RyScriptModuleRecord, bytecode_size), nullptr},
    RY_ARRAY(kRyPickleKindNameArray, RyScriptModuleRecord, definition_names, definition_name_count,
             nullptr),
    RY_ARRAY(kRyPickleKindNameArray, RyScriptModuleRecord, source_files, source_file_count,
             nullptr),
    RY_ARRAY(kRyPickleKindRecordArray, RyScriptModuleRecord, positions, position_count,
             &kPositionInfo),
    RY_END,
};

} // namespace

// A const at namespace scope is private to its file unless it was declared extern first, so this
// name needs such a declaration from the included header for the reader and the destroyer to link
// against it.
const RyPickleInfo kRyScriptModuleRecordPickleInfo = {sizeof(RyScriptModuleRecord), kModuleFields};
