#pragma once
#include <functional>
#include <string>

namespace engine {

// printf-style log line of the game, written to standard output with a newline.
// Registered secrets are blanked out of every line before it leaves the process.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace logging {
// Replaces the output of log lines (tests capture them); nullptr restores standard output.
void setSink(std::function<void(const std::string&)> sink);
// A value that must never be written out (the shared security token); empty values are ignored.
void addSecret(const std::string& secret);
void clearSecrets();
// The line as it would be written: every registered secret removed.
std::string redact(std::string line);
}  // namespace logging

}  // namespace engine
