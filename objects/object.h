// The base of every script-visible object. An object lives in exactly one ring (its owner's
// children, a deletion pool's queue, or its own), hands out weak handles that outlive it, and
// belongs to the deletion pool that was current when it was made. Its script is compiled on the
// first message into a handler list; a message walks the front scripts, then the object and its
// owners, each running its own handlers in a fresh execution context.
#pragma once

#include <cstdint>

#include "foundation/values/owned.h"
#include "objects/custom_property_set.h"
#include "objects/dlist_node.h"
#include "objects/io_handle.h"
#include "objects/object_handle.h"
#include "objects/stored_attributes.h"
#include "platform/windows/screen_types.h"
#include "script/handler_list.h"

struct RyDeletionPool;
class RyBehaviorUse;
class RyObjectInputStream;
class RyObjectOutputStream;
class RyObjectVisitor;

enum : uint32_t
{
    // Shows its border, opaque, drawn in 3-D, visible.
    kRyObjectFlagsDefault = 0x960,
    kRyObjectFlagVisible = 0x800,
    kRyObjectFlagDisabled = 0x1000,
    kRyObjectStateSelected = 8,
    kRyObjectFileVersionLowest = 2400,
};

// The property ids of the name and id forms.
enum : uint32_t
{
    kRyPropertyName = 217,
    kRyPropertyShortName = 218,
    kRyPropertyAbbreviatedName = 219,
    kRyPropertyLongName = 220,
    kRyPropertyId = 221,
    kRyPropertyShortId = 222,
    kRyPropertyAbbreviatedId = 223,
    kRyPropertyLongId = 224,
    // The long name the extension language is given.
    kRyPropertyExtensionName = 743,
};

class RyObject : public RyDListNode
{
  public:
    RyObject();
    RyObject(const RyObject &) = delete;
    RyObject &operator=(const RyObject &) = delete;
    ~RyObject() override;

    virtual uint32_t GetType() const { return 0; }
    virtual const char *GetTypeName() const { return "control"; }
    // The children walk; the base class has none.
    virtual bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor);
    // Calls this class's visitor hook.
    virtual bool Accept(RyObjectVisitor &visitor);
    // This object's hook and its children's, in the order the options ask.
    virtual bool Visit(uint32_t options, uint32_t part, RyObjectVisitor &visitor);
    // Counted: answers the new number of opens, or of the opens left.
    virtual uint32_t Open();
    virtual uint32_t Close();
    // Before a deletion: nothing refers to the object any more. Its timed messages are
    // cancelled, its front- and back-script entries flagged as removed, and its handle dies.
    virtual void RemoveReferences();
    // Queues the object for destruction unless kept.
    virtual void ScheduleDeletion(bool keep);
    // Whether the object may be deleted now; 347 with its long name when not.
    [[nodiscard]] virtual bool CanDelete();
    virtual uint32_t GetRequiredFileVersion() const { return kRyObjectFileVersionLowest; }
    // What a stack answers for its naming: whether its controls are named after the card or
    // background they sit on, and the file it was loaded from (null for none).
    virtual bool UsesHyperCardAddressing() const { return false; }
    virtual RyStringRef GetFileName() const { return nullptr; }

    // The text of a name or id form; false, with nothing pending, for any other property id,
    // and with the error pending when out of memory.
    [[nodiscard]] bool FormatNameProperty(uint32_t property, uint32_t part, RyStringRef &r_out);
    [[nodiscard]] bool GetNameString(uint32_t property, RyStringRef &r_out)
    {
        return FormatNameProperty(property, 0, r_out);
    }
    // Moves the rectangle against another, keeping its size: horizontal 1 to 5 (left outside,
    // left edges, centred, right edges, right outside), vertical 6 to 10 (above, top edges,
    // centred, bottom edges, below); other values leave that coordinate.
    void Align(const RyRectangle &rect, uint32_t horizontal, uint32_t vertical);
    const RyRectangle &GetRect() const { return m_rect; }
    virtual void SetRect(const RyRectangle &rect) { m_rect = rect; }
    // Which of the text font (1), style (2) and size (4) the object sets itself. Mask 0 clears
    // all three; otherwise each attribute in the mask is set, or cleared by an empty name or
    // a zero value.
    void SetFontAttributes(uint32_t mask, RyNameRef name, uint16_t size, uint16_t style);
    uint32_t GetFontFlags() const { return m_font_flags & kFontAttributeBits; }
    // The attributes in effect: the object's own over its owners' (a parentless object asks the
    // default stack), and "Helvetica" 14 plain for what nobody sets. Answers the bits set
    // somewhere on the chain. The name is borrowed.
    uint32_t GetEffectiveFontAttrs(RyNameRef &r_name, uint16_t &r_size, uint16_t &r_style);
    // By its own flag, or with effective also through every enclosing group.
    bool IsVisible(bool effective) const;

    uint32_t GetId() const { return m_id; }
    void SetId(uint32_t id) { m_id = id; }
    RyObject *GetOwner() const { return RyObjectHandle::Get(m_owner); }
    void SetOwner(RyObject *owner) { RyObjectHandle::AssignFromObject(m_owner, owner); }
    RyNameRef GetName() const { return m_name != nullptr ? m_name.get() : kRyEmptyName; }
    void SetName(RyNameRef name) { m_name.reset(RyValueRetain(name)); }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    uint32_t GetState() const { return m_state; }
    void SetState(uint32_t state) { m_state = state; }
    uint8_t GetBorderWidth() const { return m_border_width; }
    int8_t GetShadowOffset() const { return m_shadow_offset; }
    uint8_t GetInk() const { return m_ink; }
    uint8_t GetOpacity() const { return m_opacity; }
    uint32_t GetOpenCount() const { return m_open_count; }
    // Null only when the block could not be made.
    RyObjectHandle *GetHandle() const { return m_handle; }

    // The deletion pool's bookkeeping.
    RyDeletionPool *GetDeletionPool() const { return m_pool; }
    void SetDeletionPool(RyDeletionPool *pool) { m_pool = pool; }
    bool IsPoolEscaped() const { return (m_internal_flags & kPoolEscaped) != 0; }
    void SetPoolEscaped(bool escaped)
    {
        m_internal_flags = escaped ? uint8_t(m_internal_flags | kPoolEscaped)
                                   : uint8_t(m_internal_flags & ~kPoolEscaped);
    }

    // Replaces the script; it is compiled on the next message.
    void SetScript(RyStringRef script);
    // Compiles the script when it has changed or when forced; false when the parse failed (no
    // new attempt until the script changes or a forced parse). With report, a failure records
    // parse error 1 with the long name and sends "scriptParsingError" with the errors' text.
    // An object without a live owner has no compiled script and answers true.
    [[nodiscard]] bool ParseScript(bool report = false, bool force = false);
    RyObjectHandlerList *GetHandlerList() { return &m_handlers; }
    // The object's own handler of that kind and name, compiled on demand; null for none.
    RyObjectHandler *FindHandler(RyHandlerKind kind, RyNameRef message);

    RyStringRef GetLongName() const
    {
        return m_long_name != nullptr ? m_long_name.get() : kRyEmptyString;
    }
    // Takes a reference of its own.
    void SetLongName(RyStringRef name) { m_long_name.reset(RyValueRetain(name)); }
    // Whether some behaviour reference resolves to this object; the behaviour table's hook
    // says so.
    bool IsBehaviour() const { return (m_internal_flags & kBehaviorTarget) != 0; }
    void SetIsBehaviorTarget(bool target)
    {
        m_internal_flags = target ? uint8_t(m_internal_flags | kBehaviorTarget)
                                  : uint8_t(m_internal_flags & ~kBehaviorTarget);
    }
    uint32_t GetRunningCount() const { return m_running; }

    // The stack the object is in: its owner's; a parentless object answers the default stack.
    virtual RyObject *GetStack();
    // One step of the message path: this object's own handlers, then, when passing from a
    // child, its owners'. Makes the object the error object of a failure nobody claimed.
    virtual RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message,
                                       RyParameter *parameters, RyObject *pass_from);
    // The object's behaviour use, or null; the object owns it.
    RyBehaviorUse *GetBehavior() const { return m_behavior; }
    // Takes a use of the behaviour (id, stack name); false, with the error pending, when the
    // table cannot make it. The old use is released.
    [[nodiscard]] bool SetBehaviorReference(uint32_t id, RyNameRef stack_name);
    // The behaviour chain's non-private handlers of that kind, in chain order, until one does
    // not pass; the chain ends at a reference that does not resolve.
    RyExecStatus HandleInBehaviors(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);
    // A behaviour's handler run for this object: "me" stays this object, the running count
    // and the handler list are the behaviour object's.
    RyExecStatus ExecuteBehaviorHandler(RyObjectHandler *handler, RyParameter *parameters,
                                        RyBehaviorUse *use);
    // The object's own non-private handler, with the before and after handlers of its
    // behaviour chain around a command; the target dying meanwhile counts as handled.
    RyExecStatus HandleInOwnScript(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);
    // Runs one handler of this object with the arguments: 2 is recorded when the call nests
    // beyond the recursion limit or the room left on the thread's stack, 353 with the long
    // name when the handler fails.
    RyExecStatus ExecuteHandler(RyObjectHandler *handler, RyParameter *parameters);

    // Delivers a command along the message path: front scripts, then the object and its owners.
    // Nothing is sent (10) while messages are locked or the engine exits to top, to an object
    // that takes no messages or has no live owner, or to a disabled object unless sent or
    // forced. The object is not destroyed while the message runs, even when a handler deletes
    // it. Unless sent, "the result" is cleared on success.
    RyExecStatus Message(RyNameRef message, RyParameter *parameters,
                         bool change_default_stack = true, bool send = false, bool force = false);
    // Reports the execution errors (and parse errors, when there are any) of a failure nobody
    // caught: posts "errorDialog" with their texts, due now, to the error-dialog object or else
    // the error object, and clears both lists and the error object.
    void SendErrorDialog();
    // The getProp and setProp messages of a custom property: named after the set with the
    // property as the key when a set is named, after the property otherwise. Not sent (10)
    // while messages are locked, nor from a handler of this object of the same name, which
    // so reaches the stored value. A handled getProp answers "the result".
    RyExecStatus SendGetProp(RyExecContext &context, RyNameRef set, RyNameRef property,
                             RyValueRef &r_value);
    RyExecStatus SendSetProp(RyExecContext &context, RyNameRef set, RyNameRef property,
                             RyValueRef value);
    // A custom property through its handlers, else the stored value (the empty text when
    // none); an empty set name is the unnamed set. Keyed forms are not served here. False
    // when a handler failed, leaving the stored value alone.
    [[nodiscard]] bool GetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                         RyNameRef key, RyValueRef &r_value);
    [[nodiscard]] bool SetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                         RyNameRef key, RyValueRef value);
    RyCustomPropertySetList &GetCustomPropertySets() { return m_property_sets; }
    // Runs the text as the body of a handler of the object, the object being the target and
    // error dialogs locked meanwhile. Its parse errors are not recorded: a text that does not
    // parse answers 0. Any answer but 1 becomes 0, and clears the execution errors when asked.
    RyExecStatus ExecuteScript(RyStringRef text, RyParameter *parameters,
                               bool clear_errors_on_failure);
    // The value of the expression text as the object would see it; "Error parsing
    // expression\n", with the context's status at error, when it does not parse or run.
    void EvaluateExpression(RyExecContext &context, RyStringRef expression, RyValueRef &r_value);
    // The path for a handler of any kind, without Message's checks: the object becomes the
    // default stack's object and the target while it runs.
    RyExecStatus DispatchHandler(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);

    // The stored form: the common record every object begins with, and its extension block
    // of tagged sections. Each answers an I/O status; the version selects the field forms.
    // The part id is 0 for a stack file and the source card's id for a copy.
    virtual RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                            uint32_t version);
    virtual RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                                      uint32_t version);
    virtual RyIOStatus Load(RyIOHandle *handle, uint32_t version);
    // A byte count of 0 reads nothing.
    virtual RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                      uint32_t byte_count);
    // For classes without tagged data of their own: an empty tag word, then the common
    // sections; and its reader, which skips the class section whatever it holds.
    RyIOStatus SaveExtensionsAfterEmptyTag(RyObjectOutputStream &stream, uint32_t part,
                                           uint32_t version);
    RyIOStatus LoadExtensionsAfterTag(RyObjectInputStream &stream, uint32_t version,
                                      uint32_t byte_count);
    // The lowest format that holds the object and everything it holds.
    uint32_t GetMinimumStackFileVersion();
    // Whether the object sets a text attribute itself: font, style or size, a text height,
    // or a Unicode-text bit that differs from its owner's.
    bool HasTextAttributes() const;
    // Applies the font entry a record named, keeping only the attributes the record set; a
    // stack calls it once its body has read the logical font table.
    void ResolveStoredFont();
    RyObjectStoredAttributes &GetStoredAttributes() { return m_stored; }
    const RyObjectStoredAttributes &GetStoredAttributes() const { return m_stored; }
    RyStringRef GetScript() const { return m_script != nullptr ? m_script.get() : kRyEmptyString; }
    void SetBorderWidth(uint8_t width) { m_border_width = width; }
    void SetShadowOffset(int8_t offset) { m_shadow_offset = offset; }
    void SetInk(uint8_t ink) { m_ink = ink; }
    void SetOpacity(uint8_t opacity) { m_opacity = opacity; }

  private:
    void GetTypeText(char (&r_text)[32]) const;
    // The sections of the extension block that every object shares.
    uint32_t MeasureCommonSections(uint32_t version, uint32_t &r_kinds) const;
    RyIOStatus SaveCommonSections(RyObjectOutputStream &stream, uint32_t version) const;
    RyIOStatus LoadCommonSections(RyObjectInputStream &stream, uint32_t version);
    bool NeedsExtensions(bool force, uint32_t version) const;

    enum : uint8_t
    {
        kBehaviorTarget = 2,
        kPoolEscaped = 4,
        kFontAttributeBits = 7,
    };

    uint32_t m_id = 0;
    RyObjectHandle *m_owner = nullptr;
    RyOwned<RyName> m_name;
    uint32_t m_flags = kRyObjectFlagsDefault;
    RyRectangle m_rect = {0, 0, 0, 0};
    RyOwned<RyString> m_script;
    RyObjectHandlerList m_handlers;
    RyCustomPropertySetList m_property_sets;
    RyBehaviorUse *m_behavior = nullptr;
    uint8_t m_font_flags = 0;
    RyOwned<RyName> m_text_font;
    uint16_t m_text_size = 0;
    uint16_t m_text_style = 0;
    uint32_t m_state = 0;
    uint8_t m_border_width = 2;
    int8_t m_shadow_offset = 4;
    uint8_t m_ink = 3;
    uint8_t m_opacity = 100;
    uint8_t m_internal_flags = 0;
    RyObjectHandle *m_handle = nullptr;
    uint32_t m_open_count = 0;
    RyDeletionPool *m_pool = nullptr;
    RyOwned<RyString> m_long_name;
    uint8_t m_script_flags = 0;
    bool m_compiled = false;
    uint32_t m_running = 0;
    RyObjectStoredAttributes m_stored;
};

// Whether the stack check of ExecuteHandler is on, and its limit in bytes.
extern bool RyRecursionCheck;
extern uint32_t RyRecursionLimit;
// The object of the last execution error; a handle, since the object may go first.
extern RyObjectHandle *RyErrorObject;
// The default stack and the target of the running message.
extern RyObjectHandle *RyDefaultStack;
extern RyObjectPartHandle RyTarget;
// While set, no message is sent.
extern bool RyLockMessages;
// Running without a user interface: uncaught errors go to standard error.
extern bool RyNoUI;
// Where error dialogs go while set (lockErrorDialogs), and alive.
extern RyObjectHandle *RyErrorDialogObject;

enum : uint32_t
{
    // The object takes no messages (a control's own parts).
    kRyObjectStateNoMessages = 1,
};
