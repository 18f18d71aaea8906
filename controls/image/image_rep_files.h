// Finding the representation an image's file name shows. A local file may come as a family
// that differs by a scale suffix before the extension ("@2x" beside the plain file); the
// family becomes one density-mapped representation that hands each request to the variant
// suiting the density it is drawn at. Every representation found carries one reference for
// the caller.
#pragma once

#include "controls/image/image_rep.h"

class RyStack;

// The path split at its scale suffix: base (before the suffix, or the whole name), the
// extension (from the name's first dot), whether a known suffix was there and its scale (1
// without one). False for an empty path.
RY_API [[nodiscard]] bool RyImageRepSplitScaleSuffix(RyStringRef path, RyStringRef &r_base,
                                                     RyStringRef &r_extension, bool &r_has_suffix,
                                                     float &r_scale);
// The family's file for a scale of the suffix table, found under its canonical name; true with
// none when no such file exists, false for a scale the table lacks.
RY_API [[nodiscard]] bool RyImageRepGetVariant(RyStringRef base, RyStringRef extension, float scale,
                                               RyImageRep *&r_rep);
// The representation for an absolute path: the file itself for a path with a suffix (none
// when missing), else the family as a density-mapped representation; false when no file of
// the family exists. With disk access refused nothing is asked of the disk and none is found.
RY_API [[nodiscard]] bool RyImageRepGetForFile(RyStringRef path, RyImageRep *&r_rep);
// An image's file name: "file:" and "binfile:" are dropped, URLs are shared by name, a
// relative path is found beside the stack's file, then in the current folder. False, with
// none, when nothing is found.
RY_API [[nodiscard]] bool RyImageRepGetForFileName(RyStringRef name, const RyStack *stack,
                                                   RyImageRep *&r_rep);
