// Writing an assembled model: the model's tables are laid out as a module record, which the
// module schema writes with the foundation's pickle writer, and the image is then read back
// and written again to prove that it round-trips.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "vm/assembler/assembler.h"
#include "vm/assembler/assembler_model.h"
#include "vm/module.h"

namespace
{

// Keeps everything the record points at alive while it is written.
class RecordBuilder
{
  public:
    // Builds the name in two steps, UTF-8 bytes to string and string to name. There is no release
    // of the temporary string here, because RyNameCreateAndRelease takes it over. The caller
    // receives a plain reference whose lifetime is tied to the entry in m_names, so it must not be
    // used once the builder is gone.
    bool Name(const std::string &text, RyNameRef &r_name)
    {
        RyStringRef string;
        if (!RyStringCreateWithBytes(text.data(), uint32_t(text.size()), kRyStringEncodingUTF8,
                                     false, string) ||
            !RyNameCreateAndRelease(string, r_name))
            return false;
        m_names.emplace_back(r_name);
        return true;
    }

    // Same arrangement as Name, but the string itself is the result, so it goes into m_strings
    // instead of being consumed.
    bool String(const std::string &text, RyStringRef &r_string)
    {
        if (!RyStringCreateWithBytes(text.data(), uint32_t(text.size()), kRyStringEncodingUTF8,
                                     false, r_string))
            return false;
        m_strings.emplace_back(r_string);
        return true;
    }

    // Returns a zeroed block that lives as long as the builder. A count of 0 still allocates one
    // element, so an empty table gets a real pointer beside its count of 0. Fields a caller leaves
    // unset stay zero or null. Blocks never move when later ones are added, since m_blocks holds
    // only pointers to them, so references into an earlier block stay good while nested blocks are
    // allocated.
    template <typename T> T *Array(size_t count)
    {
        auto block = std::make_unique<T[]>(count == 0 ? 1 : count);
        T *pointer = block.get();
        std::memset(static_cast<void *>(pointer), 0, sizeof(T) * (count == 0 ? 1 : count));
        // Blocks of different element types share one list as shared_ptr<void>. The deleter is
        // made per T, so it can cast back and run the delete[] that matches the new[].
        m_blocks.push_back(
            std::shared_ptr<void>(block.release(), [](void *p) { delete[] static_cast<T *>(p); }));
        return pointer;
    }

    // The count is set before the names are made, so a failure part way leaves null entries within
    // the count. Callers must give up on the whole record when this returns false.
    bool Names(const std::vector<std::string> &texts, RyNameRef *&r_names, uint32_t &r_count)
    {
        r_names = Array<RyNameRef>(texts.size());
        r_count = uint32_t(texts.size());
        for (size_t i = 0; i < texts.size(); i++)
            if (!Name(texts[i], r_names[i])) return false;
        return true;
    }

    // Copies the numbers, so the record does not point into the model's vector. It creates no
    // names or strings and so has no failure result to check.
    uint32_t *UInts(const std::vector<uint32_t> &values, uint32_t &r_count)
    {
        uint32_t *block = Array<uint32_t>(values.size());
        for (size_t i = 0; i < values.size(); i++)
            block[i] = values[i];
        r_count = uint32_t(values.size());
        return block;
    }

  private:
    std::vector<RyOwned<RyName>> m_names;
    std::vector<RyOwned<RyString>> m_strings;
    std::vector<std::shared_ptr<void>> m_blocks;
};

// Each case allocates the concrete struct for the tag, fills it and publishes its base pointer
// through r_entry, which is a slot in the record's type table. False means a name or string could
// not be created.
bool BuildType(RecordBuilder &x_builder, const RyAsmType &type, RyScriptType *&r_entry)
{
    switch (type.tag)
    {
    case kRyScriptTypeTagDefined:
    {
        auto *entry = x_builder.Array<RyScriptDefinedType>(1);
        entry->index = type.index;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptTypeTagForeign:
    {
        auto *entry = x_builder.Array<RyScriptForeignType>(1);
        if (!x_builder.String(type.binding, entry->binding)) return false;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptTypeTagOptional:
    {
        // The model keeps one index field for several uses: here it lands in the type the optional
        // wraps, while for a defined type it lands in the entry's own index.
        auto *entry = x_builder.Array<RyScriptOptionalType>(1);
        entry->type = type.index;
        r_entry = &entry->base;
        break;
    }
    // Record fields travel in the model's parameters list. Only the name and type of each are
    // used; the mode has no place in a record field.
    case kRyScriptTypeTagRecord:
    {
        auto *entry = x_builder.Array<RyScriptRecordType>(1);
        entry->fields = x_builder.Array<RyScriptRecordTypeField>(type.parameters.size());
        entry->field_count = uint32_t(type.parameters.size());
        for (size_t i = 0; i < type.parameters.size(); i++)
        {
            entry->fields[i].type = type.parameters[i].type;
            if (!x_builder.Name(type.parameters[i].name, entry->fields[i].name)) return false;
        }
        r_entry = &entry->base;
        break;
    }
    // Every tag without a case of its own is laid out as a handler type and keeps its tag. A new
    // tag with a different layout therefore needs its own case, or it will be written with this
    // struct.
    default:
    {
        auto *entry = x_builder.Array<RyScriptHandlerType>(1);
        entry->parameters = x_builder.Array<RyScriptHandlerTypeParameter>(type.parameters.size());
        entry->parameter_count = uint32_t(type.parameters.size());
        std::vector<std::string> names;
        for (size_t i = 0; i < type.parameters.size(); i++)
        {
            entry->parameters[i] = {type.parameters[i].mode, type.parameters[i].type};
            names.push_back(type.parameters[i].name);
        }
        // Names are all or nothing. With two parameters, parameter_count is 2 and
        // parameter_name_count is 2 when the flag is set, or 0 when it is not.
        if (!type.parameter_names) names.clear();
        if (!x_builder.Names(names, entry->parameter_names, entry->parameter_name_count))
            return false;
        entry->return_type = type.return_type;
        r_entry = &entry->base;
        break;
    }
    }
    // The tag sits in the shared base, so it is set once for all cases. This relies on every case
    // having assigned r_entry before its break.
    r_entry->tag = type.tag;
    return true;
}

// Works like BuildType, with the definition's kind choosing the struct. The definition's own name
// is not stored in the entry; BuildRecord gathers names into a separate table.
bool BuildDefinition(RecordBuilder &x_builder, const RyAsmDefinition &definition,
                     RyScriptDefinition *&r_entry)
{
    switch (definition.kind)
    {
    case kRyScriptDefinitionKindExternal:
    {
        auto *entry = x_builder.Array<RyScriptExternalDefinition>(1);
        entry->index = definition.index;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptDefinitionKindType:
    {
        auto *entry = x_builder.Array<RyScriptTypeDefinition>(1);
        entry->type = definition.index;
        r_entry = &entry->base;
        break;
    }
    // For a constant the shared index field becomes the value reference, whereas the type,
    // variable, handler, foreign handler and event kinds use it as a type reference.
    case kRyScriptDefinitionKindConstant:
    {
        auto *entry = x_builder.Array<RyScriptConstantDefinition>(1);
        entry->value = definition.index;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptDefinitionKindVariable:
    {
        auto *entry = x_builder.Array<RyScriptVariableDefinition>(1);
        entry->type = definition.index;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptDefinitionKindHandler:
    {
        auto *entry = x_builder.Array<RyScriptHandlerDefinition>(1);
        entry->type = definition.index;
        // Local types and local names are separate lists with separate counts, so a handler may
        // carry three types and no names. UInts and Names each fill in the count that belongs to
        // their array.
        entry->local_types = x_builder.UInts(definition.local_types, entry->local_type_count);
        if (!x_builder.Names(definition.local_names, entry->local_names, entry->local_name_count))
            return false;
        entry->start_address = definition.start;
        entry->finish_address = definition.finish;
        entry->attributes = definition.attributes;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptDefinitionKindForeignHandler:
    {
        auto *entry = x_builder.Array<RyScriptForeignHandlerDefinition>(1);
        entry->type = definition.index;
        if (!x_builder.String(definition.binding, entry->binding)) return false;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptDefinitionKindProperty:
    {
        auto *entry = x_builder.Array<RyScriptPropertyDefinition>(1);
        entry->getter = definition.getter;
        entry->setter = definition.setter;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptDefinitionKindEvent:
    {
        auto *entry = x_builder.Array<RyScriptEventDefinition>(1);
        entry->type = definition.index;
        r_entry = &entry->base;
        break;
    }
    case kRyScriptDefinitionKindSyntax:
    {
        auto *entry = x_builder.Array<RyScriptSyntaxDefinition>(1);
        entry->variable_count = definition.variable_count;
        entry->methods = x_builder.Array<RyScriptSyntaxMethod>(definition.methods.size());
        entry->method_count = uint32_t(definition.methods.size());
        // Each method gets its own argument block, and UInts writes the length straight into that
        // method's argument_count.
        for (size_t i = 0; i < definition.methods.size(); i++)
        {
            entry->methods[i].handler = definition.methods[i].handler;
            entry->methods[i].arguments =
                x_builder.UInts(definition.methods[i].arguments, entry->methods[i].argument_count);
        }
        r_entry = &entry->base;
        break;
    }
    // As with types, any kind not listed above is laid out as a group, with the model's members
    // becoming its handlers.
    default:
    {
        auto *entry = x_builder.Array<RyScriptGroupDefinition>(1);
        entry->handlers = x_builder.UInts(definition.members, entry->handler_count);
        r_entry = &entry->base;
        break;
    }
    }
    r_entry->kind = definition.kind;
    return true;
}

// Fills the record table by table, keeping the model's order, because entries refer to one another
// by position. The result borrows from both the builder and the module, so both must outlive it.
bool BuildRecord(RecordBuilder &x_builder, const RyAsmModule &module,
                 RyScriptModuleRecord &r_record)
{
    // The caller passes an uninitialised record, so it is cleared before any field is set.
    r_record = {};
    r_record.module_kind = module.kind;
    if (!x_builder.Name(module.name, r_record.name)) return false;
    r_record.dependencies = x_builder.Array<RyScriptDependency>(module.dependencies.size());
    r_record.dependency_count = uint32_t(module.dependencies.size());
    for (size_t i = 0; i < module.dependencies.size(); i++)
    {
        r_record.dependencies[i].version = module.dependencies[i].version;
        if (!x_builder.Name(module.dependencies[i].name, r_record.dependencies[i].name))
            return false;
    }
    r_record.values = x_builder.Array<RyValueRef>(module.values.size());
    r_record.value_count = uint32_t(module.values.size());
    // Values are borrowed directly from the module and not held by the builder, so the module must
    // stay unchanged until the record has been written.
    for (size_t i = 0; i < module.values.size(); i++)
        r_record.values[i] = module.values[i].get();
    r_record.types = x_builder.Array<RyScriptType *>(module.types.size());
    r_record.type_count = uint32_t(module.types.size());
    for (size_t i = 0; i < module.types.size(); i++)
        if (!BuildType(x_builder, module.types[i], r_record.types[i])) return false;
    r_record.exported_definitions = x_builder.Array<RyScriptExport>(module.exports.size());
    r_record.exported_definition_count = uint32_t(module.exports.size());
    for (size_t i = 0; i < module.exports.size(); i++)
    {
        r_record.exported_definitions[i].index = module.exports[i].index;
        if (!x_builder.Name(module.exports[i].name, r_record.exported_definitions[i].name))
            return false;
    }
    r_record.imported_definitions = x_builder.Array<RyScriptImport>(module.imports.size());
    r_record.imported_definition_count = uint32_t(module.imports.size());
    for (size_t i = 0; i < module.imports.size(); i++)
    {
        RyScriptImport &entry = r_record.imported_definitions[i];
        entry.module = module.imports[i].module;
        entry.kind = module.imports[i].kind;
        if (!x_builder.Name(module.imports[i].name, entry.name)) return false;
    }
    r_record.definitions = x_builder.Array<RyScriptDefinition *>(module.definitions.size());
    r_record.definition_count = uint32_t(module.definitions.size());
    std::vector<std::string> names;
    for (size_t i = 0; i < module.definitions.size(); i++)
    {
        if (!BuildDefinition(x_builder, module.definitions[i], r_record.definitions[i]))
            return false;
        // Pushed once per definition, so name i belongs to definition i.
        names.push_back(module.definitions[i].name);
    }
    r_record.bytecode = x_builder.Array<uint8_t>(module.bytecode.size());
    r_record.bytecode_size = uint32_t(module.bytecode.size());
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!module.bytecode.empty())
        std::memcpy(r_record.bytecode, module.bytecode.data(), module.bytecode.size());
    // Without the flag the name table is written with a count of 0, rather than as a list of blank
    // names.
    if (!module.definition_names) names.clear();
    if (!x_builder.Names(names, r_record.definition_names, r_record.definition_name_count) ||
        !x_builder.Names(module.sources, r_record.source_files, r_record.source_file_count))
        return false;
    r_record.positions = x_builder.Array<RyScriptPosition>(module.positions.size());
    r_record.position_count = uint32_t(module.positions.size());
    for (size_t i = 0; i < module.positions.size(); i++)
        r_record.positions[i] = {module.positions[i].address, module.positions[i].file,
                                 module.positions[i].line};
    return true;
}

// Takes the finished buffer out of the stream, copies it into the vector and frees it with
// std::free. On failure r_bytes is left as it was.
bool Finish(RyStreamRef stream, std::vector<uint8_t> &r_bytes)
{
    void *buffer;
    size_t length;
    if (!RyMemoryOutputStreamFinish(stream, buffer, length)) return false;
    r_bytes.assign(static_cast<uint8_t *>(buffer), static_cast<uint8_t *>(buffer) + length);
    std::free(buffer);
    return true;
}

// The steps are chained so that the first failure stops the rest. Finish comes last, so r_image
// changes only when everything before it worked. The four header bytes lie outside the pickle,
// which is why reading starts at offset 4.
bool WriteRecord(const RyScriptModuleRecord &record, std::vector<uint8_t> &r_image)
{
    RyOwned<RyCustomValue> stream;
    static const uint8_t kHeader[4] = {'V', 'N', 0x02, 0x00};
    return RyMemoryOutputStreamCreate(stream.out()) && RyStreamWrite(stream, kHeader, 4) &&
           RyPickleWrite(stream, &kRyScriptModuleRecordPickleInfo, &record) &&
           Finish(stream, r_image);
}

} // namespace

// The builder has to stay in scope until WriteRecord returns, since the record points into it.
// This record is not passed to RyPickleRelease, because the builder and the module own its
// contents. If only the final round trip fails, the result is false but r_image already holds the
// bytes.
bool RyAsmWriteImage(const RyAsmModule &module, std::vector<uint8_t> &r_image, std::string &r_error)
{
    RecordBuilder builder;
    RyScriptModuleRecord record;
    if (!BuildRecord(builder, module, record) || !WriteRecord(record, r_image))
    {
        // Failure is reported through r_error, so the foundation's pending error is cleared rather
        // than left for a later call to find.
        RyErrorReset();
        r_error = "the module cannot be written (a value without a pickle form?)";
        return false;
    }
    return RyRoundTripModule(r_image, r_error);
}

// The image must hold at least four bytes, because the unsigned size() - 4 would wrap for anything
// shorter; RyRoundTripModule checks this first. The header is skipped without being compared. On
// success the record's contents belong to the caller, who frees them with RyPickleRelease.
bool RyAsmReadModuleRecord(const std::vector<uint8_t> &image, RyScriptModuleRecord &r_record)
{
    RyOwned<RyCustomValue> input;
    if (RyMemoryInputStreamCreate(image.data() + 4, image.size() - 4, input.out()) &&
        RyPickleRead(input, &kRyScriptModuleRecordPickleInfo, &r_record))
        return true;
    RyErrorReset();
    return false;
}

// Reads the image into a record, writes that record again and requires identical bytes.
// WriteRecord supplies its own header, so an image with a different one fails here, as does one
// that decodes properly but was encoded in another way.
bool RyRoundTripModule(const std::vector<uint8_t> &image, std::string &r_error)
{
    if (image.size() < 4)
    {
        r_error = "image too short";
        return false;
    }
    RyScriptModuleRecord record = {};
    if (!RyAsmReadModuleRecord(image, record))
    {
        r_error = "the image does not read back";
        return false;
    }
    std::vector<uint8_t> again;
    bool written = WriteRecord(record, again);
    // The record came from the pickle reader, so it is released here, whether or not writing
    // worked. That is why the outcome is kept in written first. The comparison below needs only
    // the two byte vectors.
    RyPickleRelease(&kRyScriptModuleRecordPickleInfo, &record);
    RyErrorReset();
    // Sizes are compared before memcmp, so it never reads past the shorter buffer: a 120-byte
    // image that writes back as 118 bytes is rejected on length alone.
    if (!written || again.size() != image.size() ||
        std::memcmp(again.data(), image.data(), image.size()) != 0)
    {
        r_error = "the image does not write back to the same bytes";
        return false;
    }
    return true;
}
