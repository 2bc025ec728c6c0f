/*
 * Checks how file names turn into paths and contents. The fixture builds a small tree under the
 * temp directory in which the text of a file tells where it stands, so a test can see from the
 * content which search path answered. FileUtils is a singleton: SetUp points it at the tree and
 * TearDown destroys it, so paths set by one test do not reach the next. Some tests change the
 * search paths or the files on disk halfway and ask again, which makes the order of their
 * statements part of what is tested.
 */
#include "engine/resources/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's tree; remove_all then clears what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("cardoria-files-" + std::to_string(::getpid()));
        fs::remove_all(root);
        write("res/card_back.png", "res");
        write("res/shared.png", "res");
        write("images/shared.png", "images");
        write("images/AboutUsPopup/close.png", "nested");
        write("root_only.png", "root");
        write("elsewhere/abs.png", "absolute");
        files = FileUtils::getInstance();
        files->setResourceRoot(root.string());
        // Two entries are relative to the resource root and the third is absolute. images stands
        // before res, which decides who answers for shared.png.
        files->setSearchPaths({"images", "res", (root / "elsewhere").string()});
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        fs::remove_all(root);
    }
    void write(const std::string& relative, const std::string& content) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << content;
    }
    fs::path root;
    FileUtils* files = nullptr;
};
}  // namespace

TEST_F(FileUtilsTest, NamesResolveThroughTheSearchPathsInOrderThenTheRoot) {
    struct Case {
        const char* name;
        const char* content;  // "" when not found
    } cases[] = {
        {"shared.png", "images"},  // first search path wins
        {"card_back.png", "res"},
        {"AboutUsPopup/close.png", "nested"},
        {"abs.png", "absolute"},  // absolute search path
        {"root_only.png", "root"},
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files->getStringFromFile(c.name), c.content) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), *c.content != '\0') << c.name;
    }
    EXPECT_EQ(files->fullPathForFilename("card_back.png"), (root / "res/card_back.png").string());
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
    files->setSearchPaths({"res", "images"});
    EXPECT_EQ(files->getStringFromFile("shared.png"), "res");
    // The flag puts the new path in front: {res, images} becomes {images, res, images}. The
    // duplicate is kept, as the list compared below shows.
    files->addSearchPath("images", true);
    EXPECT_EQ(files->getStringFromFile("shared.png"), "images");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"images", "res", "images"}));
}

TEST_F(FileUtilsTest, AFoundNameIsCheckedAgainNotTrustedBlindly) {
    EXPECT_EQ(files->getStringFromFile("shared.png"), "images");
    // Gone from the first path: the search goes on to the next one.
    fs::remove(root / "images/shared.png");
    EXPECT_EQ(files->getStringFromFile("shared.png"), "res");
    // Written again through the game into the earlier path, it wins again.
    EXPECT_TRUE(files->writeStringToFile("again", (root / "images/shared.png").string()));
    EXPECT_EQ(files->getStringFromFile("shared.png"), "again");
    // A name that was missing is looked for anew.
    EXPECT_EQ(files->fullPathForFilename("late.png"), "");
    // Written straight to disk without telling FileUtils, so the miss just above must not be
    // remembered as an answer.
    write("res/late.png", "late");
    EXPECT_EQ(files->getStringFromFile("late.png"), "late");
    files->setResourceRoot((root / "elsewhere").string());
    EXPECT_EQ(files->getStringFromFile("root_only.png"), "");
}

TEST_F(FileUtilsTest, WritesWholeFilesIntoTheWritablePath) {
    files->setWritablePath((root / "data").string());
    // The path was set without a trailing slash and comes back with one, so a file name can be
    // appended directly.
    EXPECT_EQ(files->getWritablePath(), (root / "data").string() + "/");
    ASSERT_TRUE(files->createDirectory(files->getWritablePath()));
    std::string path = files->getWritablePath() + "note.txt";
    EXPECT_TRUE(files->writeStringToFile("kept", path));
    EXPECT_EQ(files->getStringFromFile(path), "kept");
    EXPECT_FALSE(files->writeStringToFile("x", (root / "no/such/dir/file").string()));
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
    // Every byte value, zeros included, over several megabytes.
    std::string large(3 * 1024 * 1024 + 17, '\0');
    // 131 is odd, so i * 131 runs through all 256 byte values, and i / 7 shifts the pattern so
    // that it does not repeat every 256 bytes. For i = 7 the sum is 917 + 1 = 918, which leaves
    // 150.
    for (size_t i = 0; i < large.size(); ++i) large[i] = char((i * 131 + i / 7) & 0xFF);
    write("res/large.bin", large);
    write("res/empty.bin", "");
    std::vector<uint8_t> data = files->getDataFromFile("large.bin");
    ASSERT_EQ(data.size(), large.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), large.begin(),
                           [](uint8_t a, char b) { return a == uint8_t(b); }));
    EXPECT_TRUE(files->getDataFromFile("empty.bin").empty());
    // A file that reports no length still reads in full.
    EXPECT_EQ(files->getStringFromFile("/proc/self/status").rfind("Name:", 0), 0u);
}
