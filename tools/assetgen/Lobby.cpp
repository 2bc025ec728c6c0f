// Lobby, table selection and daily-challenge pictures.
#include <cmath>

#include "Screens.h"

namespace assetgen::paint {

namespace {

// A card face drawn into the picture, centred at (cx, cy), turned by `angle` radians.
void placedCard(Canvas& c, int number, double cx, double cy, double scale, double angle) {
    // The card is drawn at three times its 80 by 112 size and shrunk by scale / k when placed, so
    // it stays sharp when turned or enlarged. At scale 1.25 it ends up 100 by 140 pixels.
    const int k = 3;
    Canvas card(80 * k, 112 * k);
    cardFace(card, number);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale / k, scale / k);
    cairo_new_path(cr);
    // The shadow's shape sits 6 right of and 10 below the card in the enlarged units, so the
    // offset shrinks with the card and turns with it.
    cairo_rectangle(cr, -40 * k + 6, -56 * k + 10, 80 * k, 112 * k);
    c.softShadow(0, 0, 14, hex(0x000000, 0.5));
    cairo_new_path(cr);
    // Placing the surface at minus half its size puts the card's middle on the origin, which makes
    // (cx, cy) both its centre and the pivot of the turn.
    cairo_set_source_surface(cr, card.surface(), -40 * k, -56 * k);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Scatters soft round lights. The seed fixes the pattern, and each light takes five numbers in a
// set order (x, y, radius, colour, strength), so adding or moving a draw changes every light after
// it. yMax limits the centres only; a light can reach up to 36 pixels further down.
void bokeh(Canvas& c, uint32_t seed, int count, double yMax) {
    Lcg rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.unit() * c.width(), y = rng.unit() * yMax, r = 6 + rng.unit() * 30;
        Rgb col = rng.unit() < 0.6 ? hex(0xFFD27A) : hex(0xFF9AC8);
        c.circle(x, y, r);
        c.radial(x, y, r, col.alpha(0.10 + rng.unit() * 0.12), col.alpha(0.0));
        c.fill();
    }
}

// Draws n wedges from (cx, cy), each half as wide as the spacing, so gaps and rays are equal: 24
// rays stand 15 degrees apart and are 7.5 degrees wide. The colour fades out at 0.7 of the wedge's
// length, so the straight outer ends don't show.
void rays(Canvas& c, double cx, double cy, int n, double alpha) {
    cairo_t* cr = c.cr();
    double R = std::max(c.width(), c.height()) * 1.2;
    for (int i = 0; i < n; ++i) {
        double a0 = i * 2 * M_PI / n, a1 = a0 + M_PI / n;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + R * std::cos(a0), cy + R * std::sin(a0));
        cairo_line_to(cr, cx + R * std::cos(a1), cy + R * std::sin(a1));
        cairo_close_path(cr);
        c.radial(cx, cy, R * 0.7, hex(0xFFD98A, alpha), hex(0xFFD98A, 0.0));
        c.fill();
    }
}

// Writes an amount with thousands separators. A comma goes in front of a digit when the number of
// digits still to come, itself included, is a multiple of three: for 25000 that is at i = 2,
// giving 25,000.
std::string grouped(long long v) {
    std::string s = std::to_string(v), out;
    int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return out;
}

}  // namespace

// Paints from back to front: backdrop, rays, lights, table, then the darkened edges. The lights
// may fall as low as 0.7 of the height, and the table drawn after them covers those that land on
// it.
void lobbyBackground(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    c.radial(w / 2, h * 0.3, w * 0.8, hex(0x6A1238), hex(0x12040C));
    c.fill();
    rays(c, w / 2, h * 0.33, 24, 0.07);
    bokeh(c, 11, 46, h * 0.7);
    // The edge of a blackjack table at the bottom, where the play button sits.
    cairo_new_path(cr);
    // The circle's centre lies below the picture, so only its top shows: the rim peaks at 1.55 -
    // 0.95 = 0.6 of the height, and the closing chord stays out of sight.
    cairo_arc(cr, w / 2, h * 1.55, h * 0.95, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    c.radial(w / 2, h * 0.95, w * 0.6, hex(0x17804A), hex(0x06331B));
    c.fill();
    c.grain(0.03, 12);
    // Filling used up the arc, so it is built again for each stroke. The wide dark line goes first
    // and the thin light one on top of its middle, which makes the rim look rounded.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 1.55, h * 0.95, M_PI, 2 * M_PI);
    c.stroke(palette::goldDark, 10);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 1.55, h * 0.95, M_PI, 2 * M_PI);
    c.stroke(palette::goldLight.alpha(0.8), 2);
    cairo_rectangle(cr, 0, 0, w, h);
    // Clear in the middle and darker outwards; it comes last so that the table and its rim are
    // shaded together with the backdrop.
    c.radial(w / 2, h * 0.45, w * 0.75, hex(0x000000, 0.0), hex(0x000000, 0.45));
    c.fill();
}

// Draws the name twice at the same place: first dark with outline and shadow, then as gold letters
// on top. Size, spacing and maximum width must stay the same for both passes, or the gold slips
// off its outline.
void titleArt(Canvas& c) {
    double w = c.width(), h = c.height();
    // Fanned cards behind the name.
    placedCard(c, 13, w * 0.42, h * 0.36, 1.25, -0.32);  // Ace of Spades
    placedCard(c, 51, w * 0.5, h * 0.32, 1.25, 0.0);     // King of Hearts
    placedCard(c, 9, w * 0.58, h * 0.36, 1.25, 0.32);    // Ten of Clubs
    TextStyle st;
    st.family = "DejaVu Serif";
    st.px = h * 0.33;
    st.letterSpacing = 3;
    st.maxWidth = w * 0.96;
    st.color = hex(0x5A3200);
    st.outline = 5;
    st.outlineColor = hex(0x2A1400, 0.9);
    st.shadow = 4;
    c.text("CARDORIA", w / 2, h * 0.58, st);
    // Gold face with a bright top.
    cairo_t* cr = c.cr();
    // The gold letters are drawn alone in a group because ATOP colours only what is already there.
    // Straight on the canvas, the gradient would also cover the cards and the outline. Popping the
    // group brings back the earlier operator as well.
    cairo_push_group(cr);
    st.outline = 0;
    st.shadow = 0;
    st.color = palette::gold;
    c.text("CARDORIA", w / 2, h * 0.58, st);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_rectangle(cr, 0, 0, w, h);
    c.vgrad3(h * 0.45, h * 0.72, hex(0xFFF6D0), hex(0xF2C14E), hex(0xB0701A));
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // Ribbon with the game's kind.
    Canvas band(int(w * 0.56), int(h * 0.24));
    ribbon(band, "BLACKJACK", hex(0xB3202C), h * 0.1);
    cairo_set_source_surface(cr, band.surface(), w * 0.22, h * 0.75);
    cairo_paint(cr);
}

// The top edge is a shallow arch, from 0.18 of the height at the sides up to 0.06 in the middle.
// One path serves the shadow, the fill and both strokes, so only the last call may drop it.
void lowerPanel(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h * 0.18);
    cairo_curve_to(cr, w * 0.3, h * 0.02, w * 0.7, h * 0.02, w, h * 0.18);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    c.softShadow(0, -2, 8, hex(0x000000, 0.6));
    c.vgrad(0, h, hex(0x2B2F45), hex(0x0B0C14));
    c.fillKeep();
    c.strokeKeep(palette::goldDark, 5);
    c.stroke(palette::goldLight, 1.5);
    cairo_new_path(cr);
    // The same arch moved down by 0.12 of the height, as a faint sheen that follows the edge.
    cairo_move_to(cr, 0, h * 0.3);
    cairo_curve_to(cr, w * 0.3, h * 0.14, w * 0.7, h * 0.14, w, h * 0.3);
    c.stroke(hex(0xFFFFFF, 0.08), 10);
}

// Both radii come from the width, so the canvas needs to be at least as high as it is wide. The 4
// pixel inset leaves room for the rim's stroke.
void loadingBase(Canvas& c) {
    double w = c.width();
    double cx = w / 2, cy = c.height() / 2;
    c.circle(cx, cy, w / 2 - 4);
    c.softShadow(0, 2, 6, hex(0x000000, 0.6));
    c.radial(cx, cy - w * 0.1, w / 2, hex(0x2A3350, 0.95), hex(0x0A0D18, 0.95));
    c.fillKeep();
    c.stroke(palette::gold, 3);
    c.circle(cx, cy, w / 2 - 12);
    c.stroke(palette::gold.alpha(0.3), 1.2);
}

// Twelve dots run clockwise from the top, growing from 0.035 to about 0.08 of the width and from a
// quarter to nearly full opacity, which gives the ring a head and a fading tail. The ring reaches
// about 0.44 of the width from the centre, so it stays inside a square canvas.
void loadingIcon(Canvas& c) {
    double w = c.width();
    double cx = w / 2, cy = c.height() / 2;
    int n = 12;
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * M_PI / n - M_PI / 2;
        double t = double(i) / n;
        c.circle(cx + std::cos(a) * w * 0.36, cy + std::sin(a) * w * 0.36, w * (0.035 + 0.05 * t));
        c.color(palette::goldLight.mix(palette::gold, 1 - t).alpha(0.25 + 0.75 * t));
        c.fill();
    }
    coin(c, cx, cy, w * 0.2);
}

void timerPlate(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(3, 3, w - 6, h - 6, (h - 6) * 0.4);
    c.softShadow(0, 2, 4, hex(0x000000, 0.55));
    c.vgrad(0, h, palette::goldLight, palette::goldDark);
    c.fill();
    // The dark face is 3 pixels smaller on each side than the gold shape beneath, and what is left
    // uncovered forms the rim.
    c.roundRect(6, 6, w - 12, h - 12, (h - 12) * 0.4);
    c.vgrad(0, h, hex(0x283046), hex(0x0C0F18));
    c.fill();
    icons::clock(c, w / 2, h / 2, h * 0.7, hex(0xFFFFFF, 0.08));
    TextStyle st;
    st.px = h * 0.15;
    st.letterSpacing = 1.5;
    st.color = palette::goldLight.alpha(0.75);
    c.text("NEXT BONUS", w / 2, h * 0.2, st);
}

void tableSelectionBackground(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    c.radial(w / 2, h * 0.35, w * 0.85, hex(0x0F4A3A), hex(0x03140F));
    c.fill();
    c.grain(0.03, 5);
    bokeh(c, 23, 30, h * 0.35);
    // Spotlights over the three tables.
    double xs[3] = {0.165, 0.5, 0.835};
    for (double fx : xs) {
        cairo_new_path(cr);
        // The beam widths are in pixels while the positions follow the canvas width, so on a
        // narrower canvas the beams move closer together without getting thinner.
        cairo_move_to(cr, fx * w - 30, 0);
        cairo_line_to(cr, fx * w + 30, 0);
        cairo_line_to(cr, fx * w + 170, h * 0.85);
        cairo_line_to(cr, fx * w - 170, h * 0.85);
        cairo_close_path(cr);
        c.vgrad(0, h * 0.85, hex(0xFFF3C4, 0.16), hex(0xFFF3C4, 0.0));
        c.fill();
        cairo_save(cr);
        // The flattening applies only while the circle is added, turning it into an ellipse 170
        // wide and about 31 high on each side of its centre. It is undone before the gradient is
        // set, so the gradient uses ordinary canvas coordinates.
        cairo_translate(cr, fx * w, h * 0.84);
        cairo_scale(cr, 1, 0.18);
        c.circle(0, 0, 170);
        cairo_restore(cr);
        c.radial(fx * w, h * 0.84, 170, hex(0xFFF3C4, 0.14), hex(0xFFF3C4, 0.0));
        c.fill();
    }
    cairo_rectangle(cr, 0, 0, w, h);
    c.radial(w / 2, h * 0.5, w * 0.75, hex(0x000000, 0.0), hex(0x000000, 0.5));
    c.fill();
}

// Kinds 1 and 2 are the low and medium tables; any other value gives the no-limit one. One text
// style is changed step by step down the function, so a setting stays in force until a later step
// replaces it.
void tablePick(Canvas& c, int kind, const std::vector<long long>& chips, bool highlighted) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    Rgb feltColor = kind == 1 ? hex(0x13864A) : kind == 2 ? hex(0x1760B0) : hex(0xA11D2B);
    const char* name = kind == 1 ? "LOW BET" : kind == 2 ? "MEDIUM BET" : "NO LIMIT";
    double m = 10;
    double x = m, y = m, bw = w - 2 * m, bh = h - 2 * m;
    if (highlighted) {
        // Eight growing shapes are laid over each other, the widest and faintest first, so the
        // glow builds up towards the plate. It reaches 8 pixels out, which the margin of 10 has to
        // hold.
        for (int i = 8; i >= 1; --i) {
            c.roundRect(x - i, y - i, bw + 2 * i, bh + 2 * i, 22 + i);
            c.color(hex(0xFFE27A, 0.05 + 0.012 * (8 - i)));
            c.fill();
        }
    }
    c.roundRect(x, y, bw, bh, 22);
    c.softShadow(0, 4, 8, hex(0x000000, 0.6));
    c.vgrad(y, y + bh, highlighted ? palette::goldLight : palette::gold, palette::goldDark);
    c.fill();
    c.roundRect(x + 5, y + 5, bw - 10, bh - 10, 18);
    c.vgrad(y, y + bh, hex(0x232A3C), hex(0x0C0F17));
    c.fill();
    // Title.
    TextStyle st;
    st.px = 26;
    st.color = palette::goldLight;
    st.shadow = 1.5;
    st.maxWidth = bw - 30;
    st.letterSpacing = 1.5;
    c.text(name, w / 2, y + 30, st);
    st.px = 13;
    st.shadow = 0;
    st.letterSpacing = 3;
    st.color = hex(0xFFFFFF, 0.7);
    c.text("TABLE", w / 2, y + 54, st);
    // A little table: felt half-disc with rail, three bet spots and two cards.
    double tx = w / 2, ty = y + 88, tr = bw * 0.42;
    cairo_new_path(cr);
    // With y pointing down, going backwards from pi to 0 passes through the bottom, so the table's
    // straight edge is on top and its curve hangs below.
    cairo_arc_negative(cr, tx, ty, tr, M_PI, 0);
    cairo_close_path(cr);
    c.radial(tx, ty + tr * 0.3, tr * 1.1, feltColor.lighter(0.15), feltColor.darker(0.45));
    c.fill();
    cairo_new_path(cr);
    cairo_arc_negative(cr, tx, ty, tr, M_PI, 0);
    c.stroke(hex(0x5B3A1E), 8);
    cairo_new_path(cr);
    cairo_arc_negative(cr, tx, ty, tr + 3, M_PI, 0);
    c.stroke(palette::gold, 1.5);
    for (int i = 0; i < 3; ++i) {
        // The spots sit at 45, 90 and 135 degrees, on the lower curve where the players would be.
        double a = M_PI * (0.25 + 0.25 * i);
        c.circle(tx + std::cos(a) * tr * 0.66, ty + std::sin(a) * tr * 0.66, 11);
        c.stroke(hex(0xFFFFFF, 0.75), 1.8);
    }
    cairo_new_path(cr);
    cairo_arc_negative(cr, tx, ty, tr * 0.42, M_PI * 0.92, M_PI * 0.08);
    c.stroke(palette::gold.alpha(0.6), 1);
    placedCard(c, 13, tx - 10, ty + 20, 0.34, -0.12);
    placedCard(c, 49, tx + 10, ty + 20, 0.34, 0.12);
    // Limits.
    long long minBet = chips.empty() ? 0 : chips[0];
    // The maximum is fixed wording for each kind, whereas the minimum is the first chip, so the
    // list has to start with the lowest one. An empty list shows a minimum of 0.
    std::string limit = kind == 1 ? "MAX $1,000" : kind == 2 ? "MAX $5,000" : "NO MAX";
    st.px = 17;
    st.letterSpacing = 0.5;
    st.color = palette::white;
    c.text("MIN $" + grouped(minBet) + "   " + limit, w / 2, y + bh * 0.66, st);
    // The table's chips.
    double cd = (bw - 40) / 4.4;
    // At most four chips are shown, one cd apart. With bw = 260, cd is 50 and the centres run from
    // x + 55 to x + 205, evenly about the middle at x + 130. The places don't depend on the count,
    // so a shorter row stays to the left.
    for (size_t i = 0; i < chips.size() && i < 4; ++i)
        placedChip(c, chips[i], x + 20 + cd * 0.7 + i * cd * 1.0 + (bw - 40 - cd * 4.4) / 2 + cd * 0.0,
                   y + bh * 0.79, cd * 0.95);
    // Play strip.
    c.roundRect(x + 22, y + bh - 44, bw - 44, 32, 16);
    c.vgrad(y + bh - 44, y + bh - 12, highlighted ? hex(0x3CCB67) : hex(0x2E9E4F), hex(0x166B30));
    c.fillKeep();
    c.stroke(palette::goldLight, 1.5);
    st.px = 15;
    st.letterSpacing = 2;
    st.outline = 1;
    st.outlineColor = hex(0x0B3A19);
    c.text(highlighted ? "SELECTED" : "TAP TO PLAY", w / 2, y + bh - 28, st);
}

// The loop reads the first three prizes, so the caller must pass at least that many, in the order
// of the steps.
void prizeLadder(Canvas& c, const std::vector<long long>& prizes, bool buyer) {
    double w = c.width(), h = c.height();
    Rgb top = buyer ? hex(0x4A3410) : hex(0x1C2C4A), bottom = buyer ? hex(0x1E1405) : hex(0x0A1222);
    plate(c, top, bottom);
    TextStyle st;
    st.px = 14;
    st.letterSpacing = 2;
    st.color = palette::goldLight.alpha(0.85);
    st.align = Align::Left;
    c.text(buyer ? "VIP MILESTONE PRIZES" : "MILESTONE PRIZES", 20, 20, st);
    // The heading was set from the left; without this the amounts and step names would start at
    // their markers instead of being centred on them.
    st.align = Align::Center;
    st.letterSpacing = 1;
    // Markers where the progress bar (560 wide, centred on this plate) reaches a third, two
    // thirds and all of the day's tasks.
    const double barWidth = 560;
    double barLeft = w / 2 - barWidth / 2, barY = h * 0.7;
    const char* steps[3] = {"2 TASKS", "4 TASKS", "6 TASKS"};
    for (int i = 0; i < 3; ++i) {
        // On a plate 600 wide the bar starts at 20, which puts the markers at about 207, 393 and
        // 580. The last one is then pulled in to 566, away from the plate's edge.
        double x = barLeft + barWidth * (i + 1) / 3;
        if (i == 2) x -= 14;
        icons::gift(c, x, barY - 38, 26, palette::goldLight);
        st.px = 17;
        st.color = palette::white;
        st.outline = 1;
        st.outlineColor = hex(0x000000, 0.6);
        c.text(grouped(prizes[i]), x, barY - 60 + 2, st);
        // The style is shared by both texts and all three turns, so the outline is cleared here to
        // keep it off the small step names.
        st.outline = 0;
        st.px = 10;
        st.color = hex(0xFFFFFF, 0.55);
        c.text(steps[i], x, h - 12, st);
    }
}

void progressTrack(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(1, 1, w - 2, h - 2, (h - 2) / 2);
    c.vgrad(0, h, hex(0x05070C, 0.9), hex(0x1E2433, 0.9));
    c.fillKeep();
    c.stroke(palette::gold.alpha(0.8), 1.5);
}

// The inset of 2.5 leaves the track's rim visible when the fill is laid over a track of the same
// size. The second, flatter shape is a gloss along the top.
void progressFill(Canvas& c, const Rgb& color) {
    double w = c.width(), h = c.height();
    c.roundRect(2.5, 2.5, w - 5, h - 5, (h - 5) / 2);
    c.vgrad3(0, h, color.lighter(0.45), color, color.darker(0.3));
    c.fill();
    c.roundRect(5, 3.5, w - 10, (h - 5) * 0.35, (h - 5) * 0.17);
    c.color(hex(0xFFFFFF, 0.3));
    c.fill();
}

void checkSquare(Canvas& c, bool ticked) {
    double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 7);
    c.vgrad(0, h, hex(0x0B0F18), hex(0x222A3C));
    c.fillKeep();
    c.stroke(ticked ? hex(0x48D16E) : palette::gold, 2.5);
    if (ticked) icons::tick(c, w / 2, h / 2, w * 0.7, hex(0x48D16E));
}

void listRow(Canvas& c) {
    plate(c, hex(0x26324D, 0.96), hex(0x111829, 0.96));
}

void milestoneBoard(Canvas& c) {
    // The ribbon and the trophy fill the upper half; the game writes the milestone's title at
    // 45 % of the height (from the bottom), its prize under it and the collect button near the
    // bottom edge.
    double w = c.width(), h = c.height();
    board(c, "", hex(0x3B0A22), hex(0x14030B));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // The clip keeps the rays within the board's frame. The save and restore around it matter,
    // since the clip would otherwise also limit everything drawn later.
    c.roundRect(11, 11, w - 22, h - 22, std::min(w, h) * 0.06 - 5);
    cairo_clip(cr);
    rays(c, w / 2, h * 0.34, 18, 0.12);
    cairo_restore(cr);
    icons::trophy(c, w / 2, h * 0.34, h * 0.24, palette::gold);
    c.star(w * 0.33, h * 0.3, 12, 5, 5);
    c.star(w * 0.67, h * 0.26, 9, 4, 5);
    c.star(w * 0.7, h * 0.4, 7, 3, 5);
    c.color(palette::goldLight);
    c.fill();
    Canvas band(int(w * 0.78), 60);
    ribbon(band, "MILESTONE REACHED", hex(0xB3202C), 21);
    cairo_set_source_surface(cr, band.surface(), w * 0.11, 16);
    cairo_paint(cr);
    // A dark panel from 0.5 to 0.7 of the height, measured from the top. The title's 45 % from the
    // bottom is 0.55 from the top, so it falls on this panel.
    c.roundRect(w * 0.18, h * 0.5, w * 0.64, h * 0.2, 12);
    c.color(hex(0x000000, 0.3));
    c.fill();
}

}  // namespace assetgen::paint
