/*
 * Finds and prints the visible nodes of the running game for scripts. findNodes collects visible
 * nodes below the given roots and narrows them one selector part at a time, while dumpTree walks
 * the tree in the same drawing order and turns each node into a text line. Both take their roots
 * from the caller, and scriptRoots supplies the usual ones. No state is kept between calls.
 */
#include "platform/desktop/SceneQuery.h"

#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/director/Director.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace desktop {
namespace {

using engine::Node;

// Visible nodes of the subtree, the root first (when visible).
void collectVisible(Node* node, std::vector<Node*>& out) {
    // A hidden node ends the walk here, so a visible child of a hidden parent is left out too.
    if (!node->isVisible()) return;
    out.push_back(node);
    for (Node* child : node->getChildrenInDrawOrder()) collectVisible(child, out);
}

// Accepts the full name or a suffix that starts right after a slash. For "ui/bg.png" and "bg.png"
// the sizes are 9 and 6, the character at 2 is '/' and the rest is equal; "mybg.png" fails on the
// slash. The size test must come first, or the unsigned subtraction could wrap.
bool imageMatches(const std::string& shown, const std::string& wanted) {
    if (shown == wanted) return true;
    // A node showing "moreapps/moreappsbg.png" is also found by its bare file name.
    return shown.size() > wanted.size() && shown[shown.size() - wanted.size() - 1] == '/' &&
           shown.compare(shown.size() - wanted.size(), wanted.size(), wanted) == 0;
}

// The pictures a menu item draws itself with are its own children; the item is what a selector
// finds, so its pictures do not count as matches of their own.
bool isMenuItemPicture(const Node& node) {
    const auto* item = dynamic_cast<const engine::MenuItemSprite*>(node.getParent());
    // Also taken for a node without a parent, since dynamic_cast of null gives null.
    if (item == nullptr) return false;
    return &node == item->getNormalImage() || &node == item->getSelectedImage() ||
           &node == item->getDisabledImage();
}

bool partMatches(const SelectorPart& part, const Node& node) {
    if (isMenuItemPicture(node)) return false;
    switch (part.kind) {
        case SelectorPart::Kind::Tag:
            return node.getTag() == part.tag;
        case SelectorPart::Kind::Image: {
            std::string image = node.getImageName();
            return !image.empty() && imageMatches(image, part.value);
        }
        case SelectorPart::Kind::Text:
            return node.getText() == part.value;
    }
    return false;
}

std::string formatOneDecimal(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", double(value));
    std::string text = buffer;
    // A small negative value such as -0.04 rounds to "-0.0".
    return text == "-0.0" ? "0.0" : text;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void dumpNode(const Node* node, int depth, std::vector<std::string>& lines) {
    if (!node->isVisible()) return;
    lines.push_back(dumpLine(*node, depth));
    for (Node* child : node->getChildrenInDrawOrder()) dumpNode(child, depth + 1, lines);
}

}  // namespace

std::string formatTrimmed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // Zeros are cut only when there is a decimal point; with 0 decimals, "10" would otherwise
    // shrink to "1". With 3 decimals, 0.5 goes from "0.500" to "0.5", and 2 from "2.000" through
    // "2." to "2".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::vector<Node*> scriptRoots() {
    std::vector<Node*> roots;
    engine::Director* director = engine::Director::getInstance();
    // findNodes and dumpTree dereference each root, so null ones must stay out of the list.
    if (director->getRunningScene()) roots.push_back(director->getRunningScene());
    if (director->getNotificationNode()) roots.push_back(director->getNotificationNode());
    return roots;
}

std::vector<Node*> findNodes(const Selector& selector, const std::vector<Node*>& roots) {
    std::vector<Node*> current;
    for (size_t partIndex = 0; partIndex < selector.parts.size(); ++partIndex) {
        const SelectorPart& part = selector.parts[partIndex];
        std::vector<Node*> candidates;
        if (partIndex == 0) {
            for (Node* root : roots) {
                // A root under a hidden parent (a detached notification node cannot have one, but a
                // dump root found by a selector can) is only searched when it is visible in the tree.
                if (root->isVisibleInTree()) collectVisible(root, candidates);
            }
        } else {
            // The search starts at the children, so a match is not tested again as its own
            // descendant.
            for (Node* match : current) {
                for (Node* child : match->getChildrenInDrawOrder()) collectVisible(child, candidates);
            }
        }
        std::vector<Node*> matches;
        // Nested matches share descendants: if A holds B and both matched, a node inside B is
        // collected twice. Dropping the repeat keeps its first position and stops it from shifting
        // the #K count.
        std::unordered_set<Node*> seen;
        for (Node* node : candidates) {
            if (partMatches(part, *node) && seen.insert(node).second) matches.push_back(node);
        }
        // K counts over the matches of all parents together, and a K past the end leaves nothing.
        if (part.index >= 0) {
            if (size_t(part.index) < matches.size()) {
                matches = {matches[size_t(part.index)]};
            } else {
                matches.clear();
            }
        }
        current = std::move(matches);
        if (current.empty()) break;
    }
    return current;
}

std::string dumpLine(const Node& node, int depth) {
    std::string line(size_t(depth) * 2, ' ');
    float scaleX = node.getScaleX(), scaleY = node.getScaleY();
    std::string scale = formatTrimmed(scaleX, 3);
    // The printed forms are compared, so 0.9381 and 0.9382 show as a single 0.938.
    if (formatTrimmed(scaleY, 3) != scale) scale += "," + formatTrimmed(scaleY, 3);
    line += node.getClassName() + " tag=" + std::to_string(node.getTag()) +
            " z=" + std::to_string(node.getLocalZOrder()) + " pos=(" + formatOneDecimal(node.getPositionX()) +
            "," + formatOneDecimal(node.getPositionY()) + ") size=(" +
            formatOneDecimal(node.getContentSize().width) + "," +
            formatOneDecimal(node.getContentSize().height) + ") scale=" + scale +
            " opacity=" + std::to_string(int(node.getOpacity()));
    std::string image = node.getImageName();
    if (!image.empty()) line += " image=" + image;
    std::string text = node.getText();
    if (!text.empty()) line += " text=" + quoted(text);
    return line;
}

std::vector<std::string> dumpTree(const std::vector<Node*>& roots) {
    std::vector<std::string> lines;
    for (const Node* root : roots) {
        // The root's ancestors are checked once here; below it, dumpNode needs only each node's
        // own flag.
        if (root->isVisibleInTree()) dumpNode(root, 0, lines);
    }
    return lines;
}

}  // namespace desktop
