// What the combiners share with their wider vector paths: the byte operations of the
// raster-operation inks by name, and the rows those paths combine.
#pragma once

#include <cstdint>

enum RyRasterOperation : uint32_t
{
    kRyRasterClear,
    kRyRasterAnd,
    kRyRasterAndReverse,
    kRyRasterNotAnd,
    kRyRasterNoop,
    kRyRasterXor,
    kRyRasterOr,
    kRyRasterNotOr,
    kRyRasterNotXor,
    kRyRasterReverse,
    kRyRasterOrReverse,
    kRyRasterNotCopy,
    kRyRasterNotSrcOr,
    kRyRasterNotAndBoth,
    kRyRasterSet,
    kRyRasterBlend,
    kRyRasterAddPin,
    kRyRasterAddOver,
    kRyRasterSubPin,
    kRyRasterTransparent,
    kRyRasterAddMax,
    kRyRasterSubOver,
    kRyRasterAdMin,
    kRyRasterOperationCount
};

// Whether this processor runs the eight-pixel rows; asked once.
bool RyCombinersHaveAvx2();

// Combines the leading pixels of one row under a raster operation eight at a time, with the
// rounding of one pixel at a time, at opacity o (1 to 255), and answers how many it did: a
// multiple of 8, stopping early before a block holding a pixel that is not premultiplied. Only
// to be called where RyCombinersHaveAvx2 answers true.
uint32_t RyRasterRowAvx2(RyRasterOperation operation, uint32_t *destination, const uint32_t *source,
                         uint32_t width, uint32_t o);
