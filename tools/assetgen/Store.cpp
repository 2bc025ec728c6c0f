// Coin store, limited-time deal and purchase pictures.
#include <cmath>

#include "Screens.h"

namespace assetgen::paint {

namespace {

// Paints the pictures of the coin store onto canvases handed in by the caller: pack bars and
// cards, the countdown tab, a hostess figure, and the boards for a deal and a finished purchase. A
// pack's style number goes through lookOf to give colours and an optional multiplier, its regular
// amount sets the size of the coin heap, and its offered amount is written large with thousands
// commas. Layout comes mainly from fractions of the canvas size, so one routine serves several
// sizes. Painting runs back to front on one shared cairo context, so the order of the steps
// decides what covers what.
std::string grouped(long long v) {
    std::string s = std::to_string(v), out;
    int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in front of a digit when the count of digits still to come, this one
        // included, is a multiple of three. For 1234567 that holds at i = 1 and i = 4, giving
        // 1,234,567; the i > 0 test keeps 123456 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += s[i];
    }
    return out;
}

// Maps the regular amount to a heap size from 2 to 7. The upper bounds are inclusive: 10000 gives
// 2 and 10001 gives 3. Both callers pass the regular amount and not the offered one, so a
// multiplied offer keeps the heap of its ordinary pack.
int pileSize(long long regularCoins) {
    if (regularCoins <= 10000) return 2;
    if (regularCoins <= 40000) return 3;
    if (regularCoins <= 150000) return 4;
    if (regularCoins <= 500000) return 5;
    if (regularCoins <= 1000000) return 6;
    return 7;
}

// A heap of coins: stacks standing side by side, centred at (cx, bottom).
void coinPile(Canvas& c, double cx, double bottom, double r, int count) {
    // One stack per two coins, rounded up, and at most three: a count of 2 gives one stack, 3
    // gives two, 5 or more gives three. A count of 0 gives no stack, and just the loose coin at
    // the end is drawn.
    int stacks = std::min(3, (count + 1) / 2);
    for (int s = 0; s < stacks; ++s) {
        // Offsets are symmetric about cx: -1.25r, 0 and 1.25r for three stacks, -0.625r and 0.625r
        // for two.
        double x = cx + (s - (stacks - 1) / 2.0) * r * 1.25;
        // Shares the coins out from the left, then adds one to the middle stack so the heap has a
        // peak; the total is therefore count + 1. For a count of 7 the stacks get 3, 2 + 1 = 3 and
        // 2 coins, 8 in all.
        int n = (count + stacks - 1 - s) / stacks + (s == stacks / 2 ? 1 : 0);
        for (int k = 0; k < n; ++k) {
            // The y axis points down, so higher coins have smaller y. Going from the bottom up
            // lets each coin cover the rear of the one beneath it.
            double y = bottom - r * 0.45 - k * r * 0.32;
            cairo_t* cr = c.cr();
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Squashes the circles into ellipses, as coins seen from a low angle. The dark disc
            // drawn first sits 0.35r lower in squashed units, about 0.15r on the picture, and
            // shows as the coin's thickness.
            cairo_scale(cr, 1, 0.42);
            c.circle(0, r * 0.35, r);
            c.color(hex(0x8A5A10));
            c.fill();
            c.circle(0, 0, r);
            c.radial(-r * 0.3, -r * 0.3, r * 1.3, hex(0xFFF1B0), hex(0xD0921E));
            c.fill();
            c.circle(0, 0, r * 0.72);
            c.stroke(hex(0xB07816, 0.8), 1.5);
            cairo_restore(cr);
        }
    }
    // Drawn after the stacks, so this loose coin lies in front of them.
    coin(c, cx + r * 0.9, bottom - r * 0.9, r * 0.62, 0.8);
}

// Colours and flag text for one pack style. The multiplier points at a string literal and is an
// empty string, not null, when there is no flag, because the callers dereference it to test for
// one.
struct Look {
    Rgb top, bottom, accent;
    const char* multiplier;
};

Look lookOf(int style) {
    if (style == 152) return {hex(0x6E1020), hex(0x2A0409), hex(0xFF5A5F), "3X"};
    if (style == 153) return {hex(0x42207A), hex(0x170A2E), hex(0xB58CFF), "2X"};
    // Style 151 and unknown numbers end up here. The callers compare with 151 separately, so an
    // unknown style gets this plain look but still shows the struck regular amount.
    return {hex(0x1F3A66), hex(0x0B1528), hex(0x6FB5FF), ""};
}

// Fills a right triangle whose square corner is at (x, y), with both legs of the given size, and
// writes the text along its slanted side.
void cornerFlag(Canvas& c, double x, double y, double size, const std::string& text, const Rgb& base) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + size, y);
    cairo_line_to(cr, x, y + size);
    cairo_close_path(cr);
    c.vgrad(y, y + size, base.lighter(0.2), base.darker(0.2));
    c.fill();
    cairo_save(cr);
    // The origin moves first and the turn comes second, so the text rotates about its own centre.
    // The point at 0.3 of both legs is near the triangle's centre of mass, and a turn of -45
    // degrees runs parallel to the long side, reading upward to the right.
    cairo_translate(cr, x + size * 0.3, y + size * 0.3);
    cairo_rotate(cr, -M_PI / 4);
    TextStyle st;
    st.px = size * 0.26;
    st.color = palette::white;
    c.text(text, 0, 0, st);
    cairo_restore(cr);
}

// Sizes the pill from the measured price, so it grows both ways from cx and has no upper limit of
// its own. With px = 20 and a text 50 wide it becomes 74 by 32, with fully round ends.
void pricePill(Canvas& c, double cx, double cy, const std::string& price, double px) {
    TextStyle st;
    st.px = px;
    st.color = hex(0x3A2200);
    double tw, th;
    c.measure(price, st, tw, th);
    double pw = tw + px * 1.2, ph = px * 1.6;
    c.roundRect(cx - pw / 2, cy - ph / 2, pw, ph, ph / 2);
    c.vgrad(cy - ph / 2, cy + ph / 2, palette::goldLight, palette::gold.darker(0.1));
    c.fillKeep();
    c.stroke(palette::goldDark, 1.2);
    c.text(price, cx, cy, st);
}

// Writes a faded amount and draws a red slanted line through it. The line uses the width returned
// by the text call, so it fits whatever amount was written.
void struck(Canvas& c, const std::string& text, double x, double y, double px, Align align) {
    TextStyle st;
    st.px = px;
    st.color = hex(0xFFFFFF, 0.6);
    st.align = align;
    double tw = c.text(text, x, y, st);
    // Finds the left end of the text from its anchor. Centred at x = 100 with a width of 40 it is
    // 80, and the line then runs from 78 to 122.
    double x0 = align == Align::Left ? x : align == Align::Right ? x - tw : x - tw / 2;
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), x0 - 2, y + px * 0.15);
    cairo_line_to(c.cr(), x0 + tw + 2, y - px * 0.2);
    c.stroke(hex(0xFF3B3B), 2);
}

}  // namespace

// Draws a pack as a wide bar. The spot for the buy button is only darkened here; no label is
// written on it.
void packBar(Canvas& c, long long coins, long long regularCoins, const std::string& price, int style) {
    double w = c.width(), h = c.height();
    Look look = lookOf(style);
    plate(c, look.top, look.bottom);
    // Coins on the left, the amount, the price, and on the right the place of the buy button.
    coinPile(c, h * 0.58, h * 0.84, h * 0.21, pileSize(regularCoins));
    double tx = h * 1.2, priceX = w * 0.645;
    TextStyle st;
    st.align = Align::Left;
    st.px = h * 0.33;
    st.color = palette::white;
    st.outline = 1.2;
    st.outlineColor = hex(0x000000, 0.6);
    // Keeps the amount from running into the price: the text must end 0.09w left of the pill's
    // centre. At 400 by 60 that leaves 258 - 36 - 72 = 150. The value is positive only while the
    // bar is wider than about 2.16 times its height.
    st.maxWidth = priceX - w * 0.09 - tx;
    // Style 151 has a single amount, set higher. Other styles need two lines, so the regular
    // amount goes on top and the offered one moves down to make room.
    if (style == 151) {
        c.text(grouped(coins), tx, h * 0.42, st);
    } else {
        struck(c, grouped(regularCoins), tx, h * 0.22, h * 0.17, Align::Left);
        c.text(grouped(coins), tx, h * 0.52, st);
    }
    // The same style object is reused for the caption, so left alignment and the width limit carry
    // over, while the outline has to be switched off.
    st.px = h * 0.15;
    st.outline = 0;
    st.letterSpacing = 2;
    st.color = palette::goldLight;
    c.text("COINS", tx, h * (style == 151 ? 0.72 : 0.8), st);
    pricePill(c, priceX, h / 2, price, h * 0.2);
    c.roundRect(w * 0.73, h * 0.16, w * 0.24, h * 0.68, h * 0.3);
    c.color(hex(0x000000, 0.25));
    c.fill();
    // Comes last so that the flag lies over the plate and the coins.
    if (*look.multiplier) cornerFlag(c, 4, 4, h * 0.5, look.multiplier, look.accent.darker(0.2));
}

// Draws the same pack data as packBar, but stacked vertically for a popup.
void packCard(Canvas& c, long long coins, long long regularCoins, const std::string& price, int style) {
    double w = c.width(), h = c.height();
    Look look = lookOf(style);
    // The packs of a popup stand side by side one width apart: a margin keeps them apart.
    const double m = 6;
    c.roundRect(m, 2, w - 2 * m, h - 4, 14);
    c.softShadow(0, 1.5, 3, hex(0x000000, 0.45));
    // The shadow call leaves the outline in the context, as shoe relies on when it fills the same
    // path next. It is dropped here because strip receives its own geometry.
    cairo_new_path(c.cr());
    strip(c, m, 2, w - 2 * m, h - 4, look.top, look.bottom, 14, true);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    c.roundRect(m + 6, 8, w - 2 * m - 12, h * 0.42, 10);
    // Confines the glow to the rounded panel behind the coins, since the paint call would
    // otherwise tint the entire card. The restore after it lifts the clip; without that, the texts
    // and the price below would be cut off.
    cairo_clip(cr);
    c.radial(w / 2, h * 0.25, w * 0.6, look.accent.alpha(0.45), look.accent.alpha(0.0));
    cairo_paint(cr);
    cairo_restore(cr);
    // A card shows one coin more than a bar for the same pack, so the count reaches 8 for the
    // largest amounts.
    coinPile(c, w / 2 - 8, h * 0.4, w * 0.15, pileSize(regularCoins) + 1);
    TextStyle st;
    st.px = w * 0.16;
    st.color = palette::white;
    st.outline = 1.2;
    st.outlineColor = hex(0x000000, 0.6);
    st.maxWidth = w - 24;
    // Unlike in packBar, the offered amount keeps its place when this line is left out.
    if (style != 151) struck(c, grouped(regularCoins), w / 2, h * 0.47, w * 0.085, Align::Center);
    c.text(grouped(coins), w / 2, h * 0.56, st);
    st.px = w * 0.075;
    st.outline = 0;
    st.letterSpacing = 2;
    st.color = palette::goldLight;
    c.text("COINS", w / 2, h * 0.645, st);
    pricePill(c, w / 2, h * 0.75, price, w * 0.085);
    if (*look.multiplier) cornerFlag(c, m + 2, 4, w * 0.36, look.multiplier, look.accent.darker(0.2));
}

// Draws the tab with a caption, either centred or beside a clock with a dark window for the
// running time. windowX and windowY are fractions of the tab's width and height, not pixels, and
// they matter only when withClock is set.
void countdownTab(Canvas& c, const std::string& text, const Rgb& base, bool withClock, double windowX,
                  double windowY) {
    double w = c.width(), h = c.height();
    plate(c, base.lighter(0.1), base.darker(0.45));
    TextStyle st;
    st.px = std::min(h * 0.42, 24.0);
    st.color = palette::goldLight;
    st.letterSpacing = 1.5;
    st.shadow = 1;
    if (withClock) {
        // The running time is written by the game centred at (windowX, windowY) of the tab.
        double wy = windowY * h, wh = std::min(h * 0.6, 32.0);
        c.roundRect(windowX * w - w * 0.19, wy - wh / 2, w * 0.38, wh, wh * 0.3);
        c.color(hex(0x000000, 0.45));
        c.fill();
        double is = std::min(h * 0.62, 34.0);
        icons::clock(c, 12 + is / 2, wy, is, palette::goldLight);
        st.align = Align::Left;
        // The caption starts at 18 + is and must stop 6 short of the window. For a 300 by 50 tab
        // with windowX = 0.75 the window spans 168 to 282, the clock is 31, and the caption gets
        // 113, from 49 to 162.
        st.maxWidth = windowX * w - w * 0.19 - is - 24;
        c.text(text, 18 + is, wy, st);
    } else {
        st.maxWidth = w - 30;
        c.text(text, w / 2, h / 2, st);
    }
}

// Paints the figure in layers from back to front, so moving a block changes what hides what.
// Horizontal measures are mostly fractions of w around cx and vertical ones fractions of h.
void hostess(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    Rgb skin = hex(0xF4CBA6), skinShade = hex(0xDFA882), hair = hex(0x3A1E12), dress = hex(0xB3132A);
    double cx = w * 0.5;
    // Legs and shoes.
    for (int s = -1; s <= 1; s += 2) {
        double lx = cx + s * w * 0.075;
        cairo_new_path(cr);
        // The legs begin at 0.66h, a little above the dress hem at 0.69h. The dress is painted
        // later and covers their flat tops.
        cairo_move_to(cr, lx - w * 0.05, h * 0.66);
        cairo_line_to(cr, lx + w * 0.05, h * 0.66);
        cairo_line_to(cr, lx + w * 0.03, h * 0.95);
        cairo_line_to(cr, lx - w * 0.02, h * 0.95);
        cairo_close_path(cr);
        c.vgrad(h * 0.66, h * 0.95, hex(0x2A1E24), hex(0x4A3640));
        c.fill();
        c.roundRect(lx - w * 0.045, h * 0.94, w * 0.1, h * 0.045, 5);
        c.color(hex(0x111111));
        c.fill();
    }
    // Hair behind the head and shoulders.
    c.roundRect(cx - w * 0.2, h * 0.07, w * 0.4, h * 0.3, w * 0.18);
    c.color(hair);
    c.fill();
    // Arms: the left hangs, the right holds a tray of chips.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.2, h * 0.27);
    cairo_curve_to(cr, cx - w * 0.3, h * 0.36, cx - w * 0.3, h * 0.46, cx - w * 0.27, h * 0.56);
    cairo_line_to(cr, cx - w * 0.2, h * 0.56);
    cairo_curve_to(cr, cx - w * 0.22, h * 0.46, cx - w * 0.2, h * 0.38, cx - w * 0.14, h * 0.32);
    cairo_close_path(cr);
    c.color(skin);
    c.fill();
    cairo_new_path(cr);
    cairo_move_to(cr, cx + w * 0.18, h * 0.27);
    cairo_curve_to(cr, cx + w * 0.28, h * 0.33, cx + w * 0.3, h * 0.39, cx + w * 0.3, h * 0.42);
    cairo_line_to(cr, cx + w * 0.44, h * 0.38);
    cairo_line_to(cr, cx + w * 0.45, h * 0.42);
    cairo_line_to(cr, cx + w * 0.26, h * 0.47);
    cairo_curve_to(cr, cx + w * 0.22, h * 0.42, cx + w * 0.18, h * 0.37, cx + w * 0.13, h * 0.33);
    cairo_close_path(cr);
    c.color(skin);
    c.fill();
    // Tray and chips.
    cairo_save(cr);
    cairo_translate(cr, cx + w * 0.4, h * 0.37);
    cairo_scale(cr, 1, 0.3);
    c.circle(0, 0, w * 0.16);
    // Cairo transforms path points as they are added, so the ellipse survives the restore.
    // Restoring before the gradient is set lets its bounds be given in plain canvas coordinates.
    cairo_restore(cr);
    c.vgrad(h * 0.33, h * 0.41, palette::goldLight, palette::goldDark);
    c.fill();
    Rgb chipCols[3] = {hex(0xC62828), hex(0x1E5BC6), hex(0x26262B)};
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 4 - s; ++k) {
            double x = cx + w * (0.32 + 0.08 * s), y = h * (0.355 - 0.012 * k);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, 0.4);
            c.circle(0, 0, w * 0.04);
            cairo_restore(cr);
            c.color(chipCols[s]);
            c.fillKeep();
            c.stroke(hex(0xFFFFFF, 0.8), 0.8);
        }
    // Dress: fitted black vest over a red dress.
    cairo_new_path(cr);
    // The outline runs from one shoulder across the neckline, in to the waist at 0.12w from the
    // centre and 0.47h down, out to the hem, and back up the mirrored side.
    cairo_move_to(cr, cx - w * 0.19, h * 0.25);
    cairo_curve_to(cr, cx - w * 0.1, h * 0.23, cx + w * 0.1, h * 0.23, cx + w * 0.19, h * 0.25);
    cairo_curve_to(cr, cx + w * 0.16, h * 0.36, cx + w * 0.11, h * 0.42, cx + w * 0.12, h * 0.47);
    cairo_curve_to(cr, cx + w * 0.2, h * 0.56, cx + w * 0.22, h * 0.64, cx + w * 0.23, h * 0.69);
    cairo_line_to(cr, cx - w * 0.23, h * 0.69);
    cairo_curve_to(cr, cx - w * 0.22, h * 0.64, cx - w * 0.2, h * 0.56, cx - w * 0.12, h * 0.47);
    cairo_curve_to(cr, cx - w * 0.11, h * 0.42, cx - w * 0.16, h * 0.36, cx - w * 0.19, h * 0.25);
    cairo_close_path(cr);
    c.vgrad(h * 0.23, h * 0.69, dress.lighter(0.1), dress.darker(0.35));
    c.fill();
    cairo_new_path(cr);
    // The vest ends at the same waist points as the dress, so a change to the waist has to be made
    // in both outlines. Its front dips in a V to 0.36h, where the red shows through.
    cairo_move_to(cr, cx - w * 0.17, h * 0.26);
    cairo_line_to(cr, cx - w * 0.05, h * 0.26);
    cairo_line_to(cr, cx, h * 0.36);
    cairo_line_to(cr, cx + w * 0.05, h * 0.26);
    cairo_line_to(cr, cx + w * 0.17, h * 0.26);
    cairo_curve_to(cr, cx + w * 0.14, h * 0.36, cx + w * 0.11, h * 0.42, cx + w * 0.12, h * 0.47);
    cairo_line_to(cr, cx - w * 0.12, h * 0.47);
    cairo_curve_to(cr, cx - w * 0.11, h * 0.42, cx - w * 0.14, h * 0.36, cx - w * 0.17, h * 0.26);
    cairo_close_path(cr);
    c.color(hex(0x17171C));
    c.fill();
    // White collar and red bow tie.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.05, h * 0.25);
    cairo_line_to(cr, cx, h * 0.33);
    cairo_line_to(cr, cx + w * 0.05, h * 0.25);
    cairo_close_path(cr);
    c.color(palette::white);
    c.fill();
    cairo_new_path(cr);
    cairo_move_to(cr, cx, h * 0.262);
    cairo_line_to(cr, cx - w * 0.05, h * 0.248);
    cairo_line_to(cr, cx - w * 0.05, h * 0.278);
    cairo_close_path(cr);
    // Starts a second triangle in the same path, so one fill paints both halves of the bow.
    // Clearing the path here would lose the first half.
    cairo_move_to(cr, cx, h * 0.262);
    cairo_line_to(cr, cx + w * 0.05, h * 0.248);
    cairo_line_to(cr, cx + w * 0.05, h * 0.278);
    cairo_close_path(cr);
    c.color(dress);
    c.fill();
    for (int i = 0; i < 3; ++i) {
        c.circle(cx, h * (0.38 + 0.03 * i), 2.2);
        c.color(palette::gold);
        c.fill();
    }
    // Neck and head.
    c.roundRect(cx - w * 0.04, h * 0.19, w * 0.08, h * 0.07, 4);
    c.color(skinShade);
    c.fill();
    cairo_save(cr);
    cairo_translate(cr, cx, h * 0.145);
    cairo_scale(cr, 1, 1.18);
    c.circle(0, 0, w * 0.13);
    cairo_restore(cr);
    c.color(skin);
    c.fill();
    // Fringe and side hair.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.14, h * 0.16);
    // One curve goes over the crown and the next returns lower across the forehead, which leaves a
    // crescent of hair with the face free below it.
    cairo_curve_to(cr, cx - w * 0.16, h * 0.05, cx + w * 0.12, h * 0.03, cx + w * 0.145, h * 0.15);
    cairo_curve_to(cr, cx + w * 0.08, h * 0.1, cx - w * 0.02, h * 0.095, cx - w * 0.14, h * 0.16);
    cairo_close_path(cr);
    c.color(hair);
    c.fill();
    // Face.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        // Angles grow clockwise on the screen, so 1.1 pi to 1.9 pi is the upper part of the
        // circle: an arched, closed eye. The mouth below uses the lower part and becomes a smile.
        cairo_arc(cr, cx + s * w * 0.05, h * 0.145, w * 0.022, M_PI * 1.1, M_PI * 1.9);
        c.stroke(hex(0x2A1810), 2);
        c.circle(cx + s * w * 0.065, h * 0.175, w * 0.022);
        c.color(hex(0xFF8A8A, 0.35));
        c.fill();
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, h * 0.178, w * 0.03, 0.25, M_PI - 0.25);
    c.stroke(hex(0xC2323C), 2.4);
    // Hair pin.
    c.star(cx + w * 0.1, h * 0.085, 6, 2.5, 5);
    c.color(palette::goldLight);
    c.fill();
}

// Paints the deal board in two variants. The buyer flag picks colours, ribbon, amount and price in
// separate places, and these have to stay in agreement. The amounts and prices are fixed texts in
// the picture, so a changed offer needs an edit here.
void dealBackground(Canvas& c, bool buyer) {
    double w = c.width(), h = c.height();
    board(c, "", buyer ? hex(0x4A0C1C) : hex(0x152A55), buyer ? hex(0x16030A) : hex(0x070E1F));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Keeps the rays inside the board's border. The radius stays positive only while the shorter
    // side is above about 83.
    c.roundRect(11, 11, w - 22, h - 22, std::min(w, h) * 0.06 - 5);
    cairo_clip(cr);
    double rx = w * 0.27, ry = h * 0.33;
    for (int i = 0; i < 20; ++i) {
        // Twenty wedges start 18 degrees apart and are 9 degrees wide, so light and gap alternate
        // evenly round the full circle. The glow has faded out at 420, well before the wedges end
        // at 600, so their straight outer edges are not seen.
        double a0 = i * M_PI / 10, a1 = a0 + M_PI / 20;
        cairo_new_path(cr);
        cairo_move_to(cr, rx, ry);
        cairo_line_to(cr, rx + 600 * std::cos(a0), ry + 600 * std::sin(a0));
        cairo_line_to(cr, rx + 600 * std::cos(a1), ry + 600 * std::sin(a1));
        cairo_close_path(cr);
        c.radial(rx, ry, 420, hex(0xFFD98A, 0.16), hex(0xFFD98A, 0.0));
        c.fill();
    }
    cairo_restore(cr);
    coinPile(c, rx, ry + h * 0.14, h * 0.085, 7);
    coin(c, rx - h * 0.16, ry - h * 0.1, h * 0.05, 0.5);
    coin(c, rx + h * 0.17, ry - h * 0.14, h * 0.04, 0.8);
    // ribbon takes no position, so it gets a canvas of its own, which is then pasted in. A width
    // of 0.7w placed at 0.15w leaves equal margins.
    Canvas band(int(w * 0.7), 66);
    ribbon(band, buyer ? "VIP DEAL" : "LIMITED TIME DEAL", hex(0xB3202C), 24);
    cairo_set_source_surface(cr, band.surface(), w * 0.15, 16);
    cairo_paint(cr);
    TextStyle st;
    st.px = h * 0.1;
    st.color = palette::goldLight;
    st.outline = 2;
    st.outlineColor = hex(0x3A1E00);
    st.shadow = 2;
    // Centred at 0.68w, the text may span 0.46w to 0.9w. The limit stays in force for the two
    // smaller lines as well.
    st.maxWidth = w * 0.44;
    c.text(buyer ? "5,500,000" : "440,000", w * 0.68, h * 0.25, st);
    st.px = h * 0.05;
    st.outline = 0;
    st.shadow = 0;
    st.letterSpacing = 3;
    st.color = palette::white;
    c.text("COINS", w * 0.68, h * 0.34, st);
    st.px = h * 0.045;
    st.letterSpacing = 1;
    st.color = hex(0xFFFFFF, 0.85);
    c.text(buyer ? "FOR ONLY $19.99" : "FOR ONLY $2.99", w * 0.68, h * 0.42, st);
    // Backdrop of the countdown line.
    c.roundRect(w * 0.14, h * 0.49, w * 0.72, h * 0.1, h * 0.05);
    c.color(hex(0x000000, 0.4));
    c.fillKeep();
    c.stroke(palette::gold.alpha(0.6), 1.5);
}

// Composes the confirmation board: a full heap, a green tick badge to its right, and a dark panel
// from 0.64h to 0.78h that is left without text.
void purchaseSuccess(Canvas& c) {
    double w = c.width(), h = c.height();
    board(c, "PURCHASE SUCCESSFUL", hex(0x143E26), hex(0x06170D));
    coinPile(c, w / 2, h * 0.58, h * 0.075, 7);
    c.circle(w * 0.7, h * 0.36, h * 0.07);
    c.color(hex(0x2E9E4F));
    c.fillKeep();
    c.stroke(palette::white, 2.5);
    icons::tick(c, w * 0.7, h * 0.36, h * 0.1, palette::white);
    c.roundRect(w * 0.2, h * 0.64, w * 0.6, h * 0.14, h * 0.07);
    c.color(hex(0x000000, 0.35));
    c.fill();
}

}  // namespace assetgen::paint
