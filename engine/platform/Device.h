#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The few device services the game calls directly: a message box and opening a web page (or the
// store, or a mail) outside the game. Each goes to a replaceable handler; the default handlers only
// record the calls, which is what headless runs and tests see. The desktop backend installs
// handlers that show a real box and start the browser.
class Device {
public:
    using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;
    // True when the page was handed on to be opened.
    using OpenURLHandler = std::function<bool(const std::string& url)>;

    struct MessageBoxCall {
        std::string title;
        std::string text;
        bool operator==(const MessageBoxCall& other) const {
            return title == other.title && text == other.text;
        }
    };

    static void messageBox(const std::string& title, const std::string& text);
    // Opens the URL when isOpenableURL accepts it; false (and no handler call) otherwise, or when the
    // handler could not open it.
    static bool openURL(const std::string& url);

    // Only http, https, mailto and market URLs with something after the scheme, no spaces or control
    // characters, at most 8 KiB. Handlers receive nothing else, so none has to guard against a
    // command line or a local file hidden in a URL.
    static bool isOpenableURL(const std::string& url);

    // nullptr restores the recording default.
    static void setMessageBoxHandler(MessageBoxHandler handler);
    static void setOpenURLHandler(OpenURLHandler handler);

    // What the default handlers received, oldest first.
    static std::vector<MessageBoxCall> recordedMessageBoxes();
    static std::vector<std::string> recordedURLs();
    static void clearRecorded();
};

}  // namespace engine
