// The engine routines of the runtime library: the statements that act on the engine itself
// and on variables, called by the statement nodes, and what the engine answers about itself,
// the running script and the host. Each takes the execution context first and
// leaves its outcome in the context's status. The control structures hand their parts over
// unevaluated: the statement-list runner, the loops, switch and try evaluate them, run the lists
// and turn the statuses the inner statements leave into the structure's own status.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "script/exec_context.h"

struct RyContainer;
class RyStatement;
class RyExpression;
class RyVariableRef;
class RyParameter;
class RyObjectHandler;
class RyObject;
class RyStack;
struct RyChunkSpan;
struct RyObjectPart;
struct RyNumberFormatSetting;
struct RyObjectPart;

struct RyDirectCall;

// The prepositions of put, as the keyword table numbers them.
enum RyPutPreposition : uint32_t
{
    kRyPutAfter = 1,
    kRyPutBefore = 4,
    kRyPutInto = 7,
};

struct RyExecEngine
{
    // Variable chunks.
    // What a chunk put or delete works on: the container's value over its whole length, as
    // data when the chunk has a byte level and as text otherwise (96 when it cannot be
    // evaluated or converted); 65 when the chunk has no container.
    static void EvalChunkContainerText(RyExecContext &ctxt, RyVariableRef *variable, bool as_data,
                                       RyChunkSpan &r_span);
    // The value over its whole length, as data or as text; false when it cannot convert.
    [[nodiscard]] static bool SpanOfValue(RyExecContext &ctxt, RyValueRef value, bool as_data,
                                          RyChunkSpan &r_span);
    // Puts the value after, before or into the span of the variable's value, or into the
    // variable itself when there is no span; the variable then holds the whole changed value.
    static void ExecPutIntoVariableChunk(RyExecContext &ctxt, RyValueRef value,
                                         uint32_t preposition, RyVariableRef *variable,
                                         RyChunkSpan *span);
    // The span's value with the value put after, before or into its range: bytes when both
    // are data, text otherwise; false when a conversion or memory fails.
    [[nodiscard]] static bool PutIntoSpan(RyExecContext &ctxt, RyChunkSpan &x_span,
                                          RyValueRef value, uint32_t preposition,
                                          RyValueRef &r_whole);
    // The same with a typed value, which it takes over; without a span it is stored as it is.
    static void ExecPutExecValueIntoVariableChunk(RyExecContext &ctxt, RyExecValue &x_value,
                                                  uint32_t preposition, RyVariableRef *variable,
                                                  RyChunkSpan *span);
    // Removes the variable's value, or the element its keys name.
    static void ExecDeleteVariable(RyExecContext &ctxt, RyVariableRef *variable);
    // Cuts each range out of its variable's value, in the order given; each span holds the
    // value its range was found in.
    struct VariableTextRange
    {
        RyVariableRef *variable;
        RyChunkSpan *span;
    };
    static void ExecDeleteVariableChunks(RyExecContext &ctxt, const VariableTextRange *ranges,
                                         uint32_t count);

    // Control flow and handler calls.

    // Runs the statements in order and answers the status that stopped them (1 when they all
    // ran). A failing statement gets `code` recorded at its position unless exit to top is
    // set, which stops the list with 1. The context's status is left 1; callers take the
    // answer.
    static RyExecStatus RunStatementList(RyExecContext &context, RyStatement *first, uint16_t code);

    static void ExecIf(RyExecContext &context, RyExpression *condition, RyStatement *then_list,
                       RyStatement *else_list, uint16_t line, uint16_t column);
    static void ExecRepeatCount(RyExecContext &context, RyStatement *body, RyExpression *count,
                                uint16_t line, uint16_t column);
    // `chunk_type` is an id of the for-each chunk words (1 byte, 22 element, 23 key ...).
    static void ExecRepeatForEach(RyExecContext &context, RyStatement *body,
                                  RyExpression *container, RyVariableRef *variable,
                                  uint16_t chunk_type, uint16_t line, uint16_t column);
    static void ExecRepeatWith(RyExecContext &context, RyStatement *body, RyExpression *step,
                               RyExpression *start, RyExpression *end, RyVariableRef *variable,
                               double direction, uint16_t line, uint16_t column);
    static void ExecRepeatForever(RyExecContext &context, RyStatement *body, uint16_t line,
                                  uint16_t column);
    static void ExecRepeatUntil(RyExecContext &context, RyStatement *body, RyExpression *condition,
                                uint16_t line, uint16_t column);
    static void ExecRepeatWhile(RyExecContext &context, RyStatement *body, RyExpression *condition,
                                uint16_t line, uint16_t column);
    // Without an expression the switch value is "true"; `default_start` is -1 without a
    // default case; the starts are indices into the one statement list.
    static void ExecSwitch(RyExecContext &context, RyExpression *expression,
                           RyExpression *const *cases, uint16_t case_count, int32_t default_start,
                           const uint16_t *case_starts, RyStatement *statements, uint16_t line,
                           uint16_t column);
    static void ExecTry(RyExecContext &context, RyStatement *try_list, RyStatement *catch_list,
                        RyStatement *finally_list, RyVariableRef *catch_variable, uint16_t line,
                        uint16_t column);
    // The thrown text replaces the execution-error list, which stays locked until cleared.
    static void ExecThrow(RyExecContext &context, RyStringRef text);
    // 3 exit repeat, 4 exit handler, 5 exit switch, 6 exit to top.
    static void ExecExit(RyExecContext &context, RyExecStatus kind);
    // Ends the engine once the running scripts have unwound: the exit code is the process's,
    // the main loop stops after its iteration and no further message is sent.
    static void ExecQuit(RyExecContext &context, int32_t code);
    static void ExecBreak(RyExecContext &context);

    // Binds each argument that is a plain variable reference as the next of the containers
    // (one for each such argument, kept until the call has ended: RyArgumentContainers) and
    // evaluates the others; a failure records 220 for a function call or 572 for a command
    // call.
    [[nodiscard]] static bool EvalParameters(RyExecContext &context, RyParameter *first,
                                             bool function, RyContainer *containers);
    static void ClearParameters(RyParameter *first);
    // The private handler of that kind and name in the running object's script, or null.
    static RyObjectHandler *FindPrivateHandler(RyExecContext &context, uint8_t kind,
                                               RyNameRef name);
    // Calls the handler by name with the parameters already evaluated: through the private
    // handler when there is one, else along the running object's message path. An unhandled
    // command records 573, an unhandled or failed function 219. The status is 1 for a call
    // that was handled, exited or passed, else the call's answer.
    // A call site that keeps a RyDirectCall runs the object's own handler it reached before
    // directly while nothing could come before it.
    static void ExecHandlerCall(RyExecContext &context, RyObjectHandler *private_handler,
                                RyParameter *parameters, RyNameRef name, uint16_t line,
                                uint16_t column, uint8_t kind, RyDirectCall *direct = nullptr);

    // The delimiters of the running context: the getters hand over a reference of their own.
    static void GetItemDelimiter(RyExecContext &context, RyStringRef &r_value);
    static void SetItemDelimiter(RyExecContext &context, RyStringRef value);
    static void GetLineDelimiter(RyExecContext &context, RyStringRef &r_value);
    static void SetLineDelimiter(RyExecContext &context, RyStringRef value);
    static void GetColumnDelimiter(RyExecContext &context, RyStringRef &r_value);
    static void SetColumnDelimiter(RyExecContext &context, RyStringRef value);
    static void GetRowDelimiter(RyExecContext &context, RyStringRef &r_value);
    static void SetRowDelimiter(RyExecContext &context, RyStringRef value);

    // Engine queries (queries.cpp). Lists of names are lines in the keyword tables'
    // order; a list that cannot be built sets the status to error.
    static void EvalVersion(RyExecContext &context, RyNameRef &r_version);
    static void EvalBuildNumber(RyExecContext &context, int32_t &r_build);
    static void EvalPlatform(RyExecContext &context, RyNameRef &r_platform);
    // "installer command line" without a user interface, else "installer".
    static void EvalEnvironment(RyExecContext &context, RyStringRef &r_environment);
    static void EvalProcessor(RyExecContext &context, RyStringRef &r_processor);
    // The command line the engine was started with: the command name (empty when none was
    // recorded), the arguments under 1 to n, and argument n (empty when absent, 862 for 0).
    static void EvalCommandName(RyExecContext &context, RyStringRef &r_name);
    static void EvalCommandArguments(RyExecContext &context, RyArrayRef &r_arguments);
    static void EvalCommandArgumentAt(RyExecContext &context, uint32_t index,
                                      RyStringRef &r_argument);
    static void EvalCommandNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalConstantNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalFunctionNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalPropertyNames(RyExecContext &context, RyStringRef &r_names);
    // The globals that hold something, most recently made first, joined by commas.
    static void EvalGlobalNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalResult(RyExecContext &context, RyValueRef &r_result);
    // Whether a block of that many bytes can be had at this moment.
    static void EvalHasMemory(RyExecContext &context, uint32_t bytes, bool &r_result);
    static void EvalHeapSpace(RyExecContext &context, int32_t &r_bytes);
    static void EvalStackSpace(RyExecContext &context, int32_t &r_bytes);
    // 789 when no random data can be had; 787 when the namespace is not a UUID's text.
    static void EvalRandomUuid(RyExecContext &context, RyStringRef &r_uuid);
    static void EvalMD5Uuid(RyExecContext &context, RyStringRef name_space, RyStringRef name,
                            RyStringRef &r_uuid);
    static void EvalSHA1Uuid(RyExecContext &context, RyStringRef name_space, RyStringRef name,
                             RyStringRef &r_uuid);

    // The engine's objects that a reference may start from (object_refs.cpp), each
    // with the card it is seen on; 92 when there is none. Templates are numbered as "reset"
    // numbers them (4 audio clip to 15 video clip); the owner of a main stack is none.
    static void EvalMenuObjectRef(RyExecContext &context, RyObjectPart &r_object);
    static void EvalTargetRef(RyExecContext &context, RyObjectPart &r_object);
    static void EvalTemplateRef(RyExecContext &context, uint32_t which, RyObjectPart &r_object);
    static void EvalOwnerRef(RyExecContext &context, RyObject *object, RyObjectPart &r_object);

    // The running script and the host (script_queries.cpp). Parameter n of the
    // running handler (0 its name, past the count empty), their count and the call as text;
    // outside a handler empty, 0 and empty.
    static void EvalParam(RyExecContext &context, int32_t index, RyValueRef &r_value);
    static void EvalParamCount(RyExecContext &context, int32_t &r_count);
    static void EvalParams(RyExecContext &context, RyStringRef &r_params);
    // Lines of names: in a handler its parameters, locals and script locals (and globals);
    // outside one the script's locals (and its globals).
    static void EvalLocalNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalVariableNames(RyExecContext &context, RyStringRef &r_names);
    // The running object's text when it is a field or a button, else its name.
    static void EvalMe(RyExecContext &context, RyStringRef &r_text);
    // The message target's name, and its contents (a field's text, any other target's name);
    // empty when there is no target.
    static void EvalTheTarget(RyExecContext &context, RyStringRef &r_name);
    static void EvalTarget(RyExecContext &context, RyStringRef &r_contents);
    // Whether the abort key was pressed while aborting was not allowed.
    static void EvalInterrupt(RyExecContext &context, bool &r_interrupted);
    static void EvalMachine(RyExecContext &context, RyStringRef &r_machine);
    static void EvalSystemVersion(RyExecContext &context, RyStringRef &r_version);
    static void GetAddress(RyExecContext &context, RyStringRef &r_address);
    static void EvalSysError(RyExecContext &context, uint32_t &r_error);
    // Lines of the resolver's name servers; the network permission first.
    static void EvalDnsServers(RyExecContext &context, RyStringRef &r_servers);
    // The text evaluated as one expression on behalf of the object: "me" is the object, while
    // the caller's handler, its variables and its script stay in view; 618 with the text when
    // it does not evaluate.
    static void EvalValueOfTextWithObject(RyExecContext &context, RyStringRef text,
                                          RyObject *object, RyExecValue &r_value);
    // The name of the object's owner; empty for an object without one.
    static void EvalOwner(RyExecContext &context, RyObject *object, RyStringRef &r_owner);
    // One line per pending timed message: id, fire time, name and the target's long id.
    static void EvalPendingMessages(RyExecContext &context, RyStringRef &r_messages);
    // The engine sets no limits on scripts of its own, so the text of them is empty.
    static void EvalScriptLimits(RyExecContext &context, RyStringRef &r_limits);

    // Core and message commands.
    // "get": the value goes into "it", which takes it over.
    static void ExecGet(RyExecContext &context, RyExecValue &x_value);
    // "set": stores through the property node, which takes the value over; a store that
    // fails records 535.
    static void ExecSetProperty(RyExecContext &context, RyExpression *property,
                                RyExecValue &x_value);
    // The same for a value the caller keeps holding, such as a literal's.
    static void ExecSetConstantProperty(RyExecContext &context, RyExpression *property,
                                        const RyExecValue &value);
    // "wait": a duration in the unit (a time unit of the time clause, 0 for seconds), or
    // until or while the condition holds, looking again a quarter of a second later or after
    // the next event. Messages are dispatched meanwhile only with the flag. An aborted wait
    // records 624, a condition that fails 625. "wait for messages" returns after the first
    // event handled, or a minute.
    static void ExecWaitFor(RyExecContext &context, double duration, uint16_t unit, bool messages);
    static void ExecWaitForMessages(RyExecContext &context);
    static void ExecWaitUntil(RyExecContext &context, RyExpression *condition, bool messages);
    static void ExecWaitWhile(RyExecContext &context, RyExpression *condition, bool messages);
    // "send" and "call": the text is a message name followed by comma-separated parameters,
    // each evaluated as an expression in the sender's context; the message goes to the target
    // (the running object when null) even while messages are locked. "send" makes the target's
    // stack the default stack meanwhile, "call" leaves it. A message no handler takes runs as
    // a statement in the target; a failed message, or one that the target's own private
    // handler would have taken, records 529 with the name as hint.
    static void ExecSend(RyExecContext &context, RyStringRef message, RyObject *target);
    static void ExecCall(RyExecContext &context, RyStringRef message, RyObject *target);
    // "send script": the text runs as script in the running object's context, or as a
    // handler of another target (messages unlocked meanwhile); a failure leaves status 0.
    static void ExecSendScript(RyExecContext &context, RyStringRef script, RyObject *target);
    // "send … in": queued as a timed message at now plus the delay (milliseconds and ticks
    // turned into seconds); 807 when it cannot be queued.
    static void ExecSendInTime(RyExecContext &context, RyStringRef message, RyObject *target,
                               double delay, uint16_t unit);
    // "cancel": the pending timed message with that id goes; 0, or an id no message has,
    // changes nothing.
    static void ExecCancel(RyExecContext &context, uint32_t id);
    // "lock messages" and "lock error dialogs": messages the engine sends are held back, errors
    // are reported to the object that locked the dialogs instead of shown; unlock lets them go.
    static void ExecLockMessages(RyExecContext &context);
    static void ExecUnlockMessages(RyExecContext &context);
    static void ExecLockErrorDialogs(RyExecContext &context);
    static void ExecUnlockErrorDialogs(RyExecContext &context);
    // "dispatch": kind 1 command, 2 function; "it" becomes "handled", "passed", "unhandled"
    // or empty by the answer.
    static void ExecDispatch(RyExecContext &context, uint8_t kind, RyNameRef message,
                             RyObject *target, RyParameter *parameters);

    // "value": the text evaluated as one expression in the running context itself, so that
    // it sees the handler's variables; empty for an empty text, 618 with the text when it does
    // not parse or evaluate.
    static void EvalValue(RyExecContext &context, RyStringRef text, RyExecValue &r_value);
    // "do": the text runs as statements in a copy of the context (do.cpp); "in
    // caller" in the context of the handler that called the running one (778 when none did).
    static void ExecDo(RyExecContext &context, RyStringRef script, uint16_t line, uint16_t column);
    static void ExecDoInCaller(RyExecContext &context, RyStringRef script, uint16_t line,
                               uint16_t column);
    // A text read as one complete object reference in a fresh context, its own errors locked;
    // 69 when it is none or names no object (object_text.cpp).
    static void ResolveObjectText(RyExecContext &context, RyValueRef text, RyObjectPart &r_object);
    // The name of the message "log" calls; empty turns logging off.
    static void GetLogMessage(RyExecContext &context, RyStringRef &r_name);
    static void SetLogMessage(RyExecContext &context, RyStringRef name);

    // The message path (script_lists.cpp). "insert script": the object's script
    // must compile (265); the object goes to the head of the front- or back-script list, and an
    // earlier entry of it there is flagged as removed. "remove script" flags the first entry of
    // the object, "remove all" every entry.
    static void ExecInsertScript(RyExecContext &context, RyObject *object, bool front);
    static void ExecRemoveScript(RyExecContext &context, RyObject *object, bool front);
    static void ExecRemoveAllScripts(RyExecContext &context, bool front);
    // The long ids of the live front or back scripts, one a line, in the order they are asked.
    static void EvalFrontScripts(RyExecContext &context, RyStringRef &r_lines);
    static void EvalBackScripts(RyExecContext &context, RyStringRef &r_lines);
    // "start using": the stack goes to the end of the library stacks (out of its old place)
    // and is sent "libraryStack"; by name, 568 when there is no such stack and 845 when its
    // script does not compile. "stop using" takes it out and sends "releaseStack".
    static void ExecStartUsing(RyExecContext &context, RyStack *stack);
    static void ExecStartUsingStackNamed(RyExecContext &context, RyStringRef name);
    static void ExecStopUsing(RyExecContext &context, RyStack *stack);
    static void ExecStopUsingStackNamed(RyExecContext &context, RyStringRef name);
    // The short names of the library stacks, the most recently started first, one a line.
    static void GetLibraries(RyExecContext &context, RyStringRef &r_names);

    // Settings of the running context (properties.cpp): a handler that changes
    // one changes it for itself and the text it runs, never for its caller.
    static void GetCaseSensitive(RyExecContext &context, bool &r_value);
    static void SetCaseSensitive(RyExecContext &context, bool value);
    static void GetFormSensitive(RyExecContext &context, bool &r_value);
    static void SetFormSensitive(RyExecContext &context, bool value);
    static void GetCenturyCutoff(RyExecContext &context, int16_t &r_value);
    static void SetCenturyCutoff(RyExecContext &context, int16_t value);
    static void GetConvertOctals(RyExecContext &context, bool &r_value);
    static void SetConvertOctals(RyExecContext &context, bool value);
    static void GetWholeMatches(RyExecContext &context, bool &r_value);
    static void SetWholeMatches(RyExecContext &context, bool value);
    static void GetUseSystemDate(RyExecContext &context, bool &r_value);
    static void SetUseSystemDate(RyExecContext &context, bool value);
    static void GetUseUnicode(RyExecContext &context, bool &r_value);
    static void SetUseUnicode(RyExecContext &context, bool value);
    // {width, most digits after the point, fewest digits after the point}.
    static void GetNumberFormat(RyExecContext &context, RyNumberFormatSetting &r_value);
    static void SetNumberFormat(RyExecContext &context, const RyNumberFormatSetting &value);

    // Engine-wide settings.
    static void GetScriptExecutionErrors(RyExecContext &context, RyStringRef &r_value);
    static void GetScriptParsingErrors(RyExecContext &context, RyStringRef &r_value);
    static void GetAllowInterrupts(RyExecContext &context, bool &r_value);
    static void SetAllowInterrupts(RyExecContext &context, bool value);
    static void GetExplicitVariables(RyExecContext &context, bool &r_value);
    static void SetExplicitVariables(RyExecContext &context, bool value);
    static void GetPreserveVariables(RyExecContext &context, bool &r_value);
    static void SetPreserveVariables(RyExecContext &context, bool value);
    static void GetStackLimit(RyExecContext &context, uint32_t &r_value);
    static void SetStackLimit(RyExecContext &context, uint32_t value);
    static void GetEffectiveStackLimit(RyExecContext &context, uint32_t &r_value);
    // Never below three times the stack already in use (nor 64 KiB), always 64 KiB under the
    // stack the engine runs on.
    static void GetRecursionLimit(RyExecContext &context, uint32_t &r_value);
    static void SetRecursionLimit(RyExecContext &context, uint32_t value);
    // The library mapping under a caseless key; an absent or empty element is 907.
    static void GetVurLibraryMapping(RyExecContext &context, RyNameRef key, RyStringRef &r_value);
    static void SetVurLibraryMapping(RyExecContext &context, RyNameRef key, RyStringRef value);
    // Without a key: the library's name and its path joined by the first colon.
    static void SetVurLibraryMappingText(RyExecContext &context, RyStringRef text);
    // The path mapped to a library name (caseless); false when none or the empty one.
    [[nodiscard]] static bool FetchLibraryMapping(RyNameRef name, RyStringRef &r_path);

    // The permission word (security.cpp): secure mode is every category
    // forbidden; setting it, whatever the value, forbids them all. The permissions are the
    // categories still allowed; setting them forbids those left out and allows nothing again.
    static void GetSecureMode(RyExecContext &context, bool &r_value);
    static void SetSecureMode(RyExecContext &context, bool value);
    static void GetSecurityCategories(RyExecContext &context, uint32_t &r_value);
    static void GetSecurityPermissions(RyExecContext &context, uint32_t &r_value);
    static void SetSecurityPermissions(RyExecContext &context, uint32_t value);
};

// The value of "numberformat".
struct RyNumberFormatSetting
{
    uint16_t width;
    uint16_t maximum;
    uint16_t minimum;
};

// The categories of the permission word, by bit, as "securitypermissions" names them.
struct RyEnumTable;
extern const RyEnumTable kRySecurityCategoriesSet;
// The custom type of "numberformat", read and written as its picture.
struct RyPropertyCustomInfo;
extern const RyPropertyCustomInfo kRyNumberFormatType;
