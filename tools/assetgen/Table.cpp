// Table furniture: shoe, tray, rails, logo, arrow, bet circle and the little plates of the HUD.
#include <cmath>

#include "Screens.h"

namespace assetgen::paint {

// Paints the furniture of the card table and the small plates of the HUD, one picture per
// function, each filling the canvas it is given. Most shapes follow one pattern: lay an outline,
// cast its shadow, fill it with a gradient while keeping the path, then stroke the same path as an
// edge. plate is the shared building block, used by the balance display here and by the store's
// bars and tabs. Changes to the cairo context such as dashes outlast a stroke, so they are undone
// before a function returns.
void shoe(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    // A dark wooden dealing shoe seen from the front, its mouth tilted toward the table.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.08, h * 0.22);
    cairo_line_to(cr, w * 0.92, h * 0.08);
    cairo_line_to(cr, w * 0.95, h * 0.9);
    cairo_line_to(cr, w * 0.05, h * 0.94);
    cairo_close_path(cr);
    // The shadow needs the outline and must come before the fill, which then covers the part lying
    // under the body.
    c.softShadow(2, 4, 6, hex(0x000000, 0.55));
    c.vgrad(0, h, hex(0x5B3A1E), hex(0x2A170A));
    c.fillKeep();
    c.stroke(palette::gold, 2.5);
    // Grain goes on before the mouth and the brass plate, whose opaque fills then cover it.
    c.grain(0.03, 77);
    // Mouth where the cards come out: the card back sprite lies over it.
    c.roundRect(w * 0.16, h * 0.3, w * 0.68, h * 0.52, 6);
    c.vgrad(h * 0.3, h * 0.82, hex(0x140B04), hex(0x3A2412));
    c.fillKeep();
    c.stroke(palette::goldDark, 1.5);
    // Brass plate.
    c.roundRect(w * 0.3, h * 0.85, w * 0.4, h * 0.06, 2);
    c.vgrad(h * 0.85, h * 0.91, palette::goldLight, palette::goldDark);
    c.fill();
}

// The body colours are partly transparent, so a little of the table shows through the tray.
void collector(Canvas& c) {
    double w = c.width(), h = c.height();
    // A smoked acrylic discard tray with a gold lip.
    c.roundRect(w * 0.06, h * 0.08, w * 0.88, h * 0.86, 8);
    c.softShadow(1, 3, 6, hex(0x000000, 0.5));
    c.vgrad(0, h, hex(0x2B3440, 0.85), hex(0x11161D, 0.92));
    c.fillKeep();
    c.stroke(palette::gold, 2.5);
    c.roundRect(w * 0.14, h * 0.16, w * 0.72, h * 0.7, 5);
    c.color(hex(0x000000, 0.35));
    c.fill();
    c.roundRect(w * 0.1, h * 0.1, w * 0.8, h * 0.18, 6);
    // The highlight reaches zero opacity exactly at the lower end of its shape, 0.28h, so no edge
    // shows there.
    c.vgrad(h * 0.1, h * 0.28, hex(0xFFFFFF, 0.22), hex(0xFFFFFF, 0.0));
    c.fill();
    TextStyle st;
    st.px = h * 0.075;
    st.color = palette::goldLight.alpha(0.8);
    st.letterSpacing = 1.5;
    c.text("DISCARD", w / 2, h * 0.9, st);
}

void bottomPanel(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    // Padded leather rail with a gold piping; the top fifth is only the rail's shadow on the
    // felt, so the chips standing on the rail have room above the screen's edge.
    double top = h * 0.18;
    cairo_rectangle(cr, 0, 0, w, top);
    c.vgrad(0, top, hex(0x000000, 0.0), hex(0x000000, 0.45));
    c.fill();
    // The leather starts 6 below top, while the gold piping painted later is 7 high. The overlap
    // of 1 leaves no gap between them: for h = 200 the piping covers 36 to 43 and the leather
    // begins at 42.
    cairo_rectangle(cr, 0, top + 6, w, h - top - 6);
    c.vgrad(top, h, hex(0x3A2010), hex(0x140A04));
    c.fill();
    c.grain(0.04, 31);
    cairo_rectangle(cr, 0, top + 6, w, (h - top) * 0.3);
    // The gloss fades out 6 above the end of its rectangle, which hides the rectangle's lower
    // edge.
    c.vgrad(top, top + (h - top) * 0.3, hex(0xFFFFFF, 0.14), hex(0xFFFFFF, 0.0));
    c.fill();
    cairo_rectangle(cr, 0, top, w, 7);
    c.vgrad(top, top + 7, palette::goldLight, palette::goldDark);
    c.fill();
    // Stitching.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, top + 20);
    cairo_line_to(cr, w, top + 20);
    {
        const double dash[2] = {6, 5};
        // Cairo copies the dash array, so the local may go out of scope before the stroke. The
        // pattern is 6 drawn, 5 skipped.
        cairo_set_dash(cr, dash, 2, 0);
    }
    c.stroke(hex(0xC9A15A, 0.45), 1.2);
    // The dash setting belongs to the context and not to the path; left on, it would break up
    // later strokes on this canvas too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void gameLogo(Canvas& c) {
    double w = c.width(), h = c.height();
    TextStyle st;
    st.family = "DejaVu Serif";
    st.px = h * 0.56;
    st.letterSpacing = 5;
    st.color = palette::goldLight.alpha(0.88);
    st.shadow = 2;
    // Centred text of at most 0.86w stays between 0.07w and 0.93w, clear of the centres of the
    // marks at 0.04w and 0.96w.
    st.maxWidth = w * 0.86;
    c.text("CARDORIA", w / 2, h * 0.46, st);
    // Small suit marks on both sides.
    pip(c, 0, w * 0.04, h * 0.46, h * 0.3);
    pip(c, 1, w * 0.96, h * 0.46, h * 0.3);
}

// One closed outline gives an arrow pointing down: a shaft from 0.3w to 0.7w, widening at 0.46h to
// the head, with the tip at 0.94h.
void turnArrow(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.3, h * 0.06);
    cairo_line_to(cr, w * 0.7, h * 0.06);
    cairo_line_to(cr, w * 0.7, h * 0.46);
    cairo_line_to(cr, w * 0.94, h * 0.46);
    cairo_line_to(cr, w * 0.5, h * 0.94);
    cairo_line_to(cr, w * 0.06, h * 0.46);
    cairo_line_to(cr, w * 0.3, h * 0.46);
    cairo_close_path(cr);
    c.softShadow(0, 2, 4, hex(0x000000, 0.6));
    c.vgrad(0, h, palette::goldLight, hex(0xD08A10));
    c.fillKeep();
    c.stroke(hex(0x7A4A08), 1.5);
}

void buttonGlow(Canvas& c) {
    // A halo round a button: bright at the button's edge, fading outward, clear in the middle so
    // the word stays readable.
    double w = c.width(), h = c.height();
    // Rings step inward by 1 while their lines are 1.6 wide, so they merge into one soft band.
    // Opacity climbs from 0.03 at inset 1 to about 0.53 at inset 12, where the bright line below
    // closes the halo. As these are strokes without a fill, the middle stays clear.
    for (int i = 0; i < 12; ++i) {
        double g = 1 + i * 1.0;
        c.roundRect(g, g, w - 2 * g, h - 2 * g, (h - 2 * g) * 0.45);
        c.stroke(hex(0xFFE27A, 0.03 + 0.045 * i), 1.6);
    }
    c.roundRect(12, 12, w - 24, h - 24, (h - 24) * 0.42);
    c.stroke(hex(0xFFF6CC, 0.95), 2.5);
}

void betCircle(Canvas& c) {
    double w = c.width();
    // The radius comes from the width alone, so the canvas must be at least as tall as it is wide.
    // The margin of 3 holds the outer half of the 3 wide ring. For w = 100 the rings have radii
    // 47, 40 and 34.
    double cx = w / 2, cy = c.height() / 2, r = w / 2 - 3;
    c.circle(cx, cy, r);
    c.color(hex(0x000000, 0.18));
    c.fill();
    c.circle(cx, cy, r);
    c.stroke(hex(0xFFFFFF, 0.85), 3);
    c.circle(cx, cy, r - 7);
    c.stroke(palette::gold.alpha(0.8), 1.5);
    c.circle(cx, cy, r - 13);
    {
        const double dash[2] = {4, 5};
        cairo_set_dash(c.cr(), dash, 2, 0);
    }
    c.stroke(hex(0xFFFFFF, 0.35), 1.5);
    // Back to solid lines, for the same reason as in bottomPanel.
    cairo_set_dash(c.cr(), nullptr, 0, 0);
}

void circleGlow(Canvas& c) {
    double w = c.width();
    double cx = w / 2, cy = c.height() / 2;
    cairo_t* cr = c.cr();
    // The gradient runs between two circles, from 0.3w to 0.5w, so the second stop at 0.45 falls
    // at 0.39w. Opacity goes from 0 up to 0.85 there and back to 0 at the rim. Inside the inner
    // circle cairo extends the first stop, which keeps the centre clear.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, w * 0.3, cx, cy, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.45, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 0.88, 0.4, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0.0);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern once it is the source, so releasing it
    // before the fill is correct and avoids a leak.
    cairo_pattern_destroy(p);
    c.circle(cx, cy, w / 2);
    c.fill();
}

void tapCircle(Canvas& c) {
    double w = c.width(), h = c.height();
    c.circle(w / 2, h / 2, w / 2 - 2);
    c.color(hex(0xFFFFFF, 0.16));
    c.fillKeep();
    c.stroke(hex(0xFFFFFF, 0.7), 2);
    TextStyle st;
    st.px = h * 0.22;
    st.color = palette::white;
    st.outline = 1;
    st.outlineColor = hex(0x000000, 0.6);
    c.text("TAP\nHERE", w / 2, h / 2, st);
}

void chipRack(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    // The dealer's chip tray: wooden frame with eight wells of chips seen edge on.
    c.roundRect(2, 2, w - 4, h - 4, 8);
    c.softShadow(0, 3, 6, hex(0x000000, 0.55));
    c.vgrad(0, h, hex(0x5B3A1E), hex(0x26150A));
    c.fillKeep();
    c.stroke(palette::gold, 2);
    long long values[8] = {500000, 100000, 10000, 1000, 500, 100, 50, 10};
    // Must match the number of entries in values, as the loop below indexes that array with it.
    int wells = 8;
    // The wells share the width left after a margin of 10 on both sides: 420 wide gives wells of
    // 50.
    double wx = 10, ww = (w - 20) / wells;
    for (int i = 0; i < wells; ++i) {
        double x = wx + i * ww;
        c.roundRect(x + 2, h * 0.18, ww - 4, h * 0.64, (ww - 4) / 2);
        c.color(hex(0x000000, 0.45));
        c.fill();
        Rgb col = chipColor(values[i]);
        // Varies the heights without randomness, so the picture comes out the same on every run:
        // 5, 8, 7, 6, then the same again.
        int n = 5 + (i * 3) % 4;
        // Nine chip heights fill 0.58h. The tallest stack has 8 chips and rises from 0.78h to
        // about 0.26h, which stays inside the well's 0.18h to 0.82h.
        double chipH = (h * 0.58) / 9;
        for (int k = 0; k < n; ++k) {
            double y = h * 0.78 - (k + 1) * chipH;
            // Drawing the chip 0.8 lower than its step leaves a thin dark line between neighbours.
            c.roundRect(x + 4, y, ww - 8, chipH - 0.8, 1.5);
            c.vgrad(y, y + chipH, col.lighter(0.2), col.darker(0.3));
            c.fill();
            for (int s = 0; s < 3; ++s) {
                // The marks cover 15 to 25, 45 to 55 and 75 to 85 percent of the chip's width,
                // symmetric about its middle.
                cairo_rectangle(cr, x + 4 + (ww - 8) * (0.15 + 0.3 * s), y, (ww - 8) * 0.1, chipH - 0.8);
                c.color(hex(0xFFFFFF, 0.7));
                c.fill();
            }
        }
    }
    c.roundRect(6, 4, w - 12, h * 0.3, 6);
    c.vgrad(4, h * 0.34, hex(0xFFFFFF, 0.12), hex(0xFFFFFF, 0.0));
    c.fill();
}

// Fills the canvas, apart from a margin of 2, with a rounded plate and its shadow. The corner
// radius is 0.35h up to a cap of 14: a height of 30 gives 10.5, a height of 60 gives 14.
void plate(Canvas& c, const Rgb& top, const Rgb& bottom, bool goldEdge) {
    double w = c.width(), h = c.height();
    c.roundRect(2, 2, w - 4, h - 4, std::min(h * 0.35, 14.0));
    c.softShadow(0, 1.5, 3, hex(0x000000, 0.45));
    cairo_new_path(c.cr());
    // Rectangle and radius must equal those of the shadow outline above, or the shadow no longer
    // fits the plate.
    strip(c, 2, 2, w - 4, h - 4, top, bottom, std::min(h * 0.35, 14.0), goldEdge);
}

// Draws the plate, the coin and the caption but no amount; the area below the caption stays free.
void currentBalance(Canvas& c) {
    double h = c.height();
    plate(c, hex(0x24324A, 0.95), hex(0x0E1524, 0.95));
    coin(c, h * 0.52, h / 2, h * 0.34);
    TextStyle st;
    st.px = h * 0.17;
    st.color = palette::goldLight.alpha(0.8);
    st.align = Align::Left;
    st.letterSpacing = 1.5;
    c.text("BALANCE", h * 1.0, h * 0.22, st);
}

void dealTimer(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_new_path(c.cr());
    c.roundRect(3, 3, w - 6, h - 6, (h - 6) * 0.45);
    c.softShadow(0, 2, 4, hex(0x000000, 0.5));
    c.vgrad(0, h, hex(0xD8263A), hex(0x7A0C18));
    c.fillKeep();
    c.stroke(palette::gold, 2.5);
    icons::gift(c, h * 0.55, h / 2, h * 0.62, palette::goldLight);
    // Window for the countdown text.
    c.roundRect(h * 1.02, h * 0.2, w - h * 1.02 - h * 0.25, h * 0.6, h * 0.22);
    c.color(hex(0x000000, 0.45));
    c.fill();
}

void noteBubble(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    double tail = h * 0.18;
    // The tail takes 0.18h off the bubble's height: for h = 60 the body is 45.2 high and the
    // tail's tip sits at 58.
    double bh = h - tail - 4;
    cairo_new_path(cr);
    c.roundRect(3, 2, w - 6, bh, 12);
    // The tail joins the body's path, so the shadow and the gradient treat both as one shape. The
    // gold line further down follows the body alone.
    cairo_move_to(cr, w / 2 - tail, bh + 1);
    cairo_line_to(cr, w / 2, h - 2);
    cairo_line_to(cr, w / 2 + tail, bh + 1);
    cairo_close_path(cr);
    c.softShadow(0, 2, 4, hex(0x000000, 0.45));
    c.vgrad(0, h, hex(0x2A2F3E, 0.96), hex(0x12151E, 0.96));
    c.fill();
    c.roundRect(4.5, 3.5, w - 9, bh - 3, 11);
    c.stroke(palette::gold, 2);
}

void chipGlow(Canvas& c) {
    double w = c.width();
    double cx = w / 2, cy = c.height() / 2;
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, w * 0.28, cx, cy, w / 2);
    // Unlike circleGlow, the first stop is fully opaque, so everything within 0.28w is solid and
    // the light fades from there to the rim.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.86, 0.35, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.75, 0.2, 0.0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    c.circle(cx, cy, w / 2);
    c.fill();
}

void chipSocket(Canvas& c) {
    double w = c.width();
    double cx = w / 2, cy = c.height() / 2;
    c.circle(cx, cy, w / 2 - 1);
    // The shading is centred 0.1w above the middle and darkest there, which makes the disc look
    // hollow instead of flat.
    c.radial(cx, cy - w * 0.1, w / 2, hex(0x000000, 0.55), hex(0x000000, 0.15));
    c.fillKeep();
    c.stroke(palette::gold.alpha(0.7), 1.5);
}

void sideMenuPanel(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 16);
    c.softShadow(2, 3, 8, hex(0x000000, 0.6));
    c.vgrad(0, h, hex(0x1F2A3F, 0.97), hex(0x0B1019, 0.97));
    c.fillKeep();
    c.stroke(palette::gold, 3);
    // A fainter second line, 6 inside the main border and with a smaller radius so that its
    // corners follow the outer ones.
    c.roundRect(10, 10, w - 20, h - 20, 12);
    c.stroke(palette::gold.alpha(0.35), 1);
}

}  // namespace assetgen::paint
