// The declaration text of a module's public interface, written line by line as UTF-8. The
// indentation is one counter for the whole process, as the engine's other declaration writers
// share it.
#include <cstdlib>
#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/vm_state.h"

namespace
{

// Prints a module as an indented list of declarations: the import line, its dependencies, its
// exports and a closing line. WriteInterface drives the walk, WriteExport picks the wording by
// definition kind, and TypeText and SignatureText build type names by calling each other for
// nested types. Finished text goes through WriteLine, which reads this counter of nesting levels.
// Writers raise it around nested lines and may return early on failure without lowering it,
// because the public entry restores it.
uint32_t s_indent = 0;

bool WriteLine(RyStreamRef stream, RyStringRef text)
{
    static const char kSpaces[] = "          ";
    // Two spaces a level, capped at the ten that kSpaces holds: level 1 gives 2, level 5 gives 10,
    // and level 7 would want 14 but also gets 10. Without the cap the write would read past the
    // array.
    uint32_t spaces = s_indent * 2 > 10 ? 10 : s_indent * 2;
    char *bytes = nullptr;
    if (!RyStringConvertToUTF8String(text, bytes)) return false;
    bool ok = RyStreamWrite(stream, kSpaces, spaces) &&
              RyStreamWrite(stream, bytes, std::strlen(bytes)) && RyStreamWrite(stream, "\n", 1);
    // Reached whether or not the writes succeeded, so the converted text is freed on both paths.
    std::free(bytes);
    return ok;
}

// Declared ahead because signatures contain types and a handler type is printed as a signature.
bool TypeText(RyScriptModule *module, uint32_t type, RyStringRef &r_text);

// Builds text such as "(in a as Number, out b as optional Number) returns nothing". The text grows
// in a mutable string that its owner frees on an early return.
bool SignatureText(RyScriptModule *module, RyScriptHandlerType *entry, RyStringRef &r_text)
{
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out()) || !RyStringAppendFormat(text, "(")) return false;
    for (uint32_t i = 0; i < entry->parameter_count; i++)
    {
        static const char *const kModes[] = {"in", "out", "inout"};
        uint32_t mode = entry->parameters[i].mode;
        RyOwned<RyString> type;
        if (!TypeText(module, entry->parameters[i].type, type.out())) return false;
        // The name list may be shorter than the parameter list; parameters beyond its end get the
        // empty name.
        RyNameRef name = i < entry->parameter_name_count ? entry->parameter_names[i] : kRyEmptyName;
        // The separator goes in front of each parameter but the first, so none trails. Modes 0, 1
        // and 2 index the table, and a larger value prints as "in" and so never reads outside it.
        if (!RyStringAppendFormat(text, "%s%s %@ as %@", i == 0 ? "" : ", ",
                                  mode < 3 ? kModes[mode] : "in", name, type.get()))
            return false;
    }
    RyOwned<RyString> returns;
    // take() gives up ownership of the mutable string, which is then consumed while the result
    // goes to r_text.
    return TypeText(module, entry->return_type, returns.out()) &&
           RyStringAppendFormat(text, ") returns %@", returns.get()) &&
           RyStringCopyAndRelease(text.take(), r_text);
}

// Names a type as it appears inside a declaration. Named types print only their name, so a record
// or handler type reached through a definition is not expanded here.
bool TypeText(RyScriptModule *module, uint32_t type, RyStringRef &r_text)
{
    RyScriptModuleRecord &record = module->record;
    RyScriptType *entry = record.types[type];
    switch (entry->tag)
    {
    case kRyScriptTypeTagDefined:
    {
        // Unlike a property's accessor index, this one is zero-based and is used as it stands.
        uint32_t index = reinterpret_cast<RyScriptDefinedType *>(entry)->index;
        RyScriptDefinition *definition = record.definitions[index];
        RyNameRef name = RyScriptDefinitionName(module, definition);
        // An external's name comes from the import table, reached through the index in the
        // external definition.
        if (definition->kind == kRyScriptDefinitionKindExternal)
            name = record
                       .imported_definitions
                           [RyScriptDefinitionAs<RyScriptExternalDefinition>(definition)->index]
                       .name;
        // The type named "undefined", in any letter case, is written as "nothing", which is what a
        // handler without a result shows after "returns".
        if (RyStringIsEqualToCString(RyNameGetString(name), "undefined", kRyStringOptionCaseless))
            return RyStringCopy(RySTR("nothing"), r_text);
        return RyStringCopy(RyNameGetString(name), r_text);
    }
    case kRyScriptTypeTagOptional:
    {
        RyOwned<RyString> inner;
        // Recurses into the wrapped type, so an optional foreign type reads "optional foreign".
        return TypeText(module, reinterpret_cast<RyScriptOptionalType *>(entry)->type,
                        inner.out()) &&
               RyStringFormat(r_text, "optional %@", inner.get());
    }
    case kRyScriptTypeTagHandler:
    case kRyScriptTypeTagForeignHandler:
        return SignatureText(module, reinterpret_cast<RyScriptHandlerType *>(entry), r_text);
    case kRyScriptTypeTagForeign:
        return RyStringCopy(RySTR("foreign"), r_text);
    // Tags not handled above print as the bare word "record", without fields.
    default:
        return RyStringCopy(RySTR("record"), r_text);
    }
}

// Formats one or two values and writes them as a line. Both are passed as values, so the format
// may use only %@; with a single placeholder b stays null and its argument is not read.
template <typename A, typename B = RyValue>
bool WriteFormatted(RyStreamRef stream, const char *format, A *a, B *b = nullptr)
{
    RyOwned<RyString> text;
    return RyStringFormat(text.out(), format, RyValueOf(a), RyValueOf(b)) &&
           WriteLine(stream, text);
}

// Writes the declaration of an exported type. Here the type's structure is spelled out, whereas
// TypeText would give a named type by name only.
bool WriteTypeExport(RyStreamRef stream, RyScriptModule *module, RyNameRef name,
                     RyScriptTypeDefinition *definition)
{
    RyScriptType *entry = module->record.types[definition->type];
    switch (entry->tag)
    {
    case kRyScriptTypeTagForeign:
        return WriteFormatted(stream, "foreign type %@", name);
    case kRyScriptTypeTagHandler:
    case kRyScriptTypeTagForeignHandler:
    {
        RyOwned<RyString> signature;
        return SignatureText(module, reinterpret_cast<RyScriptHandlerType *>(entry),
                             signature.out()) &&
               WriteFormatted(stream,
                              entry->tag == kRyScriptTypeTagHandler ? "handler type %@%@"
                                                                    : "foreign handler type %@%@",
                              name, signature.get());
    }
    case kRyScriptTypeTagRecord:
    {
        auto *rec = reinterpret_cast<RyScriptRecordType *>(entry);
        if (!WriteFormatted(stream, "record type %@", name)) return false;
        // Fields sit one level deeper than the "record type" line. A failure in the loop returns
        // with the counter still raised, which the public entry puts right.
        s_indent++;
        for (uint32_t i = 0; i < rec->field_count; i++)
        {
            RyOwned<RyString> type;
            if (!TypeText(module, rec->fields[i].type, type.out()) ||
                !WriteFormatted(stream, "%@ as %@", rec->fields[i].name, type.get()))
                return false;
        }
        // Lowered before "end type" so that it lines up with the opening line.
        s_indent--;
        return WriteLine(stream, RySTR("end type"));
    }
    default:
    {
        // Other types become an alias line, such as "type Maybe is optional Number".
        RyOwned<RyString> type;
        return TypeText(module, definition->type, type.out()) &&
               WriteFormatted(stream, "type %@ is %@", name, type.get());
    }
    }
}

bool WriteExport(RyStreamRef stream, RyScriptModule *module, RyScriptExport &entry)
{
    // The export entry supplies the public name and a zero-based index into the definition table.
    RyScriptDefinition *definition = module->record.definitions[entry.index];
    RyNameRef name = entry.name;
    switch (definition->kind)
    {
    case kRyScriptDefinitionKindType:
        return WriteTypeExport(stream, module, name,
                               RyScriptDefinitionAs<RyScriptTypeDefinition>(definition));
    case kRyScriptDefinitionKindConstant:
        // Only the name is written; the constant's type and value are left out.
        return WriteFormatted(stream, "constant %@", name);
    case kRyScriptDefinitionKindVariable:
    {
        RyOwned<RyString> type;
        return TypeText(module, RyScriptDefinitionAs<RyScriptVariableDefinition>(definition)->type,
                        type.out()) &&
               WriteFormatted(stream, "variable %@ as %@", name, type.get());
    }
    case kRyScriptDefinitionKindHandler:
    {
        auto *handler = RyScriptDefinitionAs<RyScriptHandlerDefinition>(definition);
        RyOwned<RyString> signature;
        return SignatureText(
                   module,
                   reinterpret_cast<RyScriptHandlerType *>(module->record.types[handler->type]),
                   signature.out()) &&
               WriteFormatted(stream,
                              (handler->attributes & kRyScriptHandlerAttributeUnsafe) != 0
                                  ? "unsafe handler %@%@"
                                  : "handler %@%@",
                              name, signature.get());
    }
    case kRyScriptDefinitionKindForeignHandler:
    {
        auto *handler = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(definition);
        RyOwned<RyString> signature;
        return SignatureText(
                   module,
                   reinterpret_cast<RyScriptHandlerType *>(module->record.types[handler->type]),
                   signature.out()) &&
               WriteFormatted(stream, "foreign handler %@%@", name, signature.get());
    }
    default:
        // Other kinds, properties among them, write no line and count as success so that the
        // remaining exports still follow.
        return true;
    }
}

bool WriteInterface(RyStreamRef stream, RyScriptModule *module);

} // namespace

bool RyScriptWriteInterfaceOfModule(RyStreamRef stream, RyScriptModuleRef module)
{
    // The level at entry is saved because a failure can happen at any depth: one inside a record
    // started at level 0 leaves the counter at 2, and it goes back to 0. Lines already written
    // stay in the stream.
    uint32_t indent = s_indent;
    if (WriteInterface(stream, module)) return true;
    s_indent = indent;
    return false;
}

namespace
{

bool WriteInterface(RyStreamRef stream, RyScriptModule *module)
{
    if (!WriteFormatted(stream, "import module %@", module->record.name)) return false;
    s_indent++;
    for (uint32_t i = 0; i < module->record.dependency_count; i++)
    {
        RyNameRef dependency = module->record.dependencies[i].name;
        // The dependency on the built-in module, matched in any letter case, is left out of the
        // "use" lines.
        if (RyStringIsEqualToCString(RyNameGetString(dependency), "__builtin__",
                                     kRyStringOptionCaseless))
            continue;
        if (!WriteFormatted(stream, "use %@", dependency)) return false;
    }
    // Exports are written in table order, and the first failure stops the walk.
    for (uint32_t i = 0; i < module->record.exported_definition_count; i++)
        if (!WriteExport(stream, module, module->record.exported_definitions[i])) return false;
    // Lowered first so that "end module" lines up with the "import module" line.
    s_indent--;
    return WriteLine(stream, RySTR("end module"));
}

} // namespace
