// The canvas module's start-up and shut-down. Everything the module makes lives in the globals
// here from initialisation to finalisation; a start-up that fails part way leaves what it made,
// and the finaliser releases whatever the globals hold, so the two always pair.
#include "modules/canvas/canvas_module.h"

#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_path.h"
#include "modules/canvas/canvas_values_internal.h"

// Builds the module's error types, name tables, value types and default values from constant
// tables, and answers lookups on them. Start-up runs four steps and stops at the first that fails;
// the last step makes values with the types that the third has stored. The lookups hand out what
// the globals hold without adding a reference, so a caller who keeps a result must retain it. Rows
// of the error and name tables stand in the order of their enums or property values, because those
// numbers are used directly as indexes.
RyTypeInfoRef kRyCanvasRectangleTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasPointTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasColorTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasTransformTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasImageTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasPaintTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasSolidPaintTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasPatternTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasGradientTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasGradientStopTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasPathTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasEffectTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasFontTypeInfo = nullptr;
RyTypeInfoRef kRyCanvasTypeInfo = nullptr;

namespace
{

// One row of kErrors: the error's name without its prefix, and its message, which may hold
// placeholders such as %{property}.
struct ErrorType
{
    const char *name;
    const char *message;
};

// In the order of RyCanvasError.
const ErrorType kErrors[kRyCanvasErrorCount] = {
    {"RectangleListFormatError", "Rectangle parameter must be a list of 4 numbers."},
    {"PointListFormatError", "Point parameter must be a list of 2 numbers."},
    {"ColorListFormatError", "Color parameter must be a list of 3 or 4 numbers between 0 and 1."},
    {"ScaleListFormatError", "Scale parameter must be a list of 1 or 2 numbers."},
    {"TranslationListFormatError", "Translation parameter must be a list of 2 numbers."},
    {"SkewListFormatError", "Skew parameter must be a list of 2 numbers."},
    {"RadiiListFormatError", "Radii parameter must be a list of 2 numbers."},
    {"ImageSizeListFormatError",
     "image size parameter must be a list of 2 integers greater than 0."},
    {"TransformMatrixListFormatError", "transform matrix parameter must be a list of 6 numbers."},
    {"TransformDecomposeError", "Unable to decompose transform matrix."},
    {"ImageRepReferencedError", "Unable to create image from reference."},
    {"ImageRepDataError", "Unable to create image from data."},
    {"ImageRepPixelsError", "Unable to create image with pixels."},
    {"ImageRepGetGeometryError", "Unable to get image geometry."},
    {"ImageRepGetMetadataError", "Unable to get image metadata."},
    {"ImageRepGetDensityError", "Unable to get image density."},
    {"ImageRepLockError", "Unable to lock image pixels."},
    {"GradientInvalidRampError", "Gradient ramps must have at least one stop."},
    {"GradientStopRangeError", "Gradient stop offset must be between 0 and 1."},
    {"GradientStopOrderError", "Gradient stops must be provided in order of increasing offset."},
    {"GradientTypeError", "Unrecognised gradient type."},
    {"EffectInvalidPropertyError", "Unrecognised effect property \"%{property}\"."},
    {"EffectPropertyNotAvailableError",
     "Property \"%{property}\" not valid for effect type %{type}"},
    {"EffectPropertyInvalidValueError",
     "Invalid value for effect property \"%{property}\" - %{value}"},
    {"PathPointListFormatError", "Invalid value in list of points."},
    {"SVGPathParseError", "Unable to parse path data: \"%{reason}\" at position %{position}"},
};

// Filled by CreateErrors at the same indexes as kErrors, so an RyCanvasError value picks its type
// without a search.
RyTypeInfoRef s_errors[kRyCanvasErrorCount] = {};

// Null entries are empty slots.
const char *const kBlendModes[54] = {
    "clear",
    "copy",
    "source over",
    "source in",
    "source out",
    "source atop",
    "destination over",
    "destination in",
    "destination out",
    "destination atop",
    "xor",
    "plus darker",
    "plus lighter",
    "multiply",
    "screen",
    "overlay",
    "darken",
    "lighten",
    "color dodge",
    "color burn",
    "soft light",
    "hard light",
    "difference",
    "exclusion",
    "hue",
    "saturation",
    "color",
    "luminosity",
};
// A text's position is the number the property is stored as: "outer shadow" is 2 here. Moving or
// inserting a text changes the meaning of the numbers after it.
const char *const kEffectTypes[] = {"color overlay", "inner shadow", "outer shadow", "inner glow",
                                    "outer glow"};
const char *const kEffectProperties[] = {"color",    "blend mode", "size",     "spread",
                                         "distance", "angle",      "knockout", "source"};
const char *const kEffectSources[] = {"edge", "center"};
// A gradient keeps the index in this array as its function, from 0 for "linear" to 6 for "sqrtxy".
const char *const kGradientTypes[] = {"linear", "radial", "conical", "diamond",
                                      "spiral", "xy",     "sqrtxy"};
const char *const kFillRules[] = {"non zero", "even odd"};
const char *const kResizeQualities[] = {"none", "low", "medium", "high"};
const char *const kJoinStyles[] = {"bevel", "round", "miter"};
const char *const kCapStyles[] = {"butt", "round", "square"};

// Pairs the constant texts with the names made from them, slot by slot. The name array has the
// length of the longest table, the blend modes; in the shorter tables its tail stays null.
struct NameTable
{
    const char *const *texts;
    // Slots that belong to this table, empty ones included. Lookups stop here, so they do not
    // reach the null tail of names.
    uint32_t size;
    RyNameRef names[54];
};

// Takes N from the array's own type, so the size follows the texts: 2 for kFillRules, 54 for
// kBlendModes. The empty braces start each name as null, which is what marks a slot as empty
// later.
template <size_t N> constexpr NameTable Table(const char *const (&texts)[N])
{
    return {texts, uint32_t(N), {}};
}

// In the order of RyCanvasNameTable.
NameTable s_tables[kRyCanvasNameTableCount] = {
    Table(kBlendModes),      Table(kEffectTypes),   Table(kEffectProperties),
    Table(kEffectSources),   Table(kGradientTypes), Table(kFillRules),
    Table(kResizeQualities), Table(kJoinStyles),    Table(kCapStyles),
};

// Paint has no values of its own.
const RyValueCustomCallbacks kNoCallbacks = {0,       nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr};

// One row of kTypes. The base and the result are pointers to the globals and not their values,
// because the globals are still null when this table is initialised; CreateTypes looks through the
// pointers when it reaches the row.
struct NamedType
{
    const char *name;
    // Null for a type without a base. Otherwise an earlier row must fill the global it points to.
    RyTypeInfoRef *base;
    const RyValueCustomCallbacks *callbacks;
    RyTypeInfoRef *type;
};

// The paint types follow Paint, their base.
const NamedType kTypes[] = {
    {"Rectangle", nullptr, &kRyCanvasRectangleCallbacks, &kRyCanvasRectangleTypeInfo},
    {"Point", nullptr, &kRyCanvasPointCallbacks, &kRyCanvasPointTypeInfo},
    {"Color", nullptr, &kRyCanvasColorCallbacks, &kRyCanvasColorTypeInfo},
    {"Transform", nullptr, &kRyCanvasTransformCallbacks, &kRyCanvasTransformTypeInfo},
    {"Image", nullptr, &kRyCanvasImageCallbacks, &kRyCanvasImageTypeInfo},
    {"Paint", nullptr, &kNoCallbacks, &kRyCanvasPaintTypeInfo},
    {"SolidPaint", &kRyCanvasPaintTypeInfo, &kRyCanvasSolidPaintCallbacks,
     &kRyCanvasSolidPaintTypeInfo},
    {"Pattern", &kRyCanvasPaintTypeInfo, &kRyCanvasPatternCallbacks, &kRyCanvasPatternTypeInfo},
    {"Gradient", &kRyCanvasPaintTypeInfo, &kRyCanvasGradientCallbacks, &kRyCanvasGradientTypeInfo},
    {"GradientStop", nullptr, &kRyCanvasGradientStopCallbacks, &kRyCanvasGradientStopTypeInfo},
    {"Path", nullptr, &kRyCanvasPathCallbacks, &kRyCanvasPathTypeInfo},
    {"Effect", nullptr, &kRyCanvasEffectCallbacks, &kRyCanvasEffectTypeInfo},
    {"Font", nullptr, &kRyCanvasFontCallbacks, &kRyCanvasFontTypeInfo},
    {"Canvas", nullptr, &kRyCanvasCanvasCallbacks, &kRyCanvasTypeInfo},
};

// The three shared defaults, made last in start-up and lent out by the RyCanvasDefault functions.
RyCustomValueRef s_identity = nullptr;
RyCustomValueRef s_black = nullptr;
RyCustomValueRef s_empty_path = nullptr;

// Puts the module's prefix before a short name and makes a name of the result; error types and
// value types both get their full names here. The formatted string is a temporary, released on
// return whether or not the name was made.
bool FullName(const char *name, RyNameRef &r_name)
{
    RyOwned<RyString> text;
    return RyStringFormat(text.out(), "com.vantrel.canvas.%s", name) && RyNameCreate(text, r_name);
}

// One domain name serves the whole set, while name and message are temporaries of a single round.
// If the fourth row failed, s_errors[0] to s_errors[2] would be set and the rest still null.
bool CreateErrors()
{
    RyOwned<RyName> domain;
    if (!RyNameCreate(RySTR("canvas"), domain.out())) return false;
    for (uint32_t i = 0; i < kRyCanvasErrorCount; i++)
    {
        RyOwned<RyName> name;
        RyOwned<RyString> message;
        if (!FullName(kErrors[i].name, name.out()) ||
            !RyStringCreateWithCString(kErrors[i].message, message.out()) ||
            !RyNamedErrorTypeInfoCreate(name, domain, message, s_errors[i]))
            return false;
    }
    return true;
}

bool CreateTables()
{
    for (NameTable &table : s_tables)
        for (uint32_t i = 0; i < table.size; i++)
        {
            // A skipped slot keeps its index and its null name, so the index of a name stays equal
            // to that of its text.
            if (table.texts[i] == nullptr) continue;
            RyOwned<RyString> text;
            if (!RyStringCreateWithCString(table.texts[i], text.out()) ||
                !RyNameCreate(text, table.names[i]))
                return false;
        }
    return true;
}

// Goes through kTypes from the top, which is what makes reading *type.base possible: when
// "SolidPaint" is reached, the "Paint" row has already filled kRyCanvasPaintTypeInfo. With the
// rows swapped, null would be passed as the base. A row without a base passes kRyNullTypeInfo.
bool CreateTypes()
{
    for (const NamedType &type : kTypes)
    {
        RyOwned<RyName> name;
        if (!FullName(type.name, name.out()) ||
            !RyNamedCustomTypeInfoCreate(name, type.base ? *type.base : kRyNullTypeInfo,
                                         type.callbacks, *type.type))
            return false;
    }
    return true;
}

// Must run after CreateTypes, since the colour is made directly with kRyCanvasColorTypeInfo. The
// values are made one after the other, and a failure leaves the later globals null.
bool CreateDefaults()
{
    RyGPathRef empty = nullptr;
    if (!RyGPathCreateMutable(empty)) return RyErrorThrowOutOfMemory();
    bool made =
        RyCanvasTransformCreateWithGTransform(RyGAffineTransformMakeIdentity(), s_identity) &&
        RyCanvasValueCreate(kRyCanvasColorTypeInfo, RyCanvasColorPayload{0, 0, 0, 1}, s_black) &&
        RyCanvasPathCreateWithGPath(empty, s_empty_path);
    // Reached on success and on failure alike, so this function's own reference to the graphics
    // path is given up in both cases.
    RyGPathRelease(empty);
    return made;
}

// Releases what a global holds and sets it to null, so that the global does not keep pointing at a
// released value and reads as it did before start-up.
template <typename T> void Drop(T *&x_value)
{
    RyValueRelease(x_value);
    x_value = nullptr;
}

} // namespace

// The order matters for the last two steps, as the defaults are values of the named types. The
// chain stops at the first false, and steps after it do not run.
bool RyCanvasModuleInitialize(void)
{
    return CreateErrors() && CreateTables() && CreateTypes() && CreateDefaults();
}

// Works roughly backwards through start-up. The default values go before the types they were made
// with, and the font and geometry parts are finalised while types, names and errors are still in
// place.
void RyCanvasModuleFinalize(void)
{
    RyCanvasFontFinalize();
    RyCanvasGeometryFinalize();
    Drop(s_empty_path);
    Drop(s_black);
    Drop(s_identity);
    for (const NamedType &type : kTypes)
        Drop(*type.type);
    // Covers the whole array of 54 names and not just the table's size, so Drop also meets the
    // null slots.
    for (NameTable &table : s_tables)
        for (RyNameRef &name : table.names)
            Drop(name);
    for (RyTypeInfoRef &error : s_errors)
        Drop(error);
}

// This and the accessors below read their global at each call, so they answer null until
// CreateTypes has filled it and again after the finaliser.
RyTypeInfoRef RyCanvasRectangleTypeInfo(void)
{
    return kRyCanvasRectangleTypeInfo;
}
RyTypeInfoRef RyCanvasPointTypeInfo(void)
{
    return kRyCanvasPointTypeInfo;
}
RyTypeInfoRef RyCanvasColorTypeInfo(void)
{
    return kRyCanvasColorTypeInfo;
}
RyTypeInfoRef RyCanvasTransformTypeInfo(void)
{
    return kRyCanvasTransformTypeInfo;
}
RyTypeInfoRef RyCanvasImageTypeInfo(void)
{
    return kRyCanvasImageTypeInfo;
}
RyTypeInfoRef RyCanvasPaintTypeInfo(void)
{
    return kRyCanvasPaintTypeInfo;
}
RyTypeInfoRef RyCanvasSolidPaintTypeInfo(void)
{
    return kRyCanvasSolidPaintTypeInfo;
}
RyTypeInfoRef RyCanvasPatternTypeInfo(void)
{
    return kRyCanvasPatternTypeInfo;
}
RyTypeInfoRef RyCanvasGradientTypeInfo(void)
{
    return kRyCanvasGradientTypeInfo;
}
RyTypeInfoRef RyCanvasGradientStopTypeInfo(void)
{
    return kRyCanvasGradientStopTypeInfo;
}
RyTypeInfoRef RyCanvasPathTypeInfo(void)
{
    return kRyCanvasPathTypeInfo;
}
RyTypeInfoRef RyCanvasEffectTypeInfo(void)
{
    return kRyCanvasEffectTypeInfo;
}
RyTypeInfoRef RyCanvasFontTypeInfo(void)
{
    return kRyCanvasFontTypeInfo;
}
RyTypeInfoRef RyCanvasTypeInfo(void)
{
    return kRyCanvasTypeInfo;
}

// The count itself and anything above it give null instead of reading past s_errors.
RyTypeInfoRef RyCanvasErrorTypeInfo(RyCanvasError error)
{
    return error < kRyCanvasErrorCount ? s_errors[error] : nullptr;
}

// Passes null as the error's info, so a message with placeholders, such as "Unrecognised effect
// property", gets no values for them by this route.
bool RyCanvasThrow(RyCanvasError error)
{
    return RyErrorCreateAndThrow(RyCanvasErrorTypeInfo(error), nullptr);
}

// Searches from slot 0, so the lowest index wins if two names match. "radial" in the gradient
// types gives 1. r_index is written on a match only, and the table must be below
// kRyCanvasNameTableCount, as it is used as an index unchecked. Empty slots are passed over before
// their string is asked for.
bool RyCanvasNameTableFind(RyCanvasNameTable table, RyStringRef name, uint32_t &r_index)
{
    const NameTable &entries = s_tables[table];
    for (uint32_t i = 0; i < entries.size; i++)
        if (entries.names[i] != nullptr &&
            RyStringIsEqualTo(RyNameGetString(entries.names[i]), name, kRyStringOptionFolded))
        {
            r_index = i;
            return true;
        }
    return false;
}

// In the blend modes, index 2 gives "source over", 40 gives null because the slot is empty, and 60
// gives null because it is past the table. The table argument itself is not checked.
RyNameRef RyCanvasNameTableGetName(RyCanvasNameTable table, uint32_t index)
{
    const NameTable &entries = s_tables[table];
    return index < entries.size ? entries.names[index] : nullptr;
}

// Gives 54 for the blend modes although 28 of them have names, so a caller looping up to the size
// must expect null names.
uint32_t RyCanvasNameTableGetSize(RyCanvasNameTable table)
{
    return s_tables[table].size;
}

// This and the two below give null until CreateDefaults has made the value.
RyCustomValueRef RyCanvasDefaultTransform(void)
{
    return s_identity;
}

RyCustomValueRef RyCanvasDefaultColor(void)
{
    return s_black;
}

RyCustomValueRef RyCanvasDefaultPath(void)
{
    return s_empty_path;
}
