// The store file lives on the player's device, where a crash, a full disk or another program may
// leave any bytes in it. Opening must never fault; a file moved aside is kept byte for byte, a file
// that is not moved stays where it was, and the store answers reads and sets in every state.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {
fs::path g_directory;
fs::path g_store;

void removeDirectory() {
    UserDefault::destroyInstance();
    std::error_code error;
    fs::remove_all(g_directory, error);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The one file moved aside in this round, or an empty path.
fs::path movedFile() {
    for (const auto& entry : fs::directory_iterator(g_directory)) {
        std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            return entry.path();
    }
    return fs::path();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the machine has such a folder: every round syncs the store to disk.
    std::error_code error;
    fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_directory = base / ("cardoria-store-file-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(g_directory);
    g_store = g_directory / "settings.sqlite";
    UserDefault::setStorePath(g_store.string());
    engine::logging::setSink([](const std::string&) {});
    std::atexit(removeDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(g_store, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    UserDefault* store = UserDefault::getInstance();
    UserDefault::State state = store->getState();
    // Read what a launch reads, in each type.
    store->getStringForKey("total_chips");
    store->getIntegerForKey("level");
    store->getDoubleForKey("i_games_played");
    store->getBoolForKey("sound", true);
    store->getDataForKey("deal_background");

    fs::path moved = movedFile();
    switch (state) {
        case UserDefault::State::Replaced:
            // Kept, unchanged, under another name; a fresh file took its place.
            if (moved.empty() || readFile(moved) != bytes || !fs::is_regular_file(g_store)) std::abort();
            if (!store->isPersistent()) std::abort();
            break;
        case UserDefault::State::Saving:
            if (!moved.empty() || !store->isPersistent()) std::abort();
            break;
        case UserDefault::State::ReadOnly:
        case UserDefault::State::Unavailable:
            // Left where it was, as it was.
            if (!moved.empty() || readFile(g_store) != bytes || store->isPersistent()) std::abort();
            break;
    }
    // A set reads back in every state.
    store->setStringForKey("total_chips", "777777");
    if (store->getStringForKey("total_chips") != "777777") std::abort();

    UserDefault::destroyInstance();
    engine::Device::clearRecorded();
    for (const auto& entry : fs::directory_iterator(g_directory)) {
        std::error_code error;
        fs::remove_all(entry.path(), error);
    }
    return 0;
}
