#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::function<void(const std::string&)> g_sink;
std::vector<std::string> g_secrets;

// Erasing one occurrence can join its neighbours into a new one ("OFFLINE-OFFLINE-TOKEN1TOKEN1" loses
// its middle and reads "OFFLINE-TOKEN1"), and erasing one secret can complete another: keep erasing
// until no secret is left anywhere in the line. Every pass shortens the line, so this ends.
void eraseSecrets(std::string& line) {
    bool erased = true;
    while (erased) {
        erased = false;
        for (const auto& secret : g_secrets) {
            for (size_t at = line.find(secret); at != std::string::npos; at = line.find(secret)) {
                line.erase(at, secret.size());
                erased = true;
            }
        }
    }
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(g_mutex);
    eraseSecrets(line);
    if (g_sink) {
        g_sink(line);
    } else {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

namespace logging {
void setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}
void addSecret(const std::string& secret) {
    if (secret.empty()) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& known : g_secrets) {
        if (known == secret) return;
    }
    g_secrets.push_back(secret);
}
void clearSecrets() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_secrets.clear();
}
std::string redact(std::string line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    eraseSecrets(line);
    return line;
}
}  // namespace logging
}  // namespace engine
