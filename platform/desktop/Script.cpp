/*
 * Turns script text into a list of checked commands and runs none of them. parseScript cuts the
 * text into trimmed lines and hands each one with content to parseLine, which looks up the first
 * word and fills the Command fields that verb needs, with parseSelector and parseCard reading
 * selectors and cards. Arguments of a fixed count come from words with the comment already cut,
 * while free text is taken from the raw line so that a '#' in it survives. A failing step writes
 * its reason and returns false, and parseScript adds the line number.
 */
#include "platform/desktop/Script.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

namespace desktop {
namespace {

// Line ends are not counted as space here; parseScript removes them before a line is parsed.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Cuts a comment: a '#' at the start or after whitespace.
std::string stripComment(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The '#' of "tag:5#1" follows a digit and stays, while "tap tag:5 # note" is cut to "tap
        // tag:5 " with its trailing space.
        if (text[i] == '#' && (i == 0 || isSpace(text[i - 1]))) return text.substr(0, i);
    }
    return text;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        // Without this test, trailing whitespace would add an empty word and upset the argument
        // counts.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool parseInt(const std::string& text, int& value) {
    // strtol would accept an empty string as 0, because the end pointer then already stands on the
    // terminator.
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would look
    // like a failure of this call.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // The end test refuses leftovers such as "12a". The range test is needed where long is wider
    // than int, as a value could fit the first and not the second. The output is left untouched on
    // failure.
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseNumber(const std::string& text, double& value) {
    // strtod skips leading whitespace by itself, so it has to be refused beforehand.
    if (text.empty() || isSpace(text[0])) return false;
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan"; isfinite keeps both out of coordinates and times.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
    // strtod also reads hexadecimal numbers; scripts are written in decimals.
    if (text.find_first_of("xXpP") != std::string::npos) return false;
    value = parsed;
    return true;
}

bool parseIndexSuffix(const std::string& text, size_t hashAt, int& index) {
    std::string digits = text.substr(hashAt + 1);
    if (digits.empty()) return false;
    // Only digits are allowed because parseInt also takes a sign, and "#-1" would then yield -1,
    // the value that means no index.
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return parseInt(digits, index);
}

std::string decodeText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both characters of an escape are consumed together, so a double backslash followed by n
        // gives a backslash and the letter n, not a line break. Other escapes and a lone backslash
        // at the end are copied as they are.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The rest of the line after the first `count` words, with the single space that follows them.
std::string restAfterWords(const std::string& line, int count) {
    size_t i = 0;
    for (int word = 0; word < count; ++word) {
        while (i < line.size() && isSpace(line[i])) ++i;
        while (i < line.size() && !isSpace(line[i])) ++i;
    }
    // Just one separator is dropped, so further spaces belong to the argument: "echo   hi" with
    // three spaces yields "hi" with two in front. Callers that don't want them trim the result. A
    // line with too few words yields an empty string.
    if (i < line.size() && isSpace(line[i])) ++i;
    return line.substr(i);
}

bool hasTextPart(const std::string& selector) {
    for (size_t at = selector.find("text:"); at != std::string::npos; at = selector.find("text:", at + 1)) {
        // "text:" counts only where a part can begin, so the one inside "image:text:a" is passed
        // over. Callers use the answer to decide whether a '#' after whitespace may be cut as a
        // comment.
        if (at == 0 || isSpace(selector[at - 1]) || selector[at - 1] == '>') return true;
    }
    return false;
}

}  // namespace

// Each pass of the loop reads one part and the '>' after it. "tag:5#1 > text:Play#0" gives a tag
// part 5 with index 1, then a text part "Play" with index 0. On failure the selector may already
// hold the earlier parts, so it must not be used.
bool parseSelector(const std::string& text, Selector& selector, std::string& error) {
    selector = Selector();
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    while (true) {
        skipSpace();
        SelectorPart part;
        // compare throws if its position is past the end, so i must never exceed text.size(); at
        // exactly the end it just reports a difference.
        if (text.compare(i, 5, "text:") == 0) {
            part.kind = SelectorPart::Kind::Text;
            std::string rest = text.substr(i + 5);
            // A trailing #K picks the match; everything else is the label text.
            size_t hashAt = rest.rfind('#');
            int index = -1;
            // A '#' not followed by digits up to the end stays in the label, as in "text:Table
            // #A". So does a number too large for an int.
            if (hashAt != std::string::npos && parseIndexSuffix(rest, hashAt, index)) {
                part.index = index;
                rest = rest.substr(0, hashAt);
            }
            part.value = decodeText(rest);
            if (part.value.empty()) {
                error = "text: needs the label text";
                return false;
            }
            selector.parts.push_back(part);
            // The label took everything up to the end, including any '>', so no part can follow.
            break;
        }
        bool isTag = text.compare(i, 4, "tag:") == 0;
        bool isImage = text.compare(i, 6, "image:") == 0;
        if (!isTag && !isImage) {
            // The text ended, or a comment began, where a part was due. Parts already read mean
            // that a '>' was passed to get here.
            if (i >= text.size() || text[i] == '#') {
                error = selector.parts.empty() ? "missing selector" : "missing selector after '>'";
            } else {
                error = "bad selector '" + trim(text.substr(i)) + "' (tag:N, image:NAME or text:STRING)";
            }
            return false;
        }
        i += isTag ? 4 : 6;
        size_t start = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != '#' && text[i] != '>') ++i;
        // The value ends at '#' or '>' as well as at whitespace, so "tag:5#1>tag:6" works without
        // spaces.
        std::string value = text.substr(start, i - start);
        if (isTag) {
            part.kind = SelectorPart::Kind::Tag;
            if (!parseInt(value, part.tag)) {
                error = "tag: needs a whole number, not '" + value + "'";
                return false;
            }
        } else {
            part.kind = SelectorPart::Kind::Image;
            part.value = value;
            if (value.empty()) {
                error = "image: needs an image name";
                return false;
            }
        }
        if (i < text.size() && text[i] == '#') {
            size_t end = i + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            // The first test catches a '#' without digits, the second a number that doesn't fit an
            // int.
            if (end == i + 1 || !parseInt(text.substr(i + 1, end - i - 1), part.index)) {
                error = "# needs a match number";
                return false;
            }
            i = end;
        }
        selector.parts.push_back(part);
        // This must be noted before the spaces are skipped. In "tag:5 #1" the '#' starts a comment
        // and the index stays -1, while the second '#' in "tag:5#1#2" is an error.
        bool spaced = i < text.size() && isSpace(text[i]);
        skipSpace();
        if (i >= text.size() || (spaced && text[i] == '#')) break;  // end, or a comment
        if (text[i] != '>') {
            error = "unexpected '" + trim(text.substr(i)) + "' in selector";
            return false;
        }
        ++i;
    }
    selector.source = trim(stripComment(text));
    // A '#' inside a label is not a comment, so the whole text is kept for messages.
    if (hasTextPart(text)) selector.source = trim(text);
    return true;
}

bool parseCard(const std::string& text, CardSpec& card) {
    // The longest card is "10" plus a suit. The lower limit also makes the back() call below
    // valid.
    if (text.size() < 2 || text.size() > 3) return false;
    static const std::map<std::string, int> values = {
        {"A", 1}, {"2", 2}, {"3", 3},   {"4", 4},  {"5", 5},  {"6", 6},  {"7", 7},
        {"8", 8}, {"9", 9}, {"10", 10}, {"J", 11}, {"Q", 12}, {"K", 13},
    };
    static const std::map<char, int> suits = {{'S', 0}, {'H', 1}, {'D', 2}, {'C', 3}};
    // The last character is the suit and everything before it the rank: "10H" splits into "10" and
    // 'H' and gives value 10, suit 1. Lower case is not found in either table.
    auto value = values.find(text.substr(0, text.size() - 1));
    auto suit = suits.find(text.back());
    if (value == values.end() || suit == suits.end()) return false;
    card.value = value->second;
    card.suit = suit->second;
    return true;
}

int framesForWait(double seconds) {
    // A small allowance keeps 0.5 s at exactly 30 frames despite rounding in the product.
    double frames = std::ceil(seconds * 60.0 - 1e-6);
    // A wait of 0 gives 0 frames from the formula and is raised to one. The upper limit must be
    // applied before the cast, since converting a double outside the int range is undefined.
    if (frames < 1) return 1;
    if (frames > INT_MAX) return INT_MAX;
    return static_cast<int>(frames);
}

namespace {

bool parseLine(const std::string& line, Command& command, std::string& error, KeyNameCheck keyNameCheck) {
    // The caller must pass a trimmed line that is neither empty nor starts with '#', which
    // guarantees a first word. Use words for arguments that cannot contain a '#', and line for
    // free text.
    std::vector<std::string> words = splitWords(stripComment(line));
    const std::string& verb = words[0];
    // Counts the words after the verb and writes the error itself, so callers can simply return
    // its result.
    auto argumentCount = [&](size_t count) {
        if (words.size() - 1 == count) return true;
        error =
            verb + (count == 0 ? " takes no arguments"
                               : " needs " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
        return false;
    };
    auto selectorArgument = [&](std::string& raw) {
        // The comment is left in on purpose: parseSelector cuts it itself, and cutting it here
        // would damage a label such as "text:Seat # 2".
        raw = restAfterWords(line, 1);
        if (!parseSelector(raw, command.selector, error)) {
            error = verb + ": " + error;
            return false;
        }
        command.hasSelector = true;
        return true;
    };

    static const std::map<std::string, CommandKind> kinds = {
        {"wait", CommandKind::Wait},     {"tap", CommandKind::Tap},
        {"press", CommandKind::Press},   {"release", CommandKind::Release},
        {"drag", CommandKind::Drag},     {"touch", CommandKind::Touch},
        {"hover", CommandKind::Hover},   {"wheel", CommandKind::Wheel},
        {"close", CommandKind::Close},   {"back", CommandKind::Back},
        {"key", CommandKind::Key},       {"shoe", CommandKind::Shoe},
        {"set", CommandKind::Set},       {"get", CommandKind::Get},
        {"bridge", CommandKind::Bridge}, {"pause", CommandKind::Pause},
        {"resume", CommandKind::Resume}, {"scene", CommandKind::Scene},
        {"dump", CommandKind::Dump},     {"shot", CommandKind::Shot},
        {"expect", CommandKind::Expect}, {"expect-not", CommandKind::ExpectNot},
        {"echo", CommandKind::Echo},
    };
    auto kind = kinds.find(verb);
    if (kind == kinds.end()) {
        error = "unknown command '" + verb + "'";
        return false;
    }
    command.kind = kind->second;
    std::string raw;

    switch (command.kind) {
        case CommandKind::Wait:
            if (!argumentCount(1)) return false;
            if (!parseNumber(words[1], command.seconds) || command.seconds < 0) {
                error = "wait needs seconds (0 or more), not '" + words[1] + "'";
                return false;
            }
            // A wait runs whole frames, counted in an int.
            if (std::ceil(command.seconds * 60.0 - 1e-6) > double(INT_MAX)) {
                // With a 32-bit int the limit shown is 35791394 seconds. A longer wait is refused
                // here, where framesForWait would shorten it to INT_MAX frames.
                error =
                    "wait takes at most " + std::to_string(INT_MAX / 60) + " seconds, not '" + words[1] + "'";
                return false;
            }
            return true;
        case CommandKind::Tap:
        case CommandKind::Press:
        case CommandKind::Expect:
        case CommandKind::ExpectNot:
            return selectorArgument(raw);
        case CommandKind::Dump:
            // The words have no comment, so "dump # all" also counts as a bare dump and leaves
            // hasSelector false.
            if (words.size() == 1) return true;
            return selectorArgument(raw);
        case CommandKind::Drag: {
            raw = restAfterWords(line, 1);
            // With a text part a '#' may belong to the label, so nothing is cut. The two numbers
            // must then end the line, as a comment after them would be read as the last words.
            if (!hasTextPart(raw)) raw = stripComment(raw);
            std::vector<std::string> rest = splitWords(raw);
            double x = 0, y = 0;
            // The size test guards the two reads from the end and leaves at least one word for the
            // selector.
            if (rest.size() < 3 || !parseNumber(rest[rest.size() - 2], x) || !parseNumber(rest.back(), y)) {
                error = "drag needs a selector and the X Y it is dragged to";
                return false;
            }
            // The selector is what comes before the last two words.
            std::string trimmed = trim(raw);
            size_t cut = trimmed.size();
            // Each pass steps back over one word and the space before it. For "tag:5 100 200" cut
            // goes 13, 10, 9, 6, 5, which leaves "tag:5". Cutting the string, rather than joining
            // words again, keeps double spaces inside a label.
            for (int word = 0; word < 2; ++word) {
                while (cut > 0 && !isSpace(trimmed[cut - 1])) --cut;
                while (cut > 0 && isSpace(trimmed[cut - 1])) --cut;
            }
            if (!parseSelector(trimmed.substr(0, cut), command.selector, error)) {
                error = "drag: " + error;
                return false;
            }
            command.hasSelector = true;
            command.x = static_cast<float>(x);
            command.y = static_cast<float>(y);
            return true;
        }
        case CommandKind::Touch:
        case CommandKind::Hover: {
            if (!argumentCount(2)) return false;
            double x = 0, y = 0;
            if (!parseNumber(words[1], x) || !parseNumber(words[2], y)) {
                error = verb + " needs X Y in design coordinates";
                return false;
            }
            command.x = static_cast<float>(x);
            command.y = static_cast<float>(y);
            return true;
        }
        case CommandKind::Wheel: {
            if (!argumentCount(3)) return false;
            double x = 0, y = 0, steps = 0;
            if (!parseNumber(words[1], x) || !parseNumber(words[2], y) || !parseNumber(words[3], steps)) {
                error = "wheel needs X Y in design coordinates and the steps (positive up)";
                return false;
            }
            command.x = static_cast<float>(x);
            command.y = static_cast<float>(y);
            command.steps = static_cast<float>(steps);
            return true;
        }
        case CommandKind::Release:
        case CommandKind::Back:
        case CommandKind::Close:
        case CommandKind::Pause:
        case CommandKind::Resume:
            return argumentCount(0);
        case CommandKind::Key:
            // SDL key names may hold spaces ("Keypad Enter", "AC Back"): the name is the rest.
            command.name = trim(restAfterWords(stripComment(line), 1));
            if (command.name.empty()) {
                error = "key needs the SDL name of a key";
                return false;
            }
            // Checking the name while parsing reports a misspelt key with its line number. Without
            // a check function, any name that is not empty passes.
            if (keyNameCheck && !keyNameCheck(command.name)) {
                error = "unknown key '" + command.name + "'";
                return false;
            }
            return true;
        case CommandKind::Shoe:
            if (words.size() < 2) {
                error = "shoe needs at least one card";
                return false;
            }
            // Cards are kept in the order written: "shoe AS 10H" stores value 1 suit 0, then value
            // 10 suit 1.
            for (size_t i = 1; i < words.size(); ++i) {
                CardSpec card;
                if (!parseCard(words[i], card)) {
                    error = "bad card '" + words[i] + "' (rank A 2..10 J Q K, then suit S H D C)";
                    return false;
                }
                command.cards.push_back(card);
            }
            return true;
        case CommandKind::Set:
        case CommandKind::Get: {
            bool isSet = command.kind == CommandKind::Set;
            // A text value is the rest of the line, so only the key and the type are words here.
            std::vector<std::string> head = splitWords(line);
            // The verb counts as a word, so three are enough for get, and also for set with a text
            // type, which then stores an empty text.
            if (head.size() < 3) {
                error = isSet ? "set needs KEY TYPE VALUE" : "get needs KEY TYPE";
                return false;
            }
            command.name = head[1];
            static const std::map<std::string, ValueType> types = {{"int", ValueType::Int},
                                                                   {"bool", ValueType::Bool},
                                                                   {"float", ValueType::Float},
                                                                   {"double", ValueType::Double},
                                                                   {"text", ValueType::Text}};
            auto type = types.find(head[2]);
            if (type == types.end()) {
                error = "unknown type '" + head[2] + "' (int, bool, float, double or text)";
                return false;
            }
            command.type = type->second;
            // This counts the words without the comment, so a get may be followed by one.
            if (!isSet) return argumentCount(2);
            if (command.type == ValueType::Text) {
                command.text = restAfterWords(line, 3);
                return true;
            }
            // The earlier count included comment words. "set k int # 5" passed it with five words
            // but has only three here, so words[3] must not be read before this test.
            if (words.size() != 4) {
                error = "set needs KEY TYPE VALUE";
                return false;
            }
            command.text = words[3];
            bool ok = true;
            switch (command.type) {
                case ValueType::Int:
                    ok = parseInt(words[3], command.intValue);
                    break;
                case ValueType::Bool:
                    ok = words[3] == "true" || words[3] == "false" || words[3] == "1" || words[3] == "0";
                    command.boolValue = words[3] == "true" || words[3] == "1";
                    break;
                // Float and Double both end up in number; Text has already returned above.
                default:
                    ok = parseNumber(words[3], command.number);
                    break;
            }
            if (!ok) {
                error = "'" + words[3] + "' is not a " + head[2] + " value";
                return false;
            }
            return true;
        }
        case CommandKind::Bridge:
            // The message is taken from the raw line, so a '#' in it is sent along and does not
            // start a comment.
            command.text = trim(restAfterWords(line, 1));
            if (command.text.empty()) {
                error = "bridge needs the message text";
                return false;
            }
            return true;
        case CommandKind::Scene: {
            if (words.size() != 2 && words.size() != 3) {
                error = "scene needs TYPE and maybe TABLE";
                return false;
            }
            if (!parseInt(words[1], command.sceneType) || command.sceneType < 1 || command.sceneType > 4) {
                error = "scene type must be 1 (splash), 2 (lobby), 3 (table selection) or 4 (table)";
                return false;
            }
            // Without a third word, table keeps its default 0.
            if (words.size() == 3 &&
                (!parseInt(words[2], command.table) || command.table < 1 || command.table > 3)) {
                error = "table must be 1, 2 or 3";
                return false;
            }
            return true;
        }
        case CommandKind::Shot: {
            // The name is the rest of the line, so it may contain spaces, but a '#' after a space
            // still starts a comment.
            command.text = trim(stripComment(restAfterWords(line, 1)));
            const std::string suffix = ".png";
            std::string lower = command.text;
            // The lower-case copy serves only the suffix test, so "A.PNG" passes and keeps its
            // spelling. The cast matters because tolower is undefined for negative char values.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A name that is just ".png" is refused too, and the size test keeps the subtraction
            // from wrapping.
            if (lower.size() <= suffix.size() ||
                lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) != 0) {
                error = "shot needs a FILE.png";
                return false;
            }
            return true;
        }
        case CommandKind::Echo:
            command.text = restAfterWords(line, 1);
            return true;
    }
    return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<Command>& commands, ParseError& error,
                 KeyNameCheck keyNameCheck) {
    commands.clear();
    int lineNumber = 0;
    size_t start = 0;
    // The start may equal the size, which gives one last empty line after a final line break, or
    // for an empty text. A bad line ends the loop early and leaves the commands before it in the
    // list.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Scripts with Windows line ends leave a '\r' that isSpace doesn't cover, and it would
        // otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string content = trim(line);
        // This check is what lets parseLine rely on having a first word. Skipped lines have
        // already been counted, so reported numbers match the file.
        if (content.empty() || content[0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        Command command;
        command.line = lineNumber;
        std::string message;
        if (!parseLine(content, command, message, keyNameCheck)) {
            error.line = lineNumber;
            error.message = message;
            return false;
        }
        commands.push_back(std::move(command));
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace desktop
