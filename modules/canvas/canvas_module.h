// The canvas module's start-up and shut-down, its named value types, its error types and the
// name tables behind every property read and written by name ("source over", "radial"). The
// module's initialiser makes them all, in the order error types, name tables, named types,
// default values; its finaliser releases them through the same globals.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyCanvasModuleInitialize(void);
RY_API void RyCanvasModuleFinalize(void);

// The named types of the canvas values, null until the module starts.
RY_API RyTypeInfoRef kRyCanvasRectangleTypeInfo;
RY_API RyTypeInfoRef kRyCanvasPointTypeInfo;
RY_API RyTypeInfoRef kRyCanvasColorTypeInfo;
RY_API RyTypeInfoRef kRyCanvasTransformTypeInfo;
RY_API RyTypeInfoRef kRyCanvasImageTypeInfo;
RY_API RyTypeInfoRef kRyCanvasPaintTypeInfo;
RY_API RyTypeInfoRef kRyCanvasSolidPaintTypeInfo;
RY_API RyTypeInfoRef kRyCanvasPatternTypeInfo;
RY_API RyTypeInfoRef kRyCanvasGradientTypeInfo;
RY_API RyTypeInfoRef kRyCanvasGradientStopTypeInfo;
RY_API RyTypeInfoRef kRyCanvasPathTypeInfo;
RY_API RyTypeInfoRef kRyCanvasEffectTypeInfo;
RY_API RyTypeInfoRef kRyCanvasFontTypeInfo;
RY_API RyTypeInfoRef kRyCanvasTypeInfo;

// The same types for the module's foreign type entries; no reference is added.
RY_API RyTypeInfoRef RyCanvasRectangleTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasPointTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasColorTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasTransformTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasImageTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasPaintTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasSolidPaintTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasPatternTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasGradientTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasGradientStopTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasPathTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasEffectTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasFontTypeInfo(void);
RY_API RyTypeInfoRef RyCanvasTypeInfo(void);

// The module's error types, each "com.vantrel.canvas." and its name, in domain "canvas".
enum RyCanvasError : uint32_t
{
    kRyCanvasErrorRectangleListFormat,
    kRyCanvasErrorPointListFormat,
    kRyCanvasErrorColorListFormat,
    kRyCanvasErrorScaleListFormat,
    kRyCanvasErrorTranslationListFormat,
    kRyCanvasErrorSkewListFormat,
    kRyCanvasErrorRadiiListFormat,
    kRyCanvasErrorImageSizeListFormat,
    kRyCanvasErrorTransformMatrixListFormat,
    kRyCanvasErrorTransformDecompose,
    kRyCanvasErrorImageRepReferenced,
    kRyCanvasErrorImageRepData,
    kRyCanvasErrorImageRepPixels,
    kRyCanvasErrorImageRepGetGeometry,
    kRyCanvasErrorImageRepGetMetadata,
    kRyCanvasErrorImageRepGetDensity,
    kRyCanvasErrorImageRepLock,
    kRyCanvasErrorGradientInvalidRamp,
    kRyCanvasErrorGradientStopRange,
    kRyCanvasErrorGradientStopOrder,
    kRyCanvasErrorGradientType,
    kRyCanvasErrorEffectInvalidProperty,
    kRyCanvasErrorEffectPropertyNotAvailable,
    kRyCanvasErrorEffectPropertyInvalidValue,
    kRyCanvasErrorPathPointListFormat,
    kRyCanvasErrorSVGPathParse,
    kRyCanvasErrorCount,
};

RY_API RyTypeInfoRef RyCanvasErrorTypeInfo(RyCanvasError error);
// Throws an error of the type with no info; answers false.
RY_API bool RyCanvasThrow(RyCanvasError error);

// The tables of names behind the properties read and written as strings. Each slot's index is
// the value the name stands for.
enum RyCanvasNameTable : uint32_t
{
    kRyCanvasNameTableBlendModes,
    kRyCanvasNameTableEffectTypes,
    kRyCanvasNameTableEffectProperties,
    kRyCanvasNameTableEffectSources,
    kRyCanvasNameTableGradientTypes,
    kRyCanvasNameTableFillRules,
    kRyCanvasNameTableImageResizeQualities,
    kRyCanvasNameTableJoinStyles,
    kRyCanvasNameTableCapStyles,
    kRyCanvasNameTableCount,
};

// The first slot whose name equals the text caselessly (normalised); false when none does.
RY_API [[nodiscard]] bool RyCanvasNameTableFind(RyCanvasNameTable table, RyStringRef name,
                                                uint32_t &r_index);
// The slot's name, or null for an index past the table or an empty slot; no reference is added.
RY_API RyNameRef RyCanvasNameTableGetName(RyCanvasNameTable table, uint32_t index);
// The number of slots of a table, empty ones included.
RY_API uint32_t RyCanvasNameTableGetSize(RyCanvasNameTable table);

// The shared values made at start: the identity transform, opaque black and the empty path. No
// reference is added.
RY_API RyCustomValueRef RyCanvasDefaultTransform(void);
RY_API RyCustomValueRef RyCanvasDefaultColor(void);
RY_API RyCustomValueRef RyCanvasDefaultPath(void);
