// What the dispatch root answers as an object: the end of property inheritance, so every
// inherited text, colour, pixel and pattern property has a value here, and none can be set
// (an object cannot change what it inherits from nothing).
#include "foundation/strings/strings.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "script/property_table.h"

namespace
{

// Each "first" id starts a run of eight, one per slot: pixels 231 to 238, colours 239 to 246,
// patterns 248 to 255. Id 247 lies between two runs and has no row here.
enum : uint32_t
{
    kFirstPixel = 231,
    kFirstColor = 239,
    kFirstPattern = 248,
    kTextAlign = 297,
    kTextFont = 298,
    kTextHeight = 299,
    kTextSize = 300,
    kTextStyle = 661,
};

constexpr uint16_t kDefaultTextSize = 14;
constexpr uint16_t kDefaultTextHeight = 18;
// The text style word of plain text.
constexpr uint32_t kPlainTextStyle = 85;

// The caller gets a reference of its own, which it must release; the same holds for GetColorName.
void GetTextFont(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(RyNameGetString(kRyHelveticaName));
}

// The getters write through an untyped pointer, so the value type in a row must match the getter's
// width. A 32-bit getter in a 16-bit row would write past the caller's variable.
template <uint16_t Value> void GetUInt16(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<uint16_t *>(r_value) = Value;
}

template <uint32_t Value> void GetUInt32(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = Value;
}

template <uint32_t Slot> void GetColorName(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) =
        RyValueRetain(RySTR(RyDispatch::GetDefaultColorName(Slot)));
}

// The slot is a template argument because a getter is a plain function with no room for one. Id
// 232 is kFirstPixel + 1, so its row uses GetPixel<1> and answers the default pixel of slot 1.
template <uint32_t Slot> void GetPixel(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = RyDispatch::GetDefaultPixel(Slot);
}

// The null after the type is the place of a setter, and leaving it empty in every row is what
// makes these properties read-only.
constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type, RyPropertyGetter getter)
{
    return {id, false, type, nullptr, getter, nullptr, false, false, kRyPropertyModeObject};
}

constexpr RyPropertyInfo kRows[] = {
    Row(kTextFont, kRyPropertyTypeString, GetTextFont),
    Row(kTextSize, kRyPropertyTypeUInt16, GetUInt16<kDefaultTextSize>),
    Row(kTextAlign, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kTextStyle, kRyPropertyTypeUInt32, GetUInt32<kPlainTextStyle>),
    Row(kTextHeight, kRyPropertyTypeUInt16, GetUInt16<kDefaultTextHeight>),
    Row(kFirstColor + 0, kRyPropertyTypeString, GetColorName<0>),
    Row(kFirstColor + 1, kRyPropertyTypeString, GetColorName<1>),
    Row(kFirstColor + 2, kRyPropertyTypeString, GetColorName<2>),
    Row(kFirstColor + 3, kRyPropertyTypeString, GetColorName<3>),
    Row(kFirstColor + 4, kRyPropertyTypeString, GetColorName<4>),
    Row(kFirstColor + 5, kRyPropertyTypeString, GetColorName<5>),
    Row(kFirstColor + 6, kRyPropertyTypeString, GetColorName<6>),
    Row(kFirstColor + 7, kRyPropertyTypeString, GetColorName<7>),
    Row(kFirstPixel + 0, kRyPropertyTypeUInt32, GetPixel<0>),
    Row(kFirstPixel + 1, kRyPropertyTypeUInt32, GetPixel<1>),
    Row(kFirstPixel + 2, kRyPropertyTypeUInt32, GetPixel<2>),
    Row(kFirstPixel + 3, kRyPropertyTypeUInt32, GetPixel<3>),
    Row(kFirstPixel + 4, kRyPropertyTypeUInt32, GetPixel<4>),
    Row(kFirstPixel + 5, kRyPropertyTypeUInt32, GetPixel<5>),
    Row(kFirstPixel + 6, kRyPropertyTypeUInt32, GetPixel<6>),
    Row(kFirstPixel + 7, kRyPropertyTypeUInt32, GetPixel<7>),
    Row(kFirstPattern + 0, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kFirstPattern + 1, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kFirstPattern + 2, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kFirstPattern + 3, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kFirstPattern + 4, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kFirstPattern + 5, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kFirstPattern + 6, kRyPropertyTypeUInt32, GetUInt32<0>),
    Row(kFirstPattern + 7, kRyPropertyTypeUInt32, GetUInt32<0>),
};

// Both the index and the table are built from kRows at compile time and have static lifetime, so
// the pointer GetPropertyTable returns stays valid and is shared by all callers.
constexpr auto kIndex = RyPropertyIndexMake(kRows);
constexpr RyPropertyTable kTable = RyPropertyTableMake(kRows, kIndex);

// Keeps the high byte of each 16-bit component and packs them as red, green, blue from the top:
// 0xFFFF, 0x8000, 0x1234 gives 0xFF8012. The low bytes are lost, so close colours can share a
// pixel.
uint32_t ToPixel(const RyColor &color)
{
    return uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 | (color.blue >> 8);
}

} // namespace

const RyPropertyTable *RyDispatch::GetPropertyTable() const
{
    return &kTable;
}

// The colours are read from the screen at each call, not stored, so a screen context must be
// available whenever a pixel property is asked for.
uint32_t RyDispatch::GetDefaultPixel(uint32_t slot)
{
    // The window background behind everything, the lit top edge of a 3-D border, and the
    // screen's black for the rest.
    const RyScreenContext &screen = RyScreenContextGet();
    // Slots are the offsets used in the rows above, and a number outside 0 to 7 falls to black as
    // well instead of failing.
    switch (slot)
    {
    case 1:
        return ToPixel(screen.GetLightGray());
    case 4:
        return ToPixel(screen.GetWhite());
    default:
        return ToPixel(screen.GetBlack());
    }
}
