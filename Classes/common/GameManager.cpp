/*
 * Offers the screens one shared object for screen scales, scene changes, sound, ready-placed nodes
 * and string cutting. The scales are worked out in the constructor from the frame size, and the
 * node factories read them through getScaleForType, so the view should exist before the first
 * sharedGameManager call. Scenes come from makers registered by type, and setSceneMaker has to run
 * before runScene can show that type. Sounds and music start only after the player's stored switch
 * has been read.
 */
#include "common/GameManager.h"

#include <algorithm>
#include <cmath>

#include "common/CustomMenuItemImage.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

namespace {
GameManager* g_gameManager = nullptr;

constexpr float kMusicVolume = 0.2f;

// The player's sound switches. They belong to the player profile, which keeps them in memory
// once it exists; until then they come straight from the stored settings, on by default.
bool playerSoundSwitch(const BoolKey& key) {
    return key.read();
}
}  // namespace

GameManager* GameManager::sharedGameManager() {
    if (g_gameManager == nullptr) {
        g_gameManager = new GameManager();
        // Joined at creation, so the shutdown step is registered only if the manager was ever
        // used.
        GameShutdown::join(GameShutdown::GameManager, &GameManager::destroyInstance);
    }
    return g_gameManager;
}

void GameManager::destroyInstance() {
    delete g_gameManager;
    g_gameManager = nullptr;
}

GameManager::GameManager() {
    // Without a view the design size stands in for the frame, which makes both scales 1.
    Size frame(kDesignWidth, kDesignHeight);
    if (GLView* view = Director::getInstance()->getOpenGLView()) frame = view->getFrameSize();
    scaleX_ = frame.width / kDesignWidth;
    scaleY_ = frame.height / kDesignHeight;
    // A 1080 x 1920 frame has the ratio 1.78 and counts as tall, so the larger scale is taken and
    // a design-sized picture covers the frame, running over in one direction. A 1536 x 2048 frame
    // has 1.33 and takes the smaller scale, at which the whole picture fits. The width test keeps
    // the division away from zero.
    const bool tall = frame.width > 0 && frame.height / frame.width > 1.6f;
    fittedScale_ = tall ? std::max(scaleX_, scaleY_) : std::min(scaleX_, scaleY_);

    if (Texture* cardBack = TextureCache::getInstance()->addImage("card_back.png")) {
        // Width and height both use scaleX_, so the card keeps its proportions on every frame
        // shape.
        cardWidth_ = cardBack->getContentSize().width * scaleX_;
        cardHeight_ = cardBack->getContentSize().height * scaleX_;
    }
}

GameManager::~GameManager() = default;

// --- scenes ---

namespace {
// Indexed by scene type; plain function pointers, so they outlive every shutdown unharmed.
GameManager::SceneMaker g_sceneMakers[kSceneTable + 1] = {};

// Guards the index into g_sceneMakers, whose last slot is kSceneTable; both the setter and
// createSceneOfType ask it first.
bool isSceneType(int type) {
    return type >= kSceneSplash && type <= kSceneTable;
}
}  // namespace

void GameManager::setSceneMaker(int type, SceneMaker maker) {
    if (isSceneType(type)) g_sceneMakers[type] = maker;
}

Scene* GameManager::createSceneOfType(int type) {
    if (!isSceneType(type) || g_sceneMakers[type] == nullptr) return nullptr;
    return g_sceneMakers[type]();
}

void GameManager::runScene(int type) {
    Scene* scene = createSceneOfType(type);
    // An unknown type or one without a maker leaves the current scene running.
    if (scene == nullptr) return;
    Director* director = Director::getInstance();
    // The first scene has nothing to replace and has to start through runWithScene.
    if (director->getRunningScene() != nullptr) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

// --- sound ---

bool GameManager::isSoundOn() const {
    return playerSoundSwitch(AnalyticsKeys::kSound);
}

bool GameManager::isMusicOn() const {
    return playerSoundSwitch(AnalyticsKeys::kMusic);
}

// Returns 0 without reaching the audio engine while the sound switch is off; otherwise the
// engine's id, which pauseEffectSound, resumeEffectSound and stopLoopSound take.
unsigned int GameManager::playEffectSound(const std::string& file) {
    if (!isSoundOn()) return 0;
    return AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

unsigned int GameManager::playLoopSound(const std::string& file) {
    if (!isSoundOn()) return 0;
    return AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

void GameManager::pauseEffectSound(unsigned int soundId) {
    if (isSoundOn()) AudioEngine::getInstance()->pauseEffect(soundId);
}

void GameManager::resumeEffectSound(unsigned int soundId) {
    if (isSoundOn()) AudioEngine::getInstance()->resumeEffect(soundId);
}

void GameManager::stopLoopSound(unsigned int soundId) {
    if (isSoundOn()) AudioEngine::getInstance()->stopEffect(soundId);
}

void GameManager::stopAllEffects() {
    if (isSoundOn()) AudioEngine::getInstance()->stopAllEffects();
}

void GameManager::playBackGroundMusic(const std::string& file) {
    if (!isMusicOn()) return;
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic(file, true);
    audio->setBackgroundMusicVolume(kMusicVolume);
}

// Stopping and pausing ignore the music switch, so music that began before the player turned it
// off can still be silenced; only starting and resuming ask for it.
void GameManager::stopBackGroundMusic() {
    AudioEngine::getInstance()->stopBackgroundMusic();
}

void GameManager::pauseBackGroundMusic() {
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameManager::resumeBackGroundMusic() {
    if (isMusicOn()) AudioEngine::getInstance()->resumeBackgroundMusic();
}

bool GameManager::isCurrentlyPlayingBgMusic() const {
    return AudioEngine::getInstance()->isBackgroundMusicPlaying();
}

// --- random ---

int GameManager::getRandomNumber(int min, int max) {
    return engine::random::randomInt(min, max);
}

// --- screen scale ---

float GameManager::getScaleForType(int scaleType) const {
    switch (scaleType) {
        case kScaleX:
            return scaleX_;
        case kScaleY:
            return scaleY_;
        case kScaleFitted:
            return fittedScale_;
        default:
            // An unknown scale type leaves the node at its natural size.
            return 1.0f;
    }
}

Sprite* GameManager::createSpriteAndSetPosition(const std::string& file, int scaleType, const Vec2& position,
                                                int tag) {
    Sprite* sprite = Sprite::create(file);
    // The name is tried as a file first and then as a sprite frame, so callers need not know
    // whether a picture is loose or part of a sheet. When both fail the result is nullptr, to be
    // checked before use.
    if (sprite == nullptr) sprite = Sprite::createWithSpriteFrameName(file);
    if (sprite == nullptr) {
        engine::log("GameManager: no image or sprite frame named %s", file.c_str());
        return nullptr;
    }
    sprite->setScale(getScaleForType(scaleType));
    sprite->setPosition(position);
    sprite->setTag(tag);
    return sprite;
}

Label* GameManager::createLabelAndSetPosition(const std::string& text, const std::string& font,
                                              float fontSize, const Color3B& colour, const Vec2& position,
                                              int scaleType, int tag) {
    // The font is created at half the size asked for, before the screen scale: a fontSize of 40
    // with scale 1.5 gives a font of 20 drawn at 1.5.
    Label* label = Label::createWithTTF(text, font, fontSize / 2.0f);
    if (label == nullptr) {
        engine::log("GameManager: font %s does not load", font.c_str());
        return nullptr;
    }
    label->setTextColor(Color4B(colour));
    label->setScale(getScaleForType(scaleType));
    label->setPosition(position);
    label->setTag(tag);
    return label;
}

CustomMenuItemImage* GameManager::createMenuItemAndPosition(const std::string& normalImage,
                                                            const std::string& pressedImage, int scaleType,
                                                            const Vec2& position,
                                                            const engine::MenuCallback& callback, int tag,
                                                            bool pressAnimation) {
    CustomMenuItemImage* item = CustomMenuItemImage::create(normalImage, pressedImage, callback);
    if (item == nullptr) {
        engine::log("GameManager: no image or sprite frame named %s", normalImage.c_str());
        return nullptr;
    }
    // Has to follow create, which resets the scale to 1. The item's own setScale also records the
    // value as the press animation's base, so a button at 2.0 zooms to 2.2 and returns to 2.0.
    item->setScale(getScaleForType(scaleType));
    item->setPosition(position);
    item->setTag(tag);
    item->setPressAnimationEnabled(pressAnimation);
    return item;
}

void GameManager::setMunnalScaleAcceptRadio(Node* node) {
    if (node == nullptr) return;
    if (scaleX_ <= scaleY_) {
        node->setScale(scaleY_);
    } else {
        node->setScaleY(scaleY_);
        // On a frame relatively wider than the design, the width gets the midpoint of the two
        // scales, a compromise between filling and distortion: scaleX_ 1.5 and scaleY_ 1.0 give
        // 1.25 across and 1.0 down.
        node->setScaleX(scaleY_ + std::fabs(scaleY_ - scaleX_) / 2.0f);
    }
}

// --- strings ---

std::vector<std::string> GameManager::splitOfString(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Empty pieces in the middle are kept but one after a final delimiter is not: "a,,b" gives
    // "a", "" and "b", while "a,b," gives "a" and "b". Empty text gives no pieces.
    while (start < text.size()) {
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> GameManager::splitStringWithString(const std::string& text,
                                                            const std::string& delimiter) {
    // An empty delimiter would be found at the same place forever, since start would not advance.
    if (delimiter.empty()) return {text};
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found = text.find(delimiter); found != std::string::npos;
         found = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    // The rest is added even when empty, unlike in splitOfString: "a--b--" cut at "--" ends with
    // an empty piece, and empty text gives one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string GameManager::trimCurrentString(const std::string& text) {
    const char* blanks = " \t";
    const size_t last = text.find_last_not_of(blanks);
    // Covers both empty text and text of blanks alone; past this point a first non-blank surely
    // exists. Only spaces and tabs count, so a line break at either end stays.
    if (last == std::string::npos) return "";
    const size_t first = text.find_first_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// --- log lines ---

void GameManager::printIntLog(const std::string& name, int value) {
    engine::log("%s = %d", name.c_str(), value);
}
void GameManager::printFloatLog(const std::string& name, float value) {
    engine::log("%s = %f", name.c_str(), value);
}
void GameManager::printStrLog(const std::string& name, const std::string& value) {
    engine::log("%s  %s", name.c_str(), value.c_str());
}
void GameManager::printStr(const std::string& text) {
    // The text goes in as an argument, not as the format, so a '%' inside it is printed as it
    // stands.
    engine::log("%s", text.c_str());
}
