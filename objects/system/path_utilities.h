// Engine paths as text: folding "." and ".." steps and repeated separators, and splitting a
// path into its folder and leaf. Paths use "/" everywhere; network ("//server/share") and
// drive ("c:") roots are understood where asked for.
#pragma once

#include "foundation/strings/strings.h"

// Left to right: "/./" becomes "/", a segment followed by "/../" goes with it (".." itself
// excepted), "/../" at the very start becomes "/", and "//" becomes "/" except at the very
// start. A final "/." or "/.." is kept.
[[nodiscard]] bool RyNormalizePath(RyStringRef path, RyStringRef &r_normalised);
// The same over UTF-16 units, in place; answers the new length.
uint32_t RyNormalizePathUnits(char16_t *x_units, uint32_t length);

// The folder ends at the last "/", the leaf starts after it. Either output may be null.
[[nodiscard]] bool RySplitPath(RyStringRef path, RyStringRef *r_folder, RyStringRef *r_leaf,
                               bool with_roots);
[[nodiscard]] bool RySplitPathWithRoots(RyStringRef path, RyStringRef *r_folder,
                                        RyStringRef *r_leaf);
[[nodiscard]] bool RySplitPathPlain(RyStringRef path, RyStringRef *r_folder, RyStringRef *r_leaf);
// Exchanges "/" and "\".
[[nodiscard]] bool RySwapSlashes(RyStringRef string, RyStringRef &r_string);
void RyCStringSwapSlashes(char *x_text);
