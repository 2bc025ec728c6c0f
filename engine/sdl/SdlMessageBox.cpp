/*
 * Queues messages and draws the front one as a modal panel in design coordinates. show() only
 * stores the strings; draw() turns them into textures when their turn comes, lays out the panel
 * and records the button rectangle, which handleEvent() later tests clicks against. Dismissing a
 * box removes it from the queue and frees its textures, so the next draw() renders the following
 * one. The renderer must outlive this object, because the textures belong to it.
 */
#include "engine/sdl/SdlMessageBox.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {
namespace {
const int kPanelWidth = 600;
const int kPadding = 28;
const SDL_Color kTextColour{245, 240, 225, 255};

// Returns a texture the caller must destroy, or nullptr for a missing font, empty text or an SDL
// failure. The pixels are copied into the texture, so the surface is freed either way.
SDL_Texture* renderText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int wrapWidth) {
    if (!font || text.empty()) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kTextColour, Uint32(wrapWidth));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

// A null texture measures 0, which lets draw() leave out the gap under an absent title.
int textureHeight(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    return h;
}
}  // namespace

SdlMessageBox::SdlMessageBox(SDL_Window* window, SDL_Renderer* renderer, int designWidth, int designHeight,
                             const std::vector<std::string>& fontPaths, bool mayBlock)
    : window_(window),
      renderer_(renderer),
      designWidth_(designWidth),
      designHeight_(designHeight),
      mayBlock_(mayBlock) {
    if (TTF_Init() != 0) return;
    ttfStarted_ = true;
    for (const std::string& path : fontPaths) {
        if (path.empty()) continue;
        titleFont_ = TTF_OpenFont(path.c_str(), 30);
        textFont_ = TTF_OpenFont(path.c_str(), 24);
        // Both sizes must open from the same file. Otherwise whichever did open is closed and both
        // pointers go back to null, so show() and the destructor never meet a half-loaded pair.
        if (titleFont_ && textFont_) {
            TTF_SetFontWrappedAlign(titleFont_, TTF_WRAPPED_ALIGN_CENTER);
            TTF_SetFontWrappedAlign(textFont_, TTF_WRAPPED_ALIGN_CENTER);
            break;
        }
        if (titleFont_) TTF_CloseFont(titleFont_);
        if (textFont_) TTF_CloseFont(textFont_);
        titleFont_ = textFont_ = nullptr;
    }
}

SdlMessageBox::~SdlMessageBox() {
    releaseTextures();
    // Fonts have to be closed before TTF_Quit(), which runs only if TTF_Init() succeeded.
    if (titleFont_) TTF_CloseFont(titleFont_);
    if (textFont_) TTF_CloseFont(textFont_);
    if (ttfStarted_) TTF_Quit();
}

void SdlMessageBox::releaseTextures() {
    // Iterates over the members' addresses so each can be reset; draw() renders new text only
    // while the title and text textures are both null.
    for (SDL_Texture** texture : {&titleTexture_, &textTexture_, &okTexture_}) {
        if (*texture) SDL_DestroyTexture(*texture);
        *texture = nullptr;
    }
}

void SdlMessageBox::show(const std::string& title, const std::string& text) {
    if (!titleFont_ || !textFont_) {
        if (mayBlock_)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_);
        return;
    }
    queue_.push_back(Box{title, text});
}

void SdlMessageBox::dismiss() {
    if (queue_.empty()) return;
    queue_.pop_front();
    releaseTextures();
}

bool SdlMessageBox::handleEvent(const SDL_Event& event) {
    if (queue_.empty()) return false;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_TEXTINPUT:
            return true;
        case SDL_MOUSEBUTTONUP: {
            int x = event.button.x, y = event.button.y;
            // The rectangle comes from the last draw(). Before the first one its width and height
            // are 0, so no click can hit it.
            if (x >= buttonX_ && x < buttonX_ + buttonW_ && y >= buttonY_ && y < buttonY_ + buttonH_)
                dismiss();
            return true;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                event.key.keysym.sym == SDLK_ESCAPE) {
                dismiss();
            }
            // F11 is reported as not handled, so the caller can still act on it while a box is
            // open.
            return event.key.keysym.sym != SDLK_F11;
        case SDL_KEYUP:
            return event.key.keysym.sym != SDLK_F11;
        default:
            return false;
    }
}

void SdlMessageBox::draw() {
    if (queue_.empty()) return;
    const Box& box = queue_.front();
    int wrap = kPanelWidth - 2 * kPadding;
    if (!titleTexture_ && !textTexture_) {
        titleTexture_ = renderText(renderer_, titleFont_, box.title, wrap);
        textTexture_ = renderText(renderer_, textFont_, box.text, wrap);
        okTexture_ = renderText(renderer_, titleFont_, "OK", wrap);
    }
    int titleHeight = textureHeight(titleTexture_), textHeight = textureHeight(textTexture_);
    buttonW_ = 160;
    buttonH_ = 56;
    // With a 40 px title and 60 px text: 28 + 40 + 16 + 60 + 24 + 56 + 28 = 252. The cap below
    // keeps 20 px free above and below the panel.
    int panelHeight = kPadding + titleHeight + (titleHeight ? 16 : 0) + textHeight + 24 + buttonH_ + kPadding;
    panelHeight = std::min(panelHeight, designHeight_ - 40);
    SDL_Rect panel{(designWidth_ - kPanelWidth) / 2, (designHeight_ - panelHeight) / 2, kPanelWidth,
                   panelHeight};
    buttonX_ = panel.x + (panel.w - buttonW_) / 2;
    buttonY_ = panel.y + panel.h - kPadding - buttonH_;

    // Clears any clip left by the scene, which would otherwise cut the dimming and the panel.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 22, 70, 44, 245);
    SDL_RenderFillRect(renderer_, &panel);
    // A border of filled strips: one-pixel lines vanish when the window scales the game down.
    SDL_SetRenderDrawColor(renderer_, 212, 175, 55, 255);
    const SDL_Rect border[4] = {{panel.x, panel.y, panel.w, 3},
                                {panel.x, panel.y + panel.h - 3, panel.w, 3},
                                {panel.x, panel.y, 3, panel.h},
                                {panel.x + panel.w - 3, panel.y, 3, panel.h}};
    SDL_RenderFillRects(renderer_, border, 4);

    int y = panel.y + kPadding;
    for (SDL_Texture* texture : {titleTexture_, textTexture_}) {
        if (!texture) continue;
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // Text that would run into the button is cropped, not squashed, as source and destination
        // share the reduced height. On a 720 px design height with a 40 px title, a very long text
        // starts at 104, the button at 616, so 512 rows show.
        SDL_Rect where{panel.x + (panel.w - w) / 2, y, w, std::min(h, buttonY_ - y)};
        SDL_Rect source{0, 0, w, where.h};
        if (where.h > 0) SDL_RenderCopy(renderer_, texture, &source, &where);
        y += h + 16;
    }

    SDL_Rect button{buttonX_, buttonY_, buttonW_, buttonH_};
    SDL_SetRenderDrawColor(renderer_, 212, 175, 55, 255);
    SDL_RenderFillRect(renderer_, &button);
    if (okTexture_) {
        int w = 0, h = 0;
        SDL_QueryTexture(okTexture_, nullptr, nullptr, &w, &h);
        // The modulation multiplies the light glyph colour down to near black (245 * 30 / 255 is
        // about 29), readable on the gold button.
        SDL_SetTextureColorMod(okTexture_, 30, 30, 30);
        SDL_Rect where{button.x + (button.w - w) / 2, button.y + (button.h - h) / 2, w, h};
        SDL_RenderCopy(renderer_, okTexture_, nullptr, &where);
    }
}

}  // namespace engine
