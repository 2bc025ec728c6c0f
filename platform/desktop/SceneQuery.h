#pragma once
#include <string>
#include <vector>

#include "platform/desktop/Script.h"

namespace engine {
class Node;
}

namespace desktop {

// What a script sees: the running scene, then the notification node (those that exist).
std::vector<engine::Node*> scriptRoots();

// The visible nodes matching the selector under the roots. Visible means the node and every
// ancestor are visible. The search is depth first, a node before its children and children in
// drawing order (z-order, then order of arrival); a root itself can match the first part. Each
// later part is searched under the matches of the part before it. The pictures a menu item draws
// itself with are part of the item and never match on their own.
std::vector<engine::Node*> findNodes(const Selector& selector, const std::vector<engine::Node*>& roots);

// One dump line, indented two spaces per depth:
//   Class tag=N z=Z pos=(X,Y) size=(W,H) scale=S opacity=O [image=NAME] [text="..."]
// pos is in the parent's coordinates; pos and size always show one decimal ("512.0"). S is the scale with up
// to three decimals and no trailing zeros ("1", "0.5", "0.938"), or "X,Y" when the two differ. In the text, a
// line break is \n, a quote \" and a backslash \\.
std::string dumpLine(const engine::Node& node, int depth);
// The dump of the visible nodes under (and including) each root, depth first as above.
std::vector<std::string> dumpTree(const std::vector<engine::Node*>& roots);

// A number with at most `decimals` decimals and no trailing zeros ("-0" prints as "0").
std::string formatTrimmed(double value, int decimals);

}  // namespace desktop
