#pragma once
// The words printed on the table's felt, laid where no card, score or status box of a deal goes:
// "INSURANCE PAYS 2 TO 1" in its band between the dealer's cards and the centre seat, "BLACKJACK
// PAYS 3 TO 2" on the left and "DEALER MUST STAND ON ALL 17s" on the right, above the side seats and
// under the trays in the corners. The felt images are drawn from this (tools/assetgen) and the table's
// tests hold the deal's pieces off it. Design points: origin bottom left, y up; the felt image is
// the design size.
#include <cmath>

namespace felt_print {

// A line of print along a circle whose centre lies above the screen: its text at radius from the
// centre, centred on the angle middle (radians, 0 straight under the centre, positive to the right)
// and within halfSpan of it, its letters height points tall.
struct Line {
    const char* text;
    float centreX, centreY;
    float radius;
    float middle;
    float halfSpan;
    float height;
};

// The insurance band: a darker strip between two radii of its line's circle, under the dealer's
// cards and over the centre seat.
constexpr float kBandInner = 792.0f;
constexpr float kBandOuter = 820.0f;
constexpr float kBandHalfSpan = 0.215f;
constexpr Line kInsurance{"INSURANCE PAYS 2 TO 1", 512.0f, 1296.0f, 806.0f, 0.0f, 0.19f, 16.0f};
// Over the side seats and under the trays in the corners, on a flatter circle.
constexpr Line kPayout{"BLACKJACK PAYS 3 TO 2", 512.0f, 2184.0f, 1655.0f, -0.215f, 0.085f, 20.0f};
constexpr Line kDealerRule{"DEALER MUST STAND ON ALL 17s", 512.0f, 2184.0f, 1655.0f, 0.215f, 0.085f, 14.0f};
constexpr Line kLines[] = {kInsurance, kPayout, kDealerRule};

// The point of a line's circle at this angle and radius.
inline float pointX(const Line& line, float angle, float radius) {
    return line.centreX + radius * std::sin(angle);
}
inline float pointY(const Line& line, float angle, float radius) {
    return line.centreY - radius * std::cos(angle);
}

}  // namespace felt_print
