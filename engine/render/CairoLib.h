#pragma once
// Internal to the art library: cairo, loaded when the first picture is drawn. A start whose art
// all comes from the art cache never loads it (nor pixman, fontconfig and their X libraries),
// which leaves five libraries fewer for the loader before `main`.
#include <cairo.h>

namespace eng::art {

// The cairo functions the art draws with, by their own names.
#define BG_CAIRO_FUNCTIONS(X) \
    X(cairo_arc) \
    X(cairo_clip) \
    X(cairo_close_path) \
    X(cairo_create) \
    X(cairo_destroy) \
    X(cairo_fill) \
    X(cairo_fill_preserve) \
    X(cairo_image_surface_create) \
    X(cairo_image_surface_get_data) \
    X(cairo_image_surface_get_stride) \
    X(cairo_line_to) \
    X(cairo_move_to) \
    X(cairo_new_path) \
    X(cairo_new_sub_path) \
    X(cairo_paint) \
    X(cairo_paint_with_alpha) \
    X(cairo_pattern_add_color_stop_rgba) \
    X(cairo_pattern_create_linear) \
    X(cairo_pattern_create_radial) \
    X(cairo_pattern_destroy) \
    X(cairo_pop_group_to_source) \
    X(cairo_push_group) \
    X(cairo_rectangle) \
    X(cairo_restore) \
    X(cairo_rotate) \
    X(cairo_save) \
    X(cairo_scale) \
    X(cairo_select_font_face) \
    X(cairo_set_antialias) \
    X(cairo_set_font_size) \
    X(cairo_set_line_join) \
    X(cairo_set_line_width) \
    X(cairo_set_source) \
    X(cairo_set_source_rgba) \
    X(cairo_stroke) \
    X(cairo_stroke_preserve) \
    X(cairo_surface_destroy) \
    X(cairo_surface_flush) \
    X(cairo_text_extents) \
    X(cairo_text_path) \
    X(cairo_translate)

class CairoLib {
public:
    // The loaded library, or null when it cannot be loaded or lacks a function (logged once).
    static const CairoLib* Get();

#define BG_CAIRO_MEMBER(name) decltype(&::name) name = nullptr;
    BG_CAIRO_FUNCTIONS(BG_CAIRO_MEMBER)
#undef BG_CAIRO_MEMBER
};

}  // namespace eng::art
