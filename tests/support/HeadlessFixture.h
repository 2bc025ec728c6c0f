#pragma once
// Shared fixture for scene tests of any suite (the player-data, table and menu suites are welcome
// to derive from it): a headless Director on the virtual clock, the stored settings in a fresh
// temporary file, the generated content tree as the resource root (no search paths: game suites
// set the game's own list, GameApp::resourceSearchPaths()), and the recording audio backend.
// Game singletons end in the engine's one shutdown, in the game's exit order; what a suite installs
// of its own (recorders, stacked cards) it takes away in destroyGameSingletons(), which runs before
// the engine is torn down. Only engine code is used here, since every test binary compiles this
// folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
class Node;
class RecordingAudioBackend;
struct Vec2;
}  // namespace engine

class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the suite installed of its own goes here, before the engine (and with it every game
    // singleton) is torn down.
    virtual void destroyGameSingletons() {}

    // Frames of 1/60 s through the Director's frame loop.
    void runFrames(int frames);
    // The node's centre in world (design) coordinates: where a finger taps it.
    static engine::Vec2 centreOf(const engine::Node* node);
    // Which nodes the finders look at: every node, or only visible ones under visible parents.
    enum class Search { AllNodes, VisibleNodes };
    // First node under root (depth first in the order added, root included) that passes the test;
    // null when none does.
    static engine::Node* find(engine::Node* root, const std::function<bool(engine::Node*)>& test,
                              Search search = Search::AllNodes);
    static engine::Node* findTag(engine::Node* root, int tag, Search search = Search::AllNodes);
    static engine::Node* findText(engine::Node* root, const std::string& text,
                                  Search search = Search::AllNodes);
    // A sprite, button or menu item showing that image (its normal image).
    static engine::Node* findImage(engine::Node* root, const std::string& image,
                                   Search search = Search::AllNodes);
    // As many frames as fit into the seconds (rounded to the nearest frame).
    void runFor(double seconds);

    // A fresh process as far as the engine goes: game singletons and engine singletons are
    // destroyed and set up again on the same store file.
    void relaunchEngine();

    // Writes a plain image file (a BMP, whatever the extension says; the decoder goes by content)
    // of that size under contentRoot(), creating folders. Returns false when it cannot be written.
    bool writeTestImage(const std::string& relativePath, int width, int height);
    // A content folder of the test's own, empty until images are written into it.
    std::string contentRoot() const { return tempDirectory_ + "/content"; }
    // Looks resources up in contentRoot() instead of the generated content tree.
    void useTestContent();

    engine::RecordingAudioBackend* audio() const;
    const std::string& storePath() const { return storePath_; }
    const std::string& tempDirectory() const { return tempDirectory_; }

private:
    void setUpEngine();
    void tearDownEngine();

    std::string tempDirectory_;
    std::string storePath_;
};
