// Card faces, the card back and the chips.
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"

namespace assetgen {

namespace {

// Draws playing cards and casino chips as vector art on the Canvas the caller supplies. A card
// face starts from an image number, which cardFace turns into a suit and a value before composing
// pips, an enlarged ace or two court halves. Suit shapes come from suitPath, so corner marks,
// centre pips and court chests share one outline. Chips are painted by chip, and placedChip scales
// such a picture into another drawing. The transform, clip and dash of the cairo context are
// shared state, so code that changes them puts them back before the next part is drawn.
const Rgb kRed = hex(0xC8102E);
const Rgb kBlack = hex(0x16171C);

// Suits are numbered 0 spades, 1 hearts, 2 diamonds, 3 clubs, which is the order suitPath draws
// them in, not the order of the image numbers that cardFace takes.
bool isRed(int suit) {
    return suit == 1 || suit == 2;
}

// Unit heart: fits a box of width ~1.04 and height ~0.98 around the origin, point down.
void heartPath(cairo_t* cr) {
    // Starts at the bottom point and goes up the left lobe, through the notch at (0, -0.3) and
    // down the right lobe. The right half repeats the left control points with x negated, so an
    // edit to one side needs the same edit on the other.
    cairo_move_to(cr, 0, 0.48);
    cairo_curve_to(cr, -0.18, 0.28, -0.52, 0.08, -0.52, -0.17);
    cairo_curve_to(cr, -0.52, -0.38, -0.36, -0.5, -0.24, -0.5);
    cairo_curve_to(cr, -0.1, -0.5, -0.02, -0.4, 0, -0.3);
    cairo_curve_to(cr, 0.02, -0.4, 0.1, -0.5, 0.24, -0.5);
    cairo_curve_to(cr, 0.36, -0.5, 0.52, -0.38, 0.52, -0.17);
    cairo_curve_to(cr, 0.52, 0.08, 0.18, 0.28, 0, 0.48);
    cairo_close_path(cr);
}

// The foot shared by spade and club. It reaches down to y = 0.5, the lower edge of the unit box,
// and its narrow top at y = 0.12 tucks in under the shape above it.
void stemPath(cairo_t* cr) {
    cairo_move_to(cr, -0.05, 0.12);
    cairo_curve_to(cr, -0.07, 0.32, -0.14, 0.45, -0.24, 0.5);
    cairo_line_to(cr, 0.24, 0.5);
    cairo_curve_to(cr, 0.14, 0.45, 0.07, 0.32, 0.05, 0.12);
    cairo_close_path(cr);
}

// Adds a suit outline of about one unit across, centred on the origin, to the current path. It
// neither clears the path nor paints, so the caller first sets position and scale, then fills. A
// number other than 0, 1 or 2 gives the club.
void suitPath(cairo_t* cr, int suit) {
    switch (suit) {
        case 1:
            heartPath(cr);
            break;
        case 2:
            cairo_move_to(cr, 0, -0.5);
            cairo_curve_to(cr, 0.14, -0.27, 0.27, -0.12, 0.4, 0);
            cairo_curve_to(cr, 0.27, 0.12, 0.14, 0.27, 0, 0.5);
            cairo_curve_to(cr, -0.14, 0.27, -0.27, 0.12, -0.4, 0);
            cairo_curve_to(cr, -0.27, -0.12, -0.14, -0.27, 0, -0.5);
            cairo_close_path(cr);
            break;
        case 0:
            // The spade is the heart turned upside down by the negative y scale and flattened to
            // leave room for the stem. The heart's point at y = 0.48 lands at -0.82 * 0.48 - 0.07,
            // about -0.46. The restore comes before stemPath, which must not be mirrored.
            cairo_save(cr);
            cairo_translate(cr, 0, -0.07);
            cairo_scale(cr, 1.0, -0.82);
            heartPath(cr);
            cairo_restore(cr);
            stemPath(cr);
            break;
        default:
            // Without a new sub-path, cairo_arc would draw a straight line from the current point
            // to the start of the arc, tying the leaves together.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -0.25, 0.23, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, -0.25, 0.06, 0.23, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.25, 0.06, 0.23, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -0.02, 0.13, 0, 2 * M_PI);
            stemPath(cr);
            break;
    }
}

// Slot 0 is a filler, so the value indexes the table directly: 1 gives A and 13 gives K. The index
// is not checked, so callers must pass 0 to 13.
const char* rankText(int value) {
    static const char* names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return names[value];
}

// Pip places of the number cards, in fractions of the card.
struct Spot {
    double x, y;
};

// Gives the pip centres for values 2 to 10 and an empty list for others, as aces and courts are
// drawn differently. The rows q1 and q3 split the span from T to B into thirds: 0.19 + 0.62 / 3 is
// about 0.397. The lone pips of 7 and 8 sit halfway between two rows, as (0.19 + 0.5) / 2 = 0.345.
std::vector<Spot> spots(int value) {
    const double L = 0.31, C = 0.5, R = 0.69;
    const double T = 0.19, B = 0.81, M = 0.5;
    const double q1 = 0.397, q3 = 0.603;
    switch (value) {
        case 2:
            return {{C, T}, {C, B}};
        case 3:
            return {{C, T}, {C, M}, {C, B}};
        case 4:
            return {{L, T}, {R, T}, {L, B}, {R, B}};
        case 5:
            return {{L, T}, {R, T}, {C, M}, {L, B}, {R, B}};
        case 6:
            return {{L, T}, {R, T}, {L, M}, {R, M}, {L, B}, {R, B}};
        case 7:
            return {{L, T}, {R, T}, {C, 0.345}, {L, M}, {R, M}, {L, B}, {R, B}};
        case 8:
            return {{L, T}, {R, T}, {C, 0.345}, {L, M}, {R, M}, {C, 0.655}, {L, B}, {R, B}};
        case 9:
            return {{L, T}, {R, T}, {L, q1}, {R, q1}, {C, M}, {L, q3}, {R, q3}, {L, B}, {R, B}};
        case 10:
            return {{L, T},  {R, T},  {C, 0.295}, {L, q1}, {R, q1},
                    {L, q3}, {R, q3}, {C, 0.705}, {L, B},  {R, B}};
        default:
            return {};
    }
}

// One half of a court figure, drawn in the upper half of the picture frame (fx, fy, fw, fh).
void courtHalf(Canvas& c, int value, int suit, double fx, double fy, double fw, double fh) {
    cairo_t* cr = c.cr();
    double cx = fx + fw / 2;
    double mid = fy + fh / 2;
    // Red and black suits use the same two cloth colours with the roles of robe and panel
    // exchanged. The crown jewel takes robe and the tiara stone and the cap take robe2, so they
    // change along with the suit.
    Rgb robe = isRed(suit) ? hex(0xC0262F) : hex(0x24407A);
    Rgb robe2 = isRed(suit) ? hex(0x24407A) : hex(0xC0262F);
    Rgb gold = hex(0xE8B230);
    Rgb skin = hex(0xF6D2AE);
    Rgb hair = value == 13 ? hex(0xE9E4DA) : value == 12 ? hex(0xE7B54A) : hex(0x7A4A22);
    // Head, collar, hair and headwear are all sized from headR, so the figure scales with the
    // frame width. Eyes, buttons, jewels and line widths are fixed in canvas units and do not
    // scale with it.
    double headR = fw * 0.15;
    double headY = fy + fh * 0.2;
    // Shoulders and robe down to the middle line, and the arm that holds the king's sword, the
    // queen's flower or the jack's staff.
    double sh = headY + headR * 1.25;
    // Parts are painted back to front: robe, arm, panel, collar, hair, head, headwear, then the
    // held object. Moving a block changes what covers what.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - fw * 0.4, mid);
    cairo_line_to(cr, cx - fw * 0.4, sh + headR * 1.1);
    cairo_curve_to(cr, cx - fw * 0.4, sh + headR * 0.1, cx - fw * 0.3, sh, cx - fw * 0.14, sh - headR * 0.1);
    cairo_line_to(cr, cx + fw * 0.14, sh - headR * 0.1);
    cairo_curve_to(cr, cx + fw * 0.3, sh, cx + fw * 0.4, sh + headR * 0.1, cx + fw * 0.4, sh + headR * 1.1);
    cairo_line_to(cr, cx + fw * 0.4, mid);
    cairo_close_path(cr);
    c.color(robe);
    c.fillKeep();
    c.stroke(kBlack.alpha(0.7), 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - fw * 0.38, sh + headR * 0.8);
    cairo_curve_to(cr, cx - fw * 0.3, mid - fh * 0.08, cx - fw * 0.22, mid - fh * 0.1, cx - fw * 0.28,
                   mid - fh * 0.13);
    c.stroke(robe.darker(0.35), fw * 0.12);
    // The hand shares its x, fx + fw * 0.2, with hx further down. Move both together, or the
    // sword, flower or staff will no longer pass through the hand.
    c.circle(fx + fw * 0.2, mid - fh * 0.13, fw * 0.055);
    c.color(skin);
    c.fillKeep();
    c.stroke(kBlack.alpha(0.5), 0.5);
    // Robe panel with its trim and the suit on the chest.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - fw * 0.16, headY + headR * 1.2);
    cairo_line_to(cr, cx + fw * 0.16, headY + headR * 1.2);
    cairo_line_to(cr, cx + fw * 0.24, mid);
    cairo_line_to(cr, cx - fw * 0.24, mid);
    cairo_close_path(cr);
    c.color(robe2);
    c.fillKeep();
    c.stroke(gold, 1.2);
    // Dividing by 4 while i stops at 3 puts the buttons at 0, 1/4, 1/2 and 3/4 of the way to the
    // middle line, so none lands on the line where the two halves meet.
    for (int i = 0; i < 4; ++i) {
        double y = headY + headR * 1.6 + i * (mid - headY - headR * 1.6) / 4;
        c.circle(cx - fw * 0.34, y, 1.1);
        c.circle(cx + fw * 0.34, y, 1.1);
        c.color(gold);
        c.fill();
    }
    // The path keeps its place once the transform is restored, since cairo transforms points as
    // they are added. Only the outline is built under the scale; the fill follows in normal units.
    cairo_save(cr);
    cairo_translate(cr, cx, mid - fh * 0.09);
    cairo_scale(cr, fw * 0.15, fw * 0.15);
    suitPath(cr, suit);
    cairo_restore(cr);
    c.color(palette::white);
    c.fill();
    // Collar.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - headR * 1.5, headY + headR * 1.05);
    cairo_curve_to(cr, cx - headR, headY + headR * 1.8, cx + headR, headY + headR * 1.8, cx + headR * 1.5,
                   headY + headR * 1.05);
    cairo_curve_to(cr, cx + headR, headY + headR * 1.35, cx - headR, headY + headR * 1.35, cx - headR * 1.5,
                   headY + headR * 1.05);
    c.color(palette::white);
    c.fillKeep();
    c.stroke(kBlack.alpha(0.6), 0.6);
    // Hair behind the head (the queen's falls to the shoulders).
    if (value == 12) {
        // Painted before the head, so the face covers the middle and the hair shows only around
        // and below it. The jack's fringe comes after the head because it has to lie over the
        // forehead.
        c.roundRect(cx - headR * 1.25, headY - headR * 0.6, headR * 2.5, headR * 2.3, headR * 0.9);
        c.color(hair);
        c.fill();
    }
    // Head.
    c.circle(cx, headY, headR);
    c.color(skin);
    c.fillKeep();
    c.stroke(kBlack.alpha(0.6), 0.6);
    c.circle(cx - headR * 0.38, headY - headR * 0.1, 0.9);
    c.circle(cx + headR * 0.38, headY - headR * 0.1, 0.9);
    c.color(kBlack);
    c.fill();
    cairo_new_path(cr);
    cairo_arc(cr, cx, headY + headR * 0.25, headR * 0.35, 0.3, M_PI - 0.3);
    c.stroke(hex(0xA0402A), 0.7);
    if (value == 13) {
        // Beard.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - headR * 0.95, headY + headR * 0.1);
        cairo_curve_to(cr, cx - headR * 0.8, headY + headR * 1.6, cx + headR * 0.8, headY + headR * 1.6,
                       cx + headR * 0.95, headY + headR * 0.1);
        cairo_curve_to(cr, cx + headR * 0.5, headY + headR * 0.75, cx - headR * 0.5, headY + headR * 0.75,
                       cx - headR * 0.95, headY + headR * 0.1);
        c.color(hair);
        c.fillKeep();
        c.stroke(kBlack.alpha(0.4), 0.5);
    } else if (value == 11) {
        c.roundRect(cx - headR, headY - headR * 0.95, headR * 2, headR * 0.55, headR * 0.25);
        c.color(hair);
        c.fill();
    }
    // Headwear: the king's crown, the queen's tiara, the jack's feathered cap.
    cairo_new_path(cr);
    // The brow line on which all three kinds of headwear rest, three quarters of a head radius
    // above the centre of the face.
    double ct = headY - headR * 0.75;
    if (value == 13) {
        cairo_move_to(cr, cx - headR * 1.1, ct);
        cairo_line_to(cr, cx - headR * 1.2, ct - headR * 1.2);
        cairo_line_to(cr, cx - headR * 0.55, ct - headR * 0.6);
        cairo_line_to(cr, cx, ct - headR * 1.45);
        cairo_line_to(cr, cx + headR * 0.55, ct - headR * 0.6);
        cairo_line_to(cr, cx + headR * 1.2, ct - headR * 1.2);
        cairo_line_to(cr, cx + headR * 1.1, ct);
        cairo_close_path(cr);
        c.color(gold);
        c.fillKeep();
        c.stroke(kBlack.alpha(0.6), 0.6);
        c.circle(cx, ct - headR * 0.35, 1.3);
        c.color(robe);
        c.fill();
    } else if (value == 12) {
        cairo_move_to(cr, cx - headR * 0.95, ct + headR * 0.1);
        cairo_curve_to(cr, cx - headR * 0.6, ct - headR * 0.9, cx + headR * 0.6, ct - headR * 0.9,
                       cx + headR * 0.95, ct + headR * 0.1);
        cairo_close_path(cr);
        c.color(gold);
        c.fillKeep();
        c.stroke(kBlack.alpha(0.6), 0.6);
        c.circle(cx, ct - headR * 0.3, 1.4);
        c.color(robe2);
        c.fill();
    } else {
        cairo_move_to(cr, cx - headR * 1.15, ct + headR * 0.2);
        cairo_curve_to(cr, cx - headR * 1.1, ct - headR * 0.9, cx + headR * 1.1, ct - headR * 0.9,
                       cx + headR * 1.15, ct + headR * 0.2);
        cairo_close_path(cr);
        c.color(robe2);
        c.fillKeep();
        c.stroke(kBlack.alpha(0.6), 0.6);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + headR * 0.5, ct - headR * 0.3);
        cairo_curve_to(cr, cx + headR * 1.6, ct - headR * 1.4, cx + headR * 2.2, ct - headR * 0.8,
                       cx + headR * 2.0, ct - headR * 0.2);
        c.stroke(gold, 1.4);
    }
    // What each holds: sword, flower, staff, drawn along the left side.
    cairo_new_path(cr);
    double hx = fx + fw * 0.2;
    if (value == 13) {
        cairo_move_to(cr, hx, fy + fh * 0.06);
        cairo_line_to(cr, hx, mid - fh * 0.06);
        c.stroke(hex(0xC9CED6), 1.6);
        cairo_move_to(cr, hx - 3, mid - fh * 0.1);
        cairo_line_to(cr, hx + 3, mid - fh * 0.1);
        c.stroke(gold, 1.6);
    } else if (value == 12) {
        cairo_move_to(cr, hx, fy + fh * 0.16);
        cairo_line_to(cr, hx, mid - fh * 0.06);
        c.stroke(hex(0x2E7D32), 1.0);
        for (int i = 0; i < 5; ++i) {
            double a = i * 2 * M_PI / 5;
            c.circle(hx + 2.2 * std::cos(a), fy + fh * 0.14 + 2.2 * std::sin(a), 1.5);
        }
        c.color(kRed);
        c.fill();
        c.circle(hx, fy + fh * 0.14, 1.1);
        c.color(gold);
        c.fill();
    } else {
        cairo_move_to(cr, hx, fy + fh * 0.08);
        cairo_line_to(cr, hx, mid - fh * 0.04);
        c.stroke(hex(0x7A4A22), 1.4);
        cairo_new_path(cr);
        cairo_move_to(cr, hx, fy + fh * 0.05);
        cairo_line_to(cr, hx - 2.5, fy + fh * 0.11);
        cairo_line_to(cr, hx + 2.5, fy + fh * 0.11);
        cairo_close_path(cr);
        c.color(hex(0xC9CED6));
        c.fill();
    }
}

}  // namespace

// Paints one suit mark of size s centred on (cx, cy), in the suit's own colour. Rotation and scale
// are applied after the translation, so a flipped pip turns about its own centre and stays in
// place. It works under a transform the caller has set, which cardFace uses for the lower corner.
void pip(Canvas& c, int suit, double cx, double cy, double s, bool flipped) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (flipped) cairo_rotate(cr, M_PI);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    suitPath(cr, suit);
    cairo_restore(cr);
    c.color(isRed(suit) ? kRed : kBlack);
    c.fill();
}

// Paints a whole card over the full canvas. The number must be 0 to 51, as it indexes the suit
// table unchecked. For example, 37 is in block 37 / 13 = 2, diamonds, and 37 % 13 + 1 = 12 makes
// it the queen.
void cardFace(Canvas& c, int number) {
    // The image numbers run clubs, spades, diamonds, hearts, Ace to King in each.
    static const int suitOfBlock[4] = {3, 0, 2, 1};
    int suit = suitOfBlock[number / 13];
    int value = number % 13 + 1;
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    double r = w * 0.08;
    // The half-pixel inset keeps the one-pixel border wholly inside the canvas: a line centred on
    // 0.5 covers 0 to 1.
    c.roundRect(0.5, 0.5, w - 1, h - 1, r);
    c.vgrad(0, h, hex(0xFFFFFF), hex(0xF3EFE6));
    c.fillKeep();
    c.stroke(hex(0x9A9488), 1.0);
    Rgb ink = isRed(suit) ? kRed : kBlack;

    // Corner indices, the lower one turned round.
    for (int corner = 0; corner < 2; ++corner) {
        cairo_save(cr);
        // The half turn about the far corner maps (x, y) to (w - x, h - y), so the same drawing
        // code serves both corners: an index at (0.118w, 0.1h) appears upside down at (0.882w,
        // 0.9h).
        if (corner == 1) {
            cairo_translate(cr, w, h);
            cairo_rotate(cr, M_PI);
        }
        TextStyle st;
        st.px = w * 0.2;
        st.family = "DejaVu Sans";
        // Ten is the only rank with two characters, so it gets a condensed face and tighter
        // letters to fit the narrow corner column.
        st.condensed = value == 10;
        st.color = ink;
        st.letterSpacing = value == 10 ? -1.2 : 0;
        c.text(rankText(value), w * 0.118, h * 0.1, st);
        pip(c, suit, w * 0.118, h * 0.215, w * 0.13);
        cairo_restore(cr);
    }

    if (value == 1) {
        double s = suit == 0 ? w * 0.56 : w * 0.46;
        if (suit == 0) {
            c.circle(w / 2, h / 2, w * 0.36);
            c.stroke(kBlack.alpha(0.25), 1.0);
            c.circle(w / 2, h / 2, w * 0.33);
            c.stroke(hex(0xC9A227, 0.8), 1.2);
        }
        pip(c, suit, w / 2, h / 2, s);
    } else if (value <= 10) {
        double size = value >= 9 ? w * 0.19 : w * 0.215;
        // Pips below the middle are turned upside down. The limit is 0.52 rather than 0.5 so that
        // the middle row at M = 0.5 stays upright.
        for (const Spot& sp : spots(value)) pip(c, suit, sp.x * w, sp.y * h, size, sp.y > 0.52);
    } else {
        double fx = w * 0.2, fy = h * 0.105, fw = w * 0.6, fh = h * 0.79;
        c.roundRect(fx, fy, fw, fh, 3);
        c.color(hex(0xFFF6DC));
        c.fill();
        // Draws the same half figure twice, the second time turned half a circle about the centre
        // of the frame. The clip is set after the rotation, so it covers the upper half first and
        // the lower half next, and it cuts off anything that crosses the middle. Each restore
        // drops the clip; without it the second pass would be clipped to nothing.
        for (int half = 0; half < 2; ++half) {
            cairo_save(cr);
            if (half == 1) {
                cairo_translate(cr, fx + fw / 2, fy + fh / 2);
                cairo_rotate(cr, M_PI);
                cairo_translate(cr, -(fx + fw / 2), -(fy + fh / 2));
            }
            cairo_new_path(cr);
            cairo_rectangle(cr, fx, fy, fw, fh / 2);
            cairo_clip(cr);
            courtHalf(c, value, suit, fx, fy, fw, fh);
            cairo_restore(cr);
        }
        // The slanted seam passes through the frame's centre, so it looks the same from either end
        // of the card. The frame lines follow last, to cover the clipped edges of the figures.
        cairo_new_path(cr);
        cairo_move_to(cr, fx, fy + fh * 0.53);
        cairo_line_to(cr, fx + fw, fy + fh * 0.47);
        c.stroke(kBlack.alpha(0.35), 0.8);
        c.roundRect(fx, fy, fw, fh, 3);
        c.stroke(ink, 1.3);
        c.roundRect(fx + 2, fy + 2, fw - 4, fh - 4, 2);
        c.stroke(hex(0xE8B230), 0.8);
    }
}

// Paints the back into any rectangle of a canvas, not just a full one. Most measures are fractions
// of w, and the std::max calls keep the gold lines visible on small backs: the lattice stays at
// 0.6 once w is below about 67.
void cardBack(Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    double r = w * 0.08;
    c.roundRect(x + 0.5, y + 0.5, w - 1, h - 1, r);
    c.color(hex(0xFFFFFF));
    c.fillKeep();
    c.stroke(hex(0x9A9488), 1.0);
    double in = w * 0.065;
    double ix = x + in, iy = y + in, iw = w - 2 * in, ih = h - 2 * in;
    c.roundRect(ix, iy, iw, ih, r * 0.6);
    c.vgrad(iy, iy + ih, hex(0x9E1B2C), hex(0x6C0F1D));
    c.fill();
    // Lattice of fine gold lines.
    cairo_save(cr);
    // The fill used up the panel's path, so it is built again to serve as the clip. The lattice
    // lines run past the panel on both sides and rely on this clip to trim them.
    c.roundRect(ix, iy, iw, ih, r * 0.6);
    cairo_clip(cr);
    double step = w * 0.1;
    cairo_new_path(cr);
    // Each line moves ih sideways while crossing the height ih, which gives 45 degrees. Starting
    // at -ih brings in the lines that enter through the left edge; starting at 0 would leave a
    // corner bare in each direction.
    for (double d = -ih; d < iw + ih; d += step) {
        cairo_move_to(cr, ix + d, iy);
        cairo_line_to(cr, ix + d + ih, iy + ih);
        cairo_move_to(cr, ix + d, iy + ih);
        cairo_line_to(cr, ix + d + ih, iy);
    }
    c.stroke(hex(0xE9C06A, 0.55), std::max(0.6, w * 0.009));
    cairo_restore(cr);
    c.roundRect(ix + 2, iy + 2, iw - 4, ih - 4, r * 0.5);
    c.stroke(hex(0xE9C06A, 0.9), std::max(0.8, w * 0.012));
    // Medallion with the house monogram.
    double mcx = x + w / 2, mcy = y + h / 2;
    // The scale turns the circle into an ellipse of 0.24w by 0.3w. It is undone before the stroke,
    // so the gold rim has the same width all round.
    cairo_save(cr);
    cairo_translate(cr, mcx, mcy);
    cairo_scale(cr, 1.0, 1.25);
    c.circle(0, 0, w * 0.24);
    cairo_restore(cr);
    c.vgrad(mcy - h * 0.2, mcy + h * 0.2, hex(0x7E1222), hex(0x4E0A15));
    c.fillKeep();
    c.stroke(hex(0xF2C14E), std::max(1.0, w * 0.02));
    TextStyle st;
    st.px = w * 0.3;
    st.family = "DejaVu Serif";
    st.color = hex(0xF6D78A);
    c.text("C", mcx, mcy, st);
}

// Only exact values from the table have their own colour; any other value, such as 25, gets the
// neutral grey at the end.
Rgb chipColor(long long v) {
    // One colour a value, as on a casino floor.
    static const std::pair<long long, uint32_t> table[] = {
        {1, 0xE6E6E6},     {5, 0xC62828},      {10, 0x1E5BC6},     {20, 0x7CB342},   {50, 0xEF6C00},
        {100, 0x26262B},   {500, 0x6A1B9A},    {1000, 0xF2B705},   {5000, 0x7B4A32}, {10000, 0x00897B},
        {50000, 0xF48FB1}, {100000, 0x29B6F6}, {500000, 0x8B0000},
    };
    for (const auto& [value, rgb] : table)
        if (value == v) return hex(rgb);
    return hex(0x888888);
}

static std::string chipText(long long v) {
    // The integer division is exact for the whole thousands in chipColor's table: 50000 becomes
    // 50K, while 500 is printed as it is.
    if (v >= 1000) return std::to_string(v / 1000) + "K";
    return std::to_string(v);
}

void chip(Canvas& c, long long value, bool pressed) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    // The margin leaves room for the lower rim and the pressed shift. On a 112-pixel canvas r is
    // 53.5, and the rim of a pressed chip, centred at 56.5 + 1.6, ends at 111.6, just inside.
    double r = std::min(w, h) / 2 - 2.5;
    double cx = w / 2, cy = h / 2 - 0.5 + (pressed ? 1 : 0);
    Rgb base = chipColor(value);
    // Darkened before anything is derived from it, so rim, face, disc outline and text all follow
    // the pressed state.
    if (pressed) base = base.darker(0.28);
    Rgb spot = value == 500000 ? hex(0xF2C14E) : (value == 1 ? hex(0x1E5BC6) : hex(0xFFFFFF));
    if (pressed) spot = spot.darker(0.2);
    // Edge of the chip under it, then the face.
    c.circle(cx, cy + 1.6, r);
    // softShadow keeps the path, so the fill below paints the rim from the same circle. The face
    // is then drawn 1.6 higher, leaving a dark crescent at the bottom as the chip's thickness.
    c.softShadow(0, 1, 2.5, hex(0x000000, 0.5));
    c.color(base.darker(0.45));
    c.fill();
    c.circle(cx, cy, r);
    c.radial(cx - r * 0.3, cy - r * 0.35, r * 1.5, base.lighter(0.3), base.darker(0.15));
    c.fill();
    // Edge inserts.
    for (int i = 0; i < 8; ++i) {
        // Eight inserts stand 45 degrees apart, the first at 22.5, so none points straight up,
        // down or sideways. The inner arc runs backwards to close the block without crossing
        // itself, and its wider angle makes up for the smaller radius, keeping the sides nearly
        // parallel.
        double a = i * M_PI / 4 + M_PI / 8;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r, -0.17, 0.17);
        cairo_arc_negative(cr, 0, 0, r * 0.76, 0.2, -0.2);
        cairo_close_path(cr);
        cairo_restore(cr);
        c.color(spot);
        c.fill();
    }
    // Inner ring of dashes and the centre disc with the value.
    c.circle(cx, cy, r * 0.66);
    {
        const double dash[2] = {2.0, 2.0};
        cairo_set_dash(cr, dash, 2, 0);
    }
    c.stroke(spot.alpha(0.85), 1.2);
    // The dash stays set on the context, so it must be cleared here or the outline of the centre
    // disc would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    c.circle(cx, cy, r * 0.56);
    c.radial(cx - r * 0.15, cy - r * 0.2, r * 0.8, pressed ? hex(0xE6E0D2) : hex(0xFFFFFF),
             pressed ? hex(0xC9C1AE) : hex(0xE9E2D0));
    c.fillKeep();
    c.stroke(base.darker(0.2), 1.0);
    TextStyle st;
    std::string t = chipText(value);
    // Longer labels start from a smaller font, and maxWidth then limits them to r, inside the
    // disc's diameter of 1.12r.
    st.px = t.size() <= 2 ? r * 0.58 : t.size() == 3 ? r * 0.48 : r * 0.4;
    st.maxWidth = r * 1.0;
    // The value in the chip's own colour, darkened on the light chips so it always reads.
    double luminance = 0.3 * base.r + 0.59 * base.g + 0.11 * base.b;
    st.color = value == 1 ? hex(0x333333) : luminance > 0.5 ? base.darker(0.5) : base.darker(0.15);
    c.text(t, cx, cy, st);
    // Highlight.
    c.circle(cx, cy, r);
    c.radial(cx - r * 0.45, cy - r * 0.55, r * 0.9, hex(0xFFFFFF, pressed ? 0.1 : 0.28), hex(0xFFFFFF, 0.0));
    c.fill();
}

// Draws the chip at a fixed 112 pixels and shrinks the picture, so dashes and margins that chip
// gives in pixels keep their proportions at any size. With d = 28 the scale is 0.25. The full
// canvas maps to d, so the visible disc is slightly smaller.
void placedChip(Canvas& c, long long value, double cx, double cy, double d) {
    Canvas chipCanvas(112, 112);
    chip(chipCanvas, value, false);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx - d / 2, cy - d / 2);
    cairo_scale(cr, d / 112.0, d / 112.0);
    // The source must be set after the translate and scale, because cairo fixes a pattern to the
    // transform in force at that moment. The restore also brings back the previous source, so the
    // context does not keep the temporary picture as its source.
    cairo_set_source_surface(cr, chipCanvas.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
