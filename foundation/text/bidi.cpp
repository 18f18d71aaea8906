// The bidirectional algorithm: paragraph direction by the first strong character
// and the resolved embedding levels of a paragraph, one per UTF-16 unit.
#include "foundation/text/bidi.h"

#include "foundation/strings/strings.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/bidi_internal.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// The directional status stack has 256 entries; a push is refused once 125 entries lie above
// the base entry.
constexpr uint32_t kStackSize = 256;
constexpr uint32_t kMaximumPushes = 125;

enum Override : uint32_t
{
    kOverrideNeutral = 0,
    kOverrideLeftToRight = 1,
    kOverrideRightToLeft = 2,
};

struct StackEntry
{
    uint8_t level;
    uint32_t override_status;
    uint8_t isolate;
};

bool IsIsolateInitiator(uint8_t bidi_class)
{
    return bidi_class == kRyBidiLRI || bidi_class == kRyBidiRLI || bidi_class == kRyBidiFSI;
}

bool IsNeutral(uint8_t bidi_class)
{
    switch (bidi_class)
    {
    case kRyBidiB:
    case kRyBidiS:
    case kRyBidiWS:
    case kRyBidiON:
    case kRyBidiFSI:
    case kRyBidiLRI:
    case kRyBidiRLI:
    case kRyBidiPDI:
        return true;
    default:
        return false;
    }
}

uint8_t DirectionOfLevel(uint32_t level)
{
    return (level & 1) != 0 ? kRyBidiR : kRyBidiL;
}

uint8_t LeastOddAbove(uint8_t level)
{
    return uint8_t((level & 1) != 0 ? level + 2 : level + 1);
}

uint8_t LeastEvenAbove(uint8_t level)
{
    return uint8_t((level & 1) != 0 ? level + 1 : level + 2);
}

// One class in the search for the first strong class outside isolates: true once it is found,
// with its direction.
bool FirstStrongStep(uint32_t bidi_class, uint32_t &x_depth, bool &r_right_to_left)
{
    switch (bidi_class)
    {
    case kRyBidiLRI:
    case kRyBidiRLI:
        x_depth++;
        return false;
    case kRyBidiPDI:
        if (x_depth > 0) x_depth--;
        return false;
    case kRyBidiL:
    case kRyBidiR:
    case kRyBidiAL:
        r_right_to_left = bidi_class != kRyBidiL;
        return x_depth == 0;
    default:
        return false;
    }
}

// Rules P2 and P3 over a run of classes, one per unit (the two units of a surrogate pair carry
// the same class, so walking units finds the same first strong character as walking code
// points).
bool FirstStrongIsRightToLeft(const uint8_t *classes, uint32_t count, uint32_t start)
{
    uint32_t depth = 0;
    bool right_to_left;
    for (uint32_t i = start; i < count; i++)
        if (FirstStrongStep(classes[i], depth, right_to_left)) return right_to_left;
    return false;
}

// Rules X1 to X9: the explicit levels, with the formatting characters turned into BN.
void ResolveExplicit(uint8_t *classes, uint8_t *levels, uint32_t count, uint8_t paragraph)
{
    StackEntry stack[kStackSize];
    uint32_t depth = 0; // entries above the base
    stack[0] = {paragraph, kOverrideNeutral, 0};
    uint32_t overflow_isolates = 0;
    uint32_t overflow_embeddings = 0;
    uint32_t valid_isolates = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        uint8_t bidi_class = classes[i];
        const StackEntry &top = stack[depth];
        switch (bidi_class)
        {
        case kRyBidiRLE:
        case kRyBidiLRE:
        case kRyBidiRLO:
        case kRyBidiLRO:
        {
            bool odd = bidi_class == kRyBidiRLE || bidi_class == kRyBidiRLO;
            uint8_t level = odd ? LeastOddAbove(top.level) : LeastEvenAbove(top.level);
            if (depth < kMaximumPushes && overflow_isolates == 0 && overflow_embeddings == 0)
            {
                uint32_t override_status = bidi_class == kRyBidiRLO   ? kOverrideRightToLeft
                                           : bidi_class == kRyBidiLRO ? kOverrideLeftToRight
                                                                      : kOverrideNeutral;
                stack[++depth] = {level, override_status, 0};
            }
            else if (overflow_isolates == 0)
                overflow_embeddings++;
            classes[i] = kRyBidiBN;
            levels[i] = stack[depth].level;
            break;
        }
        case kRyBidiFSI:
        case kRyBidiRLI:
        case kRyBidiLRI:
        {
            if (bidi_class == kRyBidiFSI)
                bidi_class = classes[i] =
                    FirstStrongIsRightToLeft(classes, count, i) ? kRyBidiRLI : kRyBidiLRI;
            levels[i] = top.level;
            uint8_t level =
                bidi_class == kRyBidiRLI ? LeastOddAbove(top.level) : LeastEvenAbove(top.level);
            if (depth < kMaximumPushes && overflow_isolates == 0 && overflow_embeddings == 0)
            {
                stack[++depth] = {level, kOverrideNeutral, 1};
                valid_isolates++;
            }
            else
                overflow_isolates++;
            break;
        }
        case kRyBidiPDI:
            if (overflow_isolates > 0)
                overflow_isolates--;
            else if (valid_isolates > 0)
            {
                overflow_embeddings = 0;
                while (depth > 0 && stack[depth].isolate == 0)
                    depth--;
                if (depth > 0) depth--;
                valid_isolates--;
            }
            levels[i] = stack[depth].level;
            break;
        case kRyBidiPDF:
            if (overflow_isolates > 0)
            {
            }
            else if (overflow_embeddings > 0)
                overflow_embeddings--;
            else if (stack[depth].isolate == 0 && depth > 0)
                depth--;
            classes[i] = kRyBidiBN;
            levels[i] = stack[depth].level;
            break;
        case kRyBidiB:
            // A paragraph separator keeps its class and level 0.
            levels[i] = 0;
            break;
        case kRyBidiBN:
            levels[i] = top.level;
            break;
        default:
            levels[i] = top.level;
            if (top.override_status == kOverrideLeftToRight)
                classes[i] = kRyBidiL;
            else if (top.override_status == kOverrideRightToLeft)
                classes[i] = kRyBidiR;
            break;
        }
    }
}

// Rules W1 to W7, N1, N2, I1 and I2 over one level run, skipping BN units. The types are the
// classes of the run's units that are not BN, in order.
void ResolveSequence(uint8_t *types, size_t n, uint8_t level, uint8_t sos, uint8_t eos)
{
    // W1.
    for (size_t k = 0; k < n; k++)
        if (types[k] == kRyBidiNSM)
        {
            if (k == 0)
                types[k] = sos;
            else if (IsIsolateInitiator(types[k - 1]) || types[k - 1] == kRyBidiPDI)
                types[k] = kRyBidiON;
            else
                types[k] = types[k - 1];
        }
    // W2 and W3.
    uint8_t strong = sos;
    for (size_t k = 0; k < n; k++)
    {
        uint8_t t = types[k];
        if (t == kRyBidiL || t == kRyBidiR || t == kRyBidiAL)
            strong = t;
        else if (t == kRyBidiEN && strong == kRyBidiAL)
            types[k] = kRyBidiAN;
    }
    for (size_t k = 0; k < n; k++)
        if (types[k] == kRyBidiAL) types[k] = kRyBidiR;
    // W4.
    for (size_t k = 1; k + 1 < n; k++)
    {
        uint8_t before = types[k - 1], after = types[k + 1];
        if (types[k] == kRyBidiES && before == kRyBidiEN && after == kRyBidiEN)
            types[k] = kRyBidiEN;
        else if (types[k] == kRyBidiCS && before == after &&
                 (before == kRyBidiEN || before == kRyBidiAN))
            types[k] = before;
    }
    // W5.
    for (size_t k = 0; k < n;)
    {
        if (types[k] != kRyBidiET)
        {
            k++;
            continue;
        }
        size_t end = k;
        while (end < n && types[end] == kRyBidiET)
            end++;
        bool touches_number =
            (k > 0 && types[k - 1] == kRyBidiEN) || (end < n && types[end] == kRyBidiEN);
        if (touches_number)
            for (size_t j = k; j < end; j++)
                types[j] = kRyBidiEN;
        k = end;
    }
    // W6.
    for (size_t k = 0; k < n; k++)
        if (types[k] == kRyBidiES || types[k] == kRyBidiET || types[k] == kRyBidiCS)
            types[k] = kRyBidiON;
    // W7.
    strong = sos;
    for (size_t k = 0; k < n; k++)
    {
        uint8_t t = types[k];
        if (t == kRyBidiL || t == kRyBidiR)
            strong = t;
        else if (t == kRyBidiEN && strong == kRyBidiL)
            types[k] = kRyBidiL;
    }
    // N1 and N2.
    auto direction = [](uint8_t t) -> uint8_t { return t == kRyBidiL ? kRyBidiL : kRyBidiR; };
    uint8_t embedding = DirectionOfLevel(level);
    for (size_t k = 0; k < n;)
    {
        if (!IsNeutral(types[k]))
        {
            k++;
            continue;
        }
        size_t end = k;
        while (end < n && IsNeutral(types[end]))
            end++;
        uint8_t before = k == 0 ? sos : direction(types[k - 1]);
        uint8_t after = end == n ? eos : direction(types[end]);
        uint8_t resolved = before == after ? before : embedding;
        for (size_t j = k; j < end; j++)
            types[j] = resolved;
        k = end;
    }
}

} // namespace

bool RyBidiResolveClasses(uint8_t *classes, uint32_t count, uint8_t paragraph, uint8_t *levels)
{
    ResolveExplicit(classes, levels, count, paragraph);
    // The units that are not BN, in order, with their explicit levels (which the I rules below
    // change in the levels array as each run is resolved).
    uint32_t *units;
    if (!RyMemoryNewArray(count, units)) return false;
    // The explicit levels, and after them room for the types of the run being resolved.
    uint8_t *explicit_levels;
    if (!RyMemoryNewArray(size_t(count) * 2, explicit_levels))
    {
        RyMemoryDeleteArray(units);
        return false;
    }
    uint8_t *types = explicit_levels + count;
    uint32_t unit_count = 0;
    for (uint32_t i = 0; i < count; i++)
        if (classes[i] != kRyBidiBN) units[unit_count++] = i;
    for (uint32_t k = 0; k < unit_count; k++)
        explicit_levels[k] = levels[units[k]];

    // Level runs. Every rule skips BN units, and so does the forming of the runs: a BN unit
    // (an embedding character among them, whose level is that of the embedding it opens or
    // closes) does not end a run, just as UAX #9 removes such units in rule X9 before it forms
    // the runs in X10. The BN units keep the levels the explicit phase gave them.
    for (uint32_t first = 0; first < unit_count;)
    {
        uint8_t level = explicit_levels[first];
        uint32_t end = first + 1;
        while (end < unit_count && explicit_levels[end] == level)
            end++;
        for (size_t k = first; k < end; k++)
            types[k - first] = classes[units[k]];

        // sos and eos follow rule X10: the higher of the run's level and the level of the unit
        // before (after) the run, the paragraph level where there is none; after an isolate
        // initiator that ends the run, the paragraph level.
        uint8_t before = first > 0 ? explicit_levels[first - 1] : paragraph;
        uint8_t after = end < unit_count && !IsIsolateInitiator(types[end - first - 1])
                            ? explicit_levels[end]
                            : paragraph;
        uint8_t sos = DirectionOfLevel(level > before ? level : before);
        uint8_t eos = DirectionOfLevel(level > after ? level : after);
        ResolveSequence(types, end - first, level, sos, eos);
        // I1 and I2.
        for (uint32_t k = first; k < end; k++)
        {
            uint8_t t = types[k - first];
            uint32_t i = units[k];
            if ((level & 1) == 0)
            {
                if (t == kRyBidiR)
                    levels[i] = uint8_t(level + 1);
                else if (t == kRyBidiAN || t == kRyBidiEN)
                    levels[i] = uint8_t(level + 2);
            }
            else if (t == kRyBidiL || t == kRyBidiEN || t == kRyBidiAN)
                levels[i] = uint8_t(level + 1);
            classes[i] = t;
        }
        first = end;
    }
    RyMemoryDeleteArray(explicit_levels);
    RyMemoryDeleteArray(units);
    return true;
}

bool RyBidiFirstStrongIsRightToLeft(RyStringRef string, uint32_t start_index)
{
    uint32_t length = RyStringGetLength(string);
    uint32_t depth = 0;
    bool right_to_left;
    for (uint32_t i = start_index; i < length;)
    {
        uint32_t codepoint = RyStringGetCodepointAtIndex(string, i);
        i += RyUtf16NeedsPair(codepoint) ? 2 : 1;
        if (FirstStrongStep(
                uint32_t(RyUnicodeGetIntegerProperty(codepoint, kRyUnicodePropertyBidiClass)),
                depth, right_to_left))
            return right_to_left;
    }
    return false;
}

bool RyBidiComputeLevels(RyStringRef string, int32_t paragraph_level, uint8_t *&r_levels,
                         uint32_t &r_count)
{
    uint32_t length = RyStringGetLength(string);
    char16_t *units;
    if (!RyMemoryNewArray(length, units)) return false;
    RyStringGetChars(string, {0, length}, units);
    uint8_t *classes;
    if (!RyMemoryNewArray(length, classes))
    {
        RyMemoryDeleteArray(units);
        return false;
    }
    uint8_t *levels;
    if (!RyMemoryNewArray(length, levels))
    {
        RyMemoryDeleteArray(classes);
        RyMemoryDeleteArray(units);
        return false;
    }
    // Every bidirectional class fits a byte, so the property read cannot fail.
    (void)RyUnicodeGetProperties(units, length, kRyUnicodePropertyBidiClass, 1, classes);
    RyMemoryDeleteArray(units);
    uint8_t paragraph;
    if (paragraph_level < 0)
        paragraph = FirstStrongIsRightToLeft(classes, length, 0) ? 1 : 0;
    else
        paragraph = paragraph_level != 0 ? 1 : 0;
    bool resolved = RyBidiResolveClasses(classes, length, paragraph, levels);
    RyMemoryDeleteArray(classes);
    if (!resolved)
    {
        RyMemoryDeleteArray(levels);
        return false;
    }
    r_levels = levels;
    r_count = length;
    return true;
}

uint8_t RyBidiParagraphLevelOfClasses(const uint8_t *classes, uint32_t count)
{
    return FirstStrongIsRightToLeft(classes, count, 0) ? 1 : 0;
}
