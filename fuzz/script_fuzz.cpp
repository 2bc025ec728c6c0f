// Automation scripts are written by hand and handed to the game with --script FILE.
// Parsing must never fault; a parsed script holds commands on the lines they came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<desktop::Command> commands;
    desktop::ParseError error;
    if (desktop::parseScript(text, commands, error)) {
        int lines = 1;
        for (char c : text) lines += c == '\n';
        int previous = 0;
        for (const desktop::Command& command : commands) {
            if (command.line <= previous || command.line > lines) std::abort();
            previous = command.line;
            if (command.hasSelector && command.selector.parts.empty()) std::abort();
            if (command.kind == desktop::CommandKind::Wait && desktop::framesForWait(command.seconds) < 1)
                std::abort();
        }
    } else if (error.line < 1 || error.message.empty()) {
        std::abort();
    }
    // The selector parser on its own: a selector that parses has at least one part.
    desktop::Selector selector;
    std::string message;
    if (desktop::parseSelector(text, selector, message)) {
        if (selector.parts.empty()) std::abort();
    } else if (message.empty()) {
        std::abort();
    }
    return 0;
}
