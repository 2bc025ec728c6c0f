/*
 * Routes message boxes and URL requests to installed handlers, or records them while none is set.
 * URLs are checked first, so a refused one is neither recorded nor handed on. One mutex guards the
 * handlers and both records, which grow until clearRecorded().
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::mutex g_mutex;
Device::MessageBoxHandler g_messageBoxHandler;
Device::OpenURLHandler g_openURLHandler;
std::vector<Device::MessageBoxCall> g_messageBoxes;
std::vector<std::string> g_urls;

constexpr size_t kMaxURLLength = 8192;

std::string lowerScheme(const std::string& url, size_t colon) {
    std::string scheme = url.substr(0, colon);
    // The unsigned cast matters because std::tolower is undefined for negative char values other
    // than EOF.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

}  // namespace

bool Device::isOpenableURL(const std::string& url) {
    if (url.empty() || url.size() > kMaxURLLength) return false;
    for (char c : url) {
        unsigned char byte = static_cast<unsigned char>(c);
        // Compared as unsigned, so UTF-8 bytes from 0x80 up pass instead of counting as negative
        // control characters.
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = lowerScheme(url, colon);
    const std::string rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https" || scheme == "market") {
        // A host (or, for the store, a page such as "details") after the two slashes.
        if (rest.compare(0, 2, "//") != 0 || rest.size() == 2 || rest[2] == '/') return false;
        return true;
    }
    if (scheme == "mailto") return !rest.empty();
    return false;
}

void Device::messageBox(const std::string& title, const std::string& text) {
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_messageBoxHandler;
        if (!handler) {
            g_messageBoxes.push_back(MessageBoxCall{title, text});
            return;
        }
    }
    // Called on a copy with the lock released, so a handler may call back into Device without
    // deadlocking on the non-recursive mutex.
    handler(title, text);
}

bool Device::openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        engine::log("Device: refused to open a URL that is not a web, mail or store address");
        return false;
    }
    OpenURLHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_openURLHandler;
        if (!handler) {
            // Recording counts as success, so callers see true although no page opens.
            g_urls.push_back(url);
            return true;
        }
    }
    return handler(url);
}

void Device::setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_messageBoxHandler = std::move(handler);
}

void Device::setOpenURLHandler(OpenURLHandler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_openURLHandler = std::move(handler);
}

std::vector<Device::MessageBoxCall> Device::recordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_messageBoxes;
}

std::vector<std::string> Device::recordedURLs() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_urls;
}

void Device::clearRecorded() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_messageBoxes.clear();
    g_urls.clear();
}

}  // namespace engine
