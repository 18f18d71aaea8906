// HarfBuzz, loaded when the first face is opened rather than when the engine starts: the
// library and the ones it brings (GLib, Graphite, PCRE) take about a tenth of a start that
// never shows text, such as an installer's --help. The calls go through this table, whose
// entries carry HarfBuzz's own names and types.
#pragma once

#include <hb.h>

#define RY_G_HARFBUZZ_FUNCTIONS(X)                                                                 \
    X(hb_blob_create_from_file_or_fail)                                                            \
    X(hb_blob_destroy)                                                                             \
    X(hb_buffer_add_utf16)                                                                         \
    X(hb_buffer_clear_contents)                                                                    \
    X(hb_buffer_create)                                                                            \
    X(hb_buffer_get_glyph_infos)                                                                   \
    X(hb_buffer_get_glyph_positions)                                                               \
    X(hb_buffer_set_direction)                                                                     \
    X(hb_buffer_set_language)                                                                      \
    X(hb_buffer_set_script)                                                                        \
    X(hb_face_collect_unicodes)                                                                    \
    X(hb_face_count)                                                                               \
    X(hb_face_create)                                                                              \
    X(hb_face_destroy)                                                                             \
    X(hb_face_get_glyph_count)                                                                     \
    X(hb_face_get_upem)                                                                            \
    X(hb_font_create)                                                                              \
    X(hb_font_destroy)                                                                             \
    X(hb_font_get_h_extents)                                                                       \
    X(hb_font_get_nominal_glyph)                                                                   \
    X(hb_language_from_string)                                                                     \
    X(hb_script_from_string)                                                                       \
    X(hb_set_create)                                                                               \
    X(hb_set_destroy)                                                                              \
    X(hb_set_next)                                                                                 \
    X(hb_shape)

struct RyGHarfBuzz
{
#define RY_G_HARFBUZZ_ENTRY(name) decltype(&::name) name;
    RY_G_HARFBUZZ_FUNCTIONS(RY_G_HARFBUZZ_ENTRY)
#undef RY_G_HARFBUZZ_ENTRY
};

// The table, loading the library at the first call; null when the system has no HarfBuzz or
// it lacks one of the functions, so that no face can be opened.
const RyGHarfBuzz *RyGHarfBuzzLoad();

// The table once a face exists, which only a loaded library allows.
const RyGHarfBuzz &RyGHarfBuzzLoaded();
