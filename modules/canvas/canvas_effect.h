// The canvas module's effects: a colour overlay, inner and outer shadows and glows, described by
// a type and the properties that type has, and handed to the graphics library when a layer with
// an effect begins. Types by number: 0 color overlay, 1 inner shadow, 2 outer shadow, 3 inner
// glow, 4 outer glow.
#pragma once

#include "foundation/api.h"
#include "graphics/layer.h"

RY_API [[nodiscard]] bool RyCanvasEffectEvaluateType(uint32_t type, uint32_t &r_type);
RY_API [[nodiscard]] bool RyCanvasEffectMake(uint32_t type, RyCustomValueRef &r_effect);
// The defaults, then each (key, value) of the array in its order; the first mistake ends it.
RY_API [[nodiscard]] bool RyCanvasEffectMakeWithPropertyArray(uint32_t type, RyArrayRef properties,
                                                              RyCustomValueRef &r_effect);
RY_API [[nodiscard]] bool RyCanvasEffectGetTypeAsString(RyCustomValueRef effect,
                                                        RyStringRef &r_type);
RY_API [[nodiscard]] bool RyCanvasEffectGetColor(RyCustomValueRef effect,
                                                 RyCustomValueRef &r_color);
RY_API [[nodiscard]] bool RyCanvasEffectSetColor(RyCustomValueRef color,
                                                 RyCustomValueRef &x_effect);
RY_API [[nodiscard]] bool RyCanvasEffectGetBlendModeAsString(RyCustomValueRef effect,
                                                             RyStringRef &r_mode);
RY_API [[nodiscard]] bool RyCanvasEffectSetBlendModeAsString(RyStringRef mode,
                                                             RyCustomValueRef &x_effect);
// The getters and setters below fail with EffectPropertyNotAvailableError when the effect's type
// lacks the property.
RY_API [[nodiscard]] bool RyCanvasEffectGetSize(RyCustomValueRef effect, float &r_value);
RY_API [[nodiscard]] bool RyCanvasEffectSetSize(float value, RyCustomValueRef &x_effect);
RY_API [[nodiscard]] bool RyCanvasEffectGetSpread(RyCustomValueRef effect, float &r_value);
RY_API [[nodiscard]] bool RyCanvasEffectSetSpread(float value, RyCustomValueRef &x_effect);
RY_API [[nodiscard]] bool RyCanvasEffectGetDistance(RyCustomValueRef effect, float &r_value);
RY_API [[nodiscard]] bool RyCanvasEffectSetDistance(float value, RyCustomValueRef &x_effect);
RY_API [[nodiscard]] bool RyCanvasEffectGetAngle(RyCustomValueRef effect, float &r_value);
RY_API [[nodiscard]] bool RyCanvasEffectSetAngle(float value, RyCustomValueRef &x_effect);
RY_API [[nodiscard]] bool RyCanvasEffectGetKnockOut(RyCustomValueRef effect, bool &r_value);
RY_API [[nodiscard]] bool RyCanvasEffectSetKnockOut(bool value, RyCustomValueRef &x_effect);
RY_API [[nodiscard]] bool RyCanvasEffectGetSourceAsString(RyCustomValueRef effect,
                                                          RyStringRef &r_source);
RY_API [[nodiscard]] bool RyCanvasEffectSetSourceAsString(RyStringRef source,
                                                          RyCustomValueRef &x_effect);

// The graphics library's record for the effect: only its own slot filled and flagged, the
// spread held to 0..1, shadow offsets from the distance and the angle.
RY_API RyGBitmapEffects RyCanvasEffectGetGEffects(RyCustomValueRef effect, bool effect_only);
