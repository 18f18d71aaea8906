// The widget host control: the control through which a card shows a widget. For the card, the
// message path, stack files, undo and copying it is an ordinary control; the widget's own
// behaviour goes to the widget kernel, and input and notifications to the event router. It keeps
// the widget's kind even when the module cannot be found, and the widget's saved state while
// there is no live widget to hold it, so that a stack opened without the module saves its widgets
// unchanged.
#pragma once

#include "foundation/values/owned.h"
#include "stack/control/control.h"

class RyWidget : public RyControl
{
  public:
    RyWidget();
    ~RyWidget() override;

    uint32_t GetType() const override { return kRyTypeWidget; }
    const char *GetTypeName() const override { return "widget"; }
    bool Accept(RyObjectVisitor &visitor) override;
    uint32_t GetRequiredFileVersion() const override;

    uint32_t Open() override;
    uint32_t Close() override;

    bool KeyDown(const char *text, uint32_t key) override;
    bool MouseMove(int16_t x, int16_t y) override;
    void MouseUnfocus() override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    bool MouseDoubleDown(uint32_t button) override;
    bool MouseDoubleUp(uint32_t button) override;
    // A drag that starts here leaves the widgets: the drag, not the press, follows the pointer.
    void DragStart() override;
    void Timer(RyNameRef message, RyParameter *parameters) override;
    bool Delete(bool undoable) override;
    void Undo(RyUndoRecord &x_record) override;
    void SetNameProperty(RyExecContext &context, RyStringRef text) override;

    // Notices of the control's own changes: the object's handling (its native view), then the
    // root widget's "OnGeometryChanged", "OnVisibilityChanged" or "OnLayerChanged".
    void SetRect(const RyRectangle &rect) override;
    void VisibilityChanged(bool visible) override;
    void LayerChanged() override;

    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;
    RyControl *FindAtPoint(int16_t x, int16_t y) override;

    const RyPropertyTable *GetPropertyTable() const override;
    // Ids the control keeps are its own; any other goes to the widget by its keyword's name.
    [[nodiscard]] bool GetProperty(RyExecContext &context, uint32_t part, uint32_t property,
                                   RyNameRef key, bool effective, RyExecValue &r_value) override;
    [[nodiscard]] bool SetProperty(RyExecContext &context, uint32_t part, uint32_t property,
                                   RyNameRef key, bool effective,
                                   const RyExecValue &value) override;
    [[nodiscard]] bool GetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                         RyNameRef key, RyValueRef &r_value) override;
    [[nodiscard]] bool SetCustomProperty(RyExecContext &context, RyNameRef set, RyNameRef property,
                                         RyNameRef key, RyValueRef value) override;

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;

    // Makes the widget of the kind for this control, hands it the state ("OnLoad") and opens it
    // when the control is open. A failure is silent: the control keeps the kind, holds the state
    // and has no widget.
    void Bind(RyNameRef kind, RyValueRef state);
    // The root widget, borrowed; null for none.
    RyCustomValueRef GetWidget() const { return m_widget.get(); }
    // Borrowed; the empty name before the first bind.
    RyNameRef GetKind() const;
    // The state the widget would save now: its "OnSave" result, else the held state; null for
    // none.
    [[nodiscard]] bool CaptureState(RyValueRef &r_state);
    // Widgets hear input only under the browse and help tools.
    bool IsInteractive();
    // The engine's mouse control becomes this control, or is cleared when it is this one.
    void SetMouseControl(bool on);
    // The pointer came onto another of its widgets: the tip of this control waits again.
    void RearmToolTip();
    // Reports the pending error of a failed widget handler through the error dialog.
    void ReportHandlerError();
    // The flag for the kernel: open, that is, shown on an open card.
    bool IsOpenHost() const { return GetOpenCount() != 0; }
    // The name or the disabled flag changed: "OnParentPropertyChanged" down the tree.
    void InheritedPropertyChanged();

  protected:
    RyWidget(const RyWidget &source);

  private:
    bool KeepsProperty(uint32_t property, RyNameRef key, bool effective) const;

    RyOwned<RyName> m_kind;
    RyOwned<RyValue> m_saved_state;
    RyOwned<RyCustomValue> m_widget;
};

// Registers the control kind with the readers of stack files.
void RyWidgetRegisterKind();
