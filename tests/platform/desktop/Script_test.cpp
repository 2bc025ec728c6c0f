/*
 * Checks the script language without running anything: parseScript() turns text into Commands or
 * into one ParseError with a line number, while parseSelector(), parseCard() and framesForWait()
 * are also tested on their own. parseOne() and selector() unwrap a result that is expected to be
 * good, so that a test can look at fields directly. Accepted input is compared field by field, and
 * refused input by its line and, in most tests, by its message. No state is shared between the
 * tests.
 */
#include "platform/desktop/Script.h"

#include <gtest/gtest.h>

using desktop::Command;
using desktop::CommandKind;
using desktop::ParseError;
using desktop::Selector;
using desktop::SelectorPart;
using desktop::ValueType;

namespace {
// For scripts of exactly one command. A failed parse is reported and yields a default Command, so
// callers can read fields without indexing an empty vector.
Command parseOne(const std::string& line) {
    std::vector<Command> commands;
    ParseError error;
    EXPECT_TRUE(desktop::parseScript(line, commands, error)) << line << ": " << error.message;
    EXPECT_EQ(commands.size(), 1u) << line;
    return commands.empty() ? Command() : commands[0];
}

// Reports a failed parse but still returns the Selector, so tests that index parts check its size
// first where the count matters.
Selector selector(const std::string& text) {
    Selector parsed;
    std::string error;
    EXPECT_TRUE(desktop::parseSelector(text, parsed, error)) << text << ": " << error;
    return parsed;
}
}  // namespace

TEST(Script, ParsesEveryCommand) {
    std::vector<Command> commands;
    ParseError error;
    const std::string script =
        "# a comment line\n"
        "wait 1.5\n"
        "tap tag:9\n"
        "press image:chip.png\n"
        "release\n"
        "drag image:chip.png 512 300.5\n"
        "touch 10 20\n"
        "back\n"
        "key Return\n"
        "shoe AS 10H KD 2C\n"
        "set total_chips text 900 coins\n"
        "get session_count double\n"
        "bridge {\"calling_method_name\":\"x\"}\n"
        "pause\n"
        "resume\n"
        "scene 4 2\n"
        "dump\n"
        "shot out/lobby.png\n"
        "expect text:Play\n"
        "expect-not tag:2334\n"
        "echo hello   world # not a comment\n"
        "\n"
        "   \n";
    ASSERT_TRUE(desktop::parseScript(script, commands, error)) << error.line << ": " << error.message;
    // ASSERT, because the fixed indexes below and the kinds array both rely on there being exactly
    // 20.
    ASSERT_EQ(commands.size(), 20u);

    const CommandKind kinds[] = {
        CommandKind::Wait,  CommandKind::Tap,    CommandKind::Press,     CommandKind::Release,
        CommandKind::Drag,  CommandKind::Touch,  CommandKind::Back,      CommandKind::Key,
        CommandKind::Shoe,  CommandKind::Set,    CommandKind::Get,       CommandKind::Bridge,
        CommandKind::Pause, CommandKind::Resume, CommandKind::Scene,     CommandKind::Dump,
        CommandKind::Shot,  CommandKind::Expect, CommandKind::ExpectNot, CommandKind::Echo};
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, kinds[i]) << "command " << i;
        EXPECT_EQ(commands[i].line, int(i) + 2) << "command " << i;
    }
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[1].selector.parts[0].tag, 9);
    EXPECT_EQ(commands[4].selector.parts[0].value, "chip.png");
    EXPECT_FLOAT_EQ(commands[4].x, 512);
    EXPECT_FLOAT_EQ(commands[4].y, 300.5f);
    EXPECT_FLOAT_EQ(commands[5].x, 10);
    EXPECT_FLOAT_EQ(commands[5].y, 20);
    EXPECT_EQ(commands[7].name, "Return");
    ASSERT_EQ(commands[8].cards.size(), 4u);
    // An ace counts as 1 and a king as 13. Suits are numbered in the order S, H, D, C from 0, as
    // the four cards of this line show.
    EXPECT_EQ(commands[8].cards[0].value, 1);
    EXPECT_EQ(commands[8].cards[0].suit, 0);
    EXPECT_EQ(commands[8].cards[1].value, 10);
    EXPECT_EQ(commands[8].cards[1].suit, 1);
    EXPECT_EQ(commands[8].cards[2].value, 13);
    EXPECT_EQ(commands[8].cards[2].suit, 2);
    EXPECT_EQ(commands[8].cards[3].suit, 3);
    EXPECT_EQ(commands[9].name, "total_chips");
    EXPECT_EQ(commands[9].type, ValueType::Text);
    // A text value is the rest of the line with its spaces, not just the next word.
    EXPECT_EQ(commands[9].text, "900 coins");
    EXPECT_EQ(commands[10].type, ValueType::Double);
    // The message is kept as written, quotes and braces included. The parser does not split it.
    EXPECT_EQ(commands[11].text, "{\"calling_method_name\":\"x\"}");
    EXPECT_EQ(commands[14].sceneType, 4);
    EXPECT_EQ(commands[14].table, 2);
    // dump works with or without a selector, and this flag tells the two forms apart.
    EXPECT_FALSE(commands[15].hasSelector);
    EXPECT_EQ(commands[16].text, "out/lobby.png");
    EXPECT_EQ(commands[17].selector.parts[0].kind, SelectorPart::Kind::Text);
    // echo keeps runs of spaces and takes '#' literally, unlike commands such as tap, where it can
    // begin a trailing comment.
    EXPECT_EQ(commands[19].text, "hello   world # not a comment");
}

TEST(Script, SetTypesAndValues) {
    Command intSet = parseOne("set level int -12");
    EXPECT_EQ(intSet.type, ValueType::Int);
    EXPECT_EQ(intSet.intValue, -12);
    EXPECT_TRUE(parseOne("set sound bool true").boolValue);
    // Booleans may be written as words or as digits, but yes is refused in the error table further
    // down.
    EXPECT_FALSE(parseOne("set sound bool 0").boolValue);
    EXPECT_DOUBLE_EQ(parseOne("set ratio float 0.25").number, 0.25);
    EXPECT_DOUBLE_EQ(parseOne("set session_count double 3 # trailing comment").number, 3);
    // Text is the one type shown here to accept a missing value, which means an empty string. The
    // same line with double is an error.
    EXPECT_EQ(parseOne("set userEmail text").text, "");
    // A '#' belongs to a text value, whereas in the double above it starts a comment.
    EXPECT_EQ(parseOne("set note text a # b").text, "a # b");
}

TEST(Script, WaitRunsWholeFramesAndAtLeastOne) {
    // A wait has to let at least one frame through, even at zero seconds.
    EXPECT_EQ(desktop::framesForWait(0), 1);
    // Exactly one frame's time must not be rounded up to two.
    EXPECT_EQ(desktop::framesForWait(1.0 / 60), 1);
    EXPECT_EQ(desktop::framesForWait(0.5), 30);
    EXPECT_EQ(desktop::framesForWait(1), 60);
    EXPECT_EQ(desktop::framesForWait(3.5), 210);
    // 0.02 seconds is 1.2 frames, which is rounded up.
    EXPECT_EQ(desktop::framesForWait(0.02), 2);  // never less than asked for
}

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* messagePart;
    };
    const Case cases[] = {
        {"wait 1\nfly away\n", 2, "unknown command 'fly'"},
        {"wait\n", 1, "wait needs 1 argument"},
        {"wait -1\n", 1, "0 or more"},
        {"wait soon\n", 1, "seconds"},
        {"wait 1e300\n", 1, "wait takes at most 35791394 seconds, not '1e300'"},
        {"wait 35791395\n", 1, "at most 35791394 seconds"},
        {"\n\ntap\n", 3, "missing selector"},
        {"tap tag:abc\n", 1, "whole number"},
        {"tap button:play\n", 1, "bad selector"},
        {"tap tag:1 >\n", 1, "after '>'"},
        {"tap tag:1 tag:2\n", 1, "unexpected"},
        {"tap image:a.png#\n", 1, "match number"},
        {"tap text:\n", 1, "label text"},
        {"release now\n", 1, "takes no arguments"},
        {"key\n", 1, "key needs the SDL name"},
        {"drag tag:1 100\n", 1, "X Y"},
        {"touch 1\n", 1, "touch needs 2 arguments"},
        {"shoe\n", 1, "at least one card"},
        {"shoe AS 11H\n", 1, "bad card '11H'"},
        {"shoe AX\n", 1, "bad card"},
        {"set k\n", 1, "KEY TYPE VALUE"},
        {"set k long 1\n", 1, "unknown type 'long'"},
        {"set k int 1.5\n", 1, "not a int value"},
        {"set k int 99999999999\n", 1, "not a int value"},
        {"set k bool yes\n", 1, "not a bool value"},
        {"set k double\n", 1, "KEY TYPE VALUE"},
        {"get k\n", 1, "get needs KEY TYPE"},
        {"get k int extra\n", 1, "get needs 2 arguments"},
        {"bridge\n", 1, "message text"},
        {"scene 5\n", 1, "scene type"},
        {"scene 4 0\n", 1, "table must be"},
        {"scene\n", 1, "scene needs"},
        {"shot frame.jpg\n", 1, "FILE.png"},
        {"shot\n", 1, "FILE.png"},
        {"expect\n", 1, "missing selector"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a line number or message left from the previous one cannot make
        // a check pass.
        std::vector<Command> commands;
        ParseError error;
        EXPECT_FALSE(desktop::parseScript(c.script, commands, error)) << c.script;
        EXPECT_EQ(error.line, c.line) << c.script;
        // Only a part of the message is compared, so its wording can change around that part.
        EXPECT_NE(error.message.find(c.messagePart), std::string::npos)
            << c.script << " -> " << error.message;
    }
}

TEST(Script, KeyNamesAreCheckedWhenACheckerIsGiven) {
    std::vector<Command> commands;
    ParseError error;
    // The checker is an optional last argument. It lets the caller decide which key names exist,
    // and a refusal becomes an ordinary parse error with its line.
    auto onlyReturn = [](const std::string& name) { return name == "Return"; };
    EXPECT_TRUE(desktop::parseScript("key Return\n", commands, error, onlyReturn));
    EXPECT_FALSE(desktop::parseScript("wait 0\nkey Bogus\n", commands, error, onlyReturn));
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.message, "unknown key 'Bogus'");
}

TEST(Script, CommentsAndLineEndings) {
    std::vector<Command> commands;
    ParseError error;
    ASSERT_TRUE(desktop::parseScript("  # indented comment\r\ntap tag:3   # the play button\r\nwait 2",
                                     commands, error));
    ASSERT_EQ(commands.size(), 2u);
    // The trailing comment must not be read as a further part of the selector.
    EXPECT_EQ(commands[0].selector.parts.size(), 1u);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].line, 3);  // the last line needs no newline
    EXPECT_DOUBLE_EQ(commands[1].seconds, 2);
}

TEST(Selector, PartsIndexesAndNesting) {
    Selector nested = selector("tag:10001 > image:circle.png#2 > text:Hit me");
    ASSERT_EQ(nested.parts.size(), 3u);
    EXPECT_EQ(nested.parts[0].kind, SelectorPart::Kind::Tag);
    EXPECT_EQ(nested.parts[0].tag, 10001);
    // -1 means that no #K was given. It differs from 0, which is a valid match number.
    EXPECT_EQ(nested.parts[0].index, -1);
    EXPECT_EQ(nested.parts[1].kind, SelectorPart::Kind::Image);
    EXPECT_EQ(nested.parts[1].value, "circle.png");
    EXPECT_EQ(nested.parts[1].index, 2);
    EXPECT_EQ(nested.parts[2].value, "Hit me");

    // Spaces around '>' are optional, and a tag may be negative.
    Selector tight = selector("tag:-1#3>image:a.png");
    ASSERT_EQ(tight.parts.size(), 2u);
    EXPECT_EQ(tight.parts[0].tag, -1);
    EXPECT_EQ(tight.parts[0].index, 3);

    // The text part runs to the end of the line: '>' and '#' are text there, except a final #K.
    Selector text = selector("text:Win > 21 #1");
    ASSERT_EQ(text.parts.size(), 1u);
    // The space before #1 stays in the value: only the match number itself is taken off.
    EXPECT_EQ(text.parts[0].value, "Win > 21 ");
    EXPECT_EQ(text.parts[0].index, 1);
    // Only the last #K is a match number, so #0 is removed and #2 remains as label text.
    EXPECT_EQ(selector("text:Seat #2#0").parts[0].value, "Seat #2");
    EXPECT_EQ(selector("text:a # b").parts[0].value, "a # b");
    // In the script this is a backslash and an n, which become a line break, so a label of two
    // lines can be matched.
    EXPECT_EQ(selector("text:Best\\nof luck").parts[0].value, "Best\nof luck");
    // The script holds two backslashes and an n. The pair becomes one backslash first, so the n
    // stays a letter and no line break results.
    EXPECT_EQ(selector("text:C:\\\\n").parts[0].value, "C:\\n");

    Selector commented = selector("image:play.png   # the play button");
    ASSERT_EQ(commented.parts.size(), 1u);
    // source leaves out the comment and the spaces in front of it.
    EXPECT_EQ(commented.source, "image:play.png");
}

TEST(Selector, CardsOfTheShoe) {
    desktop::CardSpec card;
    EXPECT_TRUE(desktop::parseCard("QC", card));
    EXPECT_EQ(card.value, 12);
    EXPECT_EQ(card.suit, 3);
    // Refused are a missing rank or suit, an ace written as 1, lower case, characters after the
    // suit and a second letter that is no suit.
    for (const char* bad : {"", "A", "1S", "as", "10", "10HH", "0D", "JJ"}) {
        EXPECT_FALSE(desktop::parseCard(bad, card)) << bad;
    }
}

TEST(Script, ThePointerAndTheCloseButton) {
    std::vector<Command> commands;
    ParseError error;
    ASSERT_TRUE(desktop::parseScript("hover 10 20.5\nwheel 300 400 -2\nclose\n", commands, error))
        << error.message;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, CommandKind::Hover);
    EXPECT_FLOAT_EQ(commands[0].y, 20.5f);
    EXPECT_EQ(commands[1].kind, CommandKind::Wheel);
    EXPECT_FLOAT_EQ(commands[1].x, 300);
    EXPECT_FLOAT_EQ(commands[1].steps, -2);
    EXPECT_EQ(commands[2].kind, CommandKind::Close);
    for (const char* bad : {"hover 10\n", "wheel 1 2\n", "wheel 1 2 up\n", "close now\n"}) {
        // Empties what the earlier parse left behind. The four lines lack a coordinate, lack the
        // steps, give a word for a number and add an argument to close.
        commands.clear();
        EXPECT_FALSE(desktop::parseScript(bad, commands, error)) << bad;
        EXPECT_EQ(error.line, 1) << bad;
    }
}
