// Most of what scripts read and write of an object's own properties is one field of it: a
// flag, a small number, a side of its rectangle. A place in a script that reads or writes the
// same property of object after object (the property site) asks once whether a row's accessor
// is one of these and then does the same work itself, without the call through the row and the
// status check after it: these accessors never fail. The accessors are written over the same
// inline functions, so the two ways cannot come apart.
#pragma once

#include <cstdint>

#include "objects/object/object.h"
#include "script/property_table.h"

enum RyPlainPropertyKind : uint8_t
{
    kRyPlainPropertyNone,
    // A persistent flag bit, or its opposite.
    kRyPlainPropertyFlag,
    // Writing the traversal flag: cleared, it takes the focus away too.
    kRyPlainPropertyTraversalOn,
    kRyPlainPropertyBorderWidth,
    kRyPlainPropertyShadowOffset,
    kRyPlainPropertyBlendLevel,
    kRyPlainPropertyLeft,
    kRyPlainPropertyTop,
    kRyPlainPropertyWidth,
    kRyPlainPropertyHeight,
};

struct RyPlainProperty
{
    RyPlainPropertyKind kind;
    bool inverted;
    uint32_t bit;
};

// What the row's getter or setter does when it is one of the object class's plain ones and
// the row's form is the one that accessor reads or writes; kind none for every other row, a
// subclass's own accessors included.
RyPlainProperty RyObjectPlainGetterOf(const RyPropertyInfo &row);
RyPlainProperty RyObjectPlainSetterOf(const RyPropertyInfo &row);

// A moved or resized object keeps its centre unless its location is locked.
constexpr uint32_t kRyPlainFlagLockLocation = 0x8000000;

inline bool RyObjectPlainFlag(const RyObject &object, uint32_t bit, bool inverted)
{
    return ((object.GetFlags() & bit) != 0) != inverted;
}

inline uint32_t RyObjectBlendLevel(const RyObject &object)
{
    return 100u - object.GetOpacity();
}

// Only an open object has anything on screen to redraw.
inline void RyObjectRedrawIfOpen(RyObject &object)
{
    if (object.GetOpenCount() != 0) object.RedrawAllIfOpen();
}

inline void RyObjectChangeFlagAndRedraw(RyObject &object, bool set, uint32_t bit)
{
    if (object.ChangeFlag(set, bit)) RyObjectRedrawIfOpen(object);
}

constexpr uint32_t kRyPlainFlagTraversalOn = 0x2000;

inline void RyObjectSetTraversalOn(RyObject &object, bool on)
{
    if (!object.ChangeFlag(on, kRyPlainFlagTraversalOn)) return;
    if (!on) object.SetState(false, kRyObjectStateFocused);
    RyObjectRedrawIfOpen(object);
}

inline void RyObjectSetBorderWidthAndRedraw(RyObject &object, uint16_t width)
{
    object.SetBorderWidth(uint8_t(width));
    RyObjectRedrawIfOpen(object);
}

inline void RyObjectSetShadowOffsetAndRedraw(RyObject &object, int16_t offset)
{
    object.SetShadowOffset(int8_t(offset));
    RyObjectRedrawIfOpen(object);
}

// Levels above 100 are fully transparent.
inline void RyObjectSetBlendLevel(RyObject &object, uint16_t level)
{
    uint8_t opacity = level <= 100 ? uint8_t(100 - level) : 0;
    if (opacity == object.GetOpacity()) return;
    object.SetOpacity(opacity);
    RyObjectRedrawIfOpen(object);
}

// The geometry rows: a side moves the rectangle, a size keeps the centre unless the location
// is locked, and sizes below 2 become 1. A rectangle that stays as it was changes nothing, so
// the change is not asked for.
inline void RyObjectMoveRect(RyObject &object, const RyRectangle &rect)
{
    const RyRectangle &old = object.GetRect();
    if (old.x != rect.x || old.y != rect.y || old.width != rect.width || old.height != rect.height)
        object.ChangeRect(rect);
}

inline void RyObjectSetLeft(RyObject &object, int16_t left)
{
    RyRectangle rect = object.GetRect();
    rect.x = left;
    RyObjectMoveRect(object, rect);
}

inline void RyObjectSetTop(RyObject &object, int16_t top)
{
    RyRectangle rect = object.GetRect();
    rect.y = top;
    RyObjectMoveRect(object, rect);
}

inline void RyObjectSetWidth(RyObject &object, int32_t size)
{
    RyRectangle rect = object.GetRect();
    if ((object.GetFlags() & kRyPlainFlagLockLocation) == 0)
        rect.x = int16_t(rect.x + ((int32_t(rect.width) - size) >> 1));
    rect.width = uint16_t(size < 2 ? 1 : size);
    RyObjectMoveRect(object, rect);
}

inline void RyObjectSetHeight(RyObject &object, int32_t size)
{
    RyRectangle rect = object.GetRect();
    if ((object.GetFlags() & kRyPlainFlagLockLocation) == 0)
        rect.y = int16_t(rect.y + ((int32_t(rect.height) - size) >> 1));
    rect.height = uint16_t(size < 2 ? 1 : size);
    RyObjectMoveRect(object, rect);
}

// What the getter delivers, in its row's width, widened to 32 bits; false, with nothing
// read, for a form that is none of these.
inline bool RyObjectPlainGet(const RyObject &object, const RyPlainProperty &form, int32_t &r_value)
{
    switch (form.kind)
    {
    case kRyPlainPropertyFlag:
        r_value = RyObjectPlainFlag(object, form.bit, form.inverted);
        return true;
    case kRyPlainPropertyBorderWidth:
        r_value = object.GetBorderWidth();
        return true;
    case kRyPlainPropertyShadowOffset:
        r_value = object.GetShadowOffset();
        return true;
    case kRyPlainPropertyBlendLevel:
        r_value = uint16_t(RyObjectBlendLevel(object));
        return true;
    case kRyPlainPropertyLeft:
        r_value = object.GetRect().x;
        return true;
    case kRyPlainPropertyTop:
        r_value = object.GetRect().y;
        return true;
    case kRyPlainPropertyWidth:
        r_value = object.GetRect().width;
        return true;
    case kRyPlainPropertyHeight:
        r_value = object.GetRect().height;
        return true;
    case kRyPlainPropertyNone:
    case kRyPlainPropertyTraversalOn:
        return false;
    }
    // A form is always one of the kinds above, so the compiler need not check its range.
    __builtin_unreachable();
}

// What the setter does with the value it takes, given in its row's width, widened; false,
// with nothing done, for a form that is none of these.
inline bool RyObjectPlainSet(RyObject &object, const RyPlainProperty &form, int32_t value)
{
    switch (form.kind)
    {
    case kRyPlainPropertyFlag:
        RyObjectChangeFlagAndRedraw(object, (value != 0) != form.inverted, form.bit);
        return true;
    case kRyPlainPropertyTraversalOn:
        RyObjectSetTraversalOn(object, value != 0);
        return true;
    case kRyPlainPropertyBorderWidth:
        RyObjectSetBorderWidthAndRedraw(object, uint16_t(value));
        return true;
    case kRyPlainPropertyShadowOffset:
        RyObjectSetShadowOffsetAndRedraw(object, int16_t(value));
        return true;
    case kRyPlainPropertyBlendLevel:
        RyObjectSetBlendLevel(object, uint16_t(value));
        return true;
    case kRyPlainPropertyLeft:
        RyObjectSetLeft(object, int16_t(value));
        return true;
    case kRyPlainPropertyTop:
        RyObjectSetTop(object, int16_t(value));
        return true;
    case kRyPlainPropertyWidth:
        RyObjectSetWidth(object, uint16_t(value));
        return true;
    case kRyPlainPropertyHeight:
        RyObjectSetHeight(object, uint16_t(value));
        return true;
    case kRyPlainPropertyNone:
        return false;
    }
    // A form is always one of the kinds above, so the compiler need not check its range.
    __builtin_unreachable();
}
