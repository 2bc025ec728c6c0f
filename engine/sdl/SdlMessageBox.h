#pragma once
#include <deque>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Message boxes drawn in the game window: a panel with the title, the text and an OK button over
// the dimmed game. The game keeps running underneath (as on a device) but the player's clicks and
// keys go to the box until it is closed with OK, Enter or Escape. Boxes shown while one is open
// wait their turn. When no font loads, a system message box is shown instead if blocking is
// allowed (a player at the window), else nothing is shown.
class SdlMessageBox {
public:
    // The first font of the list that loads is used.
    SdlMessageBox(SDL_Window* window, SDL_Renderer* renderer, int designWidth, int designHeight,
                  const std::vector<std::string>& fontPaths, bool mayBlock);
    ~SdlMessageBox();
    SdlMessageBox(const SdlMessageBox&) = delete;
    SdlMessageBox& operator=(const SdlMessageBox&) = delete;

    void show(const std::string& title, const std::string& text);
    bool isShowing() const { return !queue_.empty(); }
    // True when the event belonged to the open box (the game must not hear it).
    bool handleEvent(const SDL_Event& event);
    // Draws the open box over the frame; call after the scene, before presenting.
    void draw();

private:
    struct Box {
        std::string title, text;
    };
    void releaseTextures();
    void dismiss();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    int designWidth_, designHeight_;
    TTF_Font* titleFont_ = nullptr;
    TTF_Font* textFont_ = nullptr;
    bool ttfStarted_ = false;
    bool mayBlock_ = false;
    std::deque<Box> queue_;
    SDL_Texture* titleTexture_ = nullptr;
    SDL_Texture* textTexture_ = nullptr;
    SDL_Texture* okTexture_ = nullptr;
    int buttonX_ = 0, buttonY_ = 0, buttonW_ = 0, buttonH_ = 0;
};

}  // namespace engine
