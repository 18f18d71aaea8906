// Text run in an object's context, as the body of a handler made for the occasion: a script
// sent to the object, and an expression evaluated as the object would see it. The temporary
// handler list lives only for the call.
#include <string_view>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "script/result_variable.h"
#include "script/run_state.h"
#include "script/variable.h"

namespace
{

const char kEvaluationFailed[] = "Error parsing expression\n";

// Wraps the text in a handler of that name and compiles it alone, with recording locked so
// that its parse errors stay out of the engine's list; null when it does not parse.
RyObjectHandler *Compile(RyObject *object, RyObjectHandlerList &list, const char *format,
                         RyStringRef text, const char *name)
{
    RyStringRef script;
    if (!RyStringFormat(script, format, text))
    {
        RyErrorReset();
        return nullptr;
    }
    RyOwned<RyString> owned(script);
    RyErrorLock++;
    bool parsed = list.ParseString(object, script);
    RyErrorLock--;
    if (!parsed) return nullptr;
    RyOwned<RyName> handler_name;
    if (!RyNameCreateWithNativeChars(name, uint32_t(std::string_view(name).size()),
                                     handler_name.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    RyObjectHandler *handler;
    if (list.FindHandler(kRyHandlerKindCommand, handler_name, handler) != kRyExecStatusNormal)
        return nullptr;
    return handler;
}

// The object is the target and error dialogs stay locked while the text runs.
class TextRun
{
  public:
    explicit TextRun(RyObject *object) : m_target(RyTarget), m_lock(RyLockErrorDialogs)
    {
        RyObjectPartHandle target(object, 0);
        RyTarget.Swap(target);
        RyLockErrorDialogs = true;
    }
    ~TextRun()
    {
        RyTarget = m_target;
        RyLockErrorDialogs = m_lock;
    }
    TextRun(const TextRun &) = delete;
    TextRun &operator=(const TextRun &) = delete;

  private:
    RyObjectPartHandle m_target;
    bool m_lock;
};

void SetFailed(RyExecContext &context, RyValueRef &r_value)
{
    RyStringRef text;
    if (!RyStringCreateWithCString(kEvaluationFailed, text))
    {
        RyErrorReset();
        text = RyValueRetain(kRyEmptyString);
    }
    r_value = RyValueOf(text);
    context.SetStatus(kRyExecStatusError);
}

} // namespace

RyExecStatus RyObject::ExecuteScript(RyStringRef text, RyParameter *parameters,
                                     bool clear_errors_on_failure)
{
    RyObjectHandlerList list;
    RyObjectHandler *handler =
        Compile(this, list, "on message\n%@\nend message\n", text, "message");
    if (handler == nullptr) return kRyExecStatusError;
    RyExecStatus status;
    {
        TextRun run(this);
        RyExecContext context(this, &list, handler);
        status = handler->Exec(context, parameters);
    }
    if (status == kRyExecStatusNormal) return status;
    if (clear_errors_on_failure && RyExecErrors != nullptr) RyExecErrors->Clear();
    return kRyExecStatusError;
}

void RyObject::EvaluateExpression(RyExecContext &context, RyStringRef expression,
                                  RyValueRef &r_value)
{
    RyObjectHandlerList list;
    RyObjectHandler *handler =
        Compile(this, list, "on eval\nreturn %@\nend eval\n", expression, "eval");
    if (handler == nullptr)
    {
        SetFailed(context, r_value);
        return;
    }
    RyExecStatus status;
    {
        TextRun run(this);
        m_running++;
        RyExecContext inner(this, &list, handler);
        status = handler->Exec(inner, nullptr);
        m_running--;
    }
    RyValueRef value;
    if (status == kRyExecStatusNormal && RyTheResult != nullptr &&
        RyTheResult->CopyValue(context, value))
    {
        r_value = value;
        return;
    }
    SetFailed(context, r_value);
}
