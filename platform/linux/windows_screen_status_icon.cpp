// The status icon: a window of its own that the system tray embeds, showing the image scaled to
// the size the tray gives it (flattened over white), with the tip as its name, which trays show
// on hover. Its presses go to the default stack's current card: a release as "statusIconClick"
// unless it ends a double click, a double click as "statusIconDoubleClick", and a right press
// with a menu as "statusIconMenuOpening", after which the menu pops up at the pointer as the
// engine's own popup menu and a pick is told as "statusIconMenuPick" with the entry's path.
// Buttons number 1 left, 2 right, 3 middle.
#include <cstdint>
#include <string>

#include "controls/button/popup_menu.h"
#include "controls/image/bitmap.h"
#include "controls/image/bitmap_scale.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"
#include "platform/linux/windows_screen.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

// The size the icon asks for until the tray gives it its own.
constexpr uint32_t kIconSize = 22;
// What the tray keeps of a tip, in UTF-16 units.
constexpr uint32_t kTipUnits = 127;
// How long a balloon shows, in milliseconds.
constexpr uint32_t kBalloonMilliseconds = 10000;

// The first units of the text, one fewer when the last would be the first half of a pair.
uint32_t CutLength(RyStringRef text, uint32_t units)
{
    uint32_t length = RyStringGetLength(text);
    if (length <= units) return length;
    char16_t last = RyStringGetCharAtIndex(text, units - 1);
    return last >= 0xD800 && last <= 0xDBFF ? units - 1 : units;
}

// The text as UTF-8, cut to the units given.
std::string Utf8Of(RyStringRef text, uint32_t units = UINT32_MAX)
{
    if (text == nullptr) return "";
    RyStringRef cut = nullptr;
    char *bytes = nullptr;
    std::string utf8;
    if (RyStringCopySubstring(text, RyRange{0, CutLength(text, units)}, cut) &&
        RyStringConvertToUTF8String(cut, bytes))
        utf8 = bytes;
    else
        RyErrorReset();
    RyMemoryDeallocate(bytes);
    RyValueRelease(cut);
    return utf8;
}

void SendToDefaultCard(const char *message, int32_t button)
{
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card == nullptr) return;
    if (button != 0)
        (void)RyObjectSendWithIntegers(*card, message, {button});
    else
        (void)RyObjectSend(*card, message);
}

// A copy of the image's first frame, null when the id names no image with pixels.
RyBitmap *PictureOf(uint32_t id)
{
    if (id == 0 || RyDispatcher == nullptr) return nullptr;
    auto *image = static_cast<RyImage *>(RyDispatcher->FindObjectById(kRyTypeImage, id));
    RyImageRep *rep = image != nullptr ? image->GetRep() : nullptr;
    RyBitmap *frame = nullptr, *copy = nullptr;
    if (rep == nullptr || !RyImageRepLockBitmapFrame(rep, 0, 1.0f, frame))
    {
        RyErrorReset();
        return nullptr;
    }
    if (!RyBitmapCopy(frame, copy)) RyErrorReset();
    RyImageRepUnlockBitmapFrame(rep, 0, frame);
    return copy;
}

uint32_t OverWhite(uint32_t pixel)
{
    uint32_t alpha = pixel >> 24;
    auto channel = [&](uint32_t shift)
    { return (((pixel >> shift) & 0xFF) * alpha + 255 * (255 - alpha) + 127) / 255 << shift; };
    return channel(16) | channel(8) | channel(0);
}

} // namespace

void RyWindowsScreen::SetStatusIcon(uint32_t image, RyStringRef menu, RyStringRef tip)
{
    RyBitmap *picture = PictureOf(image);
    m_status_menu.clear();
    if (picture == nullptr || !m_display_open)
    {
        RyBitmapDestroy(picture);
        RemoveStatusIcon();
        return;
    }
    RyBitmapDestroy(m_status_icon_bitmap);
    m_status_icon_bitmap = picture;
    if (m_status_icon_window == 0)
    {
        m_status_icon_window = HostX11CreateWindow(0, 0, kIconSize, kIconSize, "VantrelStatusIcon");
        if (m_status_icon_window == 0)
        {
            RemoveStatusIcon();
            return;
        }
        // XEmbed version 0, asking the tray to map it.
        HostX11SetCardinalProperty(m_status_icon_window, "_XEMBED_INFO", "_XEMBED_INFO", {0, 1});
        (void)HostX11TrayDock(m_status_icon_window);
    }
    HostX11SetStringProperty(m_status_icon_window, "_NET_WM_NAME", "UTF8_STRING",
                             Utf8Of(tip, kTipUnits));
    if (menu != nullptr && RyStringGetLength(menu) != 0)
    {
        const char16_t *chars = RyStringGetCharPtr(menu);
        std::u16string text;
        if (chars != nullptr)
            text.assign(chars, RyStringGetLength(menu));
        else
            for (uint32_t i = 0; i < RyStringGetLength(menu); i++)
                text.push_back(RyStringGetCharAtIndex(menu, i));
        m_status_menu = RyStatusMenuParse(text);
    }
    PaintStatusIcon();
}

void RyWindowsScreen::RemoveStatusIcon()
{
    if (m_status_icon_window != 0)
    {
        HostX11TrayUndock(m_status_icon_window);
        HostX11DestroyWindow(m_status_icon_window);
        m_status_icon_window = 0;
    }
    RyBitmapDestroy(m_status_icon_bitmap);
    m_status_icon_bitmap = nullptr;
    m_status_menu.clear();
    m_status_double_click = false;
    m_status_menu_press = false;
}

void RyWindowsScreen::PaintStatusIcon()
{
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    if (m_status_icon_window == 0 || m_status_icon_bitmap == nullptr ||
        !HostX11GetWindowRect(m_status_icon_window, x, y, width, height) || width == 0 ||
        height == 0)
        return;
    RyBitmap *scaled = nullptr;
    if (!RyBitmapScale(m_status_icon_bitmap, width, height, kRyImageResizeQualityGood, scaled))
    {
        RyErrorReset();
        return;
    }
    auto *pixels = static_cast<uint32_t *>(HostX11PixelBuffer(width, height));
    if (pixels != nullptr)
    {
        for (uint32_t row = 0; row < height; row++)
        {
            const auto *from =
                reinterpret_cast<const uint32_t *>(scaled->pixels + size_t(row) * scaled->stride);
            for (uint32_t column = 0; column < width; column++)
                pixels[size_t(row) * width + column] = OverWhite(from[column]);
        }
        (void)HostX11PutPixels(m_status_icon_window, 0, 0, width, height);
    }
    RyBitmapDestroy(scaled);
}

bool RyWindowsScreen::HandleStatusIconMessage(void *window, uint32_t message)
{
    if (m_status_icon_window == 0 ||
        window != reinterpret_cast<void *>(uintptr_t(m_status_icon_window)))
        return false;
    switch (message)
    {
    case kHostMessagePaint:
    case kHostMessageSize:
        PaintStatusIcon();
        break;
    case kHostMessageLeftButtonUp:
    case kHostMessageRightButtonUp:
    case kHostMessageMiddleButtonUp:
        if (message == kHostMessageRightButtonUp && m_status_menu_press)
            m_status_menu_press = false;
        else if (m_status_double_click)
            m_status_double_click = false;
        else
            SendToDefaultCard("statusIconClick", message == kHostMessageLeftButtonUp    ? 1
                                                 : message == kHostMessageRightButtonUp ? 2
                                                                                        : 3);
        break;
    case kHostMessageLeftButtonDoubleClick:
    case kHostMessageRightButtonDoubleClick:
    case kHostMessageMiddleButtonDoubleClick:
        m_status_double_click = true;
        SendToDefaultCard("statusIconDoubleClick", message == kHostMessageLeftButtonDoubleClick ? 1
                                                   : message == kHostMessageRightButtonDoubleClick
                                                       ? 2
                                                       : 3);
        break;
    case kHostMessageRightButtonDown:
        m_status_menu_press = !m_status_menu.empty();
        if (m_status_menu_press) OpenStatusMenu();
        break;
    default:
        break;
    }
    return true;
}

void RyWindowsScreen::OpenStatusMenu()
{
    SendToDefaultCard("statusIconMenuOpening", 0);
    // The handler may have replaced or removed the menu.
    if (m_status_menu.empty()) return;
    RyOwned<RyString> text;
    std::u16string lines = RyStatusMenuToPopupText(m_status_menu);
    if (!RyStringCreateWithChars(lines.data(), uint32_t(lines.size()), text.out()))
    {
        RyErrorReset();
        return;
    }
    RyPoint at = {0, 0};
    QueryMouse(at.x, at.y);
    RyOwned<RyString> pick;
    if (!RyPopupMenuRun(text, at, pick.out())) return;
    std::u16string picked(RyStringGetLength(pick), u'\0');
    for (uint32_t i = 0; i < picked.size(); i++)
        picked[i] = RyStringGetCharAtIndex(pick, i);
    // The menu may have been replaced while it was shown: the path is the current menu's.
    std::u16string path;
    if (!RyStatusMenuGetItemPath(m_status_menu, RyStatusMenuIdOfPick(picked), path)) path.clear();
    RyOwned<RyString> reported;
    if (!RyStringCreateWithChars(path.data(), uint32_t(path.size()), reported.out()))
    {
        RyErrorReset();
        return;
    }
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card != nullptr)
        (void)RyObjectSendWithValues(*card, "statusIconMenuPick", {RyValueOf(reported.get())});
}

void RyWindowsScreen::ShowBalloon(RyStringRef title, RyStringRef message)
{
    if (m_status_icon_window == 0) return;
    std::string text = Utf8Of(title);
    std::string body = Utf8Of(message);
    if (!text.empty() && !body.empty()) text += "\n";
    (void)HostX11TrayShowMessage(m_status_icon_window, text + body, kBalloonMilliseconds);
}
