// Making a module usable: find and prepare its dependencies, bind its imports, run a builtin
// module's initialiser, build the type information of its type table and validate its code.
// A failed check releases what it built, so a retry starts from nothing.
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/types/foreign.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/vm_state.h"

namespace
{

// Throws a generic error whose message is filled from the module's name and up to four further key
// and value pairs, and hands back the throw's result so that callers can return it directly.
// Unused pairs stay null, so a null key follows the last used pair; passing a null first key
// leaves only the name.
bool Fail(RyScriptModule *module, const char *message_template, const char *key, RyValueRef value,
          const char *key2 = nullptr, RyValueRef value2 = nullptr, const char *key3 = nullptr,
          RyValueRef value3 = nullptr, const char *key4 = nullptr, RyValueRef value4 = nullptr)
{
    return RyErrorThrowGenericWithMessage(RySTR(message_template), "name",
                                          RyValueOf(module->record.name), key, value, key2, value2,
                                          key3, value3, key4, value4, nullptr);
}

// Takes a module back to its unlinked state. It runs before every check as well as after a failed
// one, so it must cope with a module on which only some of the stages, or none, have run. Whatever
// it gives up it also nulls, so that a second run finds nothing left over.
void ReleaseLinkState(RyScriptModule *module)
{
    RyScriptModuleRecord &record = module->record;
    // Decoded instructions can refer to definitions held by other modules, so they go before the
    // dependency instances are given up below.
    RyScriptReleaseDecodedModule(module);
    for (uint32_t i = 0; i < record.definition_count; i++)
        if (record.definitions[i]->kind == kRyScriptDefinitionKindHandler)
        {
            auto *handler = RyScriptDefinitionAs<RyScriptHandlerDefinition>(record.definitions[i]);
            // The identities lie in the same block as the register types, so this one call frees
            // both and the second pointer is only cleared. The entries are borrowed from the type
            // table and are not released one by one.
            RyMemoryDeleteArray(handler->register_types);
            handler->register_types = nullptr;
            handler->register_identities = nullptr;
            handler->return_identities[0] = handler->return_identities[1] = nullptr;
            handler->typed_register_count = 0;
            handler->parameter_count = 0;
            handler->has_outputs = false;
            handler->return_type = nullptr;
        }
    for (uint32_t i = 0; i < record.dependency_count; i++)
    {
        RyScriptReleaseInstance(record.dependencies[i].instance);
        record.dependencies[i].instance = nullptr;
    }
    for (uint32_t i = 0; i < record.type_count; i++)
    {
        RyValueRelease(record.types[i]->built);
        record.types[i]->built = nullptr;
    }
    // Imports hold no reference of their own to the module or definition they were bound to, so
    // clearing the pointers is enough.
    for (uint32_t i = 0; i < record.imported_definition_count; i++)
    {
        record.imported_definitions[i].resolved_module = nullptr;
        record.imported_definitions[i].resolved_definition = nullptr;
    }
}

// Looks a name up among the module's exports, ignoring case; the first match wins. The definition
// found may be an external that merely re-exports another module's, so callers must resolve it. On
// failure the output is left unset.
bool FindExport(RyScriptModule *module, RyNameRef name, RyScriptDefinition *&r_definition)
{
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
        if (RyNameIsEqualToCaseless(record.exported_definitions[i].name, name))
        {
            r_definition = record.definitions[record.exported_definitions[i].index];
            return true;
        }
    return false;
}

// Binds those of the module's imports that come from one dependency. The dependency must be usable
// already, since following a re-export goes through its own bound imports. If one import fails,
// the earlier ones stay bound until the link state is released.
bool BindImports(RyScriptModule *module, uint32_t dependency_index, RyScriptModule *dependency)
{
    RyScriptModuleRecord &record = module->record;
    RyNameRef dependency_name = record.dependencies[dependency_index].name;
    for (uint32_t i = 0; i < record.imported_definition_count; i++)
    {
        RyScriptImport &import = record.imported_definitions[i];
        if (import.module != dependency_index) continue;
        RyScriptDefinition *definition;
        if (!FindExport(dependency, import.name, definition))
            return Fail(module, "%{name} not usable - %{dependency}.%{definition} not found",
                        "dependency", RyValueOf(dependency_name), "definition",
                        RyValueOf(import.name));
        RyScriptModule *holder = dependency;
        // For a re-export this moves both holder and definition on to the module that really
        // defines it. The kind must be compared after this step, since before it the definition
        // could still say external.
        RyScriptResolveDefinition(holder, definition);
        // A handler import accepts a foreign handler too, but not the reverse: an import of kind 5
        // takes definitions of kind 5 or 6, while one of kind 6 takes only 6.
        bool matches = uint32_t(definition->kind) == import.kind ||
                       (import.kind == kRyScriptDefinitionKindHandler &&
                        definition->kind == kRyScriptDefinitionKindForeignHandler);
        if (!matches)
        {
            RyOwned<RyString> expected, actual;
            if (!RyStringCreateWithCString(RyScriptDescribeDefinitionKind(int32_t(import.kind)),
                                           expected.out()) ||
                !RyStringCreateWithCString(RyScriptDescribeDefinitionKind(definition->kind),
                                           actual.out()))
                return false;
            return Fail(module,
                        "%{name} not usable - %{dependency}.%{definition} expected to be "
                        "%{expected}, but is %{actual}",
                        "dependency", RyValueOf(dependency_name), "definition",
                        RyValueOf(import.name), "expected", RyValueOf(expected.get()), "actual",
                        RyValueOf(actual.get()));
        }
        import.resolved_module = holder;
        import.resolved_definition = definition;
    }
    return true;
}

// Counts the nested checks for as long as it is in scope, so that every return path of Check
// lowers the count again. Copying is ruled out because a copy would lower the count without having
// raised it.
class DependencyDepth
{
  public:
    DependencyDepth() { g_ry_script.dependency_depth++; }
    ~DependencyDepth() { g_ry_script.dependency_depth--; }
    DependencyDepth(const DependencyDepth &) = delete;
    DependencyDepth &operator=(const DependencyDepth &) = delete;
};

// Goes through the dependencies in stored order and recurses into the check of each. Instances
// made before a failure stay in their entries, where the release of the link state finds them.
bool PrepareDependencies(RyScriptModule *module)
{
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.dependency_count; i++)
    {
        RyScriptDependency &entry = record.dependencies[i];
        RyScriptModuleRef dependency;
        if (!RyScriptLookupModule(entry.name, dependency))
            return Fail(module, "%{name} not usable - dependent module not found %{dependency}",
                        "dependency", RyValueOf(entry.name));
        if (RyScriptIsWidgetModule(dependency))
            return Fail(module, "%{name} not usable - depends on widget module %{dependency}",
                        "dependency", RyValueOf(entry.name));
        // The order matters: the dependency's own imports must be linked before ours can be
        // followed through it, and an instance is made only once both steps have worked.
        if (!RyScriptEnsureModuleIsUsable(dependency) || !BindImports(module, i, dependency) ||
            !RyScriptCreateInstanceOfModule(dependency, entry.instance))
            return false;
    }
    return true;
}

// Accepts one to nine decimal digits, with no sign or spaces. Nine digits give at most 999999999,
// which fits in 32 bits, so the caller can add the digits up without overflow.
bool IsDecimal(RyStringRef string)
{
    uint32_t length = RyStringGetLength(string);
    if (length == 0 || length > 9) return false;
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(string, i);
        if (unit < u'0' || unit > u'9') return false;
    }
    return true;
}

// Finds a foreign type from its binding, which takes one of three forms: a decimal index into the
// shim table, the name of a function returning the type, or a constructor name and its argument
// split by a colon. On success the caller owns a reference to the type.
bool ResolveForeignType(RyScriptModule *module, RyStringRef binding, RyTypeInfoRef &r_type)
{
    uint32_t index;
    if (module->shim_table != nullptr && RyScriptParseShimIndex(binding, index))
    {
        RyBuiltinShim shim = module->shim_table[index];
        // An empty slot in the table is not an error here; the binding is then tried as a symbol
        // name.
        if (shim != nullptr)
        {
            RyTypeInfoRef type = nullptr;
            // A type shim takes no arguments and writes the type through its result pointer. The
            // type is only borrowed, hence the retain below.
            shim(&type, nullptr);
            if (type == nullptr)
                return Fail(module, "%{name} not usable - unable to resolve foreign type '%{type}'",
                            "type", RyValueOf(binding));
            r_type = RyValueRetain(type);
            return true;
        }
    }
    uint32_t length = RyStringGetLength(binding);
    // The full length stands for "no colon found". Only the first colon splits: "ab:cd:e" has
    // length 7 and its colon at 2, so the name is "ab" and the rest starts at 3 with length 4,
    // "cd:e".
    uint32_t colon = length;
    for (uint32_t i = 0; i < length; i++)
        if (RyStringGetCharAtIndex(binding, i) == u':')
        {
            colon = i;
            break;
        }
    if (colon == length)
    {
        void *symbol = RyScriptLookupTrustedSymbol(binding, kRyScriptSymbolUseTypeFunction);
        if (symbol == nullptr)
            return Fail(module, "%{name} not usable - unable to resolve foreign type '%{type}'",
                        "type", RyValueOf(binding));
        RyTypeInfoRef type = reinterpret_cast<RyTypeInfoRef (*)(void)>(symbol)();
        if (type == nullptr)
            return Fail(module, "%{name} not usable - unable to resolve foreign type '%{type}'",
                        "type", RyValueOf(binding));
        r_type = RyValueRetain(type);
        return true;
    }
    RyOwned<RyString> name, rest;
    if (!RyStringCopySubstring(binding, {0, colon}, name.out()) ||
        !RyStringCopySubstring(binding, {colon + 1, length - colon - 1}, rest.out()))
        return false;
    void *symbol = RyScriptLookupTrustedSymbol(name, kRyScriptSymbolUseTypeConstructor);
    if (symbol == nullptr)
        return Fail(module,
                    "%{name} not usable - unable to resolve foreign type constructor '%{type}'",
                    "type", RyValueOf(name.get()));
    RyTypeInfoRef type = nullptr;
    if (!reinterpret_cast<bool (*)(RyStringRef, RyTypeInfoRef &)>(symbol)(rest, type))
    {
        // An error that the constructor raised itself is kept; the general one is thrown only when
        // there is none, so that failure always leaves an error pending.
        if (!RyErrorIsPending())
            return Fail(module, "%{name} not usable - unable to resolve foreign type '%{type}'",
                        "type", RyValueOf(binding));
        return false;
    }
    if (type == nullptr)
        return Fail(module, "%{name} not usable - unable to resolve foreign type '%{type}'", "type",
                    RyValueOf(binding));
    // Unlike the two other forms, a constructor hands over a reference of its own, so this one is
    // not retained again.
    r_type = type;
    return true;
}

// Builds a type that names a type definition, of this module or an imported one. A definition from
// elsewhere shares the type its module built; one of this module becomes a named type or an alias,
// depending on whether it is exported and what it stands for.
bool BuildDefinedType(RyScriptModule *module, RyScriptDefinedType *entry, RyTypeInfoRef &r_type)
{
    RyScriptModule *holder = module;
    RyScriptDefinition *definition = module->record.definitions[entry->index];
    RyScriptResolveDefinition(holder, definition);
    RyTypeInfoRef target = nullptr;
    if (definition != nullptr && definition->kind == kRyScriptDefinitionKindType)
        target =
            holder->record.types[RyScriptDefinitionAs<RyScriptTypeDefinition>(definition)->type]
                ->built;
    // The target is also null when its entry in this module's table has not been built yet, so an
    // entry must come after the one it refers to.
    if (target == nullptr)
        return Fail(
            module, "%{name} not usable - %{definition} is not a type", "definition",
            RyValueOf(RyScriptDefinitionName(module, module->record.definitions[entry->index])));
    if (holder != module)
    {
        r_type = RyValueRetain(target);
        return true;
    }
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
    {
        // The first export with this index gives the name, made of the module and export names:
        // export "T" of module "a.b" becomes "a.b.T". Any further export of the same definition is
        // not looked at.
        if (record.exported_definitions[i].index != entry->index) continue;
        RyOwned<RyString> full;
        RyOwned<RyName> name;
        if (!RyStringFormat(full.out(), "%@.%@", record.name,
                            record.exported_definitions[i].name) ||
            !RyNameCreate(full, name.out()))
            return false;
        // A target that is already an alias, named or optional gets an alias over it; only the
        // remaining types are bound to a name.
        if (RyTypeInfoIsAlias(target) || RyTypeInfoIsNamed(target) || RyTypeInfoIsOptional(target))
            return RyAliasTypeInfoCreate(name, target, r_type);
        RyOwned<RyTypeInfo> named;
        if (!RyNamedTypeInfoCreate(name, named.out())) return false;
        // The name may already be bound to this very target, and then binding is skipped.
        if (RyNamedTypeInfoGetBoundTypeInfo(named) != target && !RyNamedTypeInfoBind(named, target))
            return false;
        r_type = named.take();
        return true;
    }
    // A type that is not exported has no public name, so its alias carries the empty one.
    return RyAliasTypeInfoCreate(kRyEmptyName, target, r_type);
}

bool BuildHandlerType(RyScriptModuleRecord &record, RyScriptHandlerType *entry, bool foreign,
                      RyTypeInfoRef &r_type)
{
    RyHandlerTypeInfoField fields[kRyScriptTypeParameterLimit];
    // The fields live in a fixed array on the stack, so the count must be checked before the loop
    // fills it.
    if (entry->parameter_count > kRyScriptTypeParameterLimit)
        return RyErrorThrowGeneric(RySTR("too many parameters"));
    for (uint32_t i = 0; i < entry->parameter_count; i++)
    {
        uint32_t mode = entry->parameters[i].mode;
        fields[i].type = record.types[entry->parameters[i].type]->built;
        // A mode beyond the last known one is built as an in parameter, so the cast cannot give a
        // value outside the enumeration.
        fields[i].mode = mode <= kRyHandlerTypeFieldModeVariadic ? RyHandlerTypeFieldMode(mode)
                                                                 : kRyHandlerTypeFieldModeIn;
    }
    RyTypeInfoRef return_type = record.types[entry->return_type]->built;
    if (foreign)
        return RyForeignHandlerTypeInfoCreate(fields, int32_t(entry->parameter_count), return_type,
                                              r_type);
    return RyHandlerTypeInfoCreate(fields, int32_t(entry->parameter_count), return_type, r_type);
}

bool BuildType(RyScriptModule *module, uint32_t index, RyTypeInfoRef &r_type)
{
    RyScriptModuleRecord &record = module->record;
    RyScriptType *entry = record.types[index];
    switch (entry->tag)
    {
    case kRyScriptTypeTagDefined:
        return BuildDefinedType(module, reinterpret_cast<RyScriptDefinedType *>(entry), r_type);
    case kRyScriptTypeTagForeign:
        return ResolveForeignType(module, reinterpret_cast<RyScriptForeignType *>(entry)->binding,
                                  r_type);
    case kRyScriptTypeTagOptional:
        return RyOptionalTypeInfoCreate(
            record.types[reinterpret_cast<RyScriptOptionalType *>(entry)->type]->built, r_type);
    case kRyScriptTypeTagHandler:
    case kRyScriptTypeTagForeignHandler:
        return BuildHandlerType(record, reinterpret_cast<RyScriptHandlerType *>(entry),
                                entry->tag == kRyScriptTypeTagForeignHandler, r_type);
    // Records end up here, and so would any tag not named above.
    default:
    {
        auto *rec = reinterpret_cast<RyScriptRecordType *>(entry);
        RyRecordTypeInfoField fields[kRyScriptTypeParameterLimit];
        if (rec->field_count > kRyScriptTypeParameterLimit)
            return RyErrorThrowGeneric(RySTR("too many record fields"));
        for (uint32_t i = 0; i < rec->field_count; i++)
            fields[i] = {rec->fields[i].name, record.types[rec->fields[i].type]->built};
        return RyRecordTypeInfoCreate(fields, int32_t(rec->field_count), r_type);
    }
    }
}

// Builds the entries in index order. Each reads the built types of the entries it refers to, so a
// reference finds a type only if that entry has a lower index. After a failure the types built so
// far stay for the link state's release.
bool BuildTypes(RyScriptModule *module)
{
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.type_count; i++)
        if (!BuildType(module, i, record.types[i]->built)) return false;
    return true;
}

// The types a foreign value may carry to go into a type that resolves to a named foreign type as
// it is, though the type itself may be another name for it: the named type, and the concrete
// foreign type when that bridges to a value type (which alone makes it conform by itself).
void ForeignIdentities(RyTypeInfoRef type, RyTypeInfoRef &r_named, RyTypeInfoRef &r_concrete)
{
    r_named = r_concrete = nullptr;
    RyResolvedTypeInfo resolved;
    if (!RyTypeInfoResolve(type, resolved))
    {
        // A type that does not resolve does not fail the link; it merely has no identities, and
        // the error must not stay pending.
        RyErrorReset();
        return;
    }
    if (resolved.named_type == nullptr || !RyTypeInfoIsForeign(resolved.type)) return;
    r_named = resolved.named_type;
    if (RyForeignTypeInfoGetDescriptor(resolved.type)->bridge != kRyNullTypeInfo)
        r_concrete = resolved.type;
}

// Each handler's parameter and local types, looked up on every register write.
bool ListRegisterTypes(RyScriptModule *module)
{
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.definition_count; i++)
    {
        if (record.definitions[i]->kind != kRyScriptDefinitionKindHandler) continue;
        auto *handler = RyScriptDefinitionAs<RyScriptHandlerDefinition>(record.definitions[i]);
        auto *type = reinterpret_cast<RyScriptHandlerType *>(record.types[handler->type]);
        uint32_t count = type->parameter_count + handler->local_type_count;
        // Every register the validator counted has an entry, untyped past the locals, so that
        // no lookup needs a bound.
        uint32_t stride = count > handler->register_count ? count : handler->register_count;
        void *block;
        // One block holds three runs of stride entries: types, named identities, concrete
        // identities. With 2 parameters, 1 local and 5 registers, count is 3 and stride 5, so
        // types take 0 to 4, named 5 to 9 and concrete 10 to 14. Entries past count are not
        // written below, so the block has to come zeroed.
        if (!RyMemoryNewArray(size_t(stride) * 3, sizeof(RyTypeInfoRef), block)) return false;
        handler->register_types = static_cast<RyTypeInfoRef *>(block);
        handler->register_identities = handler->register_types + stride;
        handler->typed_register_count = stride;
        handler->frame_size_class = RyScriptFrameSizeClass(handler->register_count);
        for (uint32_t p = 0; p < type->parameter_count; p++)
            handler->register_types[p] = record.types[type->parameters[p].type]->built;
        for (uint32_t l = 0; l < handler->local_type_count; l++)
            handler->register_types[type->parameter_count + l] =
                record.types[handler->local_types[l]]->built;
        for (uint32_t r = 0; r < count; r++)
            ForeignIdentities(handler->register_types[r], handler->register_identities[r],
                              handler->register_identities[stride + r]);
        ForeignIdentities(record.types[type->return_type]->built, handler->return_identities[0],
                          handler->return_identities[1]);
        RyTypeInfoRef built = record.types[handler->type]->built;
        handler->parameter_count = RyHandlerTypeInfoGetParameterCount(built);
        handler->has_outputs = false;
        for (uint32_t p = 0; p < handler->parameter_count; p++)
            if (RyHandlerTypeInfoGetParameterMode(built, p) != kRyHandlerTypeFieldModeIn)
                handler->has_outputs = true;
        handler->return_type = RyHandlerTypeInfoGetReturnType(built);
    }
    return true;
}

// Runs the stages of linking in the order their results are needed: dependencies first, because
// types and imports reach into them, and decoding last. It stops at the first failure and cleans
// up nothing itself; its caller does.
bool Check(RyScriptModule *module)
{
    // Tested before the count is raised, so exactly as many checks as the limit can be nested.
    // Dependencies that are already usable never get here and do not count.
    if (g_ry_script.dependency_depth >= kRyScriptDependencyDepthLimit)
        return RyErrorThrowGeneric(RySTR("module dependencies nested too deeply"));
    DependencyDepth depth;
    if (!PrepareDependencies(module)) return false;
    // The initialiser runs once the dependencies are ready and before the foreign types are asked
    // for. If a later stage fails, the next attempt runs it again, so it must bear being repeated.
    if (module->initializer != nullptr && !module->initializer())
    {
        if (!RyErrorIsPending())
            return Fail(module, "%{name} not usable - module initialisation failed", nullptr,
                        nullptr);
        return false;
    }
    // The register types cover the registers the validator counts.
    return BuildTypes(module) && RyScriptValidateModule(module) && ListRegisterTypes(module) &&
           RyScriptDecodeModule(module);
}

} // namespace

// Reads a binding as a shim index. It fails without raising an error, so that callers can try
// another reading, and writes the index only on success. Leading zeros are allowed: "042" goes 0,
// 4, 42.
bool RyScriptParseShimIndex(RyStringRef binding, uint32_t &r_index)
{
    if (!IsDecimal(binding)) return false;
    uint32_t value = 0;
    for (uint32_t i = 0; i < RyStringGetLength(binding); i++)
        value = value * 10 + uint32_t(RyStringGetCharAtIndex(binding, i) - u'0');
    // This bound is what lets callers index the shim table without a check of their own.
    if (value >= kRyScriptShimCount) return false;
    r_index = value;
    return true;
}

// The entry to linking, reached again for each dependency through PrepareDependencies. A usable
// module returns at once, so its work is done only one time however many modules depend on it.
bool RyScriptEnsureModuleIsUsable(RyScriptModuleRef module)
{
    if (module->usable) return true;
    // If A needs B and B needs A, the second call for A arrives while the first is still inside
    // Check and stops here. The failure then passes back through B and A, each releasing what it
    // had built.
    if (module->check_in_progress) return RyErrorThrowGeneric(RySTR("cyclic module dependency"));
    module->check_in_progress = true;
    ReleaseLinkState(module);
    bool ok = Check(module);
    // Cleared on success and failure alike; otherwise a module that failed once would be reported
    // as cyclic on every later attempt.
    module->check_in_progress = false;
    if (!ok)
    {
        ReleaseLinkState(module);
        return false;
    }
    module->usable = true;
    return true;
}

// Leaves the usable flag as it is, so a module still marked usable would not be linked again by
// RyScriptEnsureModuleIsUsable.
void RyScriptReleaseLinkState(RyScriptModule *module)
{
    ReleaseLinkState(module);
}
