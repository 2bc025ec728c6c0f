#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds the game's content files. Bare names ("card_back.png") and names with folders
// ("AboutUsPopup/x.png") are looked up in every search path in order, then in the resource root.
// Search paths are relative to the resource root unless absolute.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return root_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    // As given (not resolved against the root).
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void addSearchPath(const std::string& path, bool front = false);

    // Full path of an existing file; "" when not found. An absolute name is returned as is when it exists.
    // A name found once is remembered and trusted without looking at the disk again; a read through
    // here that finds the file gone searches anew. Changing the paths or writing a file through
    // here forgets what was found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;
    // The file's bytes; empty when it is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // The file as text; "" when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;

    // The player's data folder (ends with '/'); settable. Default: the current folder.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // Writes the whole file at a full path (temporary file, then rename). False on failure.
    bool writeStringToFile(const std::string& content, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    // Creates the folder and its parents. False on failure.
    bool createDirectory(const std::string& path) const;

    // Files looked at on disk so far (a stat each) by the lookups; for benchmarks.
    long getFileChecks() const { return fileChecks_.load(); }

private:
    FileUtils() = default;
    bool isRegularFile(const std::string& path) const;
    std::string resolveSearchPath(const std::string& path) const;
    std::string searchFullPath(const std::string& name) const;
    void forgetFoundPaths() const;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::mutex foundMutex_;  // lookups may come from the audio and HTTP threads too
    mutable std::unordered_map<std::string, std::string> foundPaths_;
    mutable std::atomic<long> fileChecks_{0};
};

}  // namespace engine
