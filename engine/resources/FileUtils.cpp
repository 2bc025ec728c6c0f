/*
 * Turns content names into full paths and reads and writes files through them. A lookup tries the
 * remembered paths first, then the disk, and remembers what it finds; reads go through the same
 * lookup and repeat it once if a remembered file cannot be opened. Whatever may change the right
 * answer (a new root, new search paths, a written file, a created folder) empties the remembered
 * paths. The mutex guards that map alone, not the root or the search paths.
 */
#include "engine/resources/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {
FileUtils* g_fileUtils = nullptr;

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}
}  // namespace

bool FileUtils::isRegularFile(const std::string& path) const {
    if (path.empty()) return false;
    ++fileChecks_;
    // With an error code the check reports false on failure instead of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

FileUtils* FileUtils::getInstance() {
    if (!g_fileUtils) g_fileUtils = new FileUtils();
    return g_fileUtils;
}

void FileUtils::destroyInstance() {
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

void FileUtils::setResourceRoot(const std::string& directory) {
    root_ = directory;
    // The remembered paths were built from the old root and would go on pointing into it.
    forgetFoundPaths();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    forgetFoundPaths();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    forgetFoundPaths();
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return path;
    return joinPath(root_, path);
}

void FileUtils::forgetFoundPaths() const {
    std::lock_guard<std::mutex> lock(foundMutex_);
    foundPaths_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // Absolute names skip the remembered paths, so they are checked on disk each time.
    if (name.front() == '/') return isRegularFile(name) ? name : "";
    // Every sprite, sound and font asks again, dozens of times a deal: where a name was found is
    // trusted without a look at the disk. A read that finds the file gone searches anew.
    {
        std::lock_guard<std::mutex> lock(foundMutex_);
        auto found = foundPaths_.find(name);
        if (found != foundPaths_.end()) return found->second;
    }
    // The lock is not held during the disk search, so two threads may search for the same name at
    // once; each then stores its own result.
    std::string path = searchFullPath(name);
    // Misses are not remembered, so a file that appears later is found by the next lookup.
    if (!path.empty()) {
        std::lock_guard<std::mutex> lock(foundMutex_);
        foundPaths_[name] = path;
    }
    return path;
}

std::string FileUtils::searchFullPath(const std::string& name) const {
    // The first match wins. With root "/game", search path "hd" and name "a.png", this tries
    // "/game/hd/a.png" and the code below then tries "/game/a.png".
    for (const std::string& searchPath : searchPaths_) {
        std::string candidate = joinPath(resolveSearchPath(searchPath), name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = joinPath(root_, name);
    if (isRegularFile(candidate)) return candidate;
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code error;
    // A relative folder is taken from the resource root alone; the search paths are not tried.
    std::string resolved = path.empty() || path.front() == '/' ? path : joinPath(root_, path);
    return !resolved.empty() && fs::is_directory(resolved, error);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in && !name.empty() && name.front() != '/') {
        // Found there once and gone since: forget it and look again.
        {
            // The lock must be gone before fullPathForFilename runs again: that takes the same
            // mutex, which is not recursive.
            std::lock_guard<std::mutex> lock(foundMutex_);
            foundPaths_.erase(name);
        }
        path = fullPathForFilename(name);
        if (path.empty()) return {};
        in.clear();
        in.open(path, std::ios::binary);
    }
    if (!in) return {};
    // One sized read: the file's length first, then all of it at once.
    in.seekg(0, std::ios::end);
    // A failed seek gives -1, which takes the same fallback as a length of 0.
    std::streamoff length = in ? std::streamoff(in.tellg()) : -1;
    if (length <= 0) {
        // Files that do not tell their length (those under /proc report 0) are read as they come.
        in.clear();
        in.seekg(0);
        std::ostringstream content;
        content << in.rdbuf();
        std::string text = content.str();
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    std::vector<uint8_t> data(static_cast<size_t>(length));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(length));
    // Keeps just the bytes that arrived, in case the file shrank after it was measured.
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) return "./";
    return writablePath_.back() == '/' ? writablePath_ : writablePath_ + "/";
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    // The new file may sit earlier on the search paths than one found before.
    forgetFoundPaths();
    // Sits in the same folder as the target, so the rename need not cross file systems; "save.txt"
    // is first written as "save.txt.tmp".
    std::string temporary = fullPath + ".tmp";
    {
        // The inner scope closes the stream, which writes out its buffer, before the file is
        // renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(temporary, fullPath, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& fullPath) const {
    return writeDataToFile(std::vector<uint8_t>(content.begin(), content.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    forgetFoundPaths();
    std::error_code error;
    fs::create_directories(path, error);
    // Asks whether the folder is there, since create_directories also returns false when it
    // already existed.
    return fs::is_directory(path, error);
}

}  // namespace engine
