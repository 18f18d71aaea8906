// The X half of native views. Every request is a no-op for a window that is gone (the host
// catches the server's error), so a view whose owner destroyed it while attached detaches
// quietly.
#include "platform/linux/native_view_x11.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/host/host_x11.h"

namespace
{

RyRectangle Intersection(const RyRectangle &a, const RyRectangle &b)
{
    int32_t left = std::max<int32_t>(a.x, b.x), top = std::max<int32_t>(a.y, b.y);
    int32_t right = std::min<int32_t>(a.x + a.width, b.x + b.width);
    int32_t bottom = std::min<int32_t>(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {int16_t(left), int16_t(top), 0, 0};
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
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
        m_attached = true;
        Layout();
        DoSetVisible(IsEffectivelyVisible());
    }
    void DoDetach() override
    {
        if (!m_attached) return;
        Release();
        HostX11ReparentWindow(m_container, 0, 0, 0);
    }
    bool DoPaint(RyGContext *) override { return false; }
    void DoSetVisible(bool visible) override
    {
        if (!m_attached) return;
        HostX11ShowChild(m_view, visible);
        HostX11ShowChild(m_container, visible);
    }
    void DoSetRect(const RyRectangle &rect) override
    {
        m_rect = rect;
        Layout();
    }
    void DoSetContentRect(const RyRectangle &rect) override
    {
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
        HostX11MoveResizeWindow(m_container, visible.x, visible.y, visible.width, visible.height);
        HostX11MoveResizeWindow(m_view, whole.x - visible.x, whole.y - visible.y, whole.width,
                                whole.height);
    }

    uint64_t m_view;
    uint64_t m_container = 0;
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
