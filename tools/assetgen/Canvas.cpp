/*
 * Draws shapes, gradients, shadowed text and speckle onto one in-memory Cairo image and writes it
 * out as a PNG. Shape calls lay down a path, colour or gradient calls set the source, and a fill
 * or stroke then uses both, so the order of calls decides the picture. The Cairo context and its
 * surface are the state the methods share. Text goes through Pango: layout() builds the styled
 * line, the text methods measure and place it, and its outlines become an ordinary path that can
 * be shadowed, outlined and filled. grain() and the shadow code work on raw pixels, between a
 * flush and a mark-dirty.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

// Takes 0xRRGGBB and ignores higher bits; alpha comes separately. 0xF2C14E gives red 242/255,
// green 193/255 and blue 78/255, about 0.95, 0.76 and 0.31.
Rgb hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

namespace palette {
// These constants are filled by calling hex() at start-up, so a namespace-scope object in another
// source file cannot count on them being set while it is itself being initialised.
const Rgb gold = hex(0xF2C14E);
const Rgb goldLight = hex(0xFFE7A3);
const Rgb goldDark = hex(0x9C6B1C);
const Rgb ink = hex(0x1B1D26);
const Rgb cream = hex(0xFFF8E7);
const Rgb white = hex(0xFFFFFF);
const Rgb black = hex(0x000000);
const Rgb felt = hex(0x0F6B3A);
const Rgb navy = hex(0x152238);
const Rgb wood = hex(0x5A3418);
}  // namespace palette

Canvas::Canvas(int width, int height) : w_(width), h_(height) {
    // ARGB32 starts fully transparent and stores colour premultiplied by alpha in native-endian
    // 32-bit words; grain() depends on that layout.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::roundRect(double x, double y, double w, double h, double r) {
    // The radius is held between 0 and half the shorter side, so opposite corners cannot overlap:
    // a 40 by 20 box asked for radius 30 gets 10, a pill shape.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Starting a sub-path stops Cairo from drawing a line from the previous point to the first
    // arc. Earlier path pieces stay, so shapes can be combined before one fill. The straight sides
    // come from Cairo joining one arc's end to the next arc's start.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between the outer and inner radius. The quarter turn back puts the
        // first tip straight up at rotation 0; with 5 points there are 10 vertices, 36 degrees
        // apart.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

void Canvas::color(const Rgb& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

// Sets the source without painting anything. Above y0 and below y1 the end colours simply
// continue, so the span may be shorter than the shape it fills.
void Canvas::vgrad(double y0, double y1, const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    // The context holds its own reference to the pattern, so dropping ours here leaves the source
    // valid.
    cairo_pattern_destroy(p);
}

void Canvas::vgrad3(double y0, double y1, const Rgb& top, const Rgb& mid, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, mid.r, mid.g, mid.b, mid.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
}

void Canvas::radial(double cx, double cy, double r, const Rgb& inner, const Rgb& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
}

// Uses up the current path and leaves the source set to c; use strokeKeep() when the same path is
// still to be filled.
void Canvas::stroke(const Rgb& c, double width) {
    color(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::strokeKeep(const Rgb& c, double width) {
    color(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
}

namespace {

// Three box blurs approximate a gaussian; works on an A8 mask in place.
void blurMask(std::vector<float>& m, int w, int h, int radius) {
    // A radius of 0 leaves the mask sharp. Within a pass, rows go from m to tmp and columns from
    // tmp back to m, so the result ends in m.
    if (radius < 1) return;
    std::vector<float> tmp(m.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float acc = 0;
            int n = 2 * radius + 1;
            // The first window reaches past the edge and repeats the border pixel there, which
            // keeps a shadow touching the canvas edge from fading.
            for (int x = -radius; x <= radius; ++x) acc += m[y * w + std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[y * w + x] = acc / n;
                // Sliding the sum makes the cost per pixel independent of the radius. With radius
                // 3, moving from x = 0 to 1 adds m[4] and drops m[0], the border value standing in
                // for index -3.
                acc += m[y * w + std::min(x + radius + 1, w - 1)] - m[y * w + std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            int n = 2 * radius + 1;
            for (int y = -radius; y <= radius; ++y) acc += tmp[std::clamp(y, 0, h - 1) * w + x];
            for (int y = 0; y < h; ++y) {
                m[y * w + x] = acc / n;
                acc += tmp[std::min(y + radius + 1, h - 1) * w + x] - tmp[std::max(y - radius, 0) * w + x];
            }
        }
    }
}

}  // namespace

// Paints a blurred, shifted copy of the current path in colour c, and leaves that path and the
// source as they were, so the caller can go on to stroke and fill over the shadow.
void Canvas::softShadow(double dx, double dy, double blur, const Rgb& c) {
    cairo_path_t* path = cairo_copy_path(cr_);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w_, h_);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t mat;
    cairo_get_matrix(cr_, &mat);
    // The copied path is in user coordinates, so the mask needs the same transform. The offset is
    // applied after it and therefore turns with rotated drawing, such as the letters of arcText().
    cairo_set_matrix(m, &mat);
    cairo_translate(m, dx, dy);
    cairo_append_path(m, path);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);
    int stride = cairo_image_surface_get_stride(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    std::vector<float> v(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) v[y * w_ + x] = data[y * stride + x] / 255.0f;
    // The blur is in device pixels and does not follow the transform; a blur of 6 gives radius 3,
    // a window of 7 pixels.
    blurMask(v, w_, h_, int(std::lround(blur / 2)));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            data[y * stride + x] = (unsigned char)std::lround(v[y * w_ + x] * 255.0f);
    cairo_surface_mark_dirty(mask);
    cairo_save(cr_);
    // The mask already matches the canvas pixel for pixel, so the transform must be dropped here
    // or it would be applied twice.
    cairo_identity_matrix(cr_);
    color(c);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

// Builds a one-line layout at size px, which overrides st.px so callers can retry smaller. The
// caller owns the result and must g_object_unref it.
PangoLayout* Canvas::layout(const std::string& s, const TextStyle& st, double px) const {
    PangoLayout* l = pango_cairo_create_layout(cr_);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Without hinting, glyph widths scale nearly in proportion to the size, which the
    // shrink-to-fit loops rely on when they guess the next size from a ratio.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(l), fo);
    cairo_font_options_destroy(fo);
    // Pango must be told that the context's font options changed, or the layout may keep using
    // cached results.
    pango_layout_context_changed(l);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, st.family);
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    if (st.condensed) pango_font_description_set_stretch(fd, PANGO_STRETCH_CONDENSED);
    // An absolute size is in device units rather than points, so the font resolution setting does
    // not affect it.
    pango_font_description_set_absolute_size(fd, px * PANGO_SCALE);
    pango_layout_set_font_description(l, fd);
    pango_font_description_free(fd);
    if (st.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(st.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(l, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_alignment(l, st.align == Align::Left    ? PANGO_ALIGN_LEFT
                                  : st.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                             : PANGO_ALIGN_CENTER);
    pango_layout_set_text(l, s.c_str(), -1);
    return l;
}

// Reports the logical width, which includes side bearings, but the ink height, which covers just
// the visible marks. Shrinks as text() does, with up to four tries.
void Canvas::measure(const std::string& s, const TextStyle& st, double& w, double& h) {
    double px = st.px;
    for (int i = 0; i < 4; ++i) {
        PangoLayout* l = layout(s, st, px);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(l, &ink, &logical);
        g_object_unref(l);
        w = logical.width;
        h = ink.height;
        if (st.maxWidth <= 0 || w <= st.maxWidth) return;
        px *= st.maxWidth / w * 0.98;
    }
}

double Canvas::text(const std::string& s, double x, double y, const TextStyle& st) {
    double px = st.px;
    PangoLayout* l = nullptr;
    PangoRectangle ink, logical;
    for (int i = 0; i < 5; ++i) {
        if (l) g_object_unref(l);
        l = layout(s, st, px);
        pango_layout_get_pixel_extents(l, &ink, &logical);
        if (st.maxWidth <= 0 || logical.width <= st.maxWidth) break;
        px *= st.maxWidth / logical.width * 0.98;
    }
    double left;
    switch (st.align) {
        case Align::Left:
            left = x - logical.x;
            break;
        case Align::Right:
            left = x - logical.x - logical.width;
            break;
        default:
            // Centring uses the visible ink so that side bearings do not push the word off centre,
            // while left and right alignment use the logical edges.
            left = x - (ink.x + ink.width / 2.0);
            break;
    }
    // y is the middle of the ink, not the baseline: with ink starting at 5 and 20 high, y = 100
    // puts the layout's top at 85. Words with and without descenders therefore get different
    // baselines.
    double top = y - (ink.y + ink.height / 2.0);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, left, top);
    pango_cairo_layout_path(cr_, l);
    if (st.shadow > 0) softShadow(st.shadow * 0.6, st.shadow, st.shadow * 1.5, hex(0x000000, 0.6));
    if (st.outline > 0) {
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        // A stroke straddles the outline and the fill then covers its inner half, so the width is
        // doubled: an outline of 3 is stroked at 6 and shows 3 outside the letter.
        strokeKeep(st.outlineColor, st.outline * 2);
    }
    color(st.color);
    cairo_fill(cr_);
    cairo_restore(cr_);
    g_object_unref(l);
    return logical.width;
}

// Here (x, y) is the top left corner of the layout, unlike in text(). Lines break between words
// with an extra gap of a quarter of the font size, and a single word wider than width sticks out.
// The returned height lets a caller place what comes next; maxWidth, shadow and outline are not
// applied.
double Canvas::paragraph(const std::string& s, double x, double y, double width, const TextStyle& st) {
    PangoLayout* l = layout(s, st, st.px);
    pango_layout_set_width(l, int(width * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD);
    pango_layout_set_spacing(l, int(st.px * 0.25 * PANGO_SCALE));
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(l, &ink, &logical);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    pango_cairo_layout_path(cr_, l);
    color(st.color);
    cairo_fill(cr_);
    cairo_restore(cr_);
    g_object_unref(l);
    return logical.height;
}

void Canvas::arcText(const std::string& s, double cx, double cy, double r, double middle,
                     const TextStyle& st) {
    // The whole line's ink decides where the baseline sits, so every glyph shares one baseline
    // and the line's ink is centred on the circle.
    PangoLayout* whole = layout(s, st, st.px);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(whole, &ink, &logical);
    double baseline = pango_layout_get_baseline(whole) / double(PANGO_SCALE);
    double inkCentreAboveBaseline = baseline - (ink.y + ink.height / 2.0);
    g_object_unref(whole);
    std::vector<double> adv;
    double total = 0;
    for (char ch : s) {
        PangoLayout* l = layout(std::string(1, ch), st, st.px);
        pango_layout_get_pixel_extents(l, &ink, &logical);
        g_object_unref(l);
        double a = logical.width + st.letterSpacing;
        adv.push_back(a);
        total += a;
    }
    // The last letter has no gap after it; leaving one in would shift the line off its middle.
    total -= st.letterSpacing;
    if (st.maxWidth > 0 && total > st.maxWidth) {
        // Longer along the arc than it may be: smaller letters, closer together.
        TextStyle smaller = st;
        double share = st.maxWidth / total * 0.98;
        smaller.px = st.px * share;
        smaller.letterSpacing = st.letterSpacing * share;
        // Clearing the limit makes the nested call draw at once instead of shrinking again.
        smaller.maxWidth = 0;
        arcText(s, cx, cy, r, middle, smaller);
        return;
    }
    double acc = 0;
    double start = middle - total / (2 * r);
    for (size_t i = 0; i < s.size(); ++i) {
        double glyph = adv[i] - st.letterSpacing;
        double phi = start + (acc + glyph / 2) / r;
        // The advance is counted before spaces are skipped, so a space still takes up its room.
        acc += adv[i];
        if (s[i] == ' ') continue;
        PangoLayout* l = layout(std::string(1, s[i]), st, st.px);
        cairo_save(cr_);
        // Angle 0 is the bottom of the circle and growing angles move right, so the text reads
        // left to right along the lower arc with its letter tops towards the centre.
        cairo_translate(cr_, cx + r * std::sin(phi), cy + r * std::cos(phi));
        cairo_rotate(cr_, -phi);
        cairo_new_path(cr_);
        // Puts the ink centre of the whole line on the circle. With the baseline at 30 and ink
        // from 10 to 30, the centre is 10 above the baseline and the layout's top goes to -20.
        cairo_move_to(cr_, -glyph / 2, -baseline + inkCentreAboveBaseline);
        pango_cairo_layout_path(cr_, l);
        if (st.shadow > 0) softShadow(st.shadow * 0.6, st.shadow, st.shadow * 1.5, hex(0x000000, 0.6));
        if (st.outline > 0) strokeKeep(st.outlineColor, st.outline * 2);
        color(st.color);
        cairo_fill(cr_);
        cairo_restore(cr_);
        g_object_unref(l);
    }
}

// Changes the finished pixels directly, ignoring transform and clip, so whatever is already drawn
// gets speckled and later drawing stays smooth.
void Canvas::grain(double strength, uint32_t seed) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // The speckle is one tile repeated, of three levels (darker, none, lighter): at this fineness
    // the eye sees neither the repeat nor the levels, while the PNG compressor makes use of both,
    // so a full-screen felt packs to well under the size of a speckle drawn anew for every pixel.
    constexpr int kTile = 64;
    Lcg rng(seed);
    std::vector<double> tile(kTile * kTile);
    for (double& value : tile) value = rng.signedUnit();
    for (int y = 0; y < h_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        const double* tileRow = tile.data() + (y % kTile) * kTile;
        for (int x = 0; x < w_; ++x) {
            uint32_t p = row[x];
            int a = p >> 24;
            if (a == 0) continue;
            double u = tileRow[x % kTile];
            // One shift serves all three channels, changing brightness evenly. It scales with
            // alpha because the stored colour does: strength 0.05 gives 8 at alpha 255 and 4 at
            // alpha 128. Strengths under about 0.003 round to no change.
            int d = int(std::lround((u > 0.33 ? 0.6 : u < -0.33 ? -0.6 : 0.0) * strength * a));
            auto ch = [&](int shift) {
                int v = int((p >> shift) & 0xff) + d;
                // A premultiplied channel may not exceed its alpha, so the upper bound is a rather
                // than 255.
                return uint32_t(std::clamp(v, 0, a)) << shift;
            };
            row[x] = (uint32_t(a) << 24) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

// Returns false when Cairo reports an error, for instance when the path cannot be written; the
// caller has to check it.
bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace assetgen
