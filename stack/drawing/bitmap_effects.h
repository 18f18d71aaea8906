// A control's layer effects: up to five (a drop shadow, an inner shadow, an outer glow, an inner
// glow and a colour overlay), each a record of four words, kept with the control and stored in
// its record's extension block. The file packs the fields otherwise than memory does; the
// writer and the reader move them between the two forms.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"
#include "objects/io/handle.h"
#include "platform/interface/screen_types.h"

class RyExecContext;
class RyObjectInputStream;
class RyObjectOutputStream;

enum RyBitmapEffectKind : uint32_t
{
    kRyEffectDropShadow = 0,
    kRyEffectInnerShadow = 1,
    kRyEffectOuterGlow = 2,
    kRyEffectInnerGlow = 3,
    kRyEffectColorOverlay = 4,
    kRyEffectCount = 5,
};

// In memory: the colour word (opacity in bits 24-31, then red, green, blue); the packed word
// (blend mode 0-3, filter 4-6, size 7-14, spread 15-22, then a shadow's angle 23-31 or a glow's
// range 23-30 and source 31); a shadow's distance (0-32767); bit 0 of the flags, a shadow's
// knockout.
struct RyBitmapEffect
{
    uint32_t color = 0;
    uint32_t packed = 0;
    uint32_t distance = 0;
    uint32_t flags = 0;
};

struct RyBitmapEffects
{
    // Bit i set while effect i is present.
    uint32_t mask = 0;
    RyBitmapEffect effects[kRyEffectCount];

    // The section's size in bytes, its two-byte length included.
    uint32_t GetSaveSize() const;
    RyIOStatus Save(RyObjectOutputStream &stream) const;
    // Reads a section; what its length holds beyond the effects it names is skipped. On
    // success r_effects is a new set (null when the mask names none), else null.
    static RyIOStatus Load(RyBitmapEffects *&r_effects, RyObjectInputStream &stream);

    // The properties "dropShadow" (656) to "colorOverlay" (660), the effect being the property
    // id less 656. With a key, one parameter (empty for an absent effect); without, the whole
    // effect as an array of its parameters (empty when absent). False, the error recorded,
    // for a key that is no parameter (686) or not one of this effect (687).
    [[nodiscard]] static bool Get(RyExecContext &context, const RyBitmapEffects *effects,
                                  RyNameRef key, uint32_t property, RyValueRef &r_value);
    // Sets one parameter, or the whole effect from an array (an empty value or one that is no
    // array removes it); an effect set for the first time starts from its defaults. The set
    // is made on first use and freed with its last effect; changed says whether anything did.
    [[nodiscard]] static bool Set(RyExecContext &context, RyBitmapEffects *&x_effects,
                                  RyNameRef key, uint32_t property, RyValueRef value,
                                  bool &r_changed);
    // The key number of a parameter name (caseless) that the effect takes.
    [[nodiscard]] static bool ParseKey(RyExecContext &context, uint32_t effect, RyNameRef key,
                                       uint32_t &r_key);

    // Whether nothing is drawn outside the control: no set, or neither a drop shadow nor an
    // outer glow.
    static bool IsContained(const RyBitmapEffects *effects);
    // The area the control covers with its outer effects: the drop shadow's offset rectangle
    // grown by its size, and the rectangle grown by the outer glow's size, united in.
    static RyRectangle InflateRect(const RyBitmapEffects *effects, const RyRectangle &rect);
    // The part of a layer's bounds whose pixels can reach the clip once the effects are drawn.
    static RyRectangle GetSourceRect(const RyBitmapEffects *effects, const RyRectangle &bounds,
                                     const RyRectangle &clip);
};
