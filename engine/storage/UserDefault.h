#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The stored settings: one flat, typed key-value store in one SQLite file of the player's data
// folder (WAL journal). Every set is written at once, so a process killed right after a set loses
// nothing. A file that cannot be opened or is corrupt is moved aside (never deleted) and a fresh
// store is started, with a log line saying so.
//
// Values keep the type they were set with; a get with another type converts where it can
// (text "12" read as int gives 12) and otherwise returns the default.
class UserDefault {
public:
    // Where the store lives; call before the first getInstance (default: "settings.sqlite" in the
    // current folder). Changing it closes an open store.
    static void setStorePath(const std::string& path);
    static const std::string& getStorePath();

    static UserDefault* getInstance();
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    // Raw bytes (a downloaded image, for instance). Only a byte value reads back as bytes; any other
    // type, or an absent key, gives the default.
    std::vector<unsigned char> getDataForKey(const char* key,
                                             const std::vector<unsigned char>& defaultValue = {});
    void setDataForKey(const char* key, const std::vector<unsigned char>& value);
    void setDataForKey(const char* key, const void* bytes, size_t size);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);
    // Nothing to do: every set is already on disk. Kept for callers that flush out of habit.
    void flush() {}

    // False when no store file could be opened at all and the settings live in memory for this run.
    bool isPersistent();

private:
    UserDefault();
    ~UserDefault();
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
