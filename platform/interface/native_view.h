// A native view: a window some other component made (a widget's native child, a browser or a
// player) that must appear where its control is on the card, clipped like the control, hidden
// while the control is hidden or edited, and in the card's stacking order. This part keeps what
// was asked (visibility, tool, rectangles) and decides when to apply it; the desktop's part puts
// the foreign window into a container window of the stack's and moves, shows and stacks it.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"

struct RyGContext;

// What a view needs of the control that carries it.
class RyNativeViewOwner
{
  public:
    // The window of the owner's stack (0 for none) and a rectangle of the card mapped into that
    // window's pixels through the stack's view transform and pixel scale.
    virtual uint64_t GetNativeViewWindow() = 0;
    virtual RyRectangle MapNativeViewRect(const RyRectangle &rect) = 0;
    // Asks the owner to draw itself again, when it is open.
    virtual void RedrawNativeViewOwner() = 0;
    // The owner's effective tool.
    virtual uint32_t GetNativeViewTool() = 0;

  protected:
    ~RyNativeViewOwner() = default;
};

// The owner of a control that is not in a group: no clipping.
inline constexpr RyRectangle kRyNativeViewNoClip = {-32768, -32768, 65535, 65535};

class RyNativeView
{
  public:
    explicit RyNativeView(RyNativeViewOwner *owner);
    RyNativeView(const RyNativeView &) = delete;
    RyNativeView &operator=(const RyNativeView &) = delete;
    virtual ~RyNativeView();

    virtual void Open();
    virtual void Close();
    // Draws the view's last pixels into the context when it may; false when nothing is drawn.
    virtual bool Paint(RyGContext *context);
    virtual void SetRect(const RyRectangle &rect);
    virtual void SyncRect();
    virtual void SetContentRect(const RyRectangle &rect);
    virtual void SetVisible(bool visible);
    // The owner's effective tool: only the browse (1) and help (10) tools show the view.
    virtual void SetTool(uint32_t tool);
    // Stacks the view just above the view of the nearest control below its owner (null: at
    // the bottom).
    virtual void SyncLayer(RyNativeView *below);
    // The foreign window.
    virtual uint64_t GetNativeView() const = 0;
    virtual bool GetCanRenderToContext() const { return m_can_render_to_context; }

    void SetCanRenderToContext(bool can);
    bool IsEffectivelyVisible() const { return m_visible && m_tool_shows; }
    bool IsOpen() const { return m_open; }
    const RyRectangle &GetRect() const { return m_rect; }
    const RyRectangle &GetContentRect() const { return m_content_rect; }

  protected:
    virtual void DoAttach() = 0;
    virtual void DoDetach() = 0;
    virtual bool DoPaint(RyGContext *context) = 0;
    virtual void DoSetVisible(bool visible) = 0;
    virtual void DoSetRect(const RyRectangle &rect) = 0;
    virtual void DoSetContentRect(const RyRectangle &rect) = 0;
    virtual void DoSyncLayer(RyNativeView *below) = 0;
    // Whether the foreign window is held in that window now.
    virtual bool DoIsHeldIn(uint64_t window) const = 0;

    // Applies what is pending, or starts deferring, and shows or hides the view.
    void Update();
    RyNativeViewOwner *Owner() const { return m_owner; }

  private:
    // Applies the pending rectangles, makes them current and stops deferring.
    void ApplyPending();

    RyNativeViewOwner *m_owner;
    // Every live view, so that a change of tool reaches them all.
    RyNativeView *m_next = nullptr;
    RyNativeView *m_previous = nullptr;
    friend void RyNativeViewsToolChanged();
    friend void RyNativeViewsDetachFrom(uint64_t window);
    friend void RyNativeViewsAttachTo(uint64_t window);
    bool m_open = false;
    bool m_visible = false;
    bool m_tool_shows = true;
    bool m_can_render_to_context = true;
    bool m_deferred = true;
    RyRectangle m_rect = {0, 0, 0, 0};
    RyRectangle m_content_rect = kRyNativeViewNoClip;
    RyRectangle m_pending_rect = {0, 0, 0, 0};
    RyRectangle m_pending_content_rect = kRyNativeViewNoClip;
};

// The tool has changed: every view takes its owner's effective tool.
void RyNativeViewsToolChanged();
// Whether any view lives, so that walks over many controls for their views can be skipped.
bool RyNativeViewsExist();

// The window is about to be destroyed: every open view held in it gives its foreign window
// back first, which would otherwise be destroyed with it.
void RyNativeViewsDetachFrom(uint64_t window);
// The window has taken the place of another: every open view whose owner is in it attaches to it.
void RyNativeViewsAttachTo(uint64_t window);

// The desktop's maker of views over a foreign window, set by the application
// (RyDesktopInstall); null makes no views. Answers null when out of memory.
extern RyNativeView *(*RyNativeViewCreate)(RyNativeViewOwner *owner, uint64_t view);
