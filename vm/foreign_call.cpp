// Foreign calls: the arguments of a bound foreign handler are converted into C storage inside
// one fixed area on the stack (no allocation per call), passed to a builtin shim or through
// libffi, and the result and the out parameters are converted back. Every prepared argument is
// finalised on every path.
#include <ffi.h>

#include <algorithm>
#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/types/handler.h"
// The libffi layout types of foreign types, which no public header may name.
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "vm/interpreter.h"

namespace
{

// Also sizes the arrays in Invoke, and counts fixed and extra arguments together: the thirty-third
// is refused by Add.
constexpr uint32_t kArgumentLimit = 32;
// Shared by argument storage, the pointer slots of out and inout parameters, and the result. When
// it is full the call fails; there is no fallback to the heap.
constexpr size_t kAreaSize = 4096;

// What an argument's storage owns: nothing, foreign contents that its descriptor finalises, or one
// reference to a value.
enum class Cleanup
{
    None,
    Foreign,
    Value,
};

// Left uninitialised until Invocation::Add clears it: a call sets up only the arguments it has.
struct Argument
{
    // The address given to the callee's argument list. It equals storage for an in argument; for
    // out and inout it is a slot that holds the address of storage.
    void *pointer;
    void *storage;
    Cleanup cleanup;
    // Must be set before cleanup becomes Foreign, since Finalise reads it without a check.
    const RyForeignTypeDescriptor *descriptor;
    // Used only while pointer equals storage. Invoke passes every other argument as a plain
    // pointer.
    ffi_type *layout;
    // The register's own reference, lent for the call (see Call::Lend).
    bool lent;
};

// Prefers the named type, so that a foreign value made from a result carries the declared name.
// Overwrite compares against the same choice.
RyTypeInfoRef Identity(const RyResolvedTypeInfo &resolved)
{
    return resolved.named_type != nullptr ? resolved.named_type : resolved.type;
}

// Owns the storage of one call. Arguments point into m_area, so the object must stay where it is
// once Reserve has been used.
class Invocation
{
  public:
    ~Invocation()
    {
        // Covers whatever was added, including when preparation stopped halfway. An argument whose
        // conversion failed still has cleanup None and is passed over.
        for (uint32_t i = 0; i < m_count; i++)
            Finalise(m_arguments[i]);
    }

    bool Reserve(size_t size, void *&r_storage)
    {
        // The alignment is the smallest power of two that is not below the size, at most 16. With
        // 20 bytes used, a request for 12 aligns to 16, starts at 32 and leaves 44 used.
        size_t align = 1;
        while (align < size && align < 16)
            align *= 2;
        size_t offset = (m_used + align - 1) & ~(align - 1);
        // The size is tested first because kAreaSize - size would wrap round for a larger size.
        if (size > kAreaSize || offset > kAreaSize - size) return RyErrorThrowOutOfMemory();
        r_storage = m_area + offset;
        // Later steps rely on zeroed storage: an out value starts as a null reference, and a
        // foreign type without an initialiser starts as zero bytes.
        std::memset(r_storage, 0, size);
        m_used = offset + size;
        return true;
    }

    bool Add(Argument *&r_argument)
    {
        // Reported like a full area, as out of memory, before anything is written past the array.
        if (m_count >= kArgumentLimit) return RyErrorThrowOutOfMemory();
        r_argument = &m_arguments[m_count++];
        *r_argument = {};
        return true;
    }

    // The storage no longer needs finalising: its contents moved out.
    static void Disown(Argument &x_argument) { x_argument.cleanup = Cleanup::None; }

    static void Finalise(Argument &x_argument)
    {
        switch (x_argument.cleanup)
        {
        case Cleanup::Foreign:
            if (x_argument.descriptor->finalize != nullptr)
                x_argument.descriptor->finalize(x_argument.storage);
            break;
        case Cleanup::Value:
            RyValueRelease(*static_cast<RyValueRef *>(x_argument.storage));
            break;
        case Cleanup::None:
            break;
        }
        // Makes a second pass do nothing, so an argument may be finalised early and met again by
        // the destructor.
        x_argument.cleanup = Cleanup::None;
    }

    uint32_t Count() const { return m_count; }
    Argument &At(uint32_t index) { return m_arguments[index]; }

  private:
    alignas(16) uint8_t m_area[kAreaSize];
    size_t m_used = 0;
    Argument m_arguments[kArgumentLimit];
    uint32_t m_count = 0;
};

bool ForeignFail(const char *reason)
{
    return RyErrorThrowGeneric(RySTR(reason));
}

// A failure: the conversion's own error when it left one, else the reason. Either way the
// call goes no further, so no C function sees storage that was never written.
bool ConversionFailed(const char *reason)
{
    // An error already pending says more than the generic reason, so it is kept.
    if (!RyErrorIsPending()) ForeignFail(reason);
    return false;
}

// Writes a value into the storage of a parameter type.
bool Convert(const RyResolvedTypeInfo &parameter, RyValueRef value, Argument &x_argument)
{
    // Expects zeroed storage of StorageSize bytes. Cleanup is set only after the storage has been
    // written, so a failed conversion leaves nothing for the destructor to finalise.
    if (RyTypeInfoIsForeign(parameter.type))
    {
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(parameter.type);
        x_argument.descriptor = descriptor;
        bool ok;
        // Foreign out parameters also come this way, with a null value, and get the type's initial
        // contents. Without an initialiser the zero bytes stand.
        if (value == nullptr || value == kRyNull)
            ok = descriptor->initialize == nullptr || descriptor->initialize(x_argument.storage);
        else if (RyValueGetTypeCode(value) == kRyValueTypeCodeForeignValue)
        {
            void *contents = RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(value));
            // Names are followed to the type beneath, so a value of a named alias still takes the
            // direct copy below.
            RyTypeInfoRef own = RyTypeInfoFollowNamed(RyValueGetTypeInfo(value));
            if (own == parameter.type)
                ok = descriptor->copy(descriptor, contents, x_argument.storage);
            else
            {
                // Two different foreign types meet through an ordinary value: the source imports
                // its contents into one, and the target exports that into the storage. If either
                // side lacks its step, the value cannot be passed.
                RyOwned<RyValue> plain;
                const RyForeignTypeDescriptor *source = RyForeignTypeInfoGetDescriptor(own);
                ok = source->import_value != nullptr &&
                     source->import_value(source, contents, false, plain.out()) &&
                     descriptor->export_value != nullptr &&
                     descriptor->export_value(descriptor, plain, false, x_argument.storage);
            }
        }
        else
            ok = descriptor->export_value != nullptr &&
                 descriptor->export_value(descriptor, value, false, x_argument.storage);
        if (!ok) return ConversionFailed("value cannot be passed to foreign code");
        // From here the storage owns contents, and the descriptor set above must finalise them.
        x_argument.cleanup = Cleanup::Foreign;
        x_argument.layout = RyForeignTypeInfoGetLayoutType(parameter.type);
        return true;
    }
    // The remaining kinds of parameter, a function pointer or a reference to a value, all take one
    // pointer.
    x_argument.layout = &ffi_type_pointer;
    if (RyTypeInfoIsHandler(parameter.type) && RyHandlerTypeInfoIsForeign(parameter.type))
    {
        // A null handler is passed as a null function pointer. The storage owns nothing in this
        // case, so cleanup stays None.
        void *function = nullptr;
        if (value != nullptr && value != kRyNull &&
            !RyHandlerGetFunctionPtr(RyValueAs<RyHandler>(value), function))
            return false;
        *static_cast<void **>(x_argument.storage) = function;
        return true;
    }
    // The callee gets the null value rather than a null pointer, and the type code below can be
    // read without a further test.
    RyValueRef plain = value == nullptr ? kRyNull : value;
    if (RyValueGetTypeCode(plain) == kRyValueTypeCodeForeignValue)
    {
        const RyForeignTypeDescriptor *source =
            RyForeignTypeInfoGetDescriptor(RyTypeInfoFollowNamed(RyValueGetTypeInfo(plain)));
        // A foreign value with a bridged type goes to a non-foreign parameter as the ordinary
        // value it stands for. Without a bridge it is passed as it is.
        if (source->bridge != kRyNullTypeInfo && source->import_value != nullptr)
        {
            RyValueRef imported;
            if (!source->import_value(
                    source, RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(plain)), false,
                    imported))
                return ConversionFailed("value cannot be passed to foreign code");
            *static_cast<RyValueRef *>(x_argument.storage) = imported;
            // The import already produced a reference for this storage, so no retain is needed
            // here.
            x_argument.cleanup = Cleanup::Value;
            return true;
        }
    }
    *static_cast<RyValueRef *>(x_argument.storage) = RyValueRetain(plain);
    // The reference retained above keeps the value alive for the whole call. It is also the second
    // of the two references that Lend counts.
    x_argument.cleanup = Cleanup::Value;
    return true;
}

// Turns C storage of a type back into a value, taking over what it holds.
bool ConvertBack(const RyResolvedTypeInfo &resolved, Argument &x_argument, RyValueRef &r_value)
{
    if (RyTypeInfoIsForeign(resolved.type))
    {
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(resolved.type);
        // Contents that the type calls undefined come back as null, and the storage keeps its
        // cleanup state.
        if (descriptor->defined != nullptr && !descriptor->defined(x_argument.storage))
        {
            r_value = RyValueRetain(kRyNull);
            return true;
        }
        RyForeignValueRef value;
        if (!RyForeignValueCreateAndRelease(Identity(resolved), x_argument.storage, value))
            return ConversionFailed("foreign result cannot be kept");
        // The new value has taken the contents over, so finalising the storage as well would free
        // them twice.
        Invocation::Disown(x_argument);
        r_value = RyValueOf(value);
        return true;
    }
    if (RyTypeInfoIsHandler(resolved.type) && RyHandlerTypeInfoIsForeign(resolved.type))
    {
        r_value = RyValueRetain(kRyNull);
        return true;
    }
    // The reference moves out of the storage without a retain, which is why the storage is nulled
    // and disowned.
    RyValueRef held = *static_cast<RyValueRef *>(x_argument.storage);
    *static_cast<RyValueRef *>(x_argument.storage) = nullptr;
    Invocation::Disown(x_argument);
    // A callee that wrote nothing, or wrote a null pointer, yields the null value, so registers do
    // not receive a raw null from here.
    r_value = held != nullptr ? held : RyValueRetain(kRyNull);
    return true;
}

size_t StorageSize(const RyResolvedTypeInfo &resolved)
{
    // At least one byte, so that a type of size zero still gets storage of its own.
    if (RyTypeInfoIsForeign(resolved.type))
        return std::max<size_t>(1, RyForeignTypeInfoGetDescriptor(resolved.type)->size);
    return sizeof(void *);
}

bool Fail(RyScriptExecution &x_execution)
{
    // The flag tells the execution that the call failed, apart from the false that goes back to
    // the caller.
    x_execution.error = true;
    return false;
}

// One foreign call from registers to registers. It lives on the stack, and its Invocation
// finalises what is left when it goes.
class Call
{
  public:
    Call(RyScriptExecution &x_execution, RyScriptModule *module,
         RyScriptForeignHandlerDefinition *handler)
        : m_execution(x_execution), m_module(module), m_handler(handler),
          m_type(module->record.types[handler->type]->built)
    {
    }

    bool Run(uint32_t result_register, const uint32_t *registers, uint32_t count)
    {
        // Both steps have lasting effects on the handler and cost little after the first call.
        // Everything below reads the bound function or the resolved types.
        if (!RyScriptBindForeignHandler(m_module, m_handler) || !ResolveTypes()) return false;
        uint32_t parameters = RyHandlerTypeInfoGetParameterCount(m_type);
        bool variadic = RyHandlerTypeInfoIsVariadic(m_type);
        // The fixed parameters are a minimum for a variadic handler: with two declared, two or
        // more arguments pass and one is refused.
        if (variadic ? count < parameters : count != parameters)
            return RyScriptThrowWrongArgumentCount(
                m_module, reinterpret_cast<RyScriptDefinition *>(m_handler));
        // Fixed parameters are added before extras, so argument i of the invocation is parameter
        // i. Lend, GiveBack and the delivery of out parameters depend on that.
        for (uint32_t i = 0; i < parameters; i++)
            if (!PrepareParameter(i, registers[i])) return false;
        for (uint32_t i = parameters; i < count; i++)
            if (!PrepareExtra(registers[i])) return false;
        // Lending empties registers, so it waits until every argument has been read. It also means
        // that the returns above have nothing to give back.
        Lend(parameters, registers);
        if (Complete(parameters, result_register, registers)) return true;
        GiveBack(parameters, registers);
        return false;
    }

  private:
    bool Complete(uint32_t parameters, uint32_t result_register, const uint32_t *registers)
    {
        // ResolveTypes puts the return type after the parameters: with three parameters it is
        // entry 3.
        const RyResolvedTypeInfo &returns = m_handler->resolved_types[parameters];
        bool returns_nothing = returns.named_type == kRyNullTypeInfo;
        Argument result = {};
        // A place for libffi or a shim to write to when the handler returns nothing.
        ffi_arg scratch = 0;
        void *result_storage = nullptr;
        if (!returns_nothing)
        {
            // libffi widens small integer results to a full ffi_arg, so a one-byte result still
            // needs that much room.
            if (!m_invocation.Reserve(std::max(StorageSize(returns), sizeof(ffi_arg)),
                                      result_storage))
                return false;
            result.storage = result_storage;
        }
        if (!Invoke(parameters, returns, result_storage != nullptr ? result_storage : &scratch))
            return false;
        // Invoke returns true once the callee has run. The callee's own failure shows only as a
        // pending error, and then neither the result nor the out parameters are delivered.
        if (RyErrorIsPending())
        {
            if (!returns_nothing) DropResult(returns, result);
            return false;
        }
        // The result is stored before the out parameters, so if both name the same register the
        // out parameter's value stays.
        if (!Deliver(result_register, returns_nothing ? nullptr : &returns, result)) return false;
        // In arguments are not delivered. The destructor finalises their storage.
        for (uint32_t i = 0; i < parameters; i++)
            if (RyHandlerTypeInfoGetParameterMode(m_type, i) != kRyHandlerTypeFieldModeIn &&
                !Deliver(registers[i], &m_handler->resolved_types[i], m_invocation.At(i)))
                return false;
        return true;
    }

    // A register that alone holds the value of an inout argument lends that reference to the
    // callee for the call, so that the callee holds the value once and may change it in place
    // rather than copy it: a loop of pushes or puts onto one variable then stays linear. The
    // register is empty while it is lent; nothing reads the caller's registers during a call.
    void Lend(uint32_t parameters, const uint32_t *registers)
    {
        RyScriptFrame *frame = m_execution.frame;
        for (uint32_t i = 0; i < parameters; i++)
        {
            Argument &argument = m_invocation.At(i);
            argument.lent = false;
            // Only storage that holds a reference can be lent. Foreign contents were copied, and
            // function pointers own nothing.
            if (RyHandlerTypeInfoGetParameterMode(m_type, i) != kRyHandlerTypeFieldModeInOut ||
                argument.cleanup != Cleanup::Value)
                continue;
            RyValueRef value = *static_cast<RyValueRef *>(argument.storage);
            // Two references mean the register and this argument. A third holder, or the same
            // variable passed twice, gives a higher count, and an imported value differs from what
            // the register holds.
            if (value != frame->slots[registers[i]] || value->references != 2) continue;
            // Drops the count from 2 to 1 directly. It cannot reach zero, so no release is needed,
            // and the argument becomes the sole holder.
            value->references -= 1;
            frame->slots[registers[i]] = nullptr;
            argument.lent = true;
        }
    }

    // After a failed call each lent register gets back what the callee left in the argument,
    // which a failing callee leaves as it was given.
    void GiveBack(uint32_t parameters, const uint32_t *registers)
    {
        RyScriptFrame *frame = m_execution.frame;
        for (uint32_t i = 0; i < parameters; i++)
        {
            Argument &argument = m_invocation.At(i);
            // Skips arguments already delivered, whose cleanup is None, and registers that have
            // been filled since, so a failure partway through delivery does not overwrite new
            // contents.
            if (!argument.lent || argument.cleanup != Cleanup::Value ||
                frame->slots[registers[i]] != nullptr)
                continue;
            auto *storage = static_cast<RyValueRef *>(argument.storage);
            // The reference moves back without a retain. Nulling and disowning the storage keeps
            // the destructor from releasing it.
            frame->slots[registers[i]] = *storage;
            *storage = nullptr;
            Invocation::Disown(argument);
        }
    }

    // Puts what the storage holds into a register (null when the type is nothing).
    bool Deliver(uint32_t reg, const RyResolvedTypeInfo *resolved, Argument &x_argument)
    {
        // Overwriting in place is tried first. When it is not possible the storage is untouched
        // and the ordinary conversion below can still use it.
        if (resolved != nullptr) switch (Overwrite(reg, *resolved, x_argument))
            {
            case Reuse::Done:
                return true;
            case Reuse::Failed:
                return false;
            case Reuse::NotPossible:
                break;
            }
        RyOwned<RyValue> value;
        if (resolved == nullptr)
            value.reset(RyValueRetain(kRyNull));
        else if (!ConvertBack(*resolved, x_argument, value.out()))
            return false;
        return RyScriptStoreRegister(m_execution, reg, value);
    }

    // NotPossible promises that nothing has changed, so Deliver may go on. Failed means that an
    // error is pending and delivery must stop.
    enum class Reuse
    {
        Done,
        NotPossible,
        Failed,
    };

    // A register that alone holds a foreign value of the delivered type, which is also the
    // register's own type, gets the new contents in place: no one else can see the value, and
    // loops then make no new value per pass. The contents move out of the storage before the
    // old ones are finalised, so a failed move changes nothing.
    Reuse Overwrite(uint32_t reg, const RyResolvedTypeInfo &resolved, Argument &x_argument)
    {
        RyScriptFrame *frame = m_execution.frame;
        RyValueRef current = frame->slots[reg];
        // The null and unboxed tests come first because the later ones read the value as an
        // object. A unique value is refused even with a count of one.
        if (current == nullptr || RyScriptIsUnboxed(current) ||
            !RyTypeInfoIsForeign(resolved.type) ||
            RyValueGetTypeCode(current) != kRyValueTypeCodeForeignValue ||
            RyValueGetRetainCount(current) != 1 || RyValueIsUnique(current))
            return Reuse::NotPossible;
        RyTypeInfoRef own = RyValueGetTypeInfo(current);
        RyTypeInfoRef slot_type = RyScriptRegisterType(frame->module, frame->handler, reg);
        // The value must have exactly the delivered type, name included, and a typed register must
        // have that type too. A null slot type sets no limit.
        if (own != Identity(resolved) || (slot_type != nullptr && slot_type != own))
            return Reuse::NotPossible;
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(resolved.type);
        // Holds the new contents while the old ones are finalised. Types above 64 bytes, or
        // without a move, take the ordinary route, as do undefined contents, which must become
        // null.
        alignas(16) uint8_t moved[64];
        if (descriptor->size > sizeof moved || descriptor->move == nullptr ||
            (descriptor->defined != nullptr && !descriptor->defined(x_argument.storage)))
            return Reuse::NotPossible;
        if (!descriptor->move(descriptor, x_argument.storage, moved))
        {
            if (!RyErrorIsPending()) ForeignFail("foreign result cannot be kept");
            return Reuse::Failed;
        }
        // The contents now live in the buffer, so the storage must not be finalised again.
        Invocation::Disown(x_argument);
        void *contents = RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(current));
        // The old contents go only after the move has succeeded and before their bytes are
        // overwritten. The buffer's bytes then belong to the value, so the buffer is not
        // finalised.
        if (descriptor->finalize != nullptr) descriptor->finalize(contents);
        std::memcpy(contents, moved, descriptor->size);
        return Reuse::Done;
    }

    // The parameter and return types resolved once, at the first call.
    bool ResolveTypes()
    {
        if (m_handler->resolved_types != nullptr) return true;
        uint32_t parameters = RyHandlerTypeInfoGetParameterCount(m_type);
        void *block;
        // One entry more than there are parameters, for the return type at the end.
        if (!RyMemoryNewArray(parameters + 1, sizeof(RyResolvedTypeInfo), block)) return false;
        auto *resolved = static_cast<RyResolvedTypeInfo *>(block);
        bool ok = RyTypeInfoResolve(RyHandlerTypeInfoGetReturnType(m_type), resolved[parameters]);
        for (uint32_t i = 0; ok && i < parameters; i++)
            ok = RyTypeInfoResolve(RyHandlerTypeInfoGetParameterType(m_type, i), resolved[i]);
        if (!ok)
        {
            RyMemoryDeleteArray(block);
            return false;
        }
        // Published only when every type has been resolved, so a non-null array is complete. After
        // a failure the next call starts again.
        m_handler->resolved_types = resolved;
        return true;
    }

    // A result that will not be used still owns what the callee handed over.
    void DropResult(const RyResolvedTypeInfo &returns, Argument &x_result)
    {
        // Sets the cleanup that fits the return type and runs it at once, because the result is
        // not among the invocation's arguments. A returned function pointer owns nothing.
        if (RyTypeInfoIsForeign(returns.type))
        {
            x_result.descriptor = RyForeignTypeInfoGetDescriptor(returns.type);
            x_result.cleanup = Cleanup::Foreign;
        }
        else if (!RyTypeInfoIsHandler(returns.type))
            x_result.cleanup = Cleanup::Value;
        Invocation::Finalise(x_result);
    }

    bool PrepareParameter(uint32_t index, uint32_t reg)
    {
        RyTypeInfoRef type = RyHandlerTypeInfoGetParameterType(m_type, index);
        RyHandlerTypeFieldMode mode = RyHandlerTypeInfoGetParameterMode(m_type, index);
        const RyResolvedTypeInfo &resolved = m_handler->resolved_types[index];
        Argument *argument = nullptr;
        void *storage = nullptr;
        // Storage is reserved before the argument is added, so each counted argument has somewhere
        // to write.
        if (!m_invocation.Reserve(StorageSize(resolved), storage) || !m_invocation.Add(argument))
            return false;
        argument->storage = storage;
        argument->pointer = storage;
        RyValueRef value = nullptr;
        // The register of an out parameter is not read, so it may still be unset.
        if (mode != kRyHandlerTypeFieldModeOut)
        {
            value = RyScriptFetchRegister(m_execution, reg);
            if (value == nullptr) return false;
            // A value of the parameter's own named or concrete type conforms without a check.
            RyTypeInfoRef own = RyValueGetTypeInfo(value);
            if (own != type && own != resolved.named_type && own != resolved.type &&
                !RyTypeInfoConforms(own, type))
            {
                // The conformance check can itself fail. Its error is kept, and the type error is
                // thrown only for a real mismatch.
                if (RyErrorIsPending()) return false;
                return RyScriptThrowArgumentType(
                    m_module, reinterpret_cast<RyScriptDefinition *>(m_handler),
                    RyScriptHandlerParameterName(m_module, m_handler, index), type, value);
            }
        }
        // An out value starts empty: the callee writes its reference without releasing
        // anything, as every out parameter of the engine's functions is written.
        if (mode == kRyHandlerTypeFieldModeOut && !RyTypeInfoIsForeign(resolved.type) &&
            !RyTypeInfoIsHandler(resolved.type))
        {
            // Set before the call, so that a reference written by the callee is released if
            // delivery is never reached.
            argument->cleanup = Cleanup::Value;
            argument->layout = &ffi_type_pointer;
        }
        else if (!Convert(resolved, value, *argument))
            return false;
        // The callee expects the address of the storage as its argument, while libffi wants a
        // pointer to each argument. The slot holds that address, and pointer leads to the slot.
        if (mode != kRyHandlerTypeFieldModeIn)
        {
            void *slot = nullptr;
            if (!m_invocation.Reserve(sizeof(void *), slot)) return false;
            *static_cast<void **>(slot) = storage;
            argument->pointer = slot;
        }
        return true;
    }

    // An extra argument has no declared type, so its own type decides how it is passed. Values
    // that are not foreign go as one retained reference.
    bool PrepareExtra(uint32_t reg)
    {
        RyValueRef value = RyScriptFetchRegister(m_execution, reg);
        if (value == nullptr) return false;
        Argument *argument = nullptr;
        if (RyValueGetTypeCode(value) != kRyValueTypeCodeForeignValue)
        {
            void *storage = nullptr;
            if (!m_invocation.Reserve(sizeof(void *), storage) || !m_invocation.Add(argument))
                return false;
            *argument = {storage, storage, Cleanup::Value, nullptr, &ffi_type_pointer, false};
            *static_cast<RyValueRef *>(storage) = RyValueRetain(value);
            return true;
        }
        RyTypeInfoRef own = RyTypeInfoFollowNamed(RyValueGetTypeInfo(value));
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(own);
        RyTypeInfoRef stored = own;
        bool promotes = descriptor->promoted_type != nullptr &&
                        descriptor->promoted_type != kRyNullTypeInfo &&
                        descriptor->promote != nullptr;
        if (promotes) stored = RyTypeInfoFollowNamed(descriptor->promoted_type);
        // Promotion happens in place, so the storage must fit both forms: four bytes promoted to
        // eight reserve eight.
        size_t size = std::max(descriptor->size, RyForeignTypeInfoGetDescriptor(stored)->size);
        void *storage = nullptr;
        if (!m_invocation.Reserve(std::max<size_t>(1, size), storage) ||
            !m_invocation.Add(argument))
            return false;
        *argument = {storage, storage, Cleanup::None, descriptor, nullptr, false};
        if (!descriptor->copy(descriptor,
                              RyForeignValueGetContentsPtr(RyValueAs<RyForeignValue>(value)),
                              storage))
            return ConversionFailed("value cannot be passed to foreign code");
        // Set only after the copy worked, since cleanup was None until then and a failed copy must
        // not be finalised.
        argument->cleanup = Cleanup::Foreign;
        if (promotes)
        {
            descriptor->promote(storage);
            // The storage now holds the promoted type, so that type's descriptor has to finalise
            // it.
            argument->descriptor = RyForeignTypeInfoGetDescriptor(stored);
        }
        argument->layout = RyForeignTypeInfoGetLayoutType(stored);
        return true;
    }

    bool Invoke(uint32_t parameters, const RyResolvedTypeInfo &returns, void *result)
    {
        // Includes the extras, while parameters counts only the fixed ones. libffi needs both
        // numbers for a variadic call.
        uint32_t count = m_invocation.Count();
        void *pointers[kArgumentLimit];
        ffi_type *layouts[kArgumentLimit];
        for (uint32_t i = 0; i < count; i++)
        {
            // A pointer that differs from storage marks an out or inout argument, which is passed
            // as an address whatever its own layout is.
            pointers[i] = m_invocation.At(i).pointer;
            layouts[i] = m_invocation.At(i).pointer != m_invocation.At(i).storage
                             ? &ffi_type_pointer
                             : m_invocation.At(i).layout;
        }
        // A shim gets the same result and pointer arrays as libffi and unpacks them itself, so it
        // needs neither layouts nor a call interface.
        if (m_handler->binding_kind == kRyScriptBindingKindBuiltinShim)
        {
            reinterpret_cast<RyBuiltinShim>(m_handler->function)(result, pointers);
            return true;
        }
        ffi_cif *cif = static_cast<ffi_cif *>(m_handler->call_interface);
        ffi_cif variadic;
        // Prepared anew for each call, as the number and layouts of the extras can change. The
        // interface refers to the layouts array, which therefore has to last until ffi_call
        // returns.
        if (RyHandlerTypeInfoIsVariadic(m_type))
        {
            ffi_type *return_layout = &ffi_type_void;
            if (returns.named_type != kRyNullTypeInfo)
                return_layout = RyTypeInfoIsForeign(returns.type)
                                    ? RyForeignTypeInfoGetLayoutType(returns.type)
                                    : &ffi_type_pointer;
            if (ffi_prep_cif_var(&variadic, FFI_DEFAULT_ABI, parameters, count, return_layout,
                                 layouts) != FFI_OK)
                return ForeignFail("unexpected libffi failure");
            cif = &variadic;
        }
        // A handler that is not variadic relies on the interface that Bind stored, and without one
        // the call is refused.
        if (cif == nullptr) return ForeignFail("unexpected libffi failure");
        ffi_call(cif, FFI_FN(m_handler->function), result, pointers);
        return true;
    }

    RyScriptExecution &m_execution;
    RyScriptModule *m_module;
    RyScriptForeignHandlerDefinition *m_handler;
    RyTypeInfoRef m_type;
    // Destroyed with the Call, after delivery or GiveBack has moved out what registers should
    // keep.
    Invocation m_invocation;
};

} // namespace

bool RyScriptCallForeignHandler(RyScriptExecution &x_execution, RyScriptModule *module,
                                RyScriptForeignHandlerDefinition *handler, uint32_t result_register,
                                const uint32_t *argument_registers, uint32_t argument_count)
{
    Call call(x_execution, module, handler);
    bool ok = call.Run(result_register, argument_registers, argument_count);
    // Decided once the types are resolved, even if this call failed. A call that stopped before
    // that leaves the choice open for the next one.
    if (handler->direct.state == kRyScriptDirectShimUndecided && handler->resolved_types != nullptr)
        RyScriptDecideDirectShim(module, handler);
    return ok || Fail(x_execution);
}
