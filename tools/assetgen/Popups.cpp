// Settings, invites, more apps, rating, instructions and the coin flight.
#include <cmath>

#include "Screens.h"

namespace assetgen::paint {

namespace {

// Paints the button on a canvas of its own size, since button() takes no position, then copies
// that canvas to (x, y). Width and height are cut to whole pixels.
void placedButton(Canvas& c, const std::string& label, const Rgb& base, double x, double y, double w,
                  double h) {
    Canvas b{int(w), int(h)};
    button(b, label, base, false);
    cairo_set_source_surface(c.cr(), b.surface(), x, y);
    cairo_paint(c.cr());
}

// Draws one card with its top left corner at (x, y); the angle, in radians, turns it about that
// corner, not its middle. A negative number gives the card's back. The card is painted at k times
// its 80 x 112 size and scaled down again, which keeps its edges fine when it is turned.
void placedCard(Canvas& c, int number, double x, double y, double scale, double angle) {
    const int k = 2;
    Canvas card(80 * k, 112 * k);
    if (number < 0)
        cardBack(card, 0, 0, 80 * k, 112 * k);
    else
        cardFace(card, number);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // One card pixel becomes scale / k units: at scale 0.9 the 160 x 224 canvas covers 72 x 100.8.
    cairo_scale(cr, scale / k, scale / k);
    cairo_new_path(cr);
    // The shadow's shift lies in this rectangle and is in card pixels, so it shrinks with the
    // card: 4 and 6 become 1.8 and 2.7 at scale 0.9.
    cairo_rectangle(cr, 4, 6, 80 * k, 112 * k);
    c.softShadow(0, 0, 8, hex(0x000000, 0.45));
    cairo_new_path(cr);
    cairo_set_source_surface(cr, card.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Shared by the invite and more-apps screens, which differ only in the two colours. It paints
// three layers in order: a glow centred above the middle, the suit pattern, then a dark vignette
// that also dims the pattern towards the edges.
void patternBackground(Canvas& c, const Rgb& inner, const Rgb& outer) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    c.radial(w / 2, h * 0.4, w * 0.8, inner, outer);
    c.fill();
    // Faint suit pattern.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            // Odd rows shift by half the 92 step, giving a brick layout. The last column stands at
            // x = 1032, or 1078 in odd rows, and the last row at y = 766, so a larger canvas needs
            // higher loop counts.
            double px = x * 92 + (y % 2) * 46 + 20, py = y * 92 + 30;
            // The pip's shape as a mask, so every suit shows in the same faint light.
            cairo_save(cr);
            // Drawing goes to a temporary group until the pop, so the pip's own colours never
            // reach the canvas; only its alpha is used, multiplied by 0.07. The popped pattern
            // belongs to this code and has to be destroyed for each pip.
            cairo_push_group(cr);
            pip(c, (x + y) % 4, px, py, 28, (x + y) % 2 == 1);
            cairo_pattern_t* shape = cairo_pop_group(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
            cairo_mask(cr, shape);
            cairo_pattern_destroy(shape);
            cairo_restore(cr);
        }
    cairo_rectangle(cr, 0, 0, w, h);
    c.radial(w / 2, h * 0.5, w * 0.75, hex(0x000000, 0.0), hex(0x000000, 0.45));
    c.fill();
}

}  // namespace

// The knob sits at the right when on and at the left when off, and the word is centred in the
// space it leaves. With a 100 x 40 canvas the radius is 14, the knob is at x = 80 or 20, and the
// word at 36 or 66.
void toggle(Canvas& c, bool on) {
    double w = c.width(), h = c.height();
    c.roundRect(3, 3, w - 6, h - 6, (h - 6) / 2);
    // The shadow, the fill and the outline all use the one path set above, so it must survive
    // until the stroke; that is why the fill is fillKeep and not fill.
    c.softShadow(0, 1.5, 3, hex(0x000000, 0.5));
    c.vgrad(0, h, on ? hex(0x3CCB67) : hex(0x5A606C), on ? hex(0x167034) : hex(0x30343C));
    c.fillKeep();
    c.stroke(palette::gold, 2);
    double kr = (h - 12) / 2;
    double kx = on ? w - 6 - kr : 6 + kr;
    c.circle(kx, h / 2, kr);
    // The gradient's centre is moved up and left by 0.3 of the radius, so the knob looks round and
    // lit from that side.
    c.radial(kx - kr * 0.3, h / 2 - kr * 0.3, kr * 1.4, hex(0xFFFFFF), hex(0xC9CCD2));
    c.fill();
    TextStyle st;
    st.px = h * 0.36;
    st.color = palette::white;
    c.text(on ? "ON" : "OFF", on ? (w - 2 * kr) / 2 : w - (w - 2 * kr) / 2 + 2, h / 2, st);
}

void inviteBackground(Canvas& c) {
    patternBackground(c, hex(0x2C4E93), hex(0x0B1533));
}

void coinColumn(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 18);
    c.softShadow(-2, 3, 8, hex(0x000000, 0.55));
    c.vgrad(0, h, hex(0x263556, 0.96), hex(0x0D1426, 0.96));
    c.fillKeep();
    c.stroke(palette::gold, 3);
    TextStyle st;
    st.px = 15;
    st.letterSpacing = 1;
    st.color = palette::goldLight;
    st.maxWidth = w - 20;
    c.text("FRIENDS\nINVITED", w / 2, 34, st);
}

// An empty slot shows its amount dimmed and centred; a filled one moves the text to 60 % of the
// width to make room for the coin at the left end. The coin is placed by the height, so it keeps
// its distance from the rounded end at any width.
void coinSlot(Canvas& c, bool filled) {
    double w = c.width(), h = c.height();
    c.roundRect(3, 3, w - 6, h - 6, (h - 6) / 2);
    c.vgrad(0, h, filled ? hex(0x5A4210) : hex(0x0B0F18), filled ? hex(0x2A1E06) : hex(0x1E2433));
    c.fillKeep();
    c.stroke(filled ? palette::goldLight : palette::gold.alpha(0.6), 1.8);
    if (filled) coin(c, h * 0.55, h / 2, h * 0.32);
    TextStyle st;
    st.px = h * 0.36;
    st.color = filled ? palette::goldLight : hex(0xFFFFFF, 0.35);
    c.text("+500", filled ? w * 0.6 : w / 2, h / 2, st);
}

// Sizes follow the height and positions the width. The tick circle ends at 0.12 w + 0.2 h and the
// picture frame begins at 0.3 w - 0.36 h, so the tile must be wider than about 3.1 times its
// height to keep them apart.
void friendTile(Canvas& c, bool ticked) {
    double w = c.width(), h = c.height();
    plate(c, ticked ? hex(0x2C5A3A) : hex(0x2A3550), ticked ? hex(0x10281A) : hex(0x121A2B));
    // Picture frame where the friend's picture lands (30 % of the width, middle).
    c.roundRect(w * 0.3 - h * 0.36, h * 0.5 - h * 0.36, h * 0.72, h * 0.72, 8);
    c.color(hex(0x000000, 0.35));
    c.fill();
    double bx = w * 0.12, by = h / 2, br = h * 0.2;
    c.circle(bx, by, br);
    c.color(ticked ? hex(0x2E9E4F) : hex(0x0B0F18));
    c.fillKeep();
    c.stroke(ticked ? palette::white : palette::gold.alpha(0.8), 2);
    if (ticked) icons::tick(c, bx, by, br * 1.5, palette::white);
}

void profilePicture(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(1, 1, w - 2, h - 2, 8);
    c.vgrad(0, h, hex(0x9AA6BD), hex(0x5D6A84));
    c.fill();
    cairo_save(c.cr());
    // The fill above used up the path, so the same shape is built again as a clip. It cuts the
    // figure at the rounded corners, and the restore lifts the clip for later drawing.
    c.roundRect(1, 1, w - 2, h - 2, 8);
    cairo_clip(c.cr());
    icons::person(c, w / 2, h * 0.58, w * 0.86, hex(0xE8ECF3));
    cairo_restore(c.cr());
}

void searchBar(Canvas& c) {
    double w = c.width(), h = c.height();
    plate(c, hex(0x1B2438), hex(0x0B1020));
    c.circle(w - h * 0.6, h * 0.46, h * 0.2);
    c.stroke(palette::goldLight, 3);
    cairo_new_path(c.cr());
    // The handle starts 0.14 h right of and below the lens centre. That is 0.198 h away along the
    // diagonal, right on the ring of radius 0.2 h, so the two strokes join.
    cairo_move_to(c.cr(), w - h * 0.46, h * 0.6);
    cairo_line_to(c.cr(), w - h * 0.32, h * 0.75);
    cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
    c.stroke(palette::goldLight, 4);
}

void searchField(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(1, 1, w - 2, h - 2, (h - 2) / 2);
    c.vgrad(0, h, hex(0x0A0E18), hex(0x1A2132));
    c.fillKeep();
    c.stroke(hex(0xFFFFFF, 0.3), 1.2);
}

void moreAppsBackground(Canvas& c) {
    patternBackground(c, hex(0x5A1E6E), hex(0x14061E));
}

void appRow(Canvas& c) {
    double w = c.width(), h = c.height();
    plate(c, hex(0x34245A, 0.96), hex(0x150D2A, 0.96));
    // A square of side 0.84 h, centred at 9 % of the width and half the height, darkened as the
    // bed for an icon.
    c.roundRect(w * 0.09 - h * 0.42, h * 0.08, h * 0.84, h * 0.84, 14);
    c.color(hex(0x000000, 0.3));
    c.fill();
}

void appIcon(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(2, 2, w - 4, h - 4, w * 0.22);
    c.vgrad(0, h, hex(0x2E9E4F), hex(0x0F4A25));
    c.fillKeep();
    c.stroke(palette::gold, 2);
    pip(c, 0, w * 0.4, h * 0.46, w * 0.4);
    pip(c, 1, w * 0.62, h * 0.58, w * 0.3);
}

void ratingStar(Canvas& c, bool filled) {
    double w = c.width(), h = c.height();
    // Both states use this same outline, so swapping the empty picture for the filled one does not
    // make the star jump.
    c.star(w / 2, h * 0.53, w * 0.46, w * 0.2, 5);
    if (filled) {
        c.softShadow(0, 1.5, 3, hex(0x000000, 0.5));
        c.vgrad(0, h, hex(0xFFF1A8), hex(0xE59A10));
        c.fillKeep();
        c.stroke(hex(0x9A5A00), 2);
    } else {
        c.color(hex(0x000000, 0.35));
        c.fillKeep();
        c.stroke(palette::gold.alpha(0.85), 2.5);
    }
}

// Lines are placed by index, 1.55 text heights apart: 31 units at a size of 20. An empty string
// therefore leaves a blank row, and text that takes more room does not push the next line down.
// The caller picks the top and size so that the lines fit the board.
void textBoard(Canvas& c, const std::string& title, const std::vector<std::string>& lines, double textTop,
               double textPx) {
    double w = c.width();
    board(c, title, hex(0x1F2D4C), hex(0x0A1020));
    TextStyle st;
    st.px = textPx;
    st.bold = false;
    st.color = hex(0xFFFFFF, 0.9);
    st.maxWidth = w * 0.84;
    for (size_t i = 0; i < lines.size(); ++i) c.text(lines[i], w / 2, textTop + i * textPx * 1.55, st);
}

void instructionBackground(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.radial(w / 2, h * 0.45, w * 0.8, hex(0x146B3E), hex(0x042414));
    c.fill();
    c.grain(0.035, 41);
    // This vignette goes over the grain to darken it at the edges too; the heading is drawn
    // afterwards so that it keeps its full colour.
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.radial(w / 2, h * 0.5, w * 0.72, hex(0x000000, 0.0), hex(0x000000, 0.5));
    c.fill();
    TextStyle st;
    st.px = 34;
    st.letterSpacing = 4;
    st.color = palette::goldLight;
    st.shadow = 2;
    st.family = "DejaVu Serif";
    c.text("HOW TO PLAY", w / 2, 40, st);
}

// Nested shapes make the frame: a gold plate, a dark face 6 units further in, and a thin inner
// line. The radii shrink with the insets, 28, 22 and 16, so the corners run parallel. All curves
// end within 33 units of the edges, so slice borders of at least that keep them from being
// stretched.
void instructionPanel(Canvas& c) {
    double w = c.width(), h = c.height();
    // An even frame all round, so the panel stretches cleanly as a nine-slice.
    c.roundRect(4, 4, w - 8, h - 8, 28);
    c.softShadow(0, 3, 8, hex(0x000000, 0.55));
    c.vgrad(0, h, palette::goldLight, palette::goldDark);
    c.fill();
    c.roundRect(10, 10, w - 20, h - 20, 22);
    c.color(hex(0x0E1626, 0.94));
    c.fill();
    c.roundRect(17, 17, w - 34, h - 34, 16);
    c.stroke(palette::gold.alpha(0.4), 1.5);
}

// Pages 1 to 3 have their own case and any other number draws the bonuses page. The heading, the
// picture and the bullets are placed separately, so a longer text does not move the picture.
void instructionPage(Canvas& c, int page) {
    double w = c.width(), h = c.height();
    TextStyle head;
    head.px = 30;
    head.color = palette::goldLight;
    head.letterSpacing = 2;
    head.shadow = 1.5;
    TextStyle body;
    body.px = 20;
    body.bold = false;
    body.color = hex(0xFFFFFF, 0.92);
    body.align = Align::Left;
    body.maxWidth = w * 0.5;
    // One bullet a point, each point wrapped to the right half of the page.
    auto lines = [&](const std::vector<std::string>& points, double x, double y) {
        // The height returned by paragraph() plus 18 units moves y on, so a point that wraps to
        // more rows pushes the later ones down. The dot hangs 14 units left of the text, level
        // with its first row.
        for (const std::string& point : points) {
            c.circle(x - 14, y + body.px * 0.62, 4);
            c.color(palette::gold);
            c.fill();
            y += c.paragraph(point, x, y, w - x - 24, body) + body.px * 0.9;
        }
    };
    // The left half holds a picture on a patch of felt, the right half the words.
    c.roundRect(20, 70, w * 0.42, h - 100, 18);
    c.radial(w * 0.23, h * 0.5, w * 0.3, hex(0x1A8A4E), hex(0x07351C));
    c.fillKeep();
    c.stroke(palette::gold.alpha(0.7), 2);
    // The middle of the felt patch, which every picture below is placed around. The patch runs
    // from x = 20 for 0.42 w and from y = 70 to h - 30, so the middle is at 20 + 0.21 w and h / 2
    // + 20.
    double px = 20 + w * 0.21, py = 70 + (h - 100) / 2;
    switch (page) {
        case 1: {
            c.text("1. PLACE YOUR BETS", w / 2, 34, head);
            c.circle(px, py - 40, 62);
            c.stroke(hex(0xFFFFFF, 0.85), 3);
            // The stack is drawn from the bottom up, each chip 4 units higher and over the last:
            // two 100s, then two 50s.
            for (int i = 0; i < 4; ++i) placedChip(c, i < 2 ? 100 : 50, px, py - 40 - i * 4, 60);
            long long set[4] = {100, 50, 20, 10};
            // Offsets of -105, -35, 35 and 105 keep the row of four centred on px.
            for (int i = 0; i < 4; ++i) placedChip(c, set[i], px - 105 + i * 70, py + 130, 58);
            lines({"Tap a chip to choose it, then tap a bet circle, or drag the chip onto a circle.",
                   "Bet on one, two or all three seats.", "Each table has its own chips and its own limit.",
                   "Press DEAL when your bets are placed.", "CLEAR BETS gives every chip back."},
                  w * 0.5 + 10, 100);
            break;
        }
        case 2: {
            c.text("2. PLAY YOUR HAND", w / 2, 34, head);
            placedCard(c, 21, px - 70, py - 150, 0.9, -0.08);
            // Drawn second so that it lies over the first card, which is 72 wide and only 50
            // further left; the opposite angles fan the pair.
            placedCard(c, 34, px - 20, py - 145, 0.9, 0.08);
            const char* words[4] = {"HIT", "STAND", "DOUBLE", "SPLIT"};
            Rgb cols[4] = {colors::green, colors::red, colors::blue, colors::purple};
            // A grid of two by two: i % 2 picks the column and i / 2 the row. Steps of 152 and 62
            // leave gaps of 6 and 8 around buttons of 146 x 54. SURRENDER takes the next row, at
            // 20 + 2 * 62 = 144.
            for (int i = 0; i < 4; ++i)
                placedButton(c, words[i], cols[i], px - 150 + (i % 2) * 152, py + 20 + (i / 2) * 62, 146, 54);
            placedButton(c, "SURRENDER", colors::grey, px - 100, py + 144, 200, 54);
            lines({"HIT takes one more card.", "STAND keeps the total you have.",
                   "DOUBLE doubles the bet for exactly one more card.", "SPLIT turns a pair into two hands.",
                   "SURRENDER gives up the hand and returns half the bet.", "HINT shows a suggested move."},
                  w * 0.5 + 10, 100);
            break;
        }
        case 3: {
            c.text("3. DEALER AND PAYOUTS", w / 2, 34, head);
            placedCard(c, 13, px - 84, py - 160, 0.95, 0);
            // The -1 asks placedCard for a back, the dealer's face-down card.
            placedCard(c, -1, px + 6, py - 160, 0.95, 0);
            TextStyle st;
            st.px = 22;
            st.color = palette::goldLight;
            c.text("BLACKJACK PAYS 3 TO 2", px, py + 40, st);
            st.px = 16;
            st.color = hex(0xFFFFFF, 0.85);
            c.text("DEALER MUST STAND ON ALL 17s", px, py + 80, st);
            c.text("INSURANCE PAYS 2 TO 1", px, py + 115, st);
            lines({"The dealer draws to 16 and stands on all 17s.", "A win pays 1 to 1, a blackjack 3 to 2.",
                   "A tie is a PUSH: your bet comes back.",
                   "With an Ace up, INSURANCE costs half the bet and pays 2 to 1 on a dealer blackjack.",
                   "EVEN MONEY doubles a blackjack's bet and pays it 1 to 1."},
                  w * 0.5, 120);
            break;
        }
        default: {
            c.text("4. BONUSES", w / 2, 34, head);
            coin(c, px - 70, py - 100, 46);
            icons::gift(c, px + 70, py - 100, 96, palette::goldLight);
            icons::calendar(c, px - 70, py + 70, 90, palette::white);
            icons::people(c, px + 70, py + 70, 90, hex(0x8FB4FF));
            lines({"Collect 500 free coins every hour in the lobby.",
                   "Finish the day's challenges for milestone prizes.",
                   "Invite friends: 500 coins for every friend who accepts.",
                   "Out of coins? The chip store has packs for every table."},
                  w * 0.5 + 10, 100);
            break;
        }
    }
}

// Each frame is worked out from its number alone, with nothing kept between calls, so frames can
// be drawn in any order. A coin's random values come from a generator seeded by its index, which
// gives it the same path in all frames; adding or moving a draw changes that path.
void coinFlight(Canvas& c, int frame) {
    double w = c.width(), h = c.height();
    const int coins = 18;
    double t = (frame - 1) / 115.0;  // 0 .. 1 over the 116 frames
    double x0 = w * 0.68, y0 = h * 0.9;
    // The pile the coins rise from shrinks as they leave.
    int left = 0;
    // Coin i leaves at 0.004 + 0.04 i, so at t = 0 all 18 are still in the pile and the last goes
    // at 0.684.
    for (int i = 0; i < coins; ++i) {
        double start = 0.004 + i * 0.04;
        if (t < start) ++left;
    }
    // One disc stands for up to three waiting coins, rounded up: 18 make six discs, 15 make five
    // and none make none.
    for (int k = 0; k < (left + 2) / 3; ++k) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, x0 + (k % 2 ? 14 : -12), y0 - k * 6);
        // Squashing the height turns the circles into discs seen at a slant; the darker one, drawn
        // lower and first, shows as the rim.
        cairo_scale(cr, 1, 0.42);
        c.circle(0, 8, 20);
        c.color(hex(0x8A5A10));
        c.fill();
        c.circle(0, 0, 20);
        c.radial(-6, -6, 26, hex(0xFFF1B0), hex(0xD0921E));
        c.fill();
        cairo_restore(cr);
    }
    // Counting down draws later coins first, so those that left earlier pass in front.
    for (int i = coins - 1; i >= 0; --i) {
        Lcg rng(1000 + i);
        double start = 0.004 + i * 0.04;
        double dur = 0.36 + rng.unit() * 0.14;
        double u = (t - start) / dur;
        // u is the coin's own time from 0 to 1; outside that it is still in the pile or has
        // finished.
        if (u < 0 || u > 1) continue;
        double vx = -(0.15 + rng.unit() * 0.7) * w;
        double top = h * (0.72 + rng.unit() * 0.2);
        double x = x0 + vx * u + rng.signedUnit() * 10;
        // The rise slows to its full height at u = 1 while the last term pulls down ever harder.
        // With top = 0.82 h the coin peaks near u = 0.77 and ends 0.57 h above its start.
        double y = y0 - top * (2 * u - u * u) + h * 0.25 * u * u;
        double spin = std::cos((t * 9 + rng.unit() * 6.28) * (1.5 + rng.unit()));
        double r = 13 + rng.unit() * 6;
        // Solid for three quarters of the flight, then fading evenly to 0.15: at u = 0.875 alpha
        // is 0.575.
        double alpha = u < 0.75 ? 1.0 : 1.0 - (u - 0.75) / 0.25 * 0.85;
        cairo_t* cr = c.cr();
        // Grouping makes the coin fade as one picture; fading its parts one by one would let the
        // lower layers show through. The 0.1 added to the spin keeps a coin seen edge-on from
        // vanishing.
        cairo_push_group(cr);
        coin(c, x, y, r, std::fabs(spin) * 0.9 + 0.1);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        // A sparkle trails each coin.
        c.star(x + 10, y + 18, 5 + 3 * std::fabs(spin), 1.5, 4, t * 4);
        c.color(hex(0xFFF6C8, 0.8 * alpha));
        c.fill();
    }
    // Glints around the burst keep every frame alive.
    for (int s = 0; s < 6; ++s) {
        // A fixed seed for each glint keeps it in one place while its size and brightness pulse
        // six times over the flight, each from its own starting phase.
        Lcg rng(77 + s);
        double phase = std::sin((t * 6 + rng.unit()) * 2 * M_PI) * 0.5 + 0.5;
        double x = rng.unit() * w, y = h * (0.1 + rng.unit() * 0.8);
        c.star(x, y, 3 + 7 * phase, 1.2, 4, 0.3);
        c.color(hex(0xFFF2B0, 0.25 + 0.6 * phase));
        c.fill();
    }
}

}  // namespace assetgen::paint
