// The six icon ids of a button and the image it shows for them. The record exists only while one
// of them is set, and showIcon follows it, so a button whose icons are all taken away draws its
// name again and saves no ids. The image shown is chosen by the button's state and found through
// the stacks' image lookup; the button hears of its changes as one of the image's referrers.
#include <new>

#include "controls/button/button.h"
#include "controls/image/image.h"
#include "objects/engine/event_queue.h"
#include "stack/core/image_lookup.h"

uint32_t &RyButtonIcons::At(uint32_t index)
{
    uint32_t *const ids[kRyButtonIconCount] = {&armed, &disabled, &hilite, &icon, &visited, &hover};
    return *ids[index < kRyButtonIconCount ? index : kRyButtonIconPlain];
}

uint32_t RyButton::GetIconId(uint32_t index) const
{
    return m_icons != nullptr ? m_icons->At(index) : 0;
}

bool RyButton::SetIcon(uint32_t index, uint32_t id)
{
    if (index >= kRyButtonIconCount) return true;
    if (m_icons == nullptr)
    {
        if (id == 0) return true;
        m_icons.reset(new (std::nothrow) RyButtonIcons);
        if (m_icons == nullptr) return false;
    }
    m_icons->At(index) = id;
    bool any = m_icons->AnySet();
    if (!any)
    {
        m_icons.reset();
        ForgetIconImage();
    }
    SetFlag(any, kRyButtonFlagIcons | kRyButtonFlagShowIcon);
    UpdateIcon();
    RedrawAll();
    return true;
}

bool RyButton::SetIconByName(uint32_t index, RyNameRef name)
{
    RyObject *image = RyStackResolveImage(this, 0, name);
    return SetIcon(index, image != nullptr ? image->GetId() : 0);
}

uint32_t RyButton::ChooseIconId() const
{
    const RyButtonIcons &icons = *m_icons;
    bool hovering = m_hover && icons.hover != 0 && GetLastMouseX() >= GetRect().x &&
                    GetLastMouseY() >= GetRect().y &&
                    GetLastMouseX() < GetRect().x + GetRect().width &&
                    GetLastMouseY() < GetRect().y + GetRect().height;
    uint32_t id;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0)
        id = icons.disabled;
    else if (HasState(kRyButtonStateArmed))
        id = (RyInputState.buttons & 1) != 0 ? icons.hilite : hovering ? icons.hover : icons.armed;
    else if (HasState(kRyButtonStateHilited))
        id = icons.hilite;
    else if (m_hover && icons.hover != 0)
        id = icons.hover;
    else if (HasState(kRyButtonStateVisited))
        id = icons.visited;
    else
        id = icons.icon;
    return id != 0 ? id : icons.icon;
}

void RyButton::UpdateIcon()
{
    if (GetOpenCount() == 0 || m_icons == nullptr) return;
    uint32_t id = ChooseIconId();
    if (m_icon_image != nullptr && m_icon_image->GetId() == id) return;
    ForgetIconImage();
    if (id == 0) return;
    auto *image = dynamic_cast<RyImage *>(RyStackResolveImage(this, id, nullptr));
    // Without a place in the image's referrers the button would not hear of its going.
    if (image == nullptr || !image->AddReferrer(this)) return;
    image->OpenRep();
    m_icon_image = image;
}

void RyButton::ForgetIconImage()
{
    if (m_icon_image == nullptr) return;
    m_icon_image->CloseRep();
    m_icon_image = nullptr;
}

bool RyButton::ImageChanged(RyObject *image, bool going)
{
    if (image == nullptr || image != m_icon_image) return false;
    // A going image is past closing: it is only forgotten.
    if (going) m_icon_image = nullptr;
    RedrawAll();
    return true;
}

bool RyButton::IsIconOnly()
{
    uint32_t flags = GetFlags();
    uint32_t shown = kRyButtonFlagShowName | 0x80 | kRyObjectFlagOpaque | kRyObjectFlagShowBorder;
    if ((flags & kRyButtonFlagShowIcon) == 0 || (flags & shown) != 0) return false;
    if ((flags & kRyButtonFlagHiliteBorder) != 0 && HasState(kRyButtonStateHilited)) return false;
    if ((flags & kRyButtonFlagArmBorder) != 0 && HasState(kRyButtonStateArmed)) return false;
    if (HasState(kRyControlStateFocused) && (GetExtraFlags() & kRyObjectExtraHideFocusBorder) == 0)
        return false;
    return m_combo_field == nullptr;
}

RyButtonLayerContent RyButton::GetLayerContent()
{
    if (!IsIconOnly()) return {kRyButtonLayerDraw, nullptr, nullptr, GetRect()};
    UpdateIcon();
    RyBitmap *bitmap = nullptr;
    if (m_icon_image == nullptr || !m_icon_image->LockBitmap(bitmap))
        return {kRyButtonLayerNone, nullptr, nullptr, {0, 0, 0, 0}};
    const RyRectangle &rect = GetRect(), &own = m_icon_image->GetRect();
    const int16_t(&margins)[4] = GetMargins();
    int32_t x =
        rect.x + margins[0] + (int32_t(rect.width) - margins[0] - margins[1]) / 2 - own.width / 2;
    int32_t y =
        rect.y + margins[2] + (int32_t(rect.height) - margins[2] - margins[3]) / 2 - own.height / 2;
    return {
        kRyButtonLayerImage, m_icon_image, bitmap, {int16_t(x), int16_t(y), own.width, own.height}};
}

void RyButton::ReleaseLayerContent(const RyButtonLayerContent &content)
{
    if (content.kind == kRyButtonLayerImage && content.image != nullptr)
        content.image->UnlockBitmap(content.bitmap);
}

void RyButton::RedrawForHover()
{
    if (IsIconOnly())
    {
        bool changes = (GetFlags() & kRyButtonFlagIcons) != 0 && m_icons != nullptr &&
                       (((GetFlags() & kRyButtonFlagAutoHilite) != 0 && m_icons->hilite != 0) ||
                        m_icons->hover != 0);
        if (!changes) return;
    }
    UpdateIcon();
    RedrawAll();
}
