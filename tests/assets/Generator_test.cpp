// The generator itself: the same program draws the same content every time, and it never
// clears a folder it did not make.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AssetTree.h"

using namespace assettest;

namespace {

// Runs the generator as a separate process and judges it by its exit status and the files on disk.
// The fixture gives each test an empty scratch folder. One test draws the content there and
// compares it byte for byte with the tree at root(), while the other aims the generator at a
// folder already holding a foreign file.
const std::string kGenerator = CARDORIA_BINARY_DIR "/tools/assetgen/assetgen";

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int run(const std::string& args) {
    return std::system((kGenerator + " " + args + " > /dev/null 2>&1").c_str());
}

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        scratch = fs::temp_directory_path() / ("cardoria-assetgen-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }
    fs::path scratch;
};

}  // namespace

TEST_F(Generator, DrawsTheSameFilesEveryTime) {
    fs::path again = scratch / "content";
    ASSERT_EQ(run("--out '" + again.string() + "' --jobs 3"), 0);
    size_t compared = 0;
    for (const char* ext : {".png", ".plist", ".mp3", ".ttf"})
        for (const std::string& path : filesWithExtension(ext)) {
            // bytes() returns an empty string for a file it cannot open, so existence is asserted
            // before contents are compared.
            ASSERT_TRUE(fs::exists(again / path)) << path;
            EXPECT_TRUE(bytes(again / path) == bytes(fs::path(root()) / path))
                << path << " changed between runs";
            ++compared;
        }
    // Without this the test would pass on empty file lists, having compared nothing.
    EXPECT_GT(compared, 450u);
}

TEST_F(Generator, LeavesAFolderItDidNotMakeAlone) {
    fs::path foreign = scratch / "photos";
    fs::create_directories(foreign);
    std::ofstream(foreign / "holiday.jpg") << "not ours";
    EXPECT_NE(run("--out '" + foreign.string() + "'"), 0);
    EXPECT_EQ(bytes(foreign / "holiday.jpg"), "not ours");
    EXPECT_FALSE(fs::exists(foreign / "Cards"));
}
