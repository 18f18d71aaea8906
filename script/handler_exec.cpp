// Running a handler: binding the arguments to parameter slots, making the locals, stepping
// through the statements and turning their statuses into the handler's outcome. A recursive
// call sets the running arrays of the call it interrupts aside and puts them back at its end.
#include <memory>
#include <new>

#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/engine_state.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"

namespace
{

enum : uint16_t
{
    kExecErrorStatementFailed = 241,
    kExecErrorParametersNotBound = 242,
};

// Frees the variables of the slots this call made; the containers go with their storage.
void DestroySlots(RyContainer **slots, RyContainer *storage, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        if (slots[i] == &storage[i]) delete storage[i].variable;
}

bool LeavesLoop(RyExecStatus status)
{
    return status == kRyExecStatusError || status == kRyExecStatusNextRepeat ||
           status == kRyExecStatusExitRepeat;
}

} // namespace

bool RyObjectHandler::BindParameters(RyExecContext &context, RyParameter *argument,
                                     RyContainer **slots, RyContainer *storage, uint32_t slot_count)
{
    for (uint32_t i = 0; i < slot_count; i++)
    {
        bool declared = i < m_parameters.GetCount();
        bool by_reference = declared && m_parameters[i].by_reference;
        RyNameRef name = declared ? m_parameters[i].name : kRyEmptyName;
        RyParameter *here = argument;
        if (argument != nullptr) argument = argument->GetNext();
        if (by_reference)
        {
            if (here == nullptr || here->GetContainer() == nullptr) return false;
            slots[i] = here->GetContainer();
            continue;
        }
        // A fresh variable in a container of this call's own.
        if (!RyVariable::CreateWithName(name, storage[i].variable)) return false;
        slots[i] = &storage[i];
        if (here == nullptr) continue;
        RyExecValue value = RyExecValueEmpty();
        here->EvalExec(context, value);
        if (context.HasError()) return false;
        slots[i]->variable->SetExecValue(context, value, kRyStoreReplace);
        if (context.HasError()) return false;
    }
    return true;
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

    // The counts are 16-bit: a call with more arguments than that is refused, not wrapped.
    std::unique_ptr<RyContainer *[]> slots(argument_count <= kRyMaxDeclarations
                                               ? new (std::nothrow) RyContainer *[slot_count + 1]()
                                               : nullptr);
    std::unique_ptr<RyContainer[]> storage(
        slots != nullptr ? new (std::nothrow) RyContainer[slot_count + 1] : nullptr);
    std::unique_ptr<RyVariable *[]> locals(
        storage != nullptr ? new (std::nothrow) RyVariable *[local_count + 1]() : nullptr);
    bool bound = locals != nullptr &&
                 BindParameters(context, binding, slots.get(), storage.get(), slot_count);
    for (uint32_t i = 0; bound && i < local_count; i++)
    {
        bound = RyVariable::CreateWithName(m_locals[i].name, locals[i]);
        if (!bound) break;
        if (m_locals[i].value == nullptr)
            locals[i]->SetUnquotedLiteral();
        else if (!locals[i]->SetValue(m_locals[i].value))
            bound = false;
    }
    if (!bound)
    {
        RyErrorReset();
        if (slots != nullptr && storage != nullptr)
            DestroySlots(slots.get(), storage.get(), slot_count);
        for (uint32_t i = 0; locals != nullptr && i < local_count; i++)
            delete locals[i];
        if (RyExecErrors != nullptr)
            RyExecErrors->AddLine(kExecErrorParametersNotBound, uint16_t(m_first_line - 1), 1,
                                  RyNameGetString(m_name));
        context.SetStatus(kRyExecStatusError);
        return kRyExecStatusError;
    }

    // Set the interrupted call's arrays aside and install this call's.
    RyVariable **saved_locals = m_running_locals;
    RyContainer **saved_parameters = m_running_parameters;
    RyContainer *saved_storage = m_slot_storage;
    uint16_t saved_arguments = m_argument_count, saved_slots = m_slot_count;
    m_running_locals = locals.release();
    m_running_parameters = slots.release();
    m_slot_storage = storage.release();
    m_argument_count = uint16_t(argument_count);
    m_slot_count = uint16_t(slot_count);
    m_depth++;
    context.SetTheResultToEmpty();

    RyExecStatus status = RunStatements(context);

    m_depth--;
    DestroySlots(m_running_parameters, m_slot_storage, m_slot_count);
    for (uint32_t i = 0; i < m_locals.GetCount(); i++)
        delete m_running_locals[i];
    // Locals declared by text the call evaluated are forgotten with it.
    for (uint32_t i = local_count; i < m_locals.GetCount(); i++)
    {
        RyValueRelease(m_locals[i].name);
        RyValueRelease(m_locals[i].value);
    }
    m_locals.RemoveFrom(local_count);
    delete[] m_running_locals;
    delete[] m_running_parameters;
    delete[] m_slot_storage;
    m_running_locals = saved_locals;
    m_running_parameters = saved_parameters;
    m_slot_storage = saved_storage;
    m_argument_count = saved_arguments;
    m_slot_count = saved_slots;
    if (status == kRyExecStatusPass) RyMessagePassed = true;
    return status;
}

bool RyObjectHandler::RetryUnderDebugger(RyExecContext &context, RyStatement *statement)
{
    while (RyDebugIsActive() && RyTryDepth == 0 && !RyLockErrorDialogs &&
           RyDebugTraceError(context, statement->GetLine(), statement->GetColumn(),
                             kExecErrorStatementFailed))
    {
        context.SetStatus(kRyExecStatusNormal);
        context.SetPosition(statement->GetLine(), statement->GetColumn());
        statement->Exec(context);
        if (!LeavesLoop(context.GetStatus())) return true;
    }
    return false;
}

RyExecStatus RyObjectHandler::RunStatements(RyExecContext &context)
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
            context.Throw(kExecErrorStatementFailed, RyValueOf(m_name));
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
