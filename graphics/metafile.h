// Windows metafiles inside images and clipboard data: recognised by their headers, so that a
// caller can tell one from damaged data. Nothing on this host plays their records into a
// context, so a recognised metafile draws as nothing.
#pragma once

#include <cstddef>

#include "foundation/api.h"

enum RyMetafileKind : int32_t
{
    // A placeable header of 22 bytes before the records.
    kRyMetafileKindPlaceable = 1,
    // Enhanced: its signature 40 bytes in.
    kRyMetafileKindEnhanced = 2,
};

struct RyMetafileInfo
{
    RyMetafileKind kind;
    // For a placeable metafile: its picture size in hundredths of a millimetre, from the
    // bounding box at 72 points per inch, each point 2540 / 96 hundredths.
    int32_t x_extent;
    int32_t y_extent;
    // The records after the header (placeable), or the whole data (enhanced).
    const uint8_t *records;
    size_t record_size;
};

// The kind of metafile the data holds and where its records lie; false, with r_info untouched,
// for anything else, a placeable header whose units per inch are 0 among it.
RY_API [[nodiscard]] bool RyMetafileRecognize(const void *data, size_t size,
                                              RyMetafileInfo &r_info);
