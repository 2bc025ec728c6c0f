/*
 * Sets the engine up without a window for one test and takes it down again. The clock is virtual,
 * the settings store and writable files lie in a temporary folder, and sound goes to a recording
 * backend. Time passes when a test runs frames through the Director. The finders then walk the
 * node tree, and image files can be written to a content root that belongs to the test.
 */
#include "support/HeadlessFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/app/Shutdown.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

void HeadlessFixture::SetUp() {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/cardoria-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    tempDirectory_ = made;
    storePath_ = tempDirectory_ + "/settings.sqlite";
    setUpEngine();
}

// Game objects go first, while the engine they use still exists; the folder goes last, after the
// shutdown has ended use of the store in it.
void HeadlessFixture::TearDown() {
    destroyGameSingletons();
    tearDownEngine();
    std::error_code ignored;
    std::filesystem::remove_all(tempDirectory_, ignored);
}

// Also called by relaunchEngine(), so it must work after a shutdown as well as on a first start.
// It makes no new folder: both paths come from SetUp.
void HeadlessFixture::setUpEngine() {
    Clock::instance().reset();
    Clock::instance().setVirtual(true);
    UserDefault::setStorePath(storePath_);
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(CARDORIA_ASSET_DIR);
    files->setWritablePath(tempDirectory_ + "/");
    AudioEngine::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
}

void HeadlessFixture::tearDownEngine() {
    engine::shutdown();
    Clock::instance().reset();
}

// storePath_ stays the same, so settings saved before the relaunch can be read after it.
void HeadlessFixture::relaunchEngine() {
    destroyGameSingletons();
    tearDownEngine();
    setUpEngine();
}

void HeadlessFixture::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
}

void HeadlessFixture::runFor(double seconds) {
    // At 60 frames a second 0.5 s gives 30 frames and 0.01 s gives 1, while 0.008 s is 0.48 of a
    // frame and runs none.
    runFrames(static_cast<int>(std::lround(seconds * 60.0)));
}

bool HeadlessFixture::writeTestImage(const std::string& relativePath, int width, int height) {
    const std::filesystem::path path = std::filesystem::path(contentRoot()) / relativePath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = uint32_t(rowBytes) * uint32_t(height);
    std::vector<uint8_t> bmp(54 + pixelBytes, 0);
    // BMP header numbers are little-endian, so the lowest byte is written first whatever the
    // machine's own order.
    auto put32 = [&bmp](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, uint32_t(bmp.size()));
    put32(10, 54);  // pixel data offset
    put32(14, 40);  // info header size
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    put32(34, pixelBytes);
    for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = 0x80;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
    // fclose stands first so that the file is closed even after a short write, and because
    // buffered data may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

void HeadlessFixture::useTestContent() {
    std::error_code error;
    std::filesystem::create_directories(contentRoot(), error);
    FileUtils::getInstance()->setResourceRoot(contentRoot());
    // Without this a texture already loaded under the same name could be served in place of the
    // test's image.
    TextureCache::getInstance()->removeAllTextures();
}

RecordingAudioBackend* HeadlessFixture::audio() const {
    return AudioEngine::getInstance()->getRecording();
}

Vec2 HeadlessFixture::centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

Node* HeadlessFixture::find(Node* root, const std::function<bool(Node*)>& test, Search search) {
    if (!root) return nullptr;
    // Returning here leaves out the whole subtree, so a visible child of a hidden parent is not
    // found.
    if (search == Search::VisibleNodes && !root->isVisible()) return nullptr;
    if (test(root)) return root;
    for (Node* child : root->getChildren())
        if (Node* found = find(child, test, search)) return found;
    return nullptr;
}

Node* HeadlessFixture::findTag(Node* root, int tag, Search search) {
    return find(
        root, [tag](Node* node) { return node->getTag() == tag; }, search);
}

Node* HeadlessFixture::findText(Node* root, const std::string& text, Search search) {
    return find(
        root, [&text](Node* node) { return node->getText() == text; }, search);
}

Node* HeadlessFixture::findImage(Node* root, const std::string& image, Search search) {
    return find(
        root, [&image](Node* node) { return node->getImageName() == image; }, search);
}
