#pragma once
#include <string>
#include <vector>

namespace desktop {

// One part of a selector: tag:N, image:NAME or text:STRING, with an optional #K.
struct SelectorPart {
    enum class Kind { Tag, Image, Text };
    Kind kind = Kind::Tag;
    int tag = 0;
    std::string value;  // the image name, or the label text with "\n" turned into a line break
    int index = -1;     // #K: only the K-th match (from 0); -1 keeps every match
};

// Parts joined by '>': each part is searched under the matches of the part before it.
struct Selector {
    std::vector<SelectorPart> parts;
    std::string source;  // as written, for messages
};

// Parses a selector. A text part takes the rest of the line, so it comes last; a trailing #K on it
// is the match index (a label text that itself ends in #digits is selected as text:...#digits#0).
// In a text part "\n" is a line break and "\\" a backslash. Outside a text part, a '#' after
// whitespace starts a comment.
bool parseSelector(const std::string& text, Selector& selector, std::string& error);

// A card of the shoe command: value 1 (Ace) to 13 (King), suit 0 Spades, 1 Hearts, 2 Diamonds,
// 3 Clubs (the game's own numbering).
struct CardSpec {
    int value = 0;
    int suit = 0;
};
// Rank then suit: "A", "2".."10", "J", "Q", "K" and "S", "H", "D", "C" ("AS", "10H").
bool parseCard(const std::string& text, CardSpec& card);

enum class ValueType { Int, Bool, Float, Double, Text };

enum class CommandKind {
    Wait,
    Tap,
    Press,
    Release,
    Drag,
    Touch,
    Hover,  // hover X Y: the mouse over (X, Y) with no button down
    Wheel,  // wheel X Y STEPS: the mouse wheel there, STEPS positive up
    Close,  // close: the window's close button (the game ends through its exit at the next frame)
    Back,
    Key,
    Shoe,
    Set,
    Get,
    Bridge,
    Pause,
    Resume,
    Scene,
    Dump,
    Shot,
    Expect,
    ExpectNot,
    Echo,
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;
    double seconds = 0;        // wait
    Selector selector;         // tap, press, drag, dump, expect, expect-not
    bool hasSelector = false;  // dump without a selector dumps everything
    float x = 0, y = 0;        // drag target, touch, hover and wheel point (design coordinates)
    float steps = 0;           // wheel: steps, positive up
    std::string name;          // key: the key's SDL name; set/get: the stored key
    ValueType type = ValueType::Text;
    std::string text;  // set: the value as written; bridge: the message; echo: the text; shot: the file
    int intValue = 0;
    bool boolValue = false;
    double number = 0;  // float and double values
    std::vector<CardSpec> cards;
    int sceneType = 0;
    int table = 0;  // 0: keep the selected table
};

// Checks whether a key name is one the game can receive (set by the desktop runner; until then
// every non-empty name is accepted).
using KeyNameCheck = bool (*)(const std::string& name);

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses a whole script. One command per line; blank lines and lines starting with '#' are skipped,
// and outside rest-of-line arguments (echo, bridge, set ... text, text: selectors) a '#' after
// whitespace starts a comment. Stops at the first bad line.
bool parseScript(const std::string& text, std::vector<Command>& commands, ParseError& error,
                 KeyNameCheck keyNameCheck = nullptr);

// The number of 1/60 s frames a wait of this many seconds runs (at least one).
int framesForWait(double seconds);

}  // namespace desktop
