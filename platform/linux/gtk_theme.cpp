// The GTK theme. Each widget type is a chain of CSS nodes as GTK's own widgets build them (a
// check box is checkbutton > check, a scrollbar thumb scrollbar > contents > trough > slider), so
// the installed GTK theme styles them as it styles its own. An element is rendered into pixels
// of its own at device resolution and handed to the graphics library as an image: GTK draws with
// alpha, so anti-aliased and transparent edges come through as they are.
#include "platform/linux/gtk_theme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"
#include "platform/host/host_gtk.h"
#include "platform/host/host_x11.h"
#include "stack/control/control.h"

namespace
{

// How an element of a type is drawn: its node chain and what of it is painted.
struct Element
{
    // Bits telling HostGtkDraw what to paint. Zero with a filled chain means that the style exists
    // to be looked up, while drawing it paints nothing of its own.
    uint32_t paint;
    std::vector<HostGtkNode> nodes;
};

// What GTK draws behind some elements in its own widgets, which their own node leaves
// transparent: the tab row behind a tab, the scrollbar's body behind its trough; and the menu
// bar behind a group that stands for one. Private style slots after the widget types.
enum : uint32_t
{
    // These slots share the m_styles array with the widget types, so each has to stay below
    // kStyleCount to be reachable through Style. IsSupported refuses everything from kTabRow up,
    // so kTabRow must remain the lowest of them and lie above the last real widget type.
    kTabRow = 62,
    kScrollbarBody = 63,
    kMenuBar = 64,
    kWindow = RyGtkTheme::kWindowStyle,
    kPopupMenu = RyGtkTheme::kMenuStyle,
    kToolTipText = RyGtkTheme::kToolTipTextStyle,
    kMenuSeparator = RyGtkTheme::kMenuSeparatorStyle,
    kMenuCheck = RyGtkTheme::kMenuCheckStyle,
    kMenuRadio = RyGtkTheme::kMenuRadioStyle,
    kMenuArrow = RyGtkTheme::kMenuArrowStyle,
    kMenuBarItem = RyGtkTheme::kMenuBarItemStyle,
};

constexpr uint32_t kBox = kHostGtkPaintBackground | kHostGtkPaintFrame;

// Serves the scrollbar pieces, whose cases in ElementOf share one chain for both directions.
// Progress bars and sliders spell out their direction there instead, so their vertical types need
// no entry here.
bool IsVertical(uint32_t type)
{
    switch (type)
    {
    case kRyWidgetTrackVertical:
    case kRyWidgetArrowUp:
    case kRyWidgetArrowDown:
    case kRyWidgetThumbVertical:
    case kRyWidgetGripperVertical:
        return true;
    default:
        return false;
    }
}

// The element of a drawn type; an empty chain for composites and types GTK has no node for.
Element ElementOf(uint32_t type)
{
    // Worked out for each type but read in the scrollbar cases alone. The left and right arrows
    // reach the default of IsVertical and so become horizontal.
    const char *bar = IsVertical(type) ? "vertical" : "horizontal";
    switch (type)
    {
    case kRyWidgetCheckBox:
        return {kBox | kHostGtkPaintCheck, {{"checkbutton", nullptr}, {"check", nullptr}}};
    case kRyWidgetRadioButton:
        return {kBox | kHostGtkPaintOption, {{"radiobutton", nullptr}, {"radio", nullptr}}};
    case kRyWidgetPushButton:
        return {kBox, {{"button", "text-button"}}};
    case kRyWidgetComboButton:
    case kRyWidgetDropDownButton:
        return {kBox | kHostGtkPaintArrowDown, {{"combobox", nullptr}, {"button", "combo"}}};
    case kRyWidgetComboText:
        return {kBox, {{"combobox", nullptr}, {"button", "combo"}}};
    case kRyWidgetTextField:
    case kRyWidgetTextFieldFrame:
    case kRyWidgetListField:
    case kRyWidgetComboField:
    case kRyWidgetTextFieldContent:
        return {kBox, {{"entry", nullptr}}};
    case kRyWidgetTabPane:
        return {kBox, {{"notebook", "frame"}}};
    case kRyWidgetTab:
        return {kBox,
                {{"notebook", "frame"}, {"header", "top"}, {"tabs", nullptr}, {"tab", nullptr}}};
    case kRyWidgetSpinUp:
    case kRyWidgetSpinUpHorizontal:
        return {kBox | kHostGtkPaintArrowUp, {{"spinbutton", "vertical"}, {"button", "up"}}};
    case kRyWidgetSpinDown:
    case kRyWidgetSpinDownHorizontal:
        return {kBox | kHostGtkPaintArrowDown, {{"spinbutton", "vertical"}, {"button", "down"}}};
    case kRyWidgetTrackVertical:
    case kRyWidgetTrackHorizontal:
        return {kBox, {{"scrollbar", bar}, {"contents", nullptr}, {"trough", nullptr}}};
    case kRyWidgetArrowUp:
    case kRyWidgetArrowDown:
    case kRyWidgetArrowLeft:
    case kRyWidgetArrowRight:
    {
        // The table is indexed by distance from kRyWidgetArrowUp, so the four arrow types must be
        // numbered consecutively as up, down, left, right. The left arrow, for instance, has to be
        // kRyWidgetArrowUp + 2 to pick kHostGtkPaintArrowLeft.
        const uint32_t arrows[] = {kHostGtkPaintArrowUp, kHostGtkPaintArrowDown,
                                   kHostGtkPaintArrowLeft, kHostGtkPaintArrowRight};
        return {kBox | arrows[type - kRyWidgetArrowUp],
                {{"scrollbar", bar}, {"contents", nullptr}, {"button", nullptr}}};
    }
    case kRyWidgetThumbVertical:
    case kRyWidgetThumbHorizontal:
    case kRyWidgetGripperVertical:
    case kRyWidgetGripperHorizontal:
        return {
            kBox,
            {{"scrollbar", bar}, {"contents", nullptr}, {"trough", nullptr}, {"slider", nullptr}}};
    case kRyWidgetHeader:
        return {kBox, {{"treeview", "view"}, {"header", nullptr}, {"button", nullptr}}};
    case kRyWidgetHeaderSort:
        return {kBox | kHostGtkPaintArrowDown,
                {{"treeview", "view"}, {"header", nullptr}, {"button", nullptr}}};
    case kRyWidgetListItem:
    case kRyWidgetListItemPlain:
    case kRyWidgetListRow:
    case kRyWidgetListRowPlain:
    case kRyWidgetListCell:
        // Rows, items and cells share the view's own node. What sets a chosen row apart is its
        // state: GtkState turns the checked bit into GTK's selected state for this range of types.
        return {kBox, {{"treeview", "view"}}};
    case kRyWidgetProgressBarHorizontal:
        return {kBox, {{"progressbar", "horizontal"}, {"trough", nullptr}}};
    case kRyWidgetProgressBarVertical:
        return {kBox, {{"progressbar", "vertical"}, {"trough", nullptr}}};
    case kRyWidgetProgressFillHorizontal:
        return {kBox, {{"progressbar", "horizontal"}, {"trough", nullptr}, {"progress", nullptr}}};
    case kRyWidgetProgressFillVertical:
        return {kBox, {{"progressbar", "vertical"}, {"trough", nullptr}, {"progress", nullptr}}};
    case kRyWidgetSliderTrackVertical:
        return {kBox, {{"scale", "vertical"}, {"contents", nullptr}, {"trough", nullptr}}};
    case kRyWidgetSliderTrackHorizontal:
        return {kBox, {{"scale", "horizontal"}, {"contents", nullptr}, {"trough", nullptr}}};
    case kRyWidgetSliderThumbBottom:
        return {kBox,
                {{"scale", "horizontal"},
                 {"contents", nullptr},
                 {"trough", nullptr},
                 {"slider", nullptr}}};
    case kRyWidgetSliderThumbRight:
        return {kBox,
                {{"scale", "vertical"},
                 {"contents", nullptr},
                 {"trough", nullptr},
                 {"slider", nullptr}}};
    case kRyWidgetToolTip:
        return {kBox, {{"tooltip", "background"}}};
    case kRyWidgetGroupBox:
    case kRyWidgetGroupBoxSecondary:
    case kRyWidgetGroupBoxTertiary:
    case kRyWidgetGroupBoxPlain:
        // The background bit is left out, so whatever is already drawn inside the group stays
        // visible. DrawWidgetInRect can also pass a title rectangle for the frame to spare.
        return {kHostGtkPaintFrame, {{"frame", nullptr}, {"border", nullptr}}};
    case kRyWidgetMenu:
        return {kBox, {{"window", "background popup"}, {"menu", nullptr}, {"menuitem", nullptr}}};
    case kTabRow:
        return {kBox, {{"notebook", "frame"}, {"header", "top"}}};
    case kScrollbarBody:
        return {kBox, {{"scrollbar", "vertical"}}};
    case kMenuBar:
        return {kBox, {{"menubar", nullptr}}};
    case kWindow:
        return {kHostGtkPaintBackground, {{"window", "background"}}};
    case kPopupMenu:
        return {kBox, {{"window", "background popup"}, {"menu", nullptr}}};
    case kMenuSeparator:
        return {kHostGtkPaintBackground,
                {{"window", "background popup"}, {"menu", nullptr}, {"separator", nullptr}}};
    case kMenuCheck:
        return {kBox | kHostGtkPaintCheck,
                {{"window", "background popup"},
                 {"menu", nullptr},
                 {"menuitem", nullptr},
                 {"check", nullptr}}};
    case kMenuRadio:
        return {kBox | kHostGtkPaintOption,
                {{"window", "background popup"},
                 {"menu", nullptr},
                 {"menuitem", nullptr},
                 {"radio", nullptr}}};
    case kMenuArrow:
        return {kHostGtkPaintArrowRight,
                {{"window", "background popup"},
                 {"menu", nullptr},
                 {"menuitem", nullptr},
                 {"arrow", "right"}}};
    case kMenuBarItem:
        return {kBox, {{"window", "background"}, {"menubar", nullptr}, {"menuitem", nullptr}}};
    case kToolTipText:
        return {0, {{"tooltip", "background"}, {"box", nullptr}, {"label", nullptr}}};
    default:
        // Style turns an empty chain into null, which makes IsSupported and DrawElement answer
        // false for the type. A new drawn type therefore needs a case here before anything else
        // will accept it.
        return {0, {}};
    }
}

// Names the style DrawElement paints into the same pixels before the element itself. Zero means no
// backing, which works because the private slots returned here start well above it.
uint32_t BackingOf(uint32_t type)
{
    if (type == kRyWidgetTab) return kTabRow;
    // The scrollbar's body lies behind its trough and its arrows, whose buttons GTK's themes
    // often leave without a background of their own.
    if (type == kRyWidgetTrackVertical || type == kRyWidgetTrackHorizontal ||
        (type >= kRyWidgetArrowUp && type <= kRyWidgetArrowRight))
        return kScrollbarBody;
    return 0;
}

// These types have no chain in ElementOf, so Style gives null for them and IsSupported has to
// admit them by this list. DrawWidgetInRect takes each one apart into pieces that do have a chain,
// so a type added here needs a case there too.
bool IsComposite(uint32_t type)
{
    return type == kRyWidgetComboBox || type == kRyWidgetComboFieldBox ||
           type == kRyWidgetLittleArrows || type == kRyWidgetScrollbar ||
           type == kRyWidgetProgressBar || type == kRyWidgetSlider || type == kRyWidgetSpinPart;
}

// A scrollbar, progress bar or slider: a widget laid out by its range.
bool IsBar(uint32_t type)
{
    return type == kRyWidgetScrollbar || type == kRyWidgetLittleArrows ||
           type == kRyWidgetProgressBar || type == kRyWidgetSlider;
}

// The GTK state of the widget's state bits.
uint32_t GtkState(uint32_t type, uint32_t state)
{
    uint32_t gtk = kHostGtkStateNormal;
    if ((state & kRyWidgetStateDisabled) != 0) gtk |= kHostGtkStateInsensitive;
    // GTK's active look needs both bits, so a button held down with the mouse dragged off it loses
    // the pressed look until the mouse returns. With both bits set the result carries active and
    // prelight together.
    uint32_t pressed = kRyWidgetStatePressed | kRyWidgetStateMouseOver;
    if ((state & pressed) == pressed) gtk |= kHostGtkStateActive;
    if ((state & kRyWidgetStateChecked) != 0)
    {
        // The comparison spans every type numbered from kRyWidgetListItem to kRyWidgetListCell, so
        // list types have to stay together in that range. Outside it, a checked widget such as a
        // check box gets GTK's checked state.
        bool row = type >= kRyWidgetListItem && type <= kRyWidgetListCell;
        gtk |= row ? kHostGtkStateSelected : kHostGtkStateChecked;
    }
    if ((state & kRyWidgetStateMouseOver) != 0) gtk |= kHostGtkStatePrelight;
    if ((state & kRyWidgetStateFocused) != 0) gtk |= kHostGtkStateFocused;
    return gtk;
}

// Negative margins enlarge the rectangle: x 10 and width 50 with -2 on the left and right become x
// 8 and width 54. Margins larger than the rectangle leave a size of zero instead of wrapping in
// the unsigned fields, though the corner still moves by the left and top margins.
RyRectangle Inset(const RyRectangle &r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int32_t width = std::max(int32_t(r.width) - left - right, 0);
    int32_t height = std::max(int32_t(r.height) - top - bottom, 0);
    return {int16_t(r.x + left), int16_t(r.y + top), uint16_t(width), uint16_t(height)};
}

bool IsEmpty(const RyRectangle &r)
{
    return r.width == 0 || r.height == 0;
}

// Edges are computed in 32 bits, because a 16-bit x plus a 16-bit width can exceed either field's
// range. Rectangles that merely touch count as disjoint: x 0 with width 10 against x 10 with width
// 5 gives left and right both 10, hence an empty result.
RyRectangle Intersection(const RyRectangle &a, const RyRectangle &b)
{
    int32_t left = std::max<int32_t>(a.x, b.x), top = std::max<int32_t>(a.y, b.y);
    int32_t right = std::min<int32_t>(a.x + a.width, b.x + b.width);
    int32_t bottom = std::min<int32_t>(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {int16_t(left), int16_t(top), 0, 0};
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

// The widget with another type and, for the pieces of a composite, only its disabled bit unless
// its part names that piece.
RyWidgetInfo Piece(const RyWidgetInfo &info, uint32_t type, uint32_t part)
{
    // Attributes, data and part are carried over unchanged, and the data pointer still refers to
    // the caller's data. When the thumb is the pressed part, the thumb piece keeps the full state
    // while an arrow piece is left with the disabled bit at most.
    RyWidgetInfo piece = info;
    piece.type = type;
    if (part != info.part) piece.state = info.state & kRyWidgetStateDisabled;
    return piece;
}

// The largest side of pixels one element renders: beyond it (a rotated element many screens
// wide) the element is not drawn.
constexpr double kLargestElement = 8192;

// The menu colours where the look has none: text, highlight, menu, button shadow.
const char *const kMenuColorFallbacks[4] = {"0,0,0", "255,0,0", "255,255,0", "155,155,155"};

} // namespace

RyGtkTheme::~RyGtkTheme()
{
    Finalize();
}

// True means that GTK may be tried, not that it runs. Started makes the actual attempt, and the
// drawing and measuring methods ask it first.
bool RyGtkTheme::Load()
{
    if (m_loaded) return true;
    // GTK draws on the engine's display; without one the engine draws for itself. GTK itself
    // starts when a widget is first asked for: its start (loading it, opening its display,
    // reading its theme) is most of a windowed start, and a first window whose controls draw
    // themselves never needs it.
    if (!HostX11IsOpen() || !HostGtkCanStart()) return false;
    m_loaded = true;
    return true;
}

bool RyGtkTheme::Started()
{
    if (!m_loaded) return false;
    if (m_start_tried) return m_started;
    // Set before the attempt, so a failed start is remembered and later draws return false at once
    // instead of trying again. Finalize clears it, after which a new Load allows another attempt.
    m_start_tried = true;
    if (!RyGtkStart()) return false;
    // Styles are made only once GTK runs; the look is there when it styles a push button.
    m_started = true;
    // The flag had to be true for Style to work at all, and is now replaced by the outcome. If the
    // push button gets no style, the theme counts as not started and Style refuses every type from
    // here on.
    m_started = Style(kRyWidgetPushButton) != nullptr;
    return m_started;
}

// Needs a started theme, since Style gives null before that; GetPropertyString checks this before
// calling. The colours are read once and kept as text until Finalize asks for a fresh reading.
void RyGtkTheme::ReadMenuColors()
{
    if (m_menu_colors_read) return;
    m_menu_colors_read = true;
    struct
    {
        uint32_t type;
        uint32_t state;
        bool background;
    } sources[4] = {{kRyWidgetMenu, 0, false},
                    {kRyWidgetMenu, kHostGtkStatePrelight, true},
                    {kRyWidgetTabPane, 0, true},
                    {kRyWidgetPushButton, kHostGtkStateInsensitive, false}};
    for (size_t i = 0; i < 4; i++)
    {
        uint8_t rgb[3];
        // The longest text is "255,255,255", 11 characters and a terminator, so 16 bytes hold any
        // colour. Each colour falls back on its own, so one that GTK cannot name does not discard
        // the other three.
        char text[16];
        if (HostGtkStyleColor(Style(sources[i].type), sources[i].state, sources[i].background, rgb))
        {
            snprintf(text, sizeof text, "%u,%u,%u", rgb[0], rgb[1], rgb[2]);
            m_menu_colors[i] = text;
        }
        else
            m_menu_colors[i] = kMenuColorFallbacks[i];
    }
}

// Returns the theme to its state before Load, and also runs from the destructor. Each pointer is
// nulled after its style is destroyed, so a second call does not destroy it twice and Style
// creates it anew after a restart.
void RyGtkTheme::Finalize()
{
    for (HostGtkStyle *&style : m_styles)
    {
        HostGtkStyleDestroy(style);
        style = nullptr;
    }
    m_tool_tip_face.reset();
    m_loaded = false;
    m_start_tried = false;
    m_started = false;
    m_menu_colors_read = false;
}

// Styles are created on first use and remain owned by the theme, so callers must not destroy them
// or keep them past Finalize. The range check comes before the array is indexed. A null answer
// means GTK is not started, the type is out of range or has no chain, or the style could not be
// created; a failed creation is tried again on the next call.
HostGtkStyle *RyGtkTheme::Style(uint32_t type)
{
    if (!m_started || type >= kStyleCount) return nullptr;
    if (m_styles[type] == nullptr)
    {
        Element element = ElementOf(type);
        if (element.nodes.empty()) return nullptr;
        m_styles[type] = HostGtkStyleCreate(element.nodes.data(), element.nodes.size());
    }
    return m_styles[type];
}

// Fixed answers that do not consult GTK, so they are available before it starts; ids not listed
// give 0.
int32_t RyGtkTheme::GetMetric(uint32_t id)
{
    switch (id)
    {
    case 0:
    case 5:
        return -1;
    case 1:
        return 12;
    case 2:
        return 11;
    case 3:
    case 4:
        return 2;
    case 12:
        return 20;
    default:
        return 0;
    }
}

bool RyGtkTheme::IsSupported(uint32_t type)
{
    // The range test comes first, so asking about a private slot is refused without starting GTK.
    // For any other type this question can be what triggers the start.
    if (type >= kTabRow || !Started()) return false;
    return IsComposite(type) || Style(type) != nullptr;
}

// The first value is the thumb's smallest length along the bar: its height when vertical, its
// width when horizontal. A theme asking for 4 still gets 8, while one asking for 20 keeps 20.
RyScrollbarMetrics RyGtkTheme::BarMetrics(const RyWidgetInfo &info)
{
    bool vertical = (info.attributes & kRyWidgetAttributeVertical) != 0;
    int32_t width = 0, height = 0;
    HostGtkStyleMinimumSize(Style(vertical ? kRyWidgetThumbVertical : kRyWidgetThumbHorizontal), 0,
                            width, height);
    // GTK's sliders are round at their ends: a thumb shorter than it is thick is no thumb.
    return {std::max(vertical ? height : width, 8), true};
}

// GetWidgetRect, HitTest and DrawScrollbar all place a bar's pieces through this one call. Keeping
// them on it is what makes a click land on the piece that was drawn there.
void RyGtkTheme::LayOutBar(const RyWidgetInfo &info, const RyRectangle &rect,
                           RyScrollbarLayout &r_bar)
{
    RyScrollbarLayOut(info, rect, BarMetrics(info), r_bar);
}

// The insets are asked for in the widget's own state, because a theme may give, say, a focused
// field different borders. Insets larger than the rectangle give an empty content, which callers
// such as DrawProgress check for.
RyRectangle RyGtkTheme::Content(uint32_t type, uint32_t state, const RyRectangle &rect)
{
    HostGtkInsets insets = HostGtkStyleInsets(Style(type), GtkState(type, state), false);
    return Inset(rect, insets.left, insets.top, insets.right, insets.bottom);
}

bool RyGtkTheme::GetWidgetRect(const RyWidgetInfo &info, uint32_t which, const RyRectangle &rect,
                               RyRectangle &r_rect)
{
    if (!Started()) return false;
    uint32_t type = info.type;
    if (which == kRyWidgetRectPart && (type == kRyWidgetScrollbar || type == kRyWidgetLittleArrows))
    {
        RyScrollbarLayout bar;
        LayOutBar(info, rect, bar);
        return RyScrollbarPartRect(bar, info.part, r_rect);
    }
    // Both queries split a field with a button into its two halves. For the combo field box the
    // part chooses: kRyWidgetRectTrueSize gives the button and any other part the field. A text
    // field comes here only with kRyWidgetRectDrawSize, so it gets the field half.
    if ((type == kRyWidgetComboFieldBox && which == kRyWidgetRectPart) ||
        (type == kRyWidgetTextField && which == kRyWidgetRectContent &&
         info.part == kRyWidgetRectDrawSize))
    {
        // The button is a square one unit in from the top, right and bottom. A 100 by 22 rectangle
        // at x 0 gives side 20, a button at x 79 and a field 79 wide. In one 15 wide the square
        // does not fit, so the button becomes 13 by 20 at x 1 and the field is left 1 wide.
        int32_t side = std::max(int32_t(rect.height) - 2, 0);
        RyRectangle button = {int16_t(rect.x + rect.width - 1 - side), int16_t(rect.y + 1),
                              uint16_t(side), uint16_t(side)};
        if (side > int32_t(rect.width) - 2) button = Inset(rect, 1, 1, 1, 1);
        RyRectangle field = rect;
        field.width = uint16_t(std::max(button.x - rect.x, 0));
        r_rect = info.part == kRyWidgetRectTrueSize ? button : field;
        return true;
    }
    HostGtkStyle *style = Style(type);
    if (style == nullptr) return false;
    // Both questions get the style's minimum size, placed at the corner of the given rectangle
    // whose own size is ignored. The clamp keeps the numbers within the 16-bit unsigned fields.
    if (which == kRyWidgetRectTrueSize || which == kRyWidgetRectDrawSize)
    {
        int32_t width, height;
        HostGtkStyleMinimumSize(style, GtkState(type, info.state), width, height);
        r_rect = {rect.x, rect.y, uint16_t(std::clamp(width, 0, 65535)),
                  uint16_t(std::clamp(height, 0, 65535))};
        return true;
    }
    if (which == kRyWidgetRectContent)
    {
        r_rect = Content(type, info.state, rect);
        return true;
    }
    return false;
}

// Bars answer with the part under the point, other widgets with 1 inside and 0 outside. The right
// and bottom edges are exclusive: x 10 with width 5 covers 10 to 14. Until GTK can start, a
// scrollbar gets this plain inside test too.
uint32_t RyGtkTheme::HitTest(const RyWidgetInfo &info, int32_t x, int32_t y,
                             const RyRectangle &rect)
{
    uint32_t type = info.type;
    if ((type == kRyWidgetScrollbar || type == kRyWidgetLittleArrows) && Started())
    {
        RyScrollbarLayout bar;
        LayOutBar(info, rect, bar);
        return RyScrollbarHitTest(bar, x, y);
    }
    bool inside = x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
                  y < rect.y + int32_t(rect.height);
    return inside ? 1 : 0;
}

bool RyGtkTheme::GetPropertyString(const RyWidgetInfo &info, uint32_t index, const char *&r_text)
{
    if (info.type != kRyWidgetMenu || index >= m_menu_colors.size()) return false;
    if (!Started())
    {
        r_text = kMenuColorFallbacks[index];
        return true;
    }
    ReadMenuColors();
    // The text belongs to the theme, so the pointer holds until the colours are read again or the
    // theme is destroyed. Callers that need it longer have to copy it.
    r_text = m_menu_colors[index].c_str();
    return true;
}

bool RyGtkTheme::DrawMenuBarBackground(RyGContext *context, const RyRectangle &rect, bool current)
{
    if (!Started() || context == nullptr || !RyGContextIsValid(context)) return false;
    // A bar not in use looks as GTK's bars of inactive windows do.
    return DrawElement(context, kMenuBar, current ? 0u : uint32_t(kRyWidgetStateDisabled), rect,
                       rect, nullptr);
}

// Translates a control's draw request into the widget form that DrawWidgetInRect takes. The
// rectangle comes from the control, so a request without one is refused.
bool RyGtkTheme::DrawWidget(RyGContext *context, uint32_t type, const RyThemeDrawInfo &info)
{
    if (info.control == nullptr) return false;
    RyWidgetInfo widget = {type, 0, 0, 0, kRyWidgetDataNone, nullptr, nullptr};
    if (IsBar(type))
    {
        // A bar's state word is already in widget bits, its first two words are the part (in
        // the theme's numbers) and the attributes, and its pieces lie where its range puts them.
        widget.state = info.state;
        widget.part = info.words[0];
        widget.attributes = info.words[1];
        widget.data_kind = kRyWidgetDataRange;
        // Points into the caller's draw info, which is enough because the widget description is
        // used up before this call returns.
        widget.data = &info.range;
        widget.extra = info.control;
        return DrawWidgetInRect(context, widget, info.control->GetRect());
    }
    if ((info.state & 1) != 0) widget.state |= kRyWidgetStateDisabled;
    // The pressed bit is given together with the mouse-over bit because GtkState shows active only
    // for the pair. A state of 3 thus becomes disabled, pressed and under the mouse at once.
    if ((info.state & 2) != 0) widget.state |= kRyWidgetStatePressed | kRyWidgetStateMouseOver;
    return DrawWidgetInRect(context, widget, info.control->GetRect());
}

// Composites call back into this method or go to their own drawing method with simpler pieces, and
// each path ends in DrawElement. False tells the caller that the theme could not draw the widget
// or one of its pieces.
bool RyGtkTheme::DrawWidgetInRect(RyGContext *context, const RyWidgetInfo &info,
                                  const RyRectangle &rect)
{
    if (!Started() || context == nullptr || !RyGContextIsValid(context)) return false;
    uint32_t type = info.type, state = info.state;
    switch (type)
    {
    case kRyWidgetComboBox:
    {
        if (!DrawWidgetInRect(context, Piece(info, kRyWidgetComboText, info.part), rect))
            return false;
        // The text part has already been drawn over the full width, and the arrow button goes on
        // top of it, so the order matters. For a rectangle at x 0 and 100 wide the strip runs from
        // 83 to 98, leaving 2 units at the right.
        RyRectangle strip = {int16_t(rect.x + rect.width - 17), rect.y, 15, rect.height};
        return DrawWidgetInRect(context, Piece(info, kRyWidgetComboButton, info.part), strip);
    }
    case kRyWidgetComboFieldBox:
    {
        RyWidgetInfo part = info;
        RyRectangle button, field;
        // The part field is borrowed to tell GetWidgetRect which half is wanted. Its results can
        // be ignored because the start was checked above and this type with kRyWidgetRectPart is
        // answered with true. The pieces below go by the original info, so the borrowed part does
        // not affect their state.
        part.part = kRyWidgetRectTrueSize;
        (void)GetWidgetRect(part, kRyWidgetRectPart, rect, button);
        part.part = kRyWidgetRectDrawSize;
        (void)GetWidgetRect(part, kRyWidgetRectPart, rect, field);
        return DrawWidgetInRect(context, Piece(info, kRyWidgetDropDownButton, info.part), button) &&
               DrawWidgetInRect(context, Piece(info, kRyWidgetTextField, info.part), field);
    }
    case kRyWidgetLittleArrows:
    case kRyWidgetScrollbar:
        return DrawScrollbar(context, info, rect);
    case kRyWidgetProgressBar:
        return DrawProgress(context, info, rect);
    case kRyWidgetSlider:
        return DrawSlider(context, info, rect);
    case kRyWidgetSpinPart:
    {
        // A spin part is numbered 10 above the widget type that draws it, so kRyWidgetSpinUp + 10
        // draws kRyWidgetSpinUp. The range check keeps other part numbers from being taken for
        // unrelated widget types.
        if (info.part < kRyWidgetSpinUp + 10 || info.part > kRyWidgetSpinDownHorizontal + 10)
            return false;
        return DrawElement(context, info.part - 10, state, rect, rect, nullptr);
    }
    case kRyWidgetTextField:
    case kRyWidgetComboField:
    {
        // Only the frame: the text inside is the field's own.
        RyRectangle content = Content(type, state, rect);
        // The hole is one unit smaller than the content on each side, so the frame's inner edge is
        // still painted. A content of 90 by 16 leaves out 88 by 14.
        RyRectangle out = Inset(content, 1, 1, 1, 1);
        return DrawElement(context, type, state, rect, rect, &out);
    }
    case kRyWidgetTextFieldContent:
        // The element is laid out on the whole rectangle but clipped to its content, so the
        // background lines up with that of the full field and the border falls outside the clip.
        return DrawElement(context, type, state, rect, Content(type, state, rect), nullptr);
    case kRyWidgetTab:
    {
        RyRectangle tab = rect;
        bool side =
            (info.attributes & (kRyWidgetAttributeTabRight | kRyWidgetAttributeVertical)) != 0;
        // A selected tab grows by 2 on both sides and by 1 at the bottom, overlapping its
        // neighbours and the edge below. At x 10, 50 by 24, it becomes x 8, 54 by 25, while an
        // unselected one shrinks to height 23. The test for a height above zero keeps the unsigned
        // field from wrapping to 65535.
        if ((state & kRyWidgetStateChecked) != 0 && !side)
            tab = Inset(rect, -2, 0, -2, -1);
        else if (!side && tab.height > 0)
            tab.height--;
        if (side)
            tab =
                Inset(tab, (info.attributes & kRyWidgetAttributeVertical) != 0 ? 0 : -2, 0, -2, 0);
        return DrawElement(context, type, state, tab, tab, nullptr);
    }
    case kRyWidgetGroupBox:
    case kRyWidgetGroupBoxSecondary:
    case kRyWidgetGroupBoxTertiary:
    case kRyWidgetGroupBoxPlain:
    {
        // The data pointer is untyped, so it is read as a rectangle only when data_kind says that
        // it holds one. With any other kind the frame is drawn unbroken.
        const RyRectangle *title = info.data_kind == kRyWidgetDataLeaveOut
                                       ? static_cast<const RyRectangle *>(info.data)
                                       : nullptr;
        return DrawElement(context, type, state, rect, rect, title);
    }
    default:
        return DrawElement(context, type, state, rect, rect, nullptr);
    }
}

bool RyGtkTheme::DrawScrollbar(RyGContext *context, const RyWidgetInfo &info,
                               const RyRectangle &rect)
{
    RyScrollbarLayout bar;
    LayOutBar(info, rect, bar);
    bool vertical = bar.vertical;
    if (info.type == kRyWidgetLittleArrows && bar.arrows_only)
    {
        // With room for nothing but arrows, a little-arrows widget looks like GTK's spin buttons
        // instead of a scrollbar's ends. The end arrow is drawn only if the start arrow succeeded.
        uint32_t up = vertical ? kRyWidgetSpinUp : kRyWidgetSpinUpHorizontal;
        uint32_t down = vertical ? kRyWidgetSpinDown : kRyWidgetSpinDownHorizontal;
        return DrawElement(context, up, Piece(info, up, kRyWidgetPartStartArrow).state,
                           bar.start_arrow, bar.start_arrow, nullptr) &&
               DrawElement(context, down, Piece(info, down, kRyWidgetPartEndArrow).state,
                           bar.end_arrow, bar.end_arrow, nullptr);
    }
    uint32_t start = vertical ? kRyWidgetArrowUp : kRyWidgetArrowLeft;
    uint32_t end = vertical ? kRyWidgetArrowDown : kRyWidgetArrowRight;
    uint32_t track = vertical ? kRyWidgetTrackVertical : kRyWidgetTrackHorizontal;
    uint32_t thumb = vertical ? kRyWidgetThumbVertical : kRyWidgetThumbHorizontal;
    // Type 0 is a filler, since only the state of the piece is used. The part named by the info
    // gets the full state and the others at most the disabled bit.
    auto state_of = [&](uint32_t part) { return Piece(info, 0, part).state; };
    bool drawn = DrawElement(context, start, state_of(kRyWidgetPartStartArrow), bar.start_arrow,
                             bar.start_arrow, nullptr);
    // The draw call stands before "&& drawn" here and below, so a piece that failed earlier does
    // not stop the later ones from being drawn. Swapping the operands would skip them.
    drawn = DrawElement(context, end, state_of(kRyWidgetPartEndArrow), bar.end_arrow, bar.end_arrow,
                        nullptr) &&
            drawn;
    if (bar.arrows_only) return drawn;
    // The trough runs under the thumb as GTK's own scrollbar draws it.
    RyRectangle trough = vertical ? RyRectangle{rect.x, bar.track_before.y, rect.width,
                                                uint16_t(bar.track_before.height +
                                                         bar.thumb.height + bar.track_after.height)}
                                  : RyRectangle{bar.track_before.x, rect.y,
                                                uint16_t(bar.track_before.width + bar.thumb.width +
                                                         bar.track_after.width),
                                                rect.height};
    // Each stretch is drawn as the whole trough clipped to its own rectangle, so the trough's ends
    // and shading run on across the pieces while each side can have its own pressed state.
    // Stretches of 20 and 50 around a thumb of 30 share one trough of 100.
    if (!IsEmpty(bar.track_before))
        drawn = DrawElement(context, track, state_of(kRyWidgetPartTrackBefore), trough,
                            bar.track_before, nullptr) &&
                drawn;
    if (!IsEmpty(bar.track_after))
        drawn = DrawElement(context, track, state_of(kRyWidgetPartTrackAfter), trough,
                            bar.track_after, nullptr) &&
                drawn;
    if (bar.has_thumb)
    {
        // Under the thumb too, or its rounded ends would show the card through.
        drawn =
            DrawElement(context, track, state_of(kRyWidgetPartNone), trough, bar.thumb, nullptr) &&
            drawn;
        drawn = DrawElement(context, thumb, state_of(kRyWidgetPartThumb), bar.thumb, bar.thumb,
                            nullptr) &&
                drawn;
    }
    return drawn;
}

bool RyGtkTheme::DrawProgress(RyGContext *context, const RyWidgetInfo &info,
                              const RyRectangle &rect)
{
    bool vertical = (info.attributes & kRyWidgetAttributeVertical) != 0;
    uint32_t bar = vertical ? kRyWidgetProgressBarVertical : kRyWidgetProgressBarHorizontal;
    uint32_t fill = vertical ? kRyWidgetProgressFillVertical : kRyWidgetProgressFillHorizontal;
    // Pressed, hover and focus bits are dropped, as a progress bar reacts to nothing but being
    // disabled.
    uint32_t state = info.state & kRyWidgetStateDisabled;
    if (!DrawElement(context, bar, state, rect, rect, nullptr)) return false;
    RyRectangle content = Content(bar, state, rect);
    // An empty content or an empty fill still counts as success: the trough is drawn, and a bar at
    // its start has nothing to fill. The fill is measured inside the trough's insets so that it
    // does not cover the border.
    if (IsEmpty(content)) return true;
    RyRectangle filled = RyProgressFill(info, content);
    if (IsEmpty(filled)) return true;
    return DrawElement(context, fill, state, filled, filled, nullptr);
}

bool RyGtkTheme::DrawSlider(RyGContext *context, const RyWidgetInfo &info, const RyRectangle &rect)
{
    bool vertical = (info.attributes & kRyWidgetAttributeVertical) != 0;
    uint32_t track = vertical ? kRyWidgetSliderTrackVertical : kRyWidgetSliderTrackHorizontal;
    uint32_t thumb = vertical ? kRyWidgetSliderThumbRight : kRyWidgetSliderThumbBottom;
    int32_t track_width, track_height, thumb_width, thumb_height;
    HostGtkStyleMinimumSize(Style(track), 0, track_width, track_height);
    HostGtkStyleMinimumSize(Style(thumb), 0, thumb_width, thumb_height);
    // The minimums keep the slider visible and usable when a theme reports tiny sizes or none. The
    // thumb is made square from its larger side: 14 by 18 gives 18, and 0 by 0 gives 12.
    int32_t track_thickness = std::max(vertical ? track_width : track_height, 4);
    int32_t thumb_side = std::max(std::max(thumb_width, thumb_height), 12);
    RyRectangle track_rect, thumb_rect;
    RySliderLayOut(info, rect, track_thickness, thumb_side, thumb_side, track_rect, thumb_rect);
    return DrawElement(context, track, Piece(info, track, 0).state, track_rect, track_rect,
                       nullptr) &&
           DrawElement(context, thumb, Piece(info, thumb, kRyWidgetPartThumb).state, thumb_rect,
                       thumb_rect, nullptr);
}

// Renders one element on its own into the caller's buffer, row by row with no gap between rows.
// Unlike DrawElement it takes no transform, clip or backing, so a tab comes without the tab row
// behind it. The size is checked before the buffer is touched, and pixels GTK does not paint stay
// transparent.
bool RyGtkTheme::RenderElement(uint32_t type, uint32_t state, int32_t width, int32_t height,
                               std::vector<uint32_t> &r_pixels)
{
    HostGtkStyle *style = Style(type);
    if (style == nullptr || width <= 0 || height <= 0 || width > kLargestElement ||
        height > kLargestElement)
        return false;
    r_pixels.assign(size_t(width) * size_t(height), 0);
    HostGtkBox all = {0, 0, double(width), double(height)};
    HostGtkDrawing drawing = {
        ElementOf(type).paint, GtkState(type, state), nullptr, all, all, nullptr, 0};
    HostGtkPixels target = {r_pixels.data(), width, height, int32_t(width * sizeof(uint32_t))};
    return HostGtkDraw(style, target, drawing);
}

// The rect is where the whole element lies, and clip limits what of it is rendered. Having nothing
// to show is a success, so false means that there was no style, the size was over the limit, or
// the rendering or image creation failed.
bool RyGtkTheme::DrawElement(RyGContext *context, uint32_t type, uint32_t state,
                             const RyRectangle &rect, const RyRectangle &clip,
                             const RyRectangle *leave_out)
{
    HostGtkStyle *style = Style(type);
    if (style == nullptr) return false;
    RyRectangle visible = Intersection(rect, clip);
    if (IsEmpty(visible)) return true;
    RyGAffineTransform t = RyGContextGetDeviceTransform(context);
    // Rotation and skew show in b and c, and mirroring in a negative a or d. All of these take the
    // other path, where scale 1 and offset 0 make the pixel grid that of the element itself.
    bool straight = t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0;
    // Straight transforms render at device resolution the part that lands on the target, so a
    // frame stays one device pixel at any scale; others render at the element's own size and
    // let the image's drawing transform it.
    double sx = straight ? t.a : 1, sy = straight ? t.d : 1;
    double ox = straight ? t.tx : 0, oy = straight ? t.ty : 0;
    // Rounding outwards keeps partly covered edge pixels. With x 10, width 5, scale 1.5 and offset
    // 0.25, the edges 15.25 and 22.75 become 15 and 23, so 8 pixels are rendered.
    double left = std::floor(visible.x * sx + ox), top = std::floor(visible.y * sy + oy);
    double right = std::ceil((visible.x + visible.width) * sx + ox);
    double bottom = std::ceil((visible.y + visible.height) * sy + oy);
    if (straight)
    {
        // Limits the buffer to the target, so a long element that is mostly scrolled away costs
        // just its visible part. This holds only for straight transforms, since otherwise these
        // numbers are not device positions.
        left = std::max(left, 0.0);
        top = std::max(top, 0.0);
        right = std::min(right, double(RyGContextGetWidth(context)));
        bottom = std::min(bottom, double(RyGContextGetHeight(context)));
    }
    if (right <= left || bottom <= top) return true;
    // Checked before the buffer is allocated. It also keeps the row size, at most 8192 times 4
    // bytes, well inside 32 bits.
    if (right - left > kLargestElement || bottom - top > kLargestElement) return false;
    auto width = int32_t(right - left), height = int32_t(bottom - top);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    // Maps engine units to positions within the pixel buffer, whose corner is at left, top. In the
    // example above x 10 becomes 15.25 - 15 = 0.25. An element that starts outside the buffer gets
    // a negative position, so its borders still fall where they belong.
    auto device = [&](const RyRectangle &r) {
        return HostGtkBox{r.x * sx + ox - left, r.y * sy + oy - top, r.width * sx, r.height * sy};
    };
    // Kept in a local of the function because the drawing below refers to it by pointer until the
    // last HostGtkDraw.
    HostGtkBox out = leave_out != nullptr ? device(*leave_out) : HostGtkBox{};
    HostGtkDrawing drawing = {
        ElementOf(type).paint,
        GtkState(type, state),
        type == kRyWidgetPushButton && (state & kRyWidgetStateDefault) != 0 ? "default" : nullptr,
        device(rect),
        device(visible),
        leave_out != nullptr ? &out : nullptr,
        0};
    // A menu item's marks take the colours of the item they sit on, as it is under the mouse.
    if (type == kMenuCheck || type == kMenuRadio || type == kMenuArrow)
        drawing.parent_state = drawing.state & (kHostGtkStatePrelight | kHostGtkStateInsensitive);
    HostGtkPixels target = {pixels.data(), width, height, int32_t(width * sizeof(uint32_t))};
    uint32_t backing = BackingOf(type);
    if (backing != 0)
    {
        // The backing goes into the same pixels first, with the same boxes, so the element blends
        // over it. Only the insensitive bit is kept, so hovering over a tab or an arrow does not
        // light up what lies behind.
        HostGtkDrawing behind = drawing;
        behind.paint = kHostGtkPaintBackground;
        behind.state &= kHostGtkStateInsensitive;
        if (!HostGtkDraw(Style(backing), target, behind)) return false;
    }
    if (!HostGtkDraw(style, target, drawing)) return false;
    // The image uses the pixels in place, so the vector must outlive it. That is why the image is
    // drawn and released before this function returns.
    RyGRaster raster = {kRyGRasterFormatARGB, uint32_t(width), uint32_t(height),
                        uint32_t(width * sizeof(uint32_t)), pixels.data()};
    RyGImageRef image;
    if (!RyGImageCreateWithRasterNoCopy(raster, image)) return false;
    // Undoes the scale and offset, because the context applies its transform again when it draws.
    // In the example, (15 - 0.25) / 1.5 is about 9.83 and 8 / 1.5 about 5.33, which the transform
    // turns back into device pixels 15 to 23. Each rendered pixel thus meets one device pixel, and
    // no filter is needed.
    RyGRectangle destination = {float((left - ox) / sx), float((top - oy) / sy), float(width / sx),
                                float(height / sy)};
    RyGContextDrawImage(context, image, destination, kRyGImageFilterNone);
    RyGImageRelease(image);
    return true;
}
