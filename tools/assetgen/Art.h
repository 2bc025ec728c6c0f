// The recurring pieces of the game's look: buttons with their pressed twins, boards, ribbons,
// coins, chips, card faces and icons. Every picture of the catalogue is composed of these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// An icon drawn centred at (cx, cy) within a square of side `size`.
using Icon = std::function<void(Canvas&, double cx, double cy, double size, const Rgb& color)>;

namespace icons {
void home(Canvas&, double cx, double cy, double s, const Rgb& c);
void gear(Canvas&, double cx, double cy, double s, const Rgb& c);
void swapTables(Canvas&, double cx, double cy, double s, const Rgb& c);
void music(Canvas&, double cx, double cy, double s, const Rgb& c);
void speaker(Canvas&, double cx, double cy, double s, const Rgb& c);
void envelope(Canvas&, double cx, double cy, double s, const Rgb& c);
void info(Canvas&, double cx, double cy, double s, const Rgb& c);
void calendar(Canvas&, double cx, double cy, double s, const Rgb& c);
void chart(Canvas&, double cx, double cy, double s, const Rgb& c);
void question(Canvas&, double cx, double cy, double s, const Rgb& c);
void chipStack(Canvas&, double cx, double cy, double s, const Rgb& c);
void podium(Canvas&, double cx, double cy, double s, const Rgb& c);
void people(Canvas&, double cx, double cy, double s, const Rgb& c);
void appsGrid(Canvas&, double cx, double cy, double s, const Rgb& c);
void clock(Canvas&, double cx, double cy, double s, const Rgb& c);
void gift(Canvas&, double cx, double cy, double s, const Rgb& c);
void cross(Canvas&, double cx, double cy, double s, const Rgb& c);
void tick(Canvas&, double cx, double cy, double s, const Rgb& c);
void plus(Canvas&, double cx, double cy, double s, const Rgb& c);
void menu(Canvas&, double cx, double cy, double s, const Rgb& c);
void download(Canvas&, double cx, double cy, double s, const Rgb& c);
void trophy(Canvas&, double cx, double cy, double s, const Rgb& c);
void person(Canvas&, double cx, double cy, double s, const Rgb& c);
}  // namespace icons

namespace colors {
extern const Rgb green, red, blue, orange, purple, grey, teal, gold, pink, navy, brown, sky;
}

// A button filling the canvas: gold rim, glossy body of `base`, the word in white. The pressed
// twin is darker, loses its gloss and its word sits two pixels lower.
// wordPx sets the word's size (0: the button's own, shrunk to fit).
void button(Canvas& c, const std::string& label, const Rgb& base, bool pressed, const Icon& icon = nullptr,
            double corner = 0.42, double wordPx = 0);
// The one word size for buttons of this canvas's size standing in a row: the largest at which the
// longest of the words (no icon) fits.
double buttonRowWordPx(Canvas& c, const std::vector<std::string>& words);
// A round button with an icon (and an optional caption under the icon).
void roundButton(Canvas& c, const Icon& icon, const Rgb& base, bool pressed, const std::string& caption = "");
// A square lobby button: rounded tile with an icon and a caption underneath.
void tileButton(Canvas& c, const Icon& icon, const std::string& caption, const Rgb& base, bool pressed);

// A popup board filling the canvas; with a title, a ribbon carries it at the top.
void board(Canvas& c, const std::string& title, const Rgb& top, const Rgb& bottom, double titleBandY = -1);
// A dark rounded strip (list rows, bars), gold edged.
void strip(Canvas& c, double x, double y, double w, double h, const Rgb& top, const Rgb& bottom,
           double corner, bool goldEdge = true);
// A ribbon banner filling the canvas, with its text.
void ribbon(Canvas& c, const std::string& text, const Rgb& base, double textPx = 0);
// A gold coin.
void coin(Canvas& c, double cx, double cy, double r, double squash = 1.0);
// A starburst badge with two lines of text.
void badge(Canvas& c, const std::string& big, const std::string& small, const Rgb& base);

// A casino chip seen from above, `value` written in its centre.
void chip(Canvas& c, long long value, bool pressed);
// The same chip drawn `d` across, centred on (cx, cy) of a larger picture.
void placedChip(Canvas& c, long long value, double cx, double cy, double d);
Rgb chipColor(long long value);

// Card faces: `number` is the face image number (card0 Ace of Clubs ... card51 King of Hearts).
void cardFace(Canvas& c, int number);
void cardBack(Canvas& c, double x, double y, double w, double h);
// Suit pips: 0 spades, 1 hearts, 2 diamonds, 3 clubs; centred at (cx, cy), height s.
void pip(Canvas& c, int suit, double cx, double cy, double s, bool flipped = false);

// Felt of one table: its colour and the rules printed on it.
void felt(Canvas& c, const Rgb& base, uint32_t seed);

}  // namespace assetgen
