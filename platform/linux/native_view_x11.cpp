// The X half of native views. Every request is a no-op for a window that is gone (the host
// catches the server's error), so a view whose owner destroyed it while attached detaches
// quietly. While held, the server is asked to keep the foreign window's whole contents, so that
// its snapshot holds the parts its container cuts away or other windows cover; the snapshot is
// read while the window is mapped and kept until its geometry changes.
#include "platform/linux/native_view_x11.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"
#include "platform/host/host_x11.h"

namespace
{

void (*s_shown_hook)(uint64_t window) = nullptr;

RyRectangle Intersection(const RyRectangle &a, const RyRectangle &b)
{
    int32_t left = std::max<int32_t>(a.x, b.x), top = std::max<int32_t>(a.y, b.y);
    int32_t right = std::min<int32_t>(a.x + a.width, b.x + b.width);
    int32_t bottom = std::min<int32_t>(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {int16_t(left), int16_t(top), 0, 0};
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

bool SameRect(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class NativeViewX11 final : public RyNativeView
{
  public:
    NativeViewX11(RyNativeViewOwner *owner, uint64_t view) : RyNativeView(owner), m_view(view) {}
    ~NativeViewX11() override
    {
        if (m_container == 0) return;
        Release();
        HostX11DestroyWindow(m_container);
    }
    uint64_t GetNativeView() const override { return m_view; }

  protected:
    void DoAttach() override
    {
        uint64_t window = Owner()->GetNativeViewWindow();
        if (window == 0) return;
        if (m_container == 0)
        {
            m_container = HostX11CreateChildWindow(window);
            if (m_container == 0) return;
            HostX11SetStringProperty(m_container, "WM_NAME", "STRING", "Container");
            HostX11SetStringProperty(m_container, "WM_CLASS", "STRING",
                                     std::string("VNCONTAINER\0VNCONTAINER\0", 24));
        }
        else
            HostX11ReparentWindow(m_container, window, 0, 0);
        m_window = window;
        HostX11SetInSaveSet(m_view, true);
        HostX11ReparentWindow(m_view, m_container, 0, 0);
        (void)HostX11KeepWindowContents(m_view, true);
        m_attached = true;
        m_laid_out = false;
        Layout();
        DoSetVisible(IsEffectivelyVisible());
    }
    void DoDetach() override
    {
        if (!m_attached) return;
        Release();
        HostX11ReparentWindow(m_container, 0, 0, 0);
    }
    bool DoPaint(RyGContext *context) override
    {
        // A view that does not render into contexts leaves them to its owner's own drawing.
        if (context == nullptr || !GetCanRenderToContext()) return false;
        if (m_attached && m_shown) TakeSnapshot();
        if (m_snapshot.empty()) return false;
        RyGRaster raster = {kRyGRasterFormatXRGB, m_snapshot_width, m_snapshot_height,
                            m_snapshot_width * 4, m_snapshot.data()};
        RyGContextDrawPixels(context, raster, {0, 0, float(m_rect.width), float(m_rect.height)},
                             kRyGImageFilterMedium);
        return true;
    }
    void DoSetVisible(bool visible) override
    {
        if (!m_attached) return;
        // The last pixels are what a hidden view draws as.
        if (m_shown && !visible && GetCanRenderToContext()) TakeSnapshot();
        bool showing = visible && !m_shown;
        m_shown = visible;
        HostX11ShowChild(m_view, visible);
        HostX11ShowChild(m_container, visible && !m_clipped_away);
        if (showing) TellShown();
    }
    void DoSetRect(const RyRectangle &rect) override
    {
        if (!SameRect(rect, m_rect)) DropSnapshot();
        m_rect = rect;
        Layout();
    }
    void DoSetContentRect(const RyRectangle &rect) override
    {
        if (!SameRect(rect, m_content)) DropSnapshot();
        m_content = rect;
        Layout();
    }
    bool DoIsHeldIn(uint64_t window) const override { return m_attached && m_window == window; }
    void DoSyncLayer(RyNativeView *below) override
    {
        if (!m_attached) return;
        auto *other = static_cast<NativeViewX11 *>(below);
        HostX11StackChildAbove(m_container, other != nullptr ? other->m_container : 0);
    }

  private:
    // Hides both windows and gives the foreign one back to the root.
    void Release()
    {
        if (!m_attached) return;
        HostX11ShowChild(m_view, false);
        HostX11ShowChild(m_container, false);
        m_shown = false;
        (void)HostX11KeepWindowContents(m_view, false);
        HostX11ReparentWindow(m_view, 0, 0, 0);
        HostX11SetInSaveSet(m_view, false);
        m_attached = false;
    }
    // The container over the visible part, the view at its whole rectangle inside it.
    void Layout()
    {
        if (!m_attached) return;
        RyRectangle visible = Owner()->MapNativeViewRect(Intersection(m_content, m_rect));
        RyRectangle whole = Owner()->MapNativeViewRect(m_rect);
        RyRectangle inner = {int16_t(whole.x - visible.x), int16_t(whole.y - visible.y),
                             whole.width, whole.height};
        // Only what changed is sent: a group passes its geometry on to every child, most often
        // unchanged for this one, and a plain move leaves the view where it is in its container.
        // X has no empty windows: a container with nothing left to show keeps a size of 1 × 1
        // and is unmapped, and so is a view of no size.
        bool empty =
            visible.width == 0 || visible.height == 0 || inner.width == 0 || inner.height == 0;
        if (!m_laid_out || !SameRect(visible, m_applied_visible))
            HostX11MoveResizeWindow(m_container, visible.x, visible.y, empty ? 1 : visible.width,
                                    empty ? 1 : visible.height);
        if (!empty && (!m_laid_out || m_clipped_away || !SameRect(inner, m_applied_inner)))
        {
            bool resized =
                inner.width != m_applied_inner.width || inner.height != m_applied_inner.height;
            HostX11MoveResizeWindow(m_view, inner.x, inner.y, inner.width, inner.height);
            m_applied_inner = inner;
            if (resized && m_shown) TellShown();
        }
        m_laid_out = true;
        m_applied_visible = visible;
        if (empty != m_clipped_away && m_shown) HostX11ShowChild(m_container, !empty);
        m_clipped_away = empty;
    }

    void TellShown()
    {
        if (s_shown_hook != nullptr) s_shown_hook(m_view);
    }
    // Reads the foreign window's pixels as they are now; a window that cannot be read keeps
    // the snapshot there was.
    void TakeSnapshot()
    {
        uint32_t width = 0, height = 0;
        if (HostX11ReadWindowPixels(m_view, width, height, m_reading))
        {
            m_snapshot.swap(m_reading);
            m_snapshot_width = width;
            m_snapshot_height = height;
        }
    }
    void DropSnapshot()
    {
        m_snapshot.clear();
        m_snapshot_width = m_snapshot_height = 0;
    }

    uint64_t m_view;
    uint64_t m_container = 0;
    // Whether the windows were last mapped (wanted to be, for a view clipped away).
    bool m_shown = false;
    // The container's rectangle in the window and the view's in the container, as last sent.
    bool m_laid_out = false;
    bool m_clipped_away = false;
    RyRectangle m_applied_visible = {0, 0, 0, 0}, m_applied_inner = {0, 0, 0, 0};
    // The foreign window's last pixels at its size in the window, and the buffer a read fills.
    std::vector<uint32_t> m_snapshot, m_reading;
    uint32_t m_snapshot_width = 0, m_snapshot_height = 0;
    // The stack window the container is in while attached.
    uint64_t m_window = 0;
    bool m_attached = false;
    RyRectangle m_rect = {0, 0, 0, 0};
    RyRectangle m_content = kRyNativeViewNoClip;
};

} // namespace

RyNativeView *RyNativeViewX11Create(RyNativeViewOwner *owner, uint64_t view)
{
    return new (std::nothrow) NativeViewX11(owner, view);
}

void RyNativeViewX11SetShownHook(void (*shown)(uint64_t window))
{
    s_shown_hook = shown;
}
