// The state of one script execution. Every exec and eval operation of the language takes the
// context first: it reads the script-visible settings from it (delimiters, number format,
// compare options, flags), leaves its outcome in the status word and records execution errors
// at the statement position held here. Every handler call gets a fresh context and evaluated
// script text runs in a copy, so settings a script changes never outlive the code that changed
// them. The context owns the delimiter strings a script set or a copy took and nothing else;
// a fresh context borrows the engine's default delimiters, which live until shut-down, so a
// handler call costs no reference counting for them.
#pragma once

#include <cstdint>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "script/exec_value.h"

struct RyEnumTable;
struct RyPropertyInfo;
struct RyPropertyTarget;
class RyObject;
class RyObjectHandlerList;
class RyObjectHandler;
class RyBehaviorUse;
struct RyObjectHandle;
class RyVariableRef;
class RyExpression;
class RyParameter;
class RyTextChunkIterator;
struct RyChunkLevel;
struct RyChunkSpan;
class RyFieldControl;

enum RyExecStatus : uint32_t
{
    kRyExecStatusError = 0,
    kRyExecStatusNormal = 1,
    kRyExecStatusNextRepeat = 2,
    kRyExecStatusExitRepeat = 3,
    kRyExecStatusExitHandler = 4,
    kRyExecStatusExitSwitch = 5,
    // Kept inside the exit statement only; running it raises the engine's exit-to-top flag.
    kRyExecStatusExitToTop = 6,
    kRyExecStatusReturn = 7,
    kRyExecStatusPass = 8,
    kRyExecStatusPassToTop = 9,
    kRyExecStatusNotHandled = 10,
    kRyExecStatusNotHandledAgain = 11,
};

enum RyExecFlags : uint8_t
{
    kRyExecFlagConvertOctals = 1 << 0,
    kRyExecFlagWholeMatches = 1 << 1,
    kRyExecFlagUseSystemDate = 1 << 2,
    kRyExecFlagUseUnicode = 1 << 3,
};

class RyExecContext
{
  public:
    // Inline, as is the destructor: every handler call makes and ends one.
    explicit RyExecContext(RyObject *object = nullptr, RyObjectHandlerList *handler_list = nullptr,
                           RyObjectHandler *handler = nullptr)
        : m_object(object), m_handler_list(handler_list), m_handler(handler),
          m_item_delimiter(kRyCommaString), m_column_delimiter(kRyTabString),
          m_line_delimiter(kRyLineEndString), m_row_delimiter(kRyLineEndString)
    {
    }
    // The copy evaluated text runs in: every setting, the delimiters retained once more.
    RyExecContext(const RyExecContext &other);
    RyExecContext &operator=(const RyExecContext &) = delete;
    ~RyExecContext()
    {
        if (m_owned_delimiters != 0) ReleaseDelimiters();
    }

    RyExecStatus GetStatus() const { return m_status; }
    void SetStatus(RyExecStatus status) { m_status = status; }
    // Whether the last step failed or found nothing to handle it; callers stop at once then.
    bool HasError() const
    {
        return m_status == kRyExecStatusError || m_status == kRyExecStatusNotHandled ||
               m_status == kRyExecStatusNotHandledAgain;
    }
    bool Succeeded() const { return !HasError(); }

    RyObject *GetObject() const { return m_object; }
    // Text evaluated on behalf of another object runs in a copy whose object is that one.
    void SetObject(RyObject *object) { m_object = object; }
    uint32_t GetPartId() const { return m_part_id; }
    void SetPartId(uint32_t part_id) { m_part_id = part_id; }
    RyBehaviorUse *GetBehaviour() const { return m_behaviour; }
    void SetBehaviour(RyBehaviorUse *behaviour) { m_behaviour = behaviour; }
    RyObjectHandlerList *GetHandlerList() const { return m_handler_list; }
    RyObjectHandler *GetHandler() const { return m_handler; }

    RyStringRef GetItemDelimiter() const { return m_item_delimiter; }
    RyStringRef GetColumnDelimiter() const { return m_column_delimiter; }
    RyStringRef GetLineDelimiter() const { return m_line_delimiter; }
    RyStringRef GetRowDelimiter() const { return m_row_delimiter; }
    // Each takes a reference of its own.
    void SetItemDelimiter(RyStringRef delimiter);
    void SetColumnDelimiter(RyStringRef delimiter);
    void SetLineDelimiter(RyStringRef delimiter);
    void SetRowDelimiter(RyStringRef delimiter);

    uint16_t GetNumberFormatWidth() const { return m_number_width; }
    uint16_t GetNumberFormatTrailing() const { return m_number_trailing; }
    uint16_t GetNumberFormatForced() const { return m_number_forced; }
    void SetNumberFormat(uint16_t width, uint16_t trailing, uint16_t forced);
    uint16_t GetCenturyCutoff() const { return m_century_cutoff; }
    void SetCenturyCutoff(uint16_t cutoff) { m_century_cutoff = cutoff; }

    uint16_t GetLine() const { return m_line; }
    uint16_t GetColumn() const { return m_column; }
    void SetPosition(uint16_t line, uint16_t column)
    {
        m_line = line;
        m_column = column;
    }

    RyStringOptions GetCompareOptions() const { return m_compare_options; }
    void SetCompareOptions(RyStringOptions options) { m_compare_options = options; }
    // Array keys follow the caseless bit of the compare options.
    bool IsCaseSensitive() const { return !RyStringOptionsAreCaseless(m_compare_options); }
    bool HasFlag(RyExecFlags flag) const { return (m_flags & flag) != 0; }
    void SetFlag(RyExecFlags flag, bool on)
    {
        m_flags = on ? uint8_t(m_flags | flag) : uint8_t(m_flags & ~flag);
    }

    // Records the code at the context's position (nothing while recording is locked) and sets
    // the status to error. A null hint records no hint field.
    void Throw(uint16_t code, RyValueRef hint = nullptr);
    void ThrowWithNumber(uint16_t code, uint32_t number);
    // Makes the text the whole execution-error list and locks it until it is cleared.
    void ThrowText(RyStringRef text);

    // Each records its code at line 0, column 0 and sets the status to error when the category
    // is forbidden. The restricted mode is the runtime library's, which defines these
    // (exec/security/context_permissions.cpp) for its routines.
    [[nodiscard]] bool EnsureDiskAccessIsAllowed();
    [[nodiscard]] bool EnsureNetworkAccessIsAllowed();
    [[nodiscard]] bool EnsureProcessIsAllowed();
    [[nodiscard]] bool EnsurePrintingIsAllowed();
    [[nodiscard]] bool EnsurePrivacyIsAllowed();

    // Conversions between tags: a failure sets the status to error and records nothing; the
    // source gives up what it owned either way.
    void ConvertExecValue(RyExecValueType from, RyExecValue &x_from, RyExecValueType to,
                          RyExecValue &r_to);
    void ConvertExecValueToValue(RyExecValueType type, RyExecValue &x_slot, RyValueRef &r_value);
    void ConvertValueToTag(RyValueRef value, RyExecValueType to, RyExecValue &r_slot);
    // Reads a property through its row's getter into an exec value, and stores one through its
    // setter after converting it to the row's form. Forms the bridge does not handle, and rows
    // without the accessor asked for, leave the status at error with nothing recorded.
    void FetchProperty(const RyPropertyInfo &row, const RyPropertyTarget &target,
                       RyExecValue &r_value);
    void StoreProperty(const RyPropertyInfo &row, const RyPropertyTarget &target,
                       const RyExecValue &value);
    // Enumerations and sets of property rows, between their stored values and their tags. A
    // tag of another case names an enumeration element that may be set (else 855); set text is
    // cut at every comma and each piece must match a tag exactly, pieces matching none ignored.
    [[nodiscard]] bool ParseEnumValue(const RyEnumTable &table, const RyExecValue &value,
                                      uint32_t &r_value);
    void FormatEnumValue(const RyEnumTable &table, uint32_t value, RyExecValue &r_value);
    [[nodiscard]] bool ParseSetValue(const RyEnumTable &table, const RyExecValue &value,
                                     uint32_t &r_bits);
    void FormatSetValue(const RyEnumTable &table, uint32_t bits, RyExecValue &r_value);
    void ConvertNumberBetweenTags(RyExecValueType from, RyExecValue &x_from, RyExecValueType to,
                                  RyExecValue &r_to);
    void ConvertStringToNumberTag(RyStringRef string, RyExecValueType to, RyExecValue &r_to);
    // A slot made a double, or failing that an array, in place; false when it is neither.
    [[nodiscard]] bool ForceToNumberOrArray(RyExecValue &x_slot);

    // Conversions of a value: false on failure, the status left to the caller; results carry
    // one reference for the caller.
    [[nodiscard]] bool ConvertToString(RyValueRef value, RyStringRef &r_string);
    [[nodiscard]] bool ConvertValueToString(RyValueRef value, RyStringRef &r_string)
    {
        return ConvertToString(value, r_string);
    }
    [[nodiscard]] bool ConvertToMutableString(RyValueRef value, RyStringRef &r_string);
    [[nodiscard]] bool ConvertToData(RyValueRef value, RyDataRef &r_data);
    [[nodiscard]] bool ConvertToName(RyValueRef value, RyNameRef &r_name);
    // The name of a real's text under the number format, as array keys need it.
    [[nodiscard]] bool ConvertRealToName(double real, RyNameRef &r_name);
    // Whether a real's text under the number format is the plain decimal text of a 32-bit
    // integer ("-" and digits, no leading zero), which arrays keep without a name.
    [[nodiscard]] bool RealIsIndexKey(double real, int32_t &r_index) const;
    [[nodiscard]] bool ConvertToBoolean(RyValueRef value, RyBooleanRef &r_boolean);
    [[nodiscard]] bool ConvertToBool(RyValueRef value, bool &r_bool);
    [[nodiscard]] bool ConvertToNumber(RyValueRef value, RyNumberRef &r_number);
    [[nodiscard]] bool ConvertToInteger(RyValueRef value, int32_t &r_integer);
    [[nodiscard]] bool ConvertToUnsignedInteger(RyValueRef value, uint32_t &r_integer);
    [[nodiscard]] bool ConvertToReal(RyValueRef value, double &r_real);
    [[nodiscard]] bool ConvertToArray(RyValueRef value, RyArrayRef &r_array, bool strict);
    [[nodiscard]] bool ConvertToChar(RyValueRef value, char &r_char);
    [[nodiscard]] bool ConvertToPoint(RyValueRef value, RyPoint &r_point);
    [[nodiscard]] bool ConvertToRectangle(RyValueRef value, RyRectangle &r_rectangle);
    [[nodiscard]] bool ConvertToColor(RyValueRef value, RyColor &r_color);
    // Answer true always; the flag tells whether the conversion succeeded.
    bool TryToConvertToUnsignedInteger(RyValueRef value, bool &r_converted, uint32_t &r_integer);
    bool TryToConvertToReal(RyValueRef value, bool &r_converted, double &r_real);
    bool TryToConvertToPoint(RyValueRef value, bool &r_converted, RyPoint &r_point);
    bool TryToConvertToRectangle(RyValueRef value, bool &r_converted, RyRectangle &r_rectangle);
    bool TryToConvertToColor(RyValueRef value, bool &r_converted, RyColor &r_color);

    // Elements of option arrays: the plain forms fail when the key is missing or the element
    // does not convert; the optional forms give their default for a missing key.
    [[nodiscard]] bool CopyElementAsBoolean(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                            RyBooleanRef &r_value);
    [[nodiscard]] bool CopyOptionalElementAsBoolean(RyArrayRef array, RyNameRef key,
                                                    bool case_sensitive, RyBooleanRef &r_value);
    [[nodiscard]] bool CopyElementAsString(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                           RyStringRef &r_value);
    [[nodiscard]] bool CopyOptionalElementAsString(RyArrayRef array, RyNameRef key,
                                                   bool case_sensitive, RyStringRef &r_value);
    [[nodiscard]] bool CopyElementAsNumber(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                           RyNumberRef &r_value);
    [[nodiscard]] bool CopyElementAsInteger(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                            int32_t &r_value);
    [[nodiscard]] bool CopyElementAsUnsignedInteger(RyArrayRef array, RyNameRef key,
                                                    bool case_sensitive, uint32_t &r_value);
    [[nodiscard]] bool CopyElementAsReal(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                         double &r_value);
    [[nodiscard]] bool CopyElementAsArray(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                          RyArrayRef &r_value);
    [[nodiscard]] bool CopyOptionalElementAsArray(RyArrayRef array, RyNameRef key,
                                                  bool case_sensitive, RyArrayRef &r_value);
    // The element's text split at each line feed, as an array indexed 1 to n.
    [[nodiscard]] bool CopyElementAsLines(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                          RyArrayRef &r_value);
    [[nodiscard]] bool CopyOptionalElementAsLines(RyArrayRef array, RyNameRef key,
                                                  bool case_sensitive, RyArrayRef &r_value);
    // The element's text resolved as an engine path (absolute, "." and ".." folded).
    [[nodiscard]] bool CopyElementAsFilePath(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                             RyStringRef &r_value);
    [[nodiscard]] bool CopyOptionalElementAsFilePath(RyArrayRef array, RyNameRef key,
                                                     bool case_sensitive, RyStringRef &r_value);
    // The element's lines, each resolved as a path, as an array indexed 1 to n.
    [[nodiscard]] bool CopyElementAsFilePathList(RyArrayRef array, RyNameRef key,
                                                 bool case_sensitive, RyArrayRef &r_value);
    [[nodiscard]] bool CopyOptionalElementAsFilePathList(RyArrayRef array, RyNameRef key,
                                                         bool case_sensitive, RyArrayRef &r_value);
    // The element as a value of the enumeration; a tag that names none leaves the status at
    // error, as ParseEnumValue does.
    [[nodiscard]] bool CopyElementAsEnum(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                         const RyEnumTable &table, uint32_t &r_value);

    // Text forms under the context's settings.
    [[nodiscard]] bool FormatReal(double real, RyStringRef &r_string);
    [[nodiscard]] bool FormatInteger(int32_t integer, RyStringRef &r_string);
    [[nodiscard]] bool FormatUnsignedInteger(uint32_t integer, RyStringRef &r_string);
    [[nodiscard]] bool FormatColor(const RyColor &color, RyStringRef &r_string);

    // Typed evaluation: evaluate the node, convert its result, and on failure (status 0, 10
    // or 11) record `code` at the context's position, leave status 0 and answer false.
    // Value results carry one reference for the caller.
    [[nodiscard]] bool EvalExprToExecValue(RyExpression *expression, uint16_t code,
                                           RyExecValue &r_value);
    [[nodiscard]] bool EvalExprAsValue(RyExpression *expression, uint16_t code,
                                       RyValueRef &r_value);
    [[nodiscard]] bool EvalExprAsBooleanRef(RyExpression *expression, uint16_t code,
                                            RyBooleanRef &r_value);
    [[nodiscard]] bool EvalExprAsString(RyExpression *expression, uint16_t code,
                                        RyStringRef &r_value);
    [[nodiscard]] bool EvalExprAsMutableString(RyExpression *expression, uint16_t code,
                                               RyStringRef &r_value);
    [[nodiscard]] bool EvalExprAsName(RyExpression *expression, uint16_t code, RyNameRef &r_value);
    [[nodiscard]] bool EvalExprAsData(RyExpression *expression, uint16_t code, RyDataRef &r_value);
    [[nodiscard]] bool EvalExprAsArray(RyExpression *expression, uint16_t code,
                                       RyArrayRef &r_value);
    [[nodiscard]] bool EvalExprAsNumber(RyExpression *expression, uint16_t code,
                                        RyNumberRef &r_value);
    [[nodiscard]] bool EvalExprAsUInt(RyExpression *expression, uint16_t code, uint32_t &r_value);
    [[nodiscard]] bool EvalExprAsInt(RyExpression *expression, uint16_t code, int32_t &r_value);
    [[nodiscard]] bool EvalExprAsBool(RyExpression *expression, uint16_t code, bool &r_value);
    [[nodiscard]] bool EvalExprAsDouble(RyExpression *expression, uint16_t code, double &r_value);
    [[nodiscard]] bool EvalExprAsChar(RyExpression *expression, uint16_t code, char &r_value);
    [[nodiscard]] bool EvalExprAsPoint(RyExpression *expression, uint16_t code, RyPoint &r_value);
    [[nodiscard]] bool EvalExprAsColor(RyExpression *expression, uint16_t code, RyColor &r_value);
    [[nodiscard]] bool EvalExprAsRectangle(RyExpression *expression, uint16_t code,
                                           RyRectangle &r_value);
    // As the Int and UInt forms, but a result with no value, or an empty value, is an error.
    [[nodiscard]] bool EvalExprAsStrictInt(RyExpression *expression, uint16_t code,
                                           int32_t &r_value);
    [[nodiscard]] bool EvalExprAsStrictUInt(RyExpression *expression, uint16_t code,
                                            uint32_t &r_value);
    // True only for the text "true" in any case; only a failed evaluation records the code.
    [[nodiscard]] bool EvalExprAsLooseBool(RyExpression *expression, uint16_t code, bool &r_value);
    // The empty array, status back to 1, when the operand is no array.
    void EvalExprAsArrayOrEmpty(RyExpression *expression, RyArrayRef &r_value);

    // Optional operands: a null expression gives the default (a value default retained) and
    // evaluates nothing.
    [[nodiscard]] bool EvalOptionalExprAsValue(RyExpression *expression, RyValueRef fallback,
                                               uint16_t code, RyValueRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsString(RyExpression *expression, RyStringRef fallback,
                                                uint16_t code, RyStringRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsNullableString(RyExpression *expression, uint16_t code,
                                                        RyStringRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsBool(RyExpression *expression, bool fallback,
                                              uint16_t code, bool &r_value);
    [[nodiscard]] bool EvalOptionalExprAsInt(RyExpression *expression, int32_t fallback,
                                             uint16_t code, int32_t &r_value);
    [[nodiscard]] bool EvalOptionalExprAsUInt(RyExpression *expression, uint32_t fallback,
                                              uint16_t code, uint32_t &r_value);
    [[nodiscard]] bool EvalOptionalExprAsDouble(RyExpression *expression, double fallback,
                                                uint16_t code, double &r_value);
    [[nodiscard]] bool EvalOptionalExprAsChar(RyExpression *expression, char fallback,
                                              uint16_t code, char &r_value);
    [[nodiscard]] bool EvalOptionalExprAsPoint(RyExpression *expression, const RyPoint &fallback,
                                               uint16_t code, RyPoint &r_value);
    [[nodiscard]] bool EvalOptionalExprAsColor(RyExpression *expression, const RyColor &fallback,
                                               uint16_t code, RyColor &r_value);
    [[nodiscard]] bool EvalOptionalExprAsRectangle(RyExpression *expression,
                                                   const RyRectangle &fallback, uint16_t code,
                                                   RyRectangle &r_value);
    [[nodiscard]] bool EvalOptionalExprAsBooleanRef(RyExpression *expression, RyBooleanRef fallback,
                                                    uint16_t code, RyBooleanRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsName(RyExpression *expression, RyNameRef fallback,
                                              uint16_t code, RyNameRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsData(RyExpression *expression, RyDataRef fallback,
                                              uint16_t code, RyDataRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsArray(RyExpression *expression, RyArrayRef fallback,
                                               uint16_t code, RyArrayRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsNumber(RyExpression *expression, RyNumberRef fallback,
                                                uint16_t code, RyNumberRef &r_value);
    // A null expression gives null.
    [[nodiscard]] bool EvalOptionalExprAsNullableName(RyExpression *expression, uint16_t code,
                                                      RyNameRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsNullableData(RyExpression *expression, uint16_t code,
                                                      RyDataRef &r_value);
    [[nodiscard]] bool EvalOptionalExprAsNullableArray(RyExpression *expression, uint16_t code,
                                                       RyArrayRef &r_value);
    // A failed evaluation gives null with status 1; a null expression the default.
    void EvalOptionalExprAsNullableColor(RyExpression *expression, const RyColor *fallback,
                                         uint16_t code, RyColor &r_storage,
                                         const RyColor *&r_color);

    // Steps of the control statements, retried while the debugger takes their failure; a
    // failure not taken records `code` at the context's position.
    [[nodiscard]] bool TryToEvaluateExpression(RyExpression *expression, uint16_t line,
                                               uint16_t column, uint16_t code, RyValueRef &r_value);
    [[nodiscard]] bool TryToEvaluateExpressionAsDouble(RyExpression *expression, uint16_t line,
                                                       uint16_t column, uint16_t code,
                                                       double &r_value);
    [[nodiscard]] bool TryToEvaluateExpressionAsLooseBool(RyExpression *expression, uint16_t line,
                                                          uint16_t column, uint16_t code,
                                                          bool &r_value);
    [[nodiscard]] bool TryToEvaluateParameter(RyParameter *parameter, uint16_t line,
                                              uint16_t column, uint16_t code, RyExecValue &r_value);
    [[nodiscard]] bool TryToSetVariable(RyVariableRef *variable, uint16_t line, uint16_t column,
                                        uint16_t code, const RyExecValue &value);

    // Script text run as statements in a copy of the context, errors recorded at the given
    // position; and one expression evaluated in this context with code 831.
    void DoScript(RyStringRef text, uint16_t line, uint16_t column);
    [[nodiscard]] bool EvalExpressionText(RyStringRef text, RyValueRef &r_value);
    [[nodiscard]] bool EvalExpressionTextToExecValue(RyStringRef text, RyExecValue &r_value);

    // The object of the engine's default context, the one script work outside any handler
    // (the callbacks of external libraries) runs in: a retained handle, null when it has none.
    // The object model keeps that context and defines this (objects/engine/context_services.cpp).
    static void GetDefaultObjectHandle(RyObjectHandle *&r_handle);

    // "it" of the running handler; null, and the setters do nothing, when no handler runs.
    RyVariableRef *GetItVariable() const;
    void SetItToEmpty();
    void SetItToValue(RyValueRef value);
    // Takes over the exec value.
    void SetItToExecValue(RyExecValue &x_value);

    // "the result", engine-wide; each sets the result kind to 0 but the last.
    void SetTheResultToEmpty();
    void SetTheResultToValue(RyValueRef value);
    void SetTheResultToStaticCString(const char *text);
    void SetTheResultToCString(const char *text);
    // Frees the text, allocated with new[], after copying it.
    void SetTheResultToCStringAndFree(char *text);
    void SetTheResultToNumber(double number);
    void SetTheResultToBool(bool flag);
    void SetTheResultToValueWithKind(RyValueRef value, uint32_t kind);

    // The running handler's lookup, else the handler list's; false when there is neither or
    // the name is not found. The reference is the caller's.
    [[nodiscard]] bool FindVariable(RyNameRef name, RyVariableRef *&r_reference);
    // The object model is told (RyScriptObjectLayer): it sends "msgchanged" to the running
    // object and, when nothing handles it, shows the text itself.
    void ShowInMessageBox(RyStringRef text);

    // Text chunks under the context's delimiters and compare options. Iterators are the
    // caller's to delete; null when one cannot be made (the status is then at error).
    RyTextChunkIterator *CreateChunkIterator(RyStringRef text, uint32_t type);
    RyTextChunkIterator *CreateChunkIteratorInRange(RyStringRef text, RyRange range, uint32_t type);
    // The step of "repeat for each": the iterator takes the context's current options and line
    // or item delimiter first, so a loop that changes them changes where later chunks end.
    [[nodiscard]] bool AdvanceChunkIterator(RyTextChunkIterator &x_iterator);
    uint32_t CountChunks(uint32_t type, RyStringRef text);
    uint32_t CountChunksInRange(uint32_t type, RyStringRef text, RyRange range);
    // One level of a chunk being read, applied to the span.
    [[nodiscard]] bool NarrowChunkLevel(const RyChunkLevel &level, RyChunkSpan &x_span);
    // The character range of a chunk of a field's text, for the properties of text chunks:
    // delimiters the chunk needed past the end of the text are appended to the field first,
    // so that the range exists there. False, with the status at error, when that fails. The
    // field is the stack layer's, which defines this (stack/control/field_chunk_range.cpp).
    [[nodiscard]] bool PrepareFieldChunkRange(RyFieldControl &field, uint32_t part_id,
                                              const RyChunkSpan &span, uint32_t &r_start,
                                              uint32_t &r_end);
    // Lines and items by non-negative indices, in one forward search.
    void NarrowDelimitedRange(uint32_t type, RyStringRef delimiter, int32_t first, int32_t last,
                              RyChunkSpan &x_span);

  private:
    bool ConvertNumberValueToString(RyNumberRef number, RyStringRef &r_string);
    bool ConvertTextToNumber(RyStringRef string, RyNumberRef &r_number);
    bool ConvertTextToReal(RyStringRef string, double &r_real);
    void ReplaceDelimiter(RyStringRef &x_slot, uint8_t owned_bit, RyStringRef delimiter);
    void ReleaseDelimiters();

    enum : uint8_t
    {
        kOwnsItemDelimiter = 1 << 0,
        kOwnsColumnDelimiter = 1 << 1,
        kOwnsLineDelimiter = 1 << 2,
        kOwnsRowDelimiter = 1 << 3,
        kOwnsAllDelimiters = 0x0f,
    };

    RyExecStatus m_status = kRyExecStatusNormal;
    RyObject *m_object = nullptr;
    uint32_t m_part_id = 0;
    RyBehaviorUse *m_behaviour = nullptr;
    RyObjectHandlerList *m_handler_list = nullptr;
    RyObjectHandler *m_handler = nullptr;
    RyStringRef m_item_delimiter = nullptr;
    RyStringRef m_column_delimiter = nullptr;
    RyStringRef m_line_delimiter = nullptr;
    RyStringRef m_row_delimiter = nullptr;
    uint16_t m_number_width = 8;
    uint16_t m_number_trailing = 6;
    uint16_t m_number_forced = 0;
    uint16_t m_century_cutoff = 35;
    uint16_t m_line = 0;
    uint16_t m_column = 0;
    RyStringOptions m_compare_options = kRyStringOptionFolded;
    uint8_t m_flags = 0;
    // Which of the delimiters hold a reference of this context's own.
    uint8_t m_owned_delimiters = 0;
};
