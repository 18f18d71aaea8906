// Export and paint compression: pixels made inside the engine become bytes. Paint compression
// stores a painted bitmap in the form the global setting names; export writes a bitmap in one
// of the export formats, optionally reduced to a palette and with a separate mask file.
#pragma once

#include "controls/image/image_codecs.h"
#include "foundation/collections/array.h"

class RyExecContext;

enum RyExportPaletteKind : uint32_t
{
    kRyExportPaletteNone = 0,
    kRyExportPaletteWeb = 1,
    kRyExportPaletteOptimal = 2,
    kRyExportPaletteGiven = 3,
};

struct RyExportPalette
{
    RyExportPaletteKind kind;
    // For the given kind.
    const RyColor *colors;
    uint32_t color_count;
};

// The stored form of a painted bitmap: legacy run-length, GIF, JPEG or PNG data.
RY_API [[nodiscard]] bool RyImageCompressBitmap(const RyBitmap *bitmap, bool dither,
                                                RyCompressedBitmap *&r_record);
// The bitmap in the format, through the palette when one is given, and its mask as a PBM on
// the mask stream when one is given.
RY_API [[nodiscard]] bool RyImageExport(const RyBitmap *bitmap, uint32_t format,
                                        const RyExportPalette *palette, bool dither,
                                        const RyImageMetadata *metadata, RyIOHandle *stream,
                                        RyIOHandle *mask_stream);
RY_API [[nodiscard]] bool RyImageExportBitmap(const RyBitmap *bitmap, uint32_t format, bool dither,
                                              const RyImageMetadata *metadata, RyIOHandle *stream,
                                              uint32_t &r_byte_count);
RY_API [[nodiscard]] bool RyImageExportIndexed(const RyIndexedBitmap *indexed, uint32_t format,
                                               const RyImageMetadata *metadata, RyIOHandle *stream,
                                               uint32_t &r_byte_count);
// The export command's metadata array: a "density" key (caseless) whose value converts to a
// number gives the density; anything else gives none. Always true: an array that says nothing
// usable is no error.
RY_API bool RyImageMetadataFromArray(RyExecContext &context, RyArrayRef array,
                                     RyImageMetadata &r_metadata);
// The raw formats, which take a palette option.
RY_API bool RyImageExportFormatAcceptsPalette(uint32_t format);
