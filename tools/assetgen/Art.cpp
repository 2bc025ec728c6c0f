/*
 * Draws icons, buttons, boards and the table felt with cairo through a Canvas. The icons share one
 * signature of centre, size and colour, so the button painters can place and tint them. The
 * painters take their measures from the canvas size and stack layers from back to front: shadow,
 * rim, body, gloss, then icon and text. They work on one cairo context, whose path, colour and
 * line settings stay until changed, so the order of calls matters. The y axis runs down, so
 * smaller y is higher up.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>

#include "table/FeltPrint.h"

namespace assetgen {

namespace colors {
const Rgb green = hex(0x2E9E4F);
const Rgb red = hex(0xC9303B);
const Rgb blue = hex(0x2B6CD0);
const Rgb orange = hex(0xE4831C);
const Rgb purple = hex(0x7A48C6);
const Rgb grey = hex(0x6A7180);
const Rgb teal = hex(0x15978F);
const Rgb gold = hex(0xD9A21F);
const Rgb pink = hex(0xD2457E);
const Rgb navy = hex(0x1E3560);
const Rgb brown = hex(0x8A5427);
const Rgb sky = hex(0x3AA6DE);
}  // namespace colors

namespace icons {

// House and doorway are one outline: it runs from the left eave over the ridge, down the right
// wall, up and around the door and back. The doorway is a notch in the shape, so whatever lies
// behind the icon shows through.
void home(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    double h = s * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.46, cy - s * 0.02);
    cairo_line_to(cr, cx, cy - h);
    cairo_line_to(cr, cx + s * 0.46, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.34, cy + s * 0.40);
    cairo_line_to(cr, cx + s * 0.10, cy + s * 0.40);
    cairo_line_to(cr, cx + s * 0.10, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.10, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.10, cy + s * 0.40);
    cairo_line_to(cr, cx - s * 0.34, cy + s * 0.40);
    cairo_line_to(cr, cx - s * 0.34, cy - s * 0.02);
    cairo_close_path(cr);
    c.color(col);
    c.fill();
}

// The rim is a polygon of 32 points, four to a tooth and 11.25 degrees apart.
void gear(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    int teeth = 8;
    double ro = s * 0.46, ri = s * 0.34;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * M_PI / (teeth * 4);
        // Of the four points of a tooth the first two lie on the outer radius and the next two on
        // the inner one, which gives a flat top, a slanted side and a flat gap.
        double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    c.circle(cx, cy, s * 0.15);
    // With the even-odd rule the circle inside the rim becomes a hole whichever way it is drawn.
    // The rule stays on the context, so it is set back afterwards for the shapes that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    c.color(col);
    c.fill();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Draws an arrow from x0 to its tip at x1, pointing either way: dir turns the offset of the head
// around. t is the thickness of the shaft, and the head is 1.6 t long and reaches 1.6 t to either
// side. The distance has to be greater than the head; swapTables at size 100 has 86 against 25.6.
static void arrow(Canvas& c, double x0, double x1, double y, double t, const Rgb& col) {
    cairo_t* cr = c.cr();
    double dir = x1 > x0 ? 1 : -1;
    double head = t * 1.6;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y - t / 2);
    cairo_line_to(cr, x1 - dir * head, y - t / 2);
    cairo_line_to(cr, x1 - dir * head, y - head);
    cairo_line_to(cr, x1, y);
    cairo_line_to(cr, x1 - dir * head, y + head);
    cairo_line_to(cr, x1 - dir * head, y + t / 2);
    cairo_line_to(cr, x0, y + t / 2);
    cairo_close_path(cr);
    c.color(col);
    c.fill();
}

// The upper arrow points right; the lower one has its start and end the other way round and so
// points left.
void swapTables(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    arrow(c, cx - s * 0.42, cx + s * 0.44, cy - s * 0.18, s * 0.16, col);
    arrow(c, cx + s * 0.42, cx - s * 0.44, cy + s * 0.2, s * 0.16, col);
}

// Two oval heads, two stems and a slanted beam, filled one after the other in the same colour, so
// their overlaps do not show.
void music(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    c.color(col);
    cairo_save(cr);
    // The origin is moved to the centre of the note head before scaling; otherwise the factor 1.3
    // would also push the head sideways.
    cairo_translate(cr, cx - s * 0.24, cy + s * 0.28);
    cairo_scale(cr, 1.3, 1.0);
    c.circle(0, 0, s * 0.12);
    c.fill();
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.26, cy + s * 0.18);
    cairo_scale(cr, 1.3, 1.0);
    c.circle(0, 0, s * 0.12);
    c.fill();
    cairo_restore(cr);
    cairo_new_path(cr);
    // Each stem ends at the height of its head's centre: -0.36 + 0.64 = 0.28 on the left and -0.46
    // + 0.64 = 0.18 on the right.
    cairo_rectangle(cr, cx - s * 0.13, cy - s * 0.36, s * 0.07, s * 0.64);
    cairo_rectangle(cr, cx + s * 0.37, cy - s * 0.46, s * 0.07, s * 0.64);
    c.fill();
    // The upper edge of the beam runs from the top of the left stem to the top of the right one,
    // so both heights must change together with the stems.
    cairo_move_to(cr, cx - s * 0.13, cy - s * 0.36);
    cairo_line_to(cr, cx + s * 0.44, cy - s * 0.46);
    cairo_line_to(cr, cx + s * 0.44, cy - s * 0.30);
    cairo_line_to(cr, cx - s * 0.13, cy - s * 0.20);
    cairo_close_path(cr);
    c.fill();
}

void speaker(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.44, cy - s * 0.14);
    cairo_line_to(cr, cx - s * 0.24, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.02, cy + s * 0.38);
    cairo_line_to(cr, cx - s * 0.24, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.44, cy + s * 0.14);
    cairo_close_path(cr);
    c.color(col);
    c.fill();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two sound waves with radii 0.20 s and 0.36 s around the front of the cone, reaching 0.8
    // radians, about 46 degrees, above and below the axis.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 0.02, cy, s * (0.2 + 0.16 * i), -0.8, 0.8);
        c.stroke(col, s * 0.08);
    }
}

void envelope(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    double w = s * 0.9, h = s * 0.62;
    c.roundRect(cx - w / 2, cy - h / 2, w, h, s * 0.06);
    c.color(col);
    c.fill();
    // The flap is an open V stroked in a darker shade; its ends are pulled in from the corners so
    // that the thick line stays on the envelope.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2 + s * 0.04, cy - h / 2 + s * 0.05);
    cairo_line_to(cr, cx, cy + s * 0.06);
    cairo_line_to(cr, cx + w / 2 - s * 0.04, cy - h / 2 + s * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.stroke(col.darker(0.45), s * 0.06);
}

void info(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    c.circle(cx, cy, s * 0.44);
    c.color(col);
    c.fill();
    TextStyle st;
    st.px = s * 0.62;
    st.family = "DejaVu Serif";
    st.color = col.darker(0.7);
    c.text("i", cx, cy + s * 0.02, st);
}

// Painted from back to front: page, red header over its top, the two rings and last the tick. The
// header uses the page's upper edge, width and corner radius, so the page does not show around its
// top corners.
void calendar(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    double w = s * 0.84, h = s * 0.76;
    c.roundRect(cx - w / 2, cy - h / 2 + s * 0.04, w, h, s * 0.08);
    c.color(col);
    c.fill();
    c.roundRect(cx - w / 2, cy - h / 2 + s * 0.04, w, h * 0.24, s * 0.08);
    c.color(colors::red);
    c.fill();
    for (int i = -1; i <= 1; i += 2) {
        c.roundRect(cx + i * w * 0.25 - s * 0.04, cy - h / 2 - s * 0.06, s * 0.08, s * 0.18, s * 0.04);
        c.color(col.darker(0.5));
        c.fill();
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.12);
    cairo_line_to(cr, cx - s * 0.04, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.24, cy - s * 0.04);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.stroke(colors::green, s * 0.1);
}

// The bars grow upwards from a common base, so the top of each is the base minus its height. At
// size 100 they are 22 wide and start 29 apart, which leaves gaps of 7 and fills the range from
// -40 to 40.
void chart(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    double base = cy + s * 0.38;
    double hs[3] = {0.34, 0.56, 0.78};
    for (int i = 0; i < 3; ++i) {
        double x = cx - s * 0.40 + i * s * 0.29;
        c.roundRect(x, base - hs[i] * s, s * 0.22, hs[i] * s, s * 0.03);
        c.color(col);
        c.fill();
    }
}

void question(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    c.circle(cx, cy, s * 0.44);
    c.color(col);
    c.fill();
    TextStyle st;
    st.px = s * 0.6;
    st.color = col.darker(0.7);
    c.text("?", cx, cy, st);
}

void chipStack(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    Rgb cs[3] = {colors::red, colors::blue, colors::green};
    // The chips are painted from the bottom up, each 0.2 s higher, so that an upper chip covers
    // the back of the one below.
    for (int i = 0; i < 3; ++i) {
        double y = cy + s * 0.28 - i * s * 0.2;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        // Squashing the height to 0.42 turns circles into the ovals of a chip seen at an angle.
        // The darker disc set 0.12 s lower comes out about 0.05 s lower and shows as the chip's
        // side.
        cairo_scale(cr, 1, 0.42);
        c.circle(0, s * 0.12, s * 0.42);
        c.color(cs[i].darker(0.35));
        c.fill();
        c.circle(0, 0, s * 0.42);
        c.color(cs[i]);
        c.fill();
        c.circle(0, 0, s * 0.42);
        {
            // Equal dashes and gaps give the marks around the edge. The stroke is made while the
            // squash is still on, so the ring is thinner at the front and back than at the sides.
            const double dash[2] = {s * 0.12, s * 0.12};
            cairo_set_dash(cr, dash, 2, 0);
        }
        c.stroke(col, s * 0.07);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_restore(cr);
    }
}

void podium(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    double base = cy + s * 0.42;
    // Left, middle and right step. Each is 0.3 s wide and starts where the one before ends, so
    // together they cover 0.9 s without a gap.
    double hs[3] = {0.42, 0.62, 0.30};
    for (int i = 0; i < 3; ++i) {
        double x = cx - s * 0.45 + i * s * 0.3;
        c.roundRect(x, base - hs[i] * s, s * 0.3, hs[i] * s, s * 0.02);
        c.color(i == 1 ? col : col.darker(0.2));
        c.fill();
    }
    c.star(cx, cy - s * 0.32, s * 0.14, s * 0.06, 5);
    c.color(palette::goldLight);
    c.fill();
}

// The colour is set once, before the head, and is still in force when the shoulders are filled.
void person(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    c.circle(cx, cy - s * 0.18, s * 0.2);
    c.color(col);
    c.fill();
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.38, cy + s * 0.44);
    cairo_curve_to(cr, cx - s * 0.38, cy + s * 0.06, cx - s * 0.2, cy + s * 0.04, cx, cy + s * 0.04);
    cairo_curve_to(cr, cx + s * 0.2, cy + s * 0.04, cx + s * 0.38, cy + s * 0.06, cx + s * 0.38,
                   cy + s * 0.44);
    cairo_close_path(cr);
    c.fill();
}

// The person behind is drawn first, smaller and darker, so that the one in front overlaps it.
void people(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    person(c, cx + s * 0.18, cy - s * 0.02, s * 0.8, col.darker(0.18));
    person(c, cx - s * 0.14, cy + s * 0.04, s * 0.86, col);
}

// Three cells and two gaps make 0.92 s. The start lies one and a half cells and one gap before the
// centre, which centres the grid: at size 100 the cells begin at -46, -13 and 20, and the last
// ends at 46.
void appsGrid(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    double cell = s * 0.26, gap = s * 0.07;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double x = cx - 1.5 * cell - gap + i * (cell + gap);
            double y = cy - 1.5 * cell - gap + j * (cell + gap);
            c.roundRect(x, y, cell, cell, cell * 0.25);
            c.color(col);
            c.fill();
        }
}

// The face is a darker disc over a larger one, so a ring of the icon's colour 0.1 s wide remains.
void clock(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    c.circle(cx, cy, s * 0.44);
    c.color(col);
    c.fill();
    c.circle(cx, cy, s * 0.34);
    c.color(col.darker(0.6));
    c.fill();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - s * 0.24);
    // The second hand of the path starts with its own move, so both are stroked at once without a
    // line joining their ends.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.17, cy + s * 0.08);
    c.stroke(col, s * 0.08);
}

// Box and lid are painted red whatever colour is passed; col is used for the band and the bow. The
// band comes after both because it crosses them.
void gift(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    c.roundRect(cx - s * 0.38, cy - s * 0.08, s * 0.76, s * 0.5, s * 0.04);
    c.color(colors::red);
    c.fill();
    c.roundRect(cx - s * 0.44, cy - s * 0.24, s * 0.88, s * 0.2, s * 0.04);
    c.color(colors::red.lighter(0.15));
    c.fill();
    cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.24, s * 0.14, s * 0.66);
    c.color(col);
    c.fill();
    for (int i = -1; i <= 1; i += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + i * s * 0.14, cy - s * 0.32);
        cairo_rotate(cr, i * 0.5);
        cairo_scale(cr, 1.0, 0.6);
        c.circle(0, 0, s * 0.14);
        // cairo keeps the path when the state is restored, so the loop stays tilted and flattened.
        // Stroking after the restore gives its line an even width, which the 0.6 scale would
        // otherwise thin.
        cairo_restore(cr);
        c.stroke(col, s * 0.07);
    }
}

void cross(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
    // A new move starts the second diagonal, so no line connects it to the end of the first.
    cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
    c.stroke(col, s * 0.16);
}

// The joint is rounded as well as the ends, because the two arms are one continuous line and would
// otherwise meet in a sharp corner.
void tick(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.34, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.28);
    cairo_line_to(cr, cx + s * 0.36, cy - s * 0.3);
    c.stroke(col, s * 0.17);
}

void plus(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.32, cy);
    cairo_line_to(cr, cx + s * 0.32, cy);
    cairo_move_to(cr, cx, cy - s * 0.32);
    cairo_line_to(cr, cx, cy + s * 0.32);
    c.stroke(col, s * 0.18);
}

// A corner radius of half the bar's height gives the three bars fully round ends.
void menu(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    for (int i = -1; i <= 1; ++i) {
        c.roundRect(cx - s * 0.38, cy + i * s * 0.26 - s * 0.06, s * 0.76, s * 0.12, s * 0.06);
        c.color(col);
        c.fill();
    }
}

void download(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.1, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.26, cy - s * 0.02);
    cairo_line_to(cr, cx, cy + s * 0.24);
    cairo_line_to(cr, cx - s * 0.26, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.02);
    cairo_close_path(cr);
    c.color(col);
    c.fill();
    // The tray is filled in the colour still set for the arrow.
    c.roundRect(cx - s * 0.4, cy + s * 0.3, s * 0.8, s * 0.12, s * 0.05);
    c.fill();
}

// Cup, stem and foot are one outline, and the left side repeats the points of the right one in
// reverse with x mirrored. Change both sides together or the cup becomes lopsided.
void trophy(Canvas& c, double cx, double cy, double s, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.4);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.02, cx + s * 0.12, cy + s * 0.12, cx + s * 0.06,
                   cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.28);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.14);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.3, cy + s * 0.02, cx - s * 0.3, cy - s * 0.4);
    cairo_close_path(cr);
    c.color(col);
    c.fill();
    for (int i = -1; i <= 1; i += 2) {
        cairo_new_path(cr);
        // Angles grow clockwise on screen here, so this arc passes through 0 and bulges to the
        // right, as the right handle needs.
        cairo_arc(cr, cx + i * s * 0.3, cy - s * 0.22, s * 0.13, -M_PI / 2, M_PI / 2);
        if (i < 0) {
            cairo_new_path(cr);
            // Same end angles, but run in the other direction through the far left, so the left
            // handle bulges outwards. The new path before it drops the arc just added.
            cairo_arc_negative(cr, cx - s * 0.3, cy - s * 0.22, s * 0.13, -M_PI / 2, M_PI / 2);
        }
        c.stroke(col, s * 0.07);
    }
}

}  // namespace icons

namespace {

// Room left around a button's body for its shadow: a canvas 206 wide holds a body 200 wide.
const double kShadow = 3;

// Fills a golden shape and then a smaller one in the base colour over it, so that the uncovered
// border forms the rim. A pressed button gets darker gradients that run from dark to light, and a
// shadow at the top in place of the gloss. The caller draws the outer shadow and clears the path
// beforehand.
void rimmedBody(Canvas& c, double x, double y, double w, double h, double r, const Rgb& base, bool pressed) {
    c.roundRect(x, y, w, h, r);
    c.vgrad(y, y + h, pressed ? palette::goldDark : palette::goldLight,
            pressed ? palette::gold.darker(0.3) : palette::goldDark);
    c.fill();
    // The rim is 5% of the height but at least 2: a height of 80 gives 4, a height of 30 gives 2.
    double inset = std::max(2.0, h * 0.05);
    // The inner radius shrinks by the inset so that the rim keeps its width around the corners;
    // the limit at 0 keeps small radii from going negative.
    c.roundRect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(0.0, r - inset));
    if (pressed)
        c.vgrad(y, y + h, base.darker(0.5), base.darker(0.2));
    else
        c.vgrad3(y, y + h, base.lighter(0.28), base, base.darker(0.32));
    c.fill();
    if (!pressed) {
        // Gloss over the upper half.
        c.roundRect(x + inset * 2, y + inset * 1.5, w - 4 * inset, (h - 2 * inset) * 0.45,
                    std::max(0.0, r - inset * 2));
        c.vgrad(y, y + h * 0.55, hex(0xFFFFFF, 0.38), hex(0xFFFFFF, 0.04));
        c.fill();
    } else {
        // Inner shadow along the top edge: the button is pushed in.
        c.roundRect(x + inset, y + inset, w - 2 * inset, h * 0.3, std::max(0.0, r - inset));
        c.vgrad(y + inset, y + h * 0.3, hex(0x000000, 0.35), hex(0x000000, 0.0));
        c.fill();
    }
}

}  // namespace

// Finds one text size that suits a whole row of buttons, to be passed to button() as wordPx. It
// starts from the size button() itself would use and lowers it for the widest word. An empty list
// returns the starting size.
double buttonRowWordPx(Canvas& c, const std::vector<std::string>& words) {
    double w = c.width(), h = c.height();
    double bw = w - 2 * kShadow, bh = h - 2 * kShadow - 1;
    // This is the label space of button() without an icon, bw less 0.3 bh on either side. The two
    // formulas have to change together; a button with an icon has less room than this.
    double room = bw - bh * 0.6;
    TextStyle st;
    st.px = bh * 0.4;
    st.outline = std::max(1.0, bh * 0.03);
    double px = st.px;
    for (const std::string& word : words) {
        double inkWidth = 0, inkHeight = 0;
        c.measure(word, st, inkWidth, inkHeight);
        // The ink plus the outline's stroke on both sides.
        double wide = inkWidth + 2 * st.outline;
        // For a body of 200 by 80 the room is 152 and the starting size 32. A word 190 wide with
        // its outline gives 32 * 152 / 190 = 25.6. The scaling starts from st.px and not from px,
        // so the order of the words makes no difference.
        if (wide > room) px = std::min(px, st.px * room / wide);
    }
    return px;
}

// The body is placed first, and icon and label are then laid out from its height. corner is a
// share of that height, an empty icon leaves the whole width to the label, and a wordPx of 0 or
// less lets the label choose its own size.
void button(Canvas& c, const std::string& label, const Rgb& base, bool pressed, const Icon& icon,
            double corner, double wordPx) {
    double w = c.width(), h = c.height();
    double x = kShadow, y = kShadow - 1, bw = w - 2 * kShadow, bh = h - 2 * kShadow - 1;
    // The body moves down by 1.5 when pressed, and shift below adds the same again for icon and
    // label, so they sink 3 in all.
    if (pressed) y += 1.5;
    double r = bh * corner;
    c.roundRect(x, y, bw, bh, r);
    c.softShadow(0, pressed ? 1 : 2.5, 4, hex(0x000000, 0.55));
    // softShadow leaves the outline in place, as board() relies on when it fills right after it.
    // Here rimmedBody builds its own shapes, so the old path is cleared first.
    cairo_new_path(c.cr());
    rimmedBody(c, x, y, bw, bh, r, base, pressed);
    double shift = pressed ? 1.5 : 0;
    double textLeft = x + bh * 0.3;
    double textRight = x + bw - bh * 0.3;
    if (icon) {
        // The icon is 0.56 bh wide around 0.55 bh, so it ends near 0.83 bh, and the label starts
        // at 0.95 bh.
        double is = bh * 0.56;
        icon(c, x + bh * 0.55, y + bh / 2 + shift, is,
             pressed ? palette::white.darker(0.15) : palette::white);
        textLeft = x + bh * 0.95;
    }
    TextStyle st;
    st.px = wordPx > 0 ? wordPx : bh * 0.4;
    st.color = pressed ? palette::white.darker(0.12) : palette::white;
    st.outline = std::max(1.0, bh * 0.03);
    st.outlineColor = base.darker(0.65).alpha(0.9);
    // With a size given for the row the label gets no limit of its own, since fitting it to this
    // button would undo the common size.
    st.maxWidth = wordPx > 0 ? 0 : textRight - textLeft;
    c.text(label, (textLeft + textRight) / 2, y + bh / 2 + shift, st);
}

// The button is a disc in the middle of the canvas with the shorter side as its measure. icon is
// called without a test for an empty one, unlike in button(), so the caller must pass one.
void roundButton(Canvas& c, const Icon& icon, const Rgb& base, bool pressed, const std::string& caption) {
    double w = c.width(), h = c.height();
    double d = std::min(w, h) - 2 * kShadow;
    double cx = w / 2, cy = h / 2 + (pressed ? 1.5 : -1);
    c.circle(cx, cy, d / 2);
    c.softShadow(0, pressed ? 1 : 2.5, 4, hex(0x000000, 0.55));
    cairo_new_path(c.cr());
    // A square with a corner radius of half its side is a circle, so the rectangular body painter
    // serves here too.
    rimmedBody(c, cx - d / 2, cy - d / 2, d, d, d / 2, base, pressed);
    Rgb ic = pressed ? palette::white.darker(0.15) : palette::white;
    double shift = pressed ? 1.5 : 0;
    if (caption.empty()) {
        icon(c, cx, cy + shift, d * 0.5, ic);
    } else {
        // A caption takes the lower part, so the icon shrinks from 0.5 to 0.4 of the diameter and
        // moves up.
        icon(c, cx, cy - d * 0.1 + shift, d * 0.4, ic);
        TextStyle st;
        st.px = d * 0.15;
        st.maxWidth = d * 0.7;
        st.color = ic;
        c.text(caption, cx, cy + d * 0.25 + shift, st);
    }
}

// The corner radius follows the width, not the height as in button(). The icon sits at 0.4 of the
// height and the caption at 0.8; here too an icon is required.
void tileButton(Canvas& c, const Icon& icon, const std::string& caption, const Rgb& base, bool pressed) {
    double w = c.width(), h = c.height();
    double x = kShadow, y = kShadow - 1 + (pressed ? 1.5 : 0), bw = w - 2 * kShadow, bh = h - 2 * kShadow - 1;
    c.roundRect(x, y, bw, bh, bw * 0.22);
    c.softShadow(0, pressed ? 1 : 2.5, 4, hex(0x000000, 0.55));
    cairo_new_path(c.cr());
    rimmedBody(c, x, y, bw, bh, bw * 0.22, base, pressed);
    double shift = pressed ? 1.5 : 0;
    Rgb ic = pressed ? palette::white.darker(0.15) : palette::white;
    icon(c, x + bw / 2, y + bh * 0.4 + shift, bw * 0.46, ic);
    TextStyle st;
    st.px = bh * 0.15;
    st.maxWidth = bw * 0.86;
    st.color = ic;
    st.outline = 1;
    st.outlineColor = base.darker(0.6);
    c.text(caption, x + bw / 2, y + bh * 0.8 + shift, st);
}

// Paints into the given rectangle rather than the whole canvas, so it can be used for a part of a
// larger picture.
void strip(Canvas& c, double x, double y, double w, double h, const Rgb& top, const Rgb& bottom,
           double corner, bool goldEdge) {
    c.roundRect(x, y, w, h, corner);
    c.vgrad(y, y + h, top, bottom);
    c.fill();
    if (goldEdge) {
        c.roundRect(x + 1, y + 1, w - 2, h - 2, std::max(0.0, corner - 1));
        c.stroke(palette::gold.alpha(0.85), 2);
    }
    c.roundRect(x + 4, y + 3, w - 8, h * 0.35, std::max(0.0, corner - 3));
    // The gloss is white that fades out by 0.4 of the height, just below the end of its shape.
    c.vgrad(y, y + h * 0.4, hex(0xFFFFFF, 0.10), hex(0xFFFFFF, 0.0));
    c.fill();
}

// Layers a shadow, a golden frame 5 wide, the panel, a fine line and a vignette, then the title
// band if there is a title. A negative titleBandY puts the band at its usual place, 21 below the
// canvas top.
void board(Canvas& c, const std::string& title, const Rgb& top, const Rgb& bottom, double titleBandY) {
    double w = c.width(), h = c.height();
    double m = 6;
    double r = std::min(w, h) * 0.06;
    c.roundRect(m, m, w - 2 * m, h - 2 * m, r);
    // The shadow is cast from the same outline that is then filled with gold, so no new path is
    // begun in between.
    c.softShadow(0, 3, 8, hex(0x000000, 0.6));
    c.vgrad(m, h - m, palette::goldLight, palette::goldDark);
    c.fill();
    double in = 5;
    c.roundRect(m + in, m + in, w - 2 * (m + in), h - 2 * (m + in), r - in);
    c.vgrad(m, h - m, top, bottom);
    c.fill();
    // Fine inner line and a soft vignette.
    c.roundRect(m + in + 6, m + in + 6, w - 2 * (m + in + 6), h - 2 * (m + in + 6), r - in - 4);
    c.stroke(palette::gold.alpha(0.45), 1.5);
    c.radial(w / 2, h * 0.4, std::max(w, h) * 0.7, hex(0xFFFFFF, 0.08), hex(0x000000, 0.18));
    c.roundRect(m + in, m + in, w - 2 * (m + in), h - 2 * (m + in), r - in);
    c.fill();
    if (!title.empty()) {
        // The band takes 13% of the height up to 64: a board 400 high gets 52, one 600 high gets
        // 64.
        double bandH = std::min(64.0, h * 0.13);
        double by = titleBandY >= 0 ? titleBandY : m + in + 10;
        // On narrow boards the fixed margin decides: at a width of 200, 72% would be 144 but 200 -
        // 60 gives 140. The width must be above 60 for anything to remain.
        double bw = std::min(w * 0.72, w - 60);
        double bx = (w - bw) / 2;
        c.roundRect(bx, by, bw, bandH, bandH * 0.3);
        c.softShadow(0, 2, 4, hex(0x000000, 0.5));
        c.vgrad(by, by + bandH, hex(0xB0252F), hex(0x6E0E16));
        c.fill();
        c.roundRect(bx + 1.5, by + 1.5, bw - 3, bandH - 3, bandH * 0.3);
        c.stroke(palette::gold, 2.5);
        TextStyle st;
        st.px = bandH * 0.5;
        st.color = palette::goldLight;
        st.maxWidth = bw - 30;
        st.shadow = 2;
        st.letterSpacing = 1.5;
        c.text(title, w / 2, by + bandH / 2, st);
    }
}

// The two tails are painted first and the band over them. textPx above 0 sets the text size;
// otherwise it is half the band's height. The width limit applies in both cases.
void ribbon(Canvas& c, const std::string& text, const Rgb& base, double textPx) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    double tail = h * 0.45, fold = h * 0.16;
    double top = h * 0.08, bottom = h * 0.86;
    // Tails behind the band.
    for (int side = -1; side <= 1; side += 2) {
        double xo = side < 0 ? 2 : w - 2;
        // The tail's inner end lies at tail + 4 while the band begins at 0.7 tail, so the band
        // hides the joint.
        double xi = side < 0 ? tail + 4 : w - tail - 4;
        cairo_new_path(cr);
        cairo_move_to(cr, xi, top + fold);
        cairo_line_to(cr, xo, top + fold);
        // The middle of the outer edge is drawn inwards by 0.35 tail, which cuts the swallowtail
        // notch; the sign of side makes it inwards at both ends.
        cairo_line_to(cr, xo + side * -tail * 0.35, (top + fold + h - 2) / 2);
        cairo_line_to(cr, xo, h - 2);
        cairo_line_to(cr, xi, h - 2);
        cairo_close_path(cr);
        c.color(base.darker(0.45));
        c.fill();
    }
    c.roundRect(tail * 0.7, top, w - tail * 1.4, bottom - top, (bottom - top) * 0.18);
    c.softShadow(0, 2, 4, hex(0x000000, 0.45));
    c.vgrad3(top, bottom, base.lighter(0.25), base, base.darker(0.25));
    c.fill();
    c.roundRect(tail * 0.7 + 3, top + 3, w - tail * 1.4 - 6, bottom - top - 6, (bottom - top) * 0.15);
    c.stroke(palette::gold, 2);
    TextStyle st;
    st.px = textPx > 0 ? textPx : (bottom - top) * 0.5;
    st.color = palette::goldLight;
    st.maxWidth = w - tail * 1.4 - 24;
    st.shadow = 1.5;
    st.letterSpacing = 1;
    c.text(text, w / 2, (top + bottom) / 2, st);
}

// Draws a coin that can look turned about its upright axis: squash 1 is face on, smaller values
// are narrower. The drawing is done around the origin so that the scaling leaves the centre at cx,
// cy.
void coin(Canvas& c, double cx, double cy, double r, double squash) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A scale of 0 cannot be inverted and would put the cairo context into an error state, so the
    // width stops at 5%. Negative values end up there too.
    cairo_scale(cr, std::max(0.05, squash), 1.0);
    double edge = r * 0.12;
    // A brown disc shifted down and slightly right shows from under the face as the coin's
    // thickness.
    c.circle(edge * 0.3, edge, r);
    c.color(hex(0x8A5A10));
    c.fill();
    c.circle(0, 0, r);
    c.radial(-r * 0.3, -r * 0.35, r * 1.4, hex(0xFFF1B0), hex(0xC88A1A));
    c.fill();
    c.circle(0, 0, r * 0.78);
    c.color(hex(0xB07816, 0.9));
    // Width and stroke are set under the squash, so the ring's sides grow thinner as the coin
    // turns.
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    c.star(0, 0, r * 0.5, r * 0.22, 5);
    c.radial(-r * 0.2, -r * 0.2, r * 0.7, hex(0xFFF6C8), hex(0xE0A52A));
    c.fill();
    c.star(0, 0, r * 0.5, r * 0.22, 5);
    c.color(hex(0xA86F12, 0.8));
    cairo_set_line_width(cr, std::max(0.8, r * 0.04));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void badge(Canvas& c, const std::string& big, const std::string& small, const Rgb& base) {
    double w = c.width(), h = c.height();
    double r = std::min(w, h) / 2 - 4;
    // Eighteen points with an inner radius of 0.82 of the outer give a finely notched seal rather
    // than a star.
    c.star(w / 2, h / 2, r, r * 0.82, 18);
    c.softShadow(0, 2, 4, hex(0x000000, 0.5));
    c.vgrad(0, h, palette::goldLight, palette::goldDark);
    c.fill();
    c.circle(w / 2, h / 2, r * 0.74);
    c.vgrad3(0, h, base.lighter(0.25), base, base.darker(0.3));
    c.fill();
    c.circle(w / 2, h / 2, r * 0.68);
    c.stroke(palette::goldLight.alpha(0.8), 1.5);
    TextStyle st;
    st.px = r * 0.46;
    st.maxWidth = r * 1.2;
    st.color = palette::white;
    st.outline = 1;
    st.outlineColor = base.darker(0.6);
    c.text(big, w / 2, h / 2 - r * 0.14, st);
    // The style is reused for the lower text: size and colour change, while the width limit and
    // the outline set for the upper text stay.
    st.px = r * 0.24;
    st.color = palette::goldLight;
    c.text(small, w / 2, h / 2 + r * 0.3, st);
}

// Paints from the cloth up: base colour with a light centre, grain, the insurance band, three
// curved lines of print, and a vignette over it all. Positions come from felt_print, whose y runs
// up, so heights are taken from h before drawing.
void felt(Canvas& c, const Rgb& base, uint32_t seed) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    c.radial(w / 2, h * 0.45, w * 0.75, base.lighter(0.12), base.darker(0.55));
    c.fill();
    c.grain(0.045, seed);
    // The print lies where the table keeps its cards, scores and status boxes off it
    // (table/FeltPrint.h): the insurance band under the dealer's cards, the payout on the left and
    // the dealer's rule on the right, above the side seats.
    namespace fp = felt_print;
    double cx = fp::kInsurance.centreX, cy = h - fp::kInsurance.centreY;  // the image's y runs down
    double spread = fp::kBandHalfSpan;
    cairo_new_path(cr);
    // With y running down, the angle pi/2 points to the bottom, so the band hangs as a bow below
    // its centre. The outer arc runs one way and the inner one back, which closes them into a
    // single strip.
    cairo_arc(cr, cx, cy, fp::kBandOuter, M_PI / 2 - spread, M_PI / 2 + spread);
    cairo_arc_negative(cr, cx, cy, fp::kBandInner, M_PI / 2 + spread, M_PI / 2 - spread);
    cairo_close_path(cr);
    c.color(base.darker(0.4).alpha(0.7));
    // The path is kept so that the stroke after it can edge the same strip.
    c.fillKeep();
    c.stroke(palette::gold.alpha(0.9), 2);
    for (double r : {fp::kBandInner + 4.0, fp::kBandOuter - 4.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, M_PI / 2 - spread + 0.004, M_PI / 2 + spread - 0.004);
        c.stroke(palette::gold.alpha(0.3), 1);
    }
    // The style is passed by value, so the size and limit of one line do not reach the next. The
    // limit is the length of the line's arc: a half span of 0.5 at radius 300 allows 300.
    auto print = [&](const fp::Line& line, TextStyle st) {
        st.px = line.height;
        st.maxWidth = 2 * line.halfSpan * line.radius;
        c.arcText(line.text, line.centreX, h - line.centreY, line.radius, line.middle, st);
    };
    TextStyle st;
    st.color = palette::goldLight.alpha(0.95);
    st.letterSpacing = 3.5;
    print(fp::kInsurance, st);
    st.letterSpacing = 3;
    st.color = palette::goldLight;
    st.shadow = 1.5;
    print(fp::kPayout, st);
    st.letterSpacing = 2.5;
    // st is carried from print to print, so the shadow of the payout line has to be switched off
    // here for the dealer's rule.
    st.shadow = 0;
    st.color = hex(0xFFFFFF, 0.85);
    print(fp::kDealerRule, st);
    // A soft vignette frame.
    cairo_rectangle(cr, 0, 0, w, h);
    // Transparent in the middle and darker towards the edges. It is drawn last, so it dims the
    // print together with the cloth.
    c.radial(w / 2, h * 0.45, w * 0.72, hex(0x000000, 0.0), hex(0x000000, 0.35));
    c.fill();
}

}  // namespace assetgen
