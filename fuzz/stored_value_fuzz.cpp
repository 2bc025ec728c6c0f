// Stored settings come back from a file on the device that outlives any one version of the game:
// text read as a number, and numbers read as text, must convert without fault and read back the same.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace {
std::filesystem::path g_directory;

void removeDirectory() {
    engine::UserDefault::destroyInstance();
    std::error_code error;
    std::filesystem::remove_all(g_directory, error);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_directory =
        std::filesystem::temp_directory_path() / ("cardoria-store-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_directory);
    std::atexit(removeDirectory);
    engine::UserDefault::setStorePath((g_directory / "settings.sqlite").string());
    engine::logging::setSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const char* key = "fuzz";

    // Text, stored as text, reads back byte for byte and as numbers only where it is one.
    std::string text(reinterpret_cast<const char*>(data), size);
    store->setStringForKey(key, text);
    if (store->getStringForKey(key, "absent") != text) std::abort();
    double real = store->getDoubleForKey(key, -0.5);
    if (!std::isfinite(real)) std::abort();
    float single = store->getFloatForKey(key, -0.5f);
    if (!std::isfinite(single)) std::abort();
    const int sentinel = -7777;
    int whole = store->getIntegerForKey(key, sentinel);
    if (whole != sentinel && real != -0.5 && std::trunc(real) != double(whole)) std::abort();
    store->getBoolForKey(key, false);

    // A double from the first eight bytes, stored as a number, reads back the same through its text.
    if (size >= sizeof(double)) {
        double number;
        std::memcpy(&number, data, sizeof number);
        store->setDoubleForKey(key, number);
        // Subnormal numbers are left out: their text reads back as an underflow, which is refused.
        if (std::isnormal(number) || number == 0) {
            std::string written = store->getStringForKey(key, "absent");
            store->setStringForKey(key, written);
            if (store->getDoubleForKey(key, std::nan("")) != number) std::abort();
        }
        float narrow = float(std::isfinite(number) ? std::fmod(number, 1e30) : 0.0);
        if (std::isnormal(narrow) || narrow == 0) {
            store->setFloatForKey(key, narrow);
            std::string written = store->getStringForKey(key, "absent");
            store->setStringForKey(key, written);
            if (store->getFloatForKey(key, std::nanf("")) != narrow) std::abort();
        }
    }
    return 0;
}
