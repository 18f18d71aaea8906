// The chunk expression node: everything a script can point at. An object (button 1 of card 2),
// a part of a value (char 3 to 5 of line 2 of x), a destination of a put, or an element path.
// It is written inner to outer but held as levels per slot, so that evaluation can walk from
// the stack down to the byte; an optional source (me, the target, a template, an object
// function, an expression or a variable) says where the walk starts.
#pragma once

#include <memory>

#include "foundation/values/owned.h"
#include "script/chunk_level.h"
#include "script/syntax_node.h"

struct RyChunkSpan;
enum RyExecStatus : uint32_t;

// Where a chunk's walk starts.
enum RyChunkSource : uint32_t
{
    kRyChunkSourceLevels = 0,
    kRyChunkSourceDestination = 1,
    kRyChunkSourceVariable = 2,
    kRyChunkSourceExpression = 3,
    kRyChunkSourceMe = 4,
    kRyChunkSourceMenuObject = 5,
    kRyChunkSourceTarget = 6,
    kRyChunkSourceTemplateButton = 7,
    kRyChunkSourceTemplateStack = 18,
    kRyChunkSourceSelectedObject = 20,
    kRyChunkSourceGlobalObject = 21,
    kRyChunkSourceTopStack = 22,
    kRyChunkSourceClickStack = 23,
    kRyChunkSourceMouseStack = 24,
    kRyChunkSourceFunction = 25,
    kRyChunkSourceOwner = 26,
    kRyChunkSourceThisMe = 27,
};

class RyPropertySite;

class RyChunk : public RyExpression
{
  public:
    explicit RyChunk(bool destination);
    ~RyChunk() override;
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyVariableRef *GetRootVariable() override;

    bool IsDestination() const { return m_destination; }
    // The next chunk of a chain of targets; the chain's holder owns every chunk of it.
    RyChunk *GetNext() const { return m_next; }
    void SetNext(RyChunk *next) { m_next = next; }

    // Moves every text level the other chunk fills into this one, replacing this one's.
    void TakeTextLevels(RyChunk &other);

    uint32_t GetInnermostTextType() const;
    bool IsTextChunk() const;
    // Whether the chunk starts from a function that names a piece of a field's text
    // ("the selectedLine"), not a whole object.
    bool StartsFromChunkFunction() const;
    bool IsLineChunk() const;
    bool IsVariableOnly() const;
    bool IsVariableTextChunk() const;
    bool HasTextLevels() const;
    bool HasNoObjectLevels() const;
    bool HasNoTextLevels() const;
    bool HasByteLevel() const { return TextLevel(kRyChunkByte) != nullptr; }
    bool HasElementLevels() const { return m_element != nullptr; }

    uint32_t GetSourceKind() const { return m_source_kind; }
    uint32_t GetFunctionId() const { return m_function; }
    RyExpression *GetSourceExpression() const { return m_source; }
    RyVariableRef *GetSourceVariable() const { return m_variable; }
    RyObject *GetRecordedObject() const { return m_object; }
    bool IsMarked() const { return (m_flags & kFlagMarked) != 0; }
    // The level of a text slot (line to byte), or null.
    RyChunkLevel *TextLevel(uint32_t type) const
    {
        return type >= kRyChunkLine && type <= kRyChunkByte ? m_text[type - kRyChunkLine] : nullptr;
    }
    RyChunkLevel *GetStackLevels() const { return m_stack; }
    RyChunkLevel *GetBackgroundLevel() const { return m_background; }
    RyChunkLevel *GetCardLevel() const { return m_card; }
    RyChunkLevel *GetGroupLevels() const { return m_group; }
    RyChunkLevel *GetControlLevels() const { return m_control; }
    RyChunkLevel *GetElementLevels() const { return m_element; }
    RyChunkLevel *GetUrlLevel() const { return m_url; }

    // Run time: the text levels applied to a span, outermost first. Writing passes padding and
    // delimiter inclusion through; reading uses the fetch narrowing of each level.
    [[nodiscard]] bool NarrowText(RyExecContext &context, bool pad_for_put, bool include_delimiter,
                                  RyChunkSpan &x_span);
    [[nodiscard]] bool NarrowTextForFetch(RyExecContext &context, RyChunkSpan &x_span);
    // The source variable's value narrowed by the text levels, as data with a byte level.
    [[nodiscard]] bool GetVariableSpan(RyExecContext &context, bool include_delimiter,
                                       bool pad_for_put, RyChunkSpan &r_span);
    // Puts after (1), before (4) or into (7) what the chunk denotes; false on error or exit.
    [[nodiscard]] bool SetText(RyExecContext &context, uint32_t preposition, RyStringRef text,
                               bool as_data);
    [[nodiscard]] bool SetExecValue(RyExecContext &context, uint32_t preposition,
                                    RyExecValue &x_value, bool as_data);
    // The number of chunks of the type in what the chunk denotes.
    void CountChunks(RyExecContext &context, uint32_t type, uint32_t option, uint32_t &r_count);
    // The object the chunk denotes and, with text levels, the span of its text they narrow to,
    // with the innermost text level's type (0 and no span without text levels). None is 77,
    // text the object lacks or a narrowing that fails 83.
    [[nodiscard]] bool GetObjectAndSpan(RyExecContext &context, bool include_delimiter,
                                        bool pad_for_put, RyObjectPart &r_object,
                                        uint32_t &r_chunk_type, RyChunkSpan &r_span);
    // A built-in property of what the chunk denotes, by id, with the key (the empty name for
    // none); a set flags the object edited. False with the status at error.
    [[nodiscard]] bool SetOrGetProperty(RyExecContext &context, uint32_t property, RyNameRef key,
                                        bool effective, bool get, RyExecValue &x_value);
    // The same for a property without a key through the place in the script that names it,
    // which keeps the row and the converted constant between runs.
    [[nodiscard]] bool SetOrGetProperty(RyExecContext &context, RyPropertySite &site,
                                        uint32_t property, bool get, RyExecValue &x_value);
    [[nodiscard]] bool GetProperty(RyExecContext &context, uint32_t property, RyNameRef key,
                                   bool effective, RyExecValue &r_value);
    [[nodiscard]] bool SetProperty(RyExecContext &context, uint32_t property, RyNameRef key,
                                   bool effective, RyExecValue &x_value);
    // A custom property by name in the object's current set or, with a key, the key of the
    // custom property set of that name.
    [[nodiscard]] bool GetCustomProperty(RyExecContext &context, RyNameRef name, RyNameRef key,
                                         RyExecValue &r_value);
    [[nodiscard]] bool SetCustomProperty(RyExecContext &context, RyNameRef name, RyNameRef key,
                                         RyExecValue &x_value);
    // A custom property of the object the chunk denotes: with a second name the first is the
    // property set, with one the property in the object's current set. Element levels give the
    // key. False, with the error recorded at the chunk's position, when it denotes no object.
    [[nodiscard]] bool SetOrGetCustomProperty(RyExecContext &context, RyNameRef first,
                                              RyNameRef second, bool get, RyValueRef &x_value);
    // The object the chunk denotes, or none (without an error) when it names no object. A
    // source that may name an object is reparsed as a reference only when allowed.
    RyExecStatus EvalObjectReference(RyExecContext &context, RyObjectPart &r_object,
                                     bool allow_reparse);
    // The object, reparsing allowed; without one the status goes to error, nothing recorded.
    [[nodiscard]] bool GetObjectPtr(RyExecContext &context, RyObjectPart &r_object);
    [[nodiscard]] bool GetObjectAndPart(RyExecContext &context, RyObject *&r_object,
                                        uint32_t &r_part_id);

  private:
    friend class RyChunkParser;
    // The object the chunk denotes, its text levels refused, read or written through the access.
    template <typename Access>
    bool AccessProperty(RyExecContext &context, const Access &access, uint32_t property,
                        RyNameRef key, bool effective, bool get, RyExecValue &x_value);
    // A property of the piece of a field's text the chunk denotes, through the field's rows of
    // paragraphs or characters; 348 or 361 for a field or button without such a row.
    bool AccessTextProperty(RyExecContext &context, const RyObjectPart &object, uint32_t chunk_type,
                            const RyChunkSpan &span, uint32_t property, RyNameRef key,
                            bool effective, bool get, RyExecValue &x_value);
    enum : uint32_t
    {
        kFlagMarked = 1,
        kFlagTakenOver = 2,
    };
    static constexpr uint32_t kTextSlots = kRyChunkByte - kRyChunkLine + 1;
    // The text of an object (a field's on the part's card) in a span over its whole length;
    // 94 for an object without text.
    static bool EvalTextOfObject(RyExecContext &context, const RyObjectPart &object,
                                 RyChunkSpan &r_span);
    // The value a put stores, as text (85) or as data (766); the slot is given up either way.
    static bool ConvertPutValue(RyExecContext &context, RyExecValue &x_value,
                                RyOwned<RyString> &r_text);
    static bool ConvertPutData(RyExecContext &context, RyExecValue &x_value,
                               RyOwned<RyData> &r_data);
    // A put into the url itself or into text levels of its contents, stored back through the
    // url; the slot is given up either way.
    bool PutIntoUrl(RyExecContext &context, uint32_t preposition, RyExecValue &x_value);
    // The object levels applied from the start object down: stacks, card, groups, controls.
    bool WalkObjectLevels(RyExecContext &context, RyObjectPart &x_object);
    // The text of a level by id or name (nothing for an ordinal); false with the code thrown.
    static bool EvalLevelValue(RyExecContext &context, const RyChunkLevel &level, uint16_t code,
                               RyOwned<RyString> &r_value);
    // Whether any text level other than the byte level lies below the type.
    bool HasTextLevelBelow(uint32_t type) const;
    // The value the source gives when the chunk is evaluated; false with the status at error.
    bool EvalSourceValue(RyExecContext &context, RyValueRef &r_value);

    bool m_destination;
    RyChunk *m_next = nullptr;
    RyChunkLevel *m_url = nullptr;
    RyChunkLevel *m_stack = nullptr;
    RyChunkLevel *m_background = nullptr;
    RyChunkLevel *m_card = nullptr;
    RyChunkLevel *m_group = nullptr;
    RyChunkLevel *m_control = nullptr;
    RyChunkLevel *m_element = nullptr;
    RyChunkLevel *m_text[kTextSlots] = {};
    RyExpression *m_source = nullptr;
    RyVariableRef *m_variable = nullptr;
    // The scanner's object, for "me" and "this me"; not owned.
    RyObject *m_object = nullptr;
    uint32_t m_source_kind;
    uint32_t m_function = 0;
    uint32_t m_flags = 0;
};

// The chunk parts of syntax nodes, beside the language core's own in script/node_parts.h.
using RyChunkSlot = std::unique_ptr<RyChunk>;

// A chain of chunks linked through their own next links, owned through its first chunk.
class RyChunkChain
{
  public:
    RyChunkChain() = default;
    RyChunkChain(const RyChunkChain &) = delete;
    RyChunkChain &operator=(const RyChunkChain &) = delete;
    ~RyChunkChain() { RyStatement::DeleteChunkChain(m_first); }

    RyChunk *&Slot() { return m_first; }

  private:
    RyChunk *m_first = nullptr;
};
