// New-style externals (interface version 7): the library describes itself with a static table
// of handlers, receives the engine's interface table when it starts, and works on values
// through counted holders rather than C strings.
#include <new>
#include <vector>

#include "foundation/values/error.h"
#include "objects/externals/external.h"
#include "objects/externals/variables.h"
#include "objects/object/object.h"
#include "objects/utilities/utilities.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace
{

constexpr uint16_t kErrorExternalHandler = 634;
constexpr uint16_t kErrorExternalNotInitialized = 811;

// Holders for a call's arguments, released however the call ends.
struct Holders
{
    // Each entry stands for one reference, which the destructor gives back; code that needs a
    // holder for longer must retain it.
    std::vector<RyExternalVariable *> list;
    ~Holders()
    {
        for (RyExternalVariable *holder : list)
            holder->Release();
    }
};

// Describe must succeed before anything else is called, because the name, the handler list and
// Handle all read the table it finds. Initialize then opens the way for handlers to run, and
// Finalize closes it again.
class RyExternalV1 : public RyExternal
{
  public:
    explicit RyExternalV1(RySLibraryRef library) : RyExternal(library) {}

    const char *GetName() const override { return m_info->name; }
    uint32_t GetHandlerType(uint32_t index) const override
    {
        // Any type that is not a command reads as a function, the end marker included, so the
        // index must be that of a real entry.
        return m_info->handlers[index].type == kRyExternalHandlerIsCommand
                   ? kRyExternalHandlerCommand
                   : kRyExternalHandlerFunction;
    }
    bool ListHandlers(ListCallback callback, void *context) override
    {
        // The table has no count and ends at its end marker. The position passed as the last
        // argument is the index Handle later expects; a callback answering false stops the
        // listing.
        for (uint32_t at = 0; m_info->handlers[at].type != kRyExternalHandlerEnd; ++at)
            if (!callback(context, GetHandlerType(at), m_info->handlers[at].name, at)) return false;
        return true;
    }
    RyExecStatus Handle(RyObject *object, uint32_t type, uint32_t index,
                        RyParameter *parameters) override;

  protected:
    bool Describe() override;
    bool Initialize() override;
    void Finalize() override;

  private:
    // Points into the library's own static table and is not freed here.
    const RyExternalInfo *m_info = nullptr;
    bool m_initialized = false;
};

bool RyExternalV1::Describe()
{
    auto describe = reinterpret_cast<RyExternalDescribeFunction>(
        RyLibraryLookupSymbolCString(GetLibrary(), "RyExternalDescribe"));
    m_info = describe != nullptr ? describe() : nullptr;
    // A missing symbol and a null answer both end here as failure, as does a table without a name
    // or handlers.
    return m_info != nullptr && m_info->name != nullptr && m_info->handlers != nullptr;
}

bool RyExternalV1::Initialize()
{
    auto initialize = reinterpret_cast<RyExternalInitializeFunction>(
        RyLibraryLookupSymbolCString(GetLibrary(), "RyExternalInitialize"));
    // The start function is optional: a library without one counts as started. One that answers 0
    // leaves the flag false, so Handle refuses to run its handlers.
    if (initialize != nullptr && initialize(RyExternalInterfaceGet()) == 0) return false;
    m_initialized = true;
    return true;
}

void RyExternalV1::Finalize()
{
    auto finalize = reinterpret_cast<RyExternalFinalizeFunction>(
        RyLibraryLookupSymbolCString(GetLibrary(), "RyExternalFinalize"));
    if (finalize != nullptr) finalize();
    // Cleared even when the library has no shutdown function, so later calls get the
    // not-initialized error.
    m_initialized = false;
}

RyExecStatus RyExternalV1::Handle(RyObject *object, uint32_t type, uint32_t index,
                                  RyParameter *parameters)
{
    // The index is not checked against the table, so it must be one that ListHandlers gave out.
    const RyExternalHandlerInfo &entry = m_info->handlers[index];
    uint32_t wanted = type == kRyExternalHandlerCommand ? uint32_t(kRyExternalHandlerIsCommand)
                                                        : uint32_t(kRyExternalHandlerIsFunction);
    // A command called as a function, or the reverse, is passed on as not handled and is no error.
    if (entry.type != wanted || entry.function == nullptr) return kRyExecStatusNotHandled;
    RyExecContext context(object);
    if (!m_initialized)
    {
        RyOwned<RyString> name;
        if (!RyStringCreateWithCString(GetName(), name.out())) RyErrorReset();
        context.Throw(kErrorExternalNotInitialized, RyValueOf(name.get()));
        return kRyExecStatusError;
    }

    Holders arguments;
    try
    {
        for (RyParameter *at = parameters; at != nullptr; at = at->GetNext())
        {
            RyExternalVariable *holder = nullptr;
            // An argument with a container is passed by reference, so the handler can work on the
            // script's own variable. Others are evaluated now and passed as a value.
            if (at->GetContainer() != nullptr)
                holder = new (std::nothrow) RyExternalReferenceVariable(at->GetContainer());
            else
            {
                RyOwned<RyValue> value;
                if (!at->EvalArgument(context, value.out())) return kRyExecStatusError;
                holder = new (std::nothrow) RyExternalValueVariable(value);
            }
            if (holder == nullptr) return RyErrorThrowOutOfMemory(), kRyExecStatusError;
            arguments.list.push_back(holder);
        }
    }
    catch (const std::bad_alloc &)
    {
        return kRyExecStatusError;
    }
    // Same order as the arguments. These are borrowed, so the holders must outlive the handler
    // call.
    std::vector<RyExternalVariableRef> refs;
    try
    {
        for (RyExternalVariable *holder : arguments.list)
            refs.push_back(holder->AsRef());
    }
    catch (const std::bad_alloc &)
    {
        return kRyExecStatusError;
    }

    Holders own;
    // Starts out empty, so a handler that sets no result leaves an empty one.
    auto *result = new (std::nothrow) RyExternalValueVariable(RyValueOf(kRyEmptyString));
    if (result == nullptr) return RyErrorThrowOutOfMemory(), kRyExecStatusError;
    own.list.push_back(result);
    RyExternalVariable *it = nullptr;
    if (RyVariableRef *it_ref = context.GetItVariable())
        if (RyVariable *variable = it_ref->GetVariable(context))
        {
            it = new (std::nothrow) RyExternalReferenceVariable(variable);
            if (it == nullptr) return RyErrorThrowOutOfMemory(), kRyExecStatusError;
            own.list.push_back(it);
        }

    bool succeeded;
    {
        // The block ends the scope as soon as the handler returns, before its outcome is acted on.
        // The variable holder passed in may be null.
        RyExternalCallScope scope(context, it);
        succeeded = entry.function(refs.data(), uint32_t(refs.size()), result->AsRef()) != 0;
    }
    if (!succeeded)
    {
        // On failure the result holder carries the handler's error detail, and the script's result
        // is not set.
        context.Throw(kErrorExternalHandler, result->GetValue());
        return kRyExecStatusError;
    }
    context.SetTheResultToValue(result->GetValue());
    return kRyExecStatusNormal;
}

} // namespace

RyExternal *RyExternalV1Create(RySLibraryRef library)
{
    return new (std::nothrow) RyExternalV1(library);
}
