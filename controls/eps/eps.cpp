// The EPS object's page model: the header scan, the size at a scale, the fitted scale, the
// press and release, and what it draws in place of the PostScript.
#include "controls/eps/eps.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "controls/image/image.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/appearance/geometry.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "platform/interface/screen_context.h"
#include "stack/control/kinds.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

double RyEPSPointsPerPixelX = 0.75;
double RyEPSPointsPerPixelY = 0.75;

namespace
{

// The page extents ScanHeader starts from, and keeps when the text has no usable bounding box.
constexpr uint16_t kPageWidth = 612;
constexpr uint16_t kPageHeight = 792;
constexpr double kDefaultPointsPerPixel = 0.75;
constexpr uint8_t kDashes[2] = {4, 4};
constexpr uint32_t kSunkenBorder = 2;

double PointsPerPixel(uint16_t millimetres, uint16_t pixels)
{
    // A screen that cannot tell its size would divide by zero, or make every EPS empty.
    if (millimetres == 0 || pixels == 0) return kDefaultPointsPerPixel;
    // Millimetres over 25.4 give inches, and 72 points make an inch. A screen 508 mm and 1920
    // pixels wide is 20 inches or 1440 points, so 1440 / 1920 = 0.75 points per pixel.
    return millimetres * 72.0 / (pixels * 25.4);
}

void ComputePointsPerPixel()
{
    RyScreenContext &screen = RyScreenContextGet();
    RyEPSPointsPerPixelX = PointsPerPixel(screen.GetWidthMM(), screen.GetWidth());
    RyEPSPointsPerPixelY = PointsPerPixel(screen.GetHeightMM(), screen.GetHeight());
}

// Reads four bytes, lowest first, so 1E 00 00 00 gives 30. The caller must make sure that at + 3
// lies inside the text. The uint8_t casts keep a byte of 0x80 or more from being sign-extended
// over the higher bits.
uint32_t ReadLittle32(const std::string &text, size_t at)
{
    return uint32_t(uint8_t(text[at])) | uint32_t(uint8_t(text[at + 1])) << 8 |
           uint32_t(uint8_t(text[at + 2])) << 16 | uint32_t(uint8_t(text[at + 3])) << 24;
}

// Four decimal numbers after the comment's colon, leading blanks skipped; false unless all are
// read.
bool ReadBox(const std::string &text, size_t from, double (&r_box)[4])
{
    // Stopping at the first NUL also protects the strchr test below, which would match a NUL
    // against the terminator of its own character list.
    size_t limit = text.find('\0');
    if (limit == std::string::npos) limit = text.size();
    size_t at = from;
    for (double &value : r_box)
    {
        while (at < limit && (text[at] == ' ' || text[at] == '\t'))
            at++;
        size_t end = at;
        while (end < limit && std::strchr("0123456789+-.eE", text[end]) != nullptr)
            end++;
        // A number that runs into a letter, such as "12pt", is refused rather than cut short. Line
        // feeds are not skipped as blanks, so all four numbers must stand on the comment's own
        // line.
        if (end == at || (end < limit && std::isalpha(uint8_t(text[end])))) return false;
        std::string token = text.substr(at, end - at);
        char *after = nullptr;
        value = std::strtod(token.c_str(), &after);
        // The character set above admits runs like "1-2", where strtod stops early, and "1e999",
        // which overflows to infinity; both fail here. Numbers read before the failure stay in
        // r_box, so it is only meaningful after true.
        if (after != token.c_str() + token.size() || !std::isfinite(value)) return false;
        at = end;
    }
    return true;
}

} // namespace

size_t RyEPSFindCaseless(const std::string &text, const char *needle, size_t from)
{
    // Text behind the first NUL is never searched. An empty needle, or one longer than the
    // searchable text, counts as not found.
    size_t limit = text.find('\0');
    if (limit == std::string::npos) limit = text.size();
    size_t length = std::strlen(needle);
    if (length == 0 || length > limit) return std::string::npos;
    auto fold = [](char c) { return char(std::tolower(uint8_t(c))); };
    char first = fold(needle[0]);
    for (size_t at = from; at + length <= limit; at++)
    {
        // The needles used here begin with a line feed, so this test passes over all but the line
        // ends, and a comment on the very first line of the text is not matched.
        if (fold(text[at]) != first) continue;
        size_t i = 1;
        while (i < length && fold(text[at + i]) == fold(needle[i]))
            i++;
        if (i == length) return at;
    }
    return std::string::npos;
}

RyEPS::RyEPS()
{
    SetFlag(true, kRyEPSFlagRetainPostScript);
    // SizeToPage divides by the points per pixel, so they are refreshed first.
    ComputePointsPerPixel();
    SizeToPage();
}

RyEPS::RyEPS(const RyEPS &source)
    : RyControl(source), m_postscript(source.m_postscript), m_prolog(source.m_prolog),
      m_x_scale(source.m_x_scale), m_y_scale(source.m_y_scale), m_reserved(source.m_reserved),
      m_x_offset(source.m_x_offset), m_y_offset(source.m_y_offset), m_x_extent(source.m_x_extent),
      m_y_extent(source.m_y_extent), m_current_page(source.m_current_page),
      m_page_offsets(source.m_page_offsets)
{
    ComputePointsPerPixel();
    if (source.m_image != nullptr)
    {
        // The copy gets an image of its own instead of sharing the source's. If the image cannot
        // be cloned, the copy simply goes without one.
        m_image.reset(static_cast<RyImage *>(source.m_image->Clone(false, 0, false)));
        if (m_image != nullptr) m_image->SetOwner(this);
    }
}

RyEPS::~RyEPS() = default;

// Turns extents and scale into a pixel size: 612 points at scale 1 and 0.75 points per pixel give
// 816 pixels, or 820 with a border of 2 on each side. It calls the base SetRect because this
// class's own would run FitScale and derive the scale again from the truncated pixels.
void RyEPS::SizeToPage()
{
    int32_t border = (GetFlags() & kRyObjectFlagShowBorder) != 0 ? 2 * GetBorderWidth() : 0;
    RyRectangle rect = GetRect();
    rect.width = uint16_t(int32_t(m_x_extent * m_x_scale / RyEPSPointsPerPixelX) + border);
    rect.height = uint16_t(int32_t(m_y_extent * m_y_scale / RyEPSPointsPerPixelY) + border);
    RyControl::SetRect(rect);
}

void RyEPS::FitScale()
{
    const RyRectangle &rect = GetRect();
    int32_t border = (GetFlags() & kRyObjectFlagShowBorder) != 0 ? 2 * GetBorderWidth() : 0;
    double w = int32_t(rect.width) - border, h = int32_t(rect.height) - border;
    if ((GetFlags() & kRyEPSFlagScaleIndependently) != 0)
    {
        m_x_scale = w * RyEPSPointsPerPixelX / m_x_extent;
        m_y_scale = h * RyEPSPointsPerPixelY / m_y_extent;
        return;
    }
    // Cross-multiplying compares the two aspect ratios without dividing. For a 612 by 792 page in
    // 816 by 528 pixels, 816 * 792 exceeds 528 * 612, so height is the limit and the scale is 528
    // * 0.75 / 792 = 0.5.
    double scale = w * m_y_extent >= h * m_x_extent ? h * RyEPSPointsPerPixelY / m_y_extent
                                                    : w * RyEPSPointsPerPixelX / m_x_extent;
    m_x_scale = m_y_scale = scale;
}

// Works on m_postscript in place, and the order matters. The DOS header goes first because a NUL
// among its bytes would end every search, and page offsets come last because removing the preview
// shifts the text.
void RyEPS::ScanHeader()
{
    m_x_offset = m_y_offset = 0;
    m_x_extent = kPageWidth;
    m_y_extent = kPageHeight;
    std::string &text = m_postscript;
    // A DOS header names where the PostScript lies in the file; one that points outside the
    // text is not believed and the text kept whole.
    if (text.size() >= 12 && uint8_t(text[0]) == 0xC5)
    {
        // The 12-byte check covers both reads, and 64-bit sums keep two large 32-bit values from
        // wrapping past the size test.
        uint64_t offset = ReadLittle32(text, 4), length = ReadLittle32(text, 8);
        if (offset + length <= text.size()) text = text.substr(size_t(offset), size_t(length));
    }
    size_t begin = RyEPSFindCaseless(text, "\n%%BeginPreview:", 0);
    if (begin != std::string::npos)
    {
        size_t end = RyEPSFindCaseless(text, "\n%%EndPreview", begin);
        // The 13 is the length of the end marker with its leading line feed. A preview without an
        // end marker is left in the text.
        if (end != std::string::npos) text.erase(begin, end + 13 - begin);
    }
    // "(atend)" defers the numbers to a later comment, so the search resumes behind it. Only one
    // deferral is followed; with no numbers found the default page stays.
    size_t box = RyEPSFindCaseless(text, "\n%%BoundingBox:", 0);
    if (box != std::string::npos && text.compare(box + 16, 7, "(atend)") == 0)
        box = box + 24 <= text.size() ? RyEPSFindCaseless(text, "\n%%BoundingBox:", box + 24)
                                      : std::string::npos;
    double corners[4];
    if (box != std::string::npos && ReadBox(text, box + 15, corners))
    {
        // Fractions are dropped, so corners at 10.5 and 110.2 give a width of 99 and an offset of
        // 10.
        double width = std::trunc(corners[2] - corners[0]);
        double height = std::trunc(corners[3] - corners[1]);
        // An empty, inverted or oversized box would wrap the 16-bit extents and later divide
        // by zero: the page stays.
        bool fits = width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
                    std::fabs(corners[0]) <= 32767 && std::fabs(corners[1]) <= 32767;
        if (fits)
        {
            m_x_offset = int16_t(corners[0]);
            m_y_offset = int16_t(corners[1]);
            m_x_extent = uint16_t(width);
            m_y_extent = uint16_t(height);
        }
    }
    // Each entry is the position of the "%%" that opens a page comment, one past the matched line
    // feed, within the trimmed text.
    m_page_offsets.clear();
    for (size_t at = RyEPSFindCaseless(text, "\n%%Page:", 0); at != std::string::npos;
         at = RyEPSFindCaseless(text, "\n%%Page:", at + 1))
        m_page_offsets.push_back(uint32_t(at + 1));
}

bool RyEPS::Import(RyStringRef path, RyIOHandle *stream)
{
    int64_t size = RyIOHandleGetFileSize(stream);
    int64_t position = RyIOHandleTell(stream);
    if (size < 0 || position < 0 || position > size) return false;
    std::string text(size_t(size - position), '\0');
    // Reading starts at the stream's current position. An empty remainder skips the read and is
    // accepted as an EPS without pages.
    if (!text.empty() && RyIOReadBytes(text.data(), text.size(), stream) != kRyIOStatusNormal)
        return false;
    m_postscript = std::move(text);
    RyOwned<RyName> name;
    if (!RyObjectNameOfFile(path, name.out())) return false;
    SetName(name);
    // The scan sets the extents that SizeToPage needs; the scale the object already had is kept.
    ScanHeader();
    SizeToPage();
    return true;
}

bool RyEPS::MouseDown(uint32_t button)
{
    // While one button is held, further presses are refused.
    if (HasState(kRyControlStatePressed)) return false;
    uint32_t tool = GetEffectiveTool();
    if (button == 1 && tool == kRyToolPointer) return RyControl::MouseDown(button);
    if (button == 1 && tool != kRyToolBrowse && tool != kRyToolHelp) return false;
    ChangeState(true, kRyControlStatePressed);
    // The help tool only marks the press here; the "help" message goes out on release.
    if (button == 1 && tool == kRyToolHelp) return true;
    (void)RyObjectSendWithText(*this, "mouseDown", button == 2 ? "2" : button == 3 ? "3" : "1");
    return true;
}

bool RyEPS::MouseUp(uint32_t button, bool released_outside)
{
    if (!HasState(kRyControlStatePressed)) return false;
    uint32_t tool = GetEffectiveTool();
    if (button == 1 && tool == kRyToolPointer) return RyControl::MouseUp(button, released_outside);
    // The pressed state is cleared before any message is sent, so a handler already finds the
    // object released.
    ChangeState(false, kRyControlStatePressed);
    if (button == 1 && tool == kRyToolHelp)
    {
        (void)RyObjectSend(*this, "help");
        return true;
    }
    // The last mouse position is tested as a one-pixel rectangle, which decides between "mouseUp"
    // and "mouseRelease".
    bool inside = !released_outside && Intersects({GetLastMouseX(), GetLastMouseY(), 1, 1});
    (void)RyObjectSendWithText(*this, inside ? "mouseUp" : "mouseRelease",
                               button == 2   ? "2"
                               : button == 3 ? "3"
                                             : "1");
    return true;
}

void RyEPS::SetRect(const RyRectangle &rect)
{
    // Compared before the base call replaces the rectangle. A plain move keeps the scale, while a
    // new size refits it from the rectangle just set.
    bool resized = rect.width != GetRect().width || rect.height != GetRect().height;
    RyControl::SetRect(rect);
    if (resized) FitScale();
}

void RyEPS::Draw(RyContext &context, const RyRectangle &, bool, bool)
{
    bool border = (GetFlags() & kRyObjectFlagShowBorder) != 0;
    RyRectangle r = border ? RyRectangleInset(GetRect(), int16_t(GetBorderWidth())) : GetRect();
    if ((GetFlags() & kRyObjectFlagOpaque) != 0)
    {
        SetDrawingColor(context, kRyColorBack, false, true, false);
        context.FillRect(r, false);
    }
    if (HasState(kRyControlStateDraggingSelection | kRyControlStateResizing))
    {
        context.SetLineAttributes(0, kRyLineDoubleDash, kRyCapButt, kRyJoinMiter);
        context.SetDashes(0, kDashes, 2);
        context.SetForeground(RyContext::GetBlack());
        context.SetBackground(RyContext::GetWhite());
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
        // The last pixel inside, so x 10 and width 100 end at 109 and the diagonals stay within
        // the area.
        int16_t right = int16_t(r.x + r.width - 1), bottom = int16_t(r.y + r.height - 1);
        context.DrawLine(r.x, r.y, right, bottom);
        context.DrawLine(r.x, bottom, right, r.y);
        // Puts solid lines back so the border drawn next is not dashed.
        context.SetLineAttributes(0, kRyLineSolid, kRyCapButt, kRyJoinMiter);
        context.SetBackground(RyContext::GetWhite());
    }
    if (border)
    {
        if ((GetFlags() & kRyObjectFlagThreeD) != 0)
            RyObject::Draw3DBorder(context, GetRect(), kSunkenBorder, GetBorderWidth());
        else
            DrawBorder(context, GetRect(), GetBorderWidth());
    }
}

RyControl *RyEPS::Clone(bool attach, uint32_t placement, bool invisible)
{
    // Returns null when the object cannot be allocated; only an attached copy is placed.
    RyEPS *copy = new (std::nothrow) RyEPS(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}

void RyEPSRegisterKind()
{
    RyControlKindRegister(kRyKindEps, []() -> RyControl * { return new (std::nothrow) RyEPS; });
}
