#pragma once
// Shared by the engine suites: a headless director with a running scene and a virtual clock, and
// small helpers to make images without content files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Shutdown.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Texture.h"

namespace enginetest {

constexpr float kFrame = 1.0f / 60.0f;

// A texture of one colour, not cached.
inline engine::Texture* solidTexture(int width, int height, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255,
                                     uint8_t a = 255) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return engine::Texture::createWithPixels(std::move(pixels), width, height);
}

// A TrueType font for label tests: the game's font when the content has been built, else a system one;
// "" when there is none.
inline std::string testFontPath() {
    for (const char* path :
         {CARDORIA_ASSET_DIR "/fonts/gadugib.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (FILE* file = std::fopen(path, "rb")) {
            std::fclose(file);
            return path;
        }
    }
    return "";
}

inline engine::Sprite* solidSprite(int width, int height) {
    return engine::Sprite::createWithTexture(solidTexture(width, height));
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::instance().setVirtual(true);
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }

    void TearDown() override {
        engine::shutdown();
        engine::Clock::instance().reset();
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director->mainLoop(dt);
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

// A node that records its life: onEnter / onExit calls and its destruction.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(std::vector<std::string>* journal = nullptr, const std::string& name = "") {
        auto* node = new ProbeNode();
        node->journal_ = journal;
        node->setName(name);
        node->autorelease();
        return node;
    }
    void onEnter() override {
        if (journal_) journal_->push_back("enter " + getName());
        engine::Node::onEnter();
        if (onEnterHook) onEnterHook(this);
    }
    void onExit() override {
        if (journal_) journal_->push_back("exit " + getName());
        if (onExitHook) onExitHook(this);
        engine::Node::onExit();
    }
    void update(float dt) override {
        ++updates;
        updateTime += dt;
    }
    ~ProbeNode() override {
        if (destroyed) *destroyed = true;
    }
    std::function<void(ProbeNode*)> onEnterHook, onExitHook;
    bool* destroyed = nullptr;
    int updates = 0;
    float updateTime = 0;

private:
    std::vector<std::string>* journal_ = nullptr;
};

}  // namespace enginetest
