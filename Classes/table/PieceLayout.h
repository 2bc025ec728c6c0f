#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

// Sizes and chip stacks the table's hands lay their pieces out with.
namespace piece_layout {

// A node's width and height as scaled on its parent; 0 without a node.
float widthOf(const engine::Node* node);
float heightOf(const engine::Node* node);

// The size of one chip (the 50 chip) as drawn on the table; zero when its image is missing.
engine::Size chipSize();

// A hand's score bar: slid over seconds until its right edge is at x, its height kept; or shown
// with total, its top-right corner at position. A missing bar or label is skipped. The bar never
// leaves the screen on the left: where it would (a long hand at the left seat) it stops at the
// screen's edge, and when shown it stands on top of the corner instead of beside it.
void slideScoreBar(engine::Sprite* bar, float x, float seconds);
void showScoreBar(engine::Sprite* bar, engine::Label* label, int total, const engine::Vec2& position);

// The rectangle a node covers on the screen.
engine::Rect screenBoxOf(const engine::Node* node);
// Moves node up or down on its parent, the shorter way, until its box on the screen overlaps none of
// the others' (hidden ones do not count); it stays where it is when it overlaps none.
void moveClearOf(engine::Node* node, const std::vector<const engine::Node*>& others);

// Draws the chips of amount (ChipStack's stack, bottom first) on parent from at upwards, each a
// twentieth of its height above the last, at z-order z, and appends them to list. A chip whose
// image is missing is left out.
void drawChipStack(engine::Node* parent, uint64_t amount, engine::Vec2 at, int z,
                   std::vector<engine::RefPtr<engine::Sprite>>& list);
// Takes every chip of list off the table, their actions stopped, and empties the list first: removing a
// chip never meets a list that still names it.
void removeChips(std::vector<engine::RefPtr<engine::Sprite>>& list);

}  // namespace piece_layout
