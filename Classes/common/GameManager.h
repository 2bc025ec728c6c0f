#pragma once
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/MenuItem.h"

namespace engine {
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace engine
class CustomMenuItemImage;

// Scenes that runScene switches between.
enum SceneTypes {
    kSceneSplash = 1,
    kSceneLobby = 2,
    kSceneTableSelection = 3,
    kSceneTable = 4,
};

// Shared services of the game: scene switching, the sound and music front end that obeys the
// player's sound and music settings, the screen scale factors (design size 1024 x 768, measured
// once from the window when the manager is created), sprite and label factories, random numbers,
// string helpers and log lines. It holds no game state.
class GameManager {
public:
    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 768.0f;
    // Scale types of the factories: 0 horizontal, 1 vertical, 2 fitted, any other value no scaling.
    static constexpr int kScaleX = 0;
    static constexpr int kScaleY = 1;
    static constexpr int kScaleFitted = 2;

    static GameManager* sharedGameManager();
    static void destroyInstance();

    // --- scenes ---
    // Builds the scene of that type (SceneTypes); replaces the running scene, or runs it as the
    // first one. Any other type does nothing.
    void runScene(int type);
    // The new scene of that type, not yet shown; nullptr for an unknown type or one whose maker
    // is not registered.
    static engine::Scene* createSceneOfType(int type);
    // The screens sit above the manager, so the application registers the maker of each scene
    // type at start-up (GameApp::registerGameParts); the makers are kept for the whole process.
    // A maker for a type outside SceneTypes is ignored; nullptr removes the type's maker.
    using SceneMaker = engine::Scene* (*)();
    static void setSceneMaker(int type, SceneMaker maker);

    // --- sound ---
    // Effects obey the sound setting, music the music setting (stored "sound" / "music", on by default).
    bool isSoundOn() const;
    bool isMusicOn() const;
    // Plays the effect once; 0 (and nothing played) while sound is off.
    unsigned int playEffectSound(const std::string& file);
    // Same, looping until stopped.
    unsigned int playLoopSound(const std::string& file);
    void pauseEffectSound(unsigned int soundId);
    void resumeEffectSound(unsigned int soundId);
    void stopLoopSound(unsigned int soundId);
    void stopAllEffects();
    // Loops the file as background music at volume 0.2; nothing while music is off.
    void playBackGroundMusic(const std::string& file);
    void stopBackGroundMusic();
    void pauseBackGroundMusic();
    // Nothing while music is off.
    void resumeBackGroundMusic();
    bool isCurrentlyPlayingBgMusic() const;

    // --- random ---
    // Uniform in [min, max], both included.
    int getRandomNumber(int min, int max);

    // --- screen scale ---
    float getScaleFactorX() const { return scaleX_; }
    float getScaleFactorY() const { return scaleY_; }
    // The smaller factor for screens up to 1.6 times as tall as wide, else the larger.
    float getFittedScale() const { return fittedScale_; }
    // The factor of a scale type; 1 for a type that scales nothing.
    float getScaleForType(int scaleType) const;
    // "card_back.png" drawn at the horizontal factor; 0 when the image is missing.
    float getCardWidth() const { return cardWidth_; }
    float getCardHeight() const { return cardHeight_; }

    // --- factories (the node is returned without a parent) ---
    // The image file, or the sprite frame of that name when no file loads; nullptr when neither exists.
    engine::Sprite* createSpriteAndSetPosition(const std::string& file, int scaleType,
                                               const engine::Vec2& position, int tag);
    // TrueType text drawn at half of fontSize; nullptr when the font does not load.
    engine::Label* createLabelAndSetPosition(const std::string& text, const std::string& font, float fontSize,
                                             const engine::Color3B& colour, const engine::Vec2& position,
                                             int scaleType, int tag);
    // An image button from two image files (or sprite frames of those names), scaled by the
    // scale type, placed and tagged; the press animation (zoom and delayed callback) only when
    // pressAnimation is true. nullptr when the normal image loads neither way.
    CustomMenuItemImage* createMenuItemAndPosition(const std::string& normalImage,
                                                   const std::string& pressedImage, int scaleType,
                                                   const engine::Vec2& position,
                                                   const engine::MenuCallback& callback, int tag,
                                                   bool pressAnimation = false);
    // Full-screen popups: uniform vertical scale when the screen is not wider than the design,
    // otherwise stretched horizontally by half of the difference between the two factors.
    void setMunnalScaleAcceptRadio(engine::Node* node);

    // --- strings ---
    // Pieces between single-character delimiters; a trailing delimiter adds no empty last piece.
    static std::vector<std::string> splitOfString(const std::string& text, char delimiter);
    // Pieces between occurrences of the delimiter; the rest after the last one is always added.
    static std::vector<std::string> splitStringWithString(const std::string& text,
                                                          const std::string& delimiter);
    // Without trailing, then leading, spaces and tabs.
    static std::string trimCurrentString(const std::string& text);

    // --- log lines ---
    static void printIntLog(const std::string& name, int value);
    static void printFloatLog(const std::string& name, float value);
    static void printStrLog(const std::string& name, const std::string& value);
    static void printStr(const std::string& text);

private:
    GameManager();
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float fittedScale_ = 1.0f;
    float cardWidth_ = 0.0f;
    float cardHeight_ = 0.0f;
};
