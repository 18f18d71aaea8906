// Running a handler: binding the arguments to parameter slots, making the locals, stepping
// through the statements and turning their statuses into the handler's outcome. A call's slot
// and local arrays, the containers of its slots and every variable it makes share one block,
// and the block of the last call is kept for the next, so a call allocates nothing once its
// handler has run. A recursive call sets the running arrays of the call it interrupts aside
// and puts them back at its end.
#include <memory>
#include <new>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/run_state.h"

namespace
{

constexpr size_t AlignUp(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

// Where each part of a call's block starts: the slot pointers at 0, then the containers, the
// local pointers and the variables (the slots' first, then the locals').
struct FrameLayout
{
    size_t storage;
    size_t locals;
    size_t variables;
    size_t size;
};

FrameLayout LayOutFrame(uint32_t slot_count, uint32_t local_count)
{
    FrameLayout layout;
    size_t offset = sizeof(RyContainer *) * (slot_count + 1);
    layout.storage = offset = AlignUp(offset, alignof(RyContainer));
    offset += sizeof(RyContainer) * slot_count;
    layout.locals = offset = AlignUp(offset, alignof(RyVariable *));
    offset += sizeof(RyVariable *) * (local_count + 1);
    layout.variables = offset = AlignUp(offset, alignof(RyVariable));
    offset += sizeof(RyVariable) * (size_t(slot_count) + local_count);
    layout.size = offset;
    return layout;
}

// Ends the slots this call made; a slot pointing elsewhere is a caller's container.
void EndSlots(RyContainer **slots, RyContainer *storage, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        if (slots[i] == &storage[i])
        {
            storage[i].variable->EndInFrame();
            storage[i].~RyContainer();
        }
}

// Ends the locals: those the frame holds in place, and those declared while the call ran.
void EndLocals(RyVariable **locals, uint32_t frame_locals, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        if (locals[i] != nullptr)
        {
            if (i < frame_locals)
                locals[i]->EndInFrame();
            else
                delete locals[i];
        }
}

bool LeavesLoop(RyExecStatus status)
{
    return status == kRyExecStatusError || status == kRyExecStatusNextRepeat ||
           status == kRyExecStatusExitRepeat;
}

} // namespace

// A block kept for a later call: what it can hold and the next one kept. Every block is at
// least two pointers long, so one fits in any.
struct RyObjectHandler::SpareFrame
{
    SpareFrame *next;
    size_t size;
};

unsigned char *RyObjectHandler::TakeFrame(size_t size)
{
    SpareFrame *spare = m_spare_frames;
    if (spare != nullptr && spare->size >= size)
    {
        m_spare_frames = spare->next;
        m_spare_frame_count--;
        size_t kept = spare->size;
        spare->~SpareFrame();
        m_frame_capacity = kept;
        return reinterpret_cast<unsigned char *>(spare);
    }
    size = size > sizeof(SpareFrame) ? size : sizeof(SpareFrame);
    m_frame_capacity = size;
    return static_cast<unsigned char *>(::operator new(size, std::nothrow));
}

void RyObjectHandler::GiveBackFrame(unsigned char *frame, size_t capacity)
{
    // A recursion keeps one block per level it reached, up to a bound, instead of allocating
    // one for every call that has calls of its own.
    if (m_spare_frame_count >= kMaxSpareFrames)
    {
        ::operator delete(frame);
        return;
    }
    m_spare_frames = new (frame) SpareFrame{m_spare_frames, capacity};
    m_spare_frame_count++;
}

void RyObjectHandler::DeleteSpareFrames()
{
    while (m_spare_frames != nullptr)
    {
        SpareFrame *spare = m_spare_frames;
        m_spare_frames = spare->next;
        ::operator delete(spare);
    }
    m_spare_frame_count = 0;
}

// Binding, running and ending are inlined into Exec, their one caller: a call then sets up
// and ends one frame of the processor's instead of four.
[[gnu::always_inline]] inline bool
RyObjectHandler::BindParameters(RyExecContext &context, RyParameter *argument, RyContainer **slots,
                                RyContainer *storage, RyVariable *variables, uint32_t slot_count)
{
    // A failure leaves the slots it did not reach empty, for EndSlots to pass over.
    auto fail = [slots, slot_count](uint32_t reached)
    {
        for (uint32_t i = reached; i < slot_count; i++)
            slots[i] = nullptr;
        return false;
    };
    for (uint32_t i = 0; i < slot_count; i++)
    {
        bool declared = i < m_parameters.GetCount();
        bool by_reference = declared && m_parameters[i].by_reference;
        RyNameRef name = declared ? m_parameters[i].name : kRyEmptyName;
        RyParameter *here = argument;
        if (argument != nullptr) argument = argument->GetNext();
        if (by_reference)
        {
            if (here == nullptr || here->GetContainer() == nullptr) return fail(i);
            slots[i] = here->GetContainer();
            continue;
        }
        // An unboxed value (most often a number), given or read from the caller's variable,
        // is copied bit for bit into the new variable, with nothing to retain or store.
        RyExecValue value = RyExecValueEmpty();
        RyContainer *source = here != nullptr ? here->GetContainer() : nullptr;
        if (source != nullptr)
        {
            source->EvalExec(context, value);
            if (context.HasError()) return fail(i);
        }
        else if (here != nullptr && here->GetExecValue().type > kRyExecValueTypeNumberRef)
            value = here->GetExecValue();
        bool unboxed = value.type > kRyExecValueTypeNumberRef;
        // A fresh variable in a container of this call's own.
        RyContainer *slot = new (&storage[i]) RyContainer;
        RyExecValue start = unboxed ? value : RyExecValueEmpty();
        slot->variable = RyVariable::CreateInFrame(&variables[i], name, start);
        slots[i] = slot;
        if (unboxed)
        {
            slot->variable->Changed(context);
            if (context.HasError()) return fail(i + 1);
            continue;
        }
        if (here == nullptr) continue;
        if (source == nullptr)
        {
            here->EvalExec(context, value);
            if (context.HasError()) return fail(i + 1);
        }
        slot->variable->SetExecValue(context, value, kRyStoreReplace);
        if (context.HasError()) return fail(i + 1);
    }
    return true;
}

[[gnu::always_inline]] inline void RyObjectHandler::EndFrame(uint32_t frame_locals)
{
    EndSlots(m_call.parameters, m_call.slot_storage, m_call.slot_count);
    EndLocals(m_call.locals, frame_locals, m_locals.GetCount());
    if (m_call.locals != m_call.frame_locals) delete[] m_call.locals;
    GiveBackFrame(m_call.frame, m_call.frame_size);
}

RyVariable *RyObjectHandler::MakeLocal(uint32_t index)
{
    RyExecValue start;
    start.value = RyValueRetain(RyValueOf(kRyEmptyName));
    start.type = kRyExecValueTypeNameRef;
    RyVariable *local =
        RyVariable::CreateInFrame(&m_call.local_storage[index], m_locals[index].name, start);
    m_call.locals[index] = local;
    return local;
}

bool RyObjectHandler::RetryUnderDebugger(RyExecContext &context, RyStatement *statement)
{
    while (RyDebugIsActive() && RyTryDepth == 0 && !RyLockErrorDialogs &&
           RyDebugTraceError(context, statement->GetLine(), statement->GetColumn(),
                             kRyExecErrorStatementFailed))
    {
        context.SetStatus(kRyExecStatusNormal);
        context.SetPosition(statement->GetLine(), statement->GetColumn());
        statement->Exec(context);
        if (!LeavesLoop(context.GetStatus())) return true;
    }
    return false;
}

[[gnu::always_inline]] inline RyExecStatus RyObjectHandler::RunStatements(RyExecContext &context)
{
    RyStatement *statement = m_statements.GetFirst();
    bool tracing = RyDebugIsActive();
    if (tracing && statement != nullptr)
    {
        RyDebugTraceLine(context, m_first_line, 0);
        if (RyExitToTop) return kRyExecStatusNormal;
    }
    for (; statement != nullptr; statement = statement->GetNext())
    {
        if (RyDebugIsActive())
        {
            RyDebugTraceLine(context, statement->GetLine(), statement->GetColumn());
            if (RyExitToTop) return kRyExecStatusNormal;
        }
        context.SetPosition(statement->GetLine(), statement->GetColumn());
        statement->Exec(context);
        RyExecStatus status = context.GetStatus();
        if (RyPendingActions != 0) RyEngineDoPendingActions(~0u);
        if (status > kRyExecStatusReturn) return status;
        if (status == kRyExecStatusNormal)
        {
            if (RyExitToTop) return kRyExecStatusNormal;
            continue;
        }
        if (LeavesLoop(status))
        {
            if (RetryUnderDebugger(context, statement))
            {
                context.SetStatus(kRyExecStatusNormal);
                continue;
            }
            context.SetPosition(statement->GetLine(), statement->GetColumn());
            context.Throw(kRyExecErrorStatementFailed, RyValueOf(m_name));
            if (RyExitToTop) return kRyExecStatusNormal;
            if (RyDebugIsActive()) RyDebugTraceLine(context, m_last_line, 0);
            return kRyExecStatusError;
        }
        if (status == kRyExecStatusExitToTop) return kRyExecStatusExitToTop;
        // Exit handler, exit switch outside a switch, and return end the handler normally.
        return kRyExecStatusNormal;
    }
    if (!RyExitToTop && RyDebugIsActive()) RyDebugTraceLine(context, m_last_line, 0);
    return kRyExecStatusNormal;
}

RyExecStatus RyObjectHandler::Exec(RyExecContext &context, RyParameter *first_argument)
{
    uint32_t argument_count = 0;
    for (RyParameter *argument = first_argument; argument != nullptr;
         argument = argument->GetNext())
        argument_count++;
    RyParameter *binding = first_argument;
    if (m_property_handler && !m_has_key_parameter && binding != nullptr)
        binding = binding->GetNext();
    uint32_t bound_arguments = argument_count - (binding != first_argument ? 1 : 0);
    uint32_t slot_count =
        bound_arguments > m_parameters.GetCount() ? bound_arguments : m_parameters.GetCount();
    uint32_t local_count = m_locals.GetCount();

    // Set the interrupted call's arrays aside.
    const RunningCall saved = m_call;
    auto restore = [&] { m_call = saved; };

    // The counts are 16-bit: a call with more arguments than that is refused, not wrapped.
    FrameLayout layout = LayOutFrame(slot_count, local_count);
    unsigned char *frame = argument_count <= kRyMaxDeclarations ? TakeFrame(layout.size) : nullptr;
    bool bound = frame != nullptr;
    if (bound)
    {
        // The call's arrays are installed before binding so that a failure ends what was made
        // the same way a finished call does.
        m_call.frame = frame;
        m_call.frame_size = m_frame_capacity;
        m_call.parameters = reinterpret_cast<RyContainer **>(frame);
        m_call.slot_storage = reinterpret_cast<RyContainer *>(frame + layout.storage);
        m_call.locals = m_call.frame_locals =
            reinterpret_cast<RyVariable **>(frame + layout.locals);
        m_call.slot_count = uint16_t(slot_count);
        m_call.argument_count = uint16_t(argument_count);
        auto *variables = reinterpret_cast<RyVariable *>(frame + layout.variables);
        m_call.local_storage = variables + slot_count;
        bound = BindParameters(context, binding, m_call.parameters, m_call.slot_storage, variables,
                               slot_count);
        // Every local is made, left to be made when asked for, or left empty, for EndLocals.
        for (uint32_t i = 0; i < local_count; i++)
        {
            RyVariable *local = nullptr;
            RyValueRef initial = m_locals[i].value;
            // "it" waits until something asks for it (GetLocalVariable).
            if (bound && initial != RyValueOf(kRyEmptyName))
            {
                // A local declared without a value starts as null, which is shared and needs
                // no copy.
                RyExecValue start = RyExecValueEmpty();
                if (initial == kRyNull) start.value = RyValueRetain(initial);
                local =
                    RyVariable::CreateInFrame(&m_call.local_storage[i], m_locals[i].name, start);
                if (initial == nullptr)
                    local->SetUnquotedLiteral();
                else if (initial != kRyNull && !local->SetValue(initial))
                    bound = false;
            }
            m_call.locals[i] = local;
        }
    }
    if (!bound)
    {
        RyErrorReset();
        if (frame != nullptr) EndFrame(local_count);
        restore();
        if (RyExecErrors != nullptr)
            RyExecErrors->AddLine(kRyExecErrorParametersNotBound, uint16_t(m_first_line - 1), 1,
                                  RyNameGetString(m_name));
        context.SetStatus(kRyExecStatusError);
        return kRyExecStatusError;
    }

    m_depth++;
    context.SetTheResultToEmpty();

    RyExecStatus status = RunStatements(context);

    m_depth--;
    EndFrame(local_count);
    // Locals declared by text the call evaluated are forgotten with it.
    for (uint32_t i = local_count; i < m_locals.GetCount(); i++)
    {
        RyValueRelease(m_locals[i].name);
        RyValueRelease(m_locals[i].value);
    }
    m_locals.RemoveFrom(local_count);
    restore();
    if (status == kRyExecStatusPass) RyMessagePassed = true;
    return status;
}
